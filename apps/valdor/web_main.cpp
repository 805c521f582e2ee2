// valdor in a web page.
#include "frontends/web/web_main.h"

#include <string>

#include "apps/records/records_web.h"
#include "solitaire/valdor.h"

// Describes the game to the web host and runs it there, its results going through sinks to the
// records in the browser's storage.
int main(int argc, char** argv) {
  web::GameInfo info;
  info.name = "valdor";
  // This call also registers the game with the page, which the daily sink below does not do.
  info.results = records::WebSink(records::Game::kValdor);
  info.dailyLine = tk::ValdorDailyLine;
  info.dailyResults = [](int day, const std::string& date) {
    return records::WebDailySink(records::Game::kValdor, records::Daily{day, date, {}});
  };
  info.dailyRecorded = [](int day) { return records::WebDailyResult(records::Game::kValdor, day); };
  return web::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    solitaire::Valdor game(machine, options);
    game.Run();
  });
}
