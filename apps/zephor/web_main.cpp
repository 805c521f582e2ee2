// zephor in a web page: the page puts the word file into the program's
// file system before the program starts.
#include "frontends/web/web_main.h"

#include <memory>

#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  return web::Run(argc, argv, web::GameInfo{"zephor", "ZEPHOR.DAT"},
                  [](tk::Machine& machine, const tk::GameOptions& options) {
                    auto game = std::make_unique<wordgame::Zephor>(machine, options);
                    game->Run();
                  });
}
