// valdor in a web page.
#include "frontends/web/web_main.h"

#include "solitaire/valdor.h"

int main(int argc, char** argv) {
  web::GameInfo info{"valdor", ""};
  info.dailyLine = tk::ValdorDailyLine;
  return web::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    solitaire::Valdor game(machine, options);
    game.Run();
  });
}
