// The daily game on the programs' side: which day is played (today's local
// date, or the one --date names), whether the records hold that day's game
// already, the day's result line made from what the game counts, and that
// line printed at the exit.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "toolkit/daily.h"
#include "toolkit/game_kit.h"

namespace launcher {

// The line of a program's daily result (tk::ZephorDailyLine, ...).
using DailyLineFn = std::string (*)(int day, const tk::DailyResult& result);

// The recorded result of a day's game, when that day was played.
using DailyLookup = std::function<std::optional<tk::DailyResult>(int day)>;

// The local date now.
tk::Date LocalToday();

// A program's daily game from the start of the run to its exit.
class DailyRun {
 public:
  // `played` may be empty: no day counts as played (a run that keeps no
  // records).
  DailyRun(std::string program, DailyLineFn lineOf, DailyLookup played);

  // Before the game, `date` being --date's or none for today: on a date
  // before day 1 says so and returns 2; on a day played already prints its
  // result line and returns 0 (1 when the line could not be written).
  // Otherwise sets the game's daily options (the
  // day, and the day's deal as its seed) and returns none.
  std::optional<int> Begin(std::optional<tk::Date> date, tk::GameOptions& game, std::ostream& out,
                           std::ostream& err);
  // Makes the day's line from every result the game counts, after what
  // `results` does with it already (the records).
  void Watch(tk::ResultSink& results);
  // After the game, the terminal given back: the result line, when the game
  // counted one. False, with a message on `err`, when it could not be
  // written (a full disk, a closed pipe).
  bool End(std::ostream& out, std::ostream& err) const;

  int day() const { return day_; }
  const tk::Date& date() const { return date_; }
  // The result line of the game played, "" before it counted.
  const std::string& line() const { return line_; }

 private:
  // Whether what was written to `out` got there; says so on `err` if not.
  bool Written(std::ostream& out, std::ostream& err) const;

  std::string program_;
  DailyLineFn lineOf_;
  DailyLookup played_;
  int day_ = 0;
  tk::Date date_;
  std::string line_;
};

}  // namespace launcher
