// zephor in a web page: the page puts the word file into the program's
// file system before the program starts.
#include "frontends/web/web_main.h"

#include <memory>
#include <string>

#include "apps/records/records_web.h"
#include "wordgame/zephor.h"

int main(int argc, char** argv) {
  web::GameInfo info;
  info.name = "zephor";
  info.dataFile = "ZEPHOR.DAT";
  info.failure = "The word file could not be loaded.";
  info.advice = "Reload the page; if this stays, the site lacks a good ZEPHOR.DAT.";
  // The word game has no undo and no use for a command tail.
  info.names = web::AddressNames{.undo = false, .tail = false};
  info.results = records::WebSink(records::Game::kZephor);
  info.dailyLine = tk::ZephorDailyLine;
  info.dailyResults = [](int day, const std::string& date) {
    return records::WebDailySink(records::Game::kZephor, records::Daily{day, date, {}});
  };
  info.dailyRecorded = [](int day) { return records::WebDailyResult(records::Game::kZephor, day); };
  return web::Run(argc, argv, info, [](tk::Machine& machine, const tk::GameOptions& options) {
    auto game = std::make_unique<wordgame::Zephor>(machine, options);
    game->Run();
  });
}
