// zephor in a web page: the page puts the word file into the program's
// file system before the program starts.
#include "frontends/web/web_main.h"

#include <memory>

#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  return web::Run(argc, argv, web::GameInfo{"zephor"},
                  [](tk::Machine& machine, const web::WebOptions& options) {
                    wordgame::Zephor::Options gameOptions;
                    gameOptions.seed = options.seed;
                    gameOptions.wordFilePaths = {"ZEPHOR.DAT"};
                    auto game = std::make_unique<wordgame::Zephor>(machine, gameOptions);
                    game->Run();
                  });
}
