// zephor: the word game on the terminal (or headless for scripting).
#include <memory>

#include "frontends/launcher/launcher.h"
#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  launcher::ProgramInfo info;
  info.name = "zephor";
  info.title = "ZEPHOR: find the secret six-letter word from the letters you get in place";
  info.version = "1.0.0";
  info.tailHelp =
      "zephor takes no command tail. Its word file ZEPHOR.DAT is read from the\n"
      "current folder, else from the program's folder, else from the installed\n"
      "data folder.";
  return launcher::Run(argc, argv, info,
                       [](tk::Machine& machine, const launcher::RunOptions& options) {
                         wordgame::Zephor::Options gameOptions;
                         gameOptions.seed = options.seed;
                         gameOptions.wordFilePaths = wordgame::DefaultWordFilePaths();
                         auto game = std::make_unique<wordgame::Zephor>(machine, gameOptions);
                         game->Run();
                       });
}
