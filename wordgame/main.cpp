// zephor: the word game on the terminal (or headless for scripting).
#include <memory>

#include "frontends/launcher/launcher.h"
#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "zephor";
  info.title = "ZEPHOR: find the secret six-letter word from the letters you get in place";
  info.tailHelp =
      "zephor takes no command tail. Its word file ZEPHOR.DAT is read from the\n"
      "current folder, else from the program's folder, else from the installed\n"
      "data folder.";
  // The launcher hands the game the places of its word file.
  info.dataFile = "ZEPHOR.DAT";
  return launcher::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    auto game = std::make_unique<wordgame::Zephor>(machine, options);
    game->Run();
  });
}
