// The VALDOR program: options and the host come from the launcher; the
// game runs until Q at the end of a game.
#include "frontends/launcher/launcher.h"
#include "solitaire/valdor.h"

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "valdor";
  info.title = "VALDOR: a fan-layout patience game for the 80x25 text screen.";
  info.tailHelp = "Command tail: a B anywhere in it (valdor /b, or valdor b) turns colour off.";
  return launcher::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    solitaire::Valdor game(machine, options);
    game.Run();
  });
}
