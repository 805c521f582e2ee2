// The main of a game page: options from the address, the web host, and the
// game run again and again: where the desktop program would exit, the page
// says the game is over and starts it afresh at the next key.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frontends/web/web_options.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"

namespace web {

struct GameInfo {
  std::string name;  // the program's name, e.g. "valdor", for reports
  // The game's data file, if it has one: the page puts it into the
  // program's file system under this name before the program starts.
  std::string dataFile;
  // The line of a daily result, for a game with a daily game (?daily).
  std::string (*dailyLine)(int day, const tk::DailyResult& result) = nullptr;
  // For the daily game: where its result goes, kept with its day and date
  // (the records), and the recorded result of a day.
  std::function<tk::ResultSink(int day, const std::string& date)> dailyResults;
  std::function<std::optional<tk::DailyResult>(int day)> dailyRecorded;
  // Why the program ended with a failure status and what to do, shown in
  // place of a new start: such a program could not play, so starting it
  // again would only fail again.
  std::string failure = "The game stopped with an error.";
  std::string advice = "Reload the page to try again.";
  // Told of every game that counts (the page's records).
  tk::ResultSink results{};
  // Which of ?undo and ?tail= the game's address takes.
  AddressNames names{};
};

// The game: runs on the machine until it ends (returns or throws
// tk::ProgramExit).
using GameFn = std::function<void(tk::Machine& machine, const tk::GameOptions& options)>;

// argv holds the query parameters (see ParseWebOptions). Does not return
// while the page is open.
int Run(int argc, char** argv, const GameInfo& info, const GameFn& game);

}  // namespace web
