// valdor in a web page.
#include "frontends/web/web_main.h"

#include "apps/records/records_web.h"
#include "solitaire/valdor.h"

int main(int argc, char** argv) {
  web::GameInfo info{"valdor", ""};
  info.results = records::WebSink(records::Game::kValdor);
  info.dailyLine = tk::ValdorDailyLine;
  return web::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    solitaire::Valdor game(machine, options);
    game.Run();
  });
}
