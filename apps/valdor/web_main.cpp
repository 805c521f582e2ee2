// valdor in a web page.
#include "frontends/web/web_main.h"

#include "solitaire/valdor.h"

int main(int argc, char** argv) {
  return web::Run(argc, argv, web::GameInfo{"valdor", ""},
                  [](tk::Machine& machine, const tk::GameOptions& options) {
                    solitaire::Valdor game(machine, options);
                    game.Run();
                  });
}
