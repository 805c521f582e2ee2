// The daily game on the programs' side: which day is played (today's local
// date, or the one --date names), whether that day was played already, the
// result kept when the game settles it, and the result line printed at the
// exit.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "toolkit/daily.h"
#include "toolkit/game_kit.h"

namespace launcher {

// The line of a program's daily result (tk::ZephorDailyLine, ...).
using DailyLineFn = std::string (*)(int day, const tk::DailyResult& result);

// Where the days already played are kept between runs.
class DailyStore {
 public:
  virtual ~DailyStore() = default;
  // The result line kept for `day`, when that day was played.
  virtual std::optional<std::string> Played(int day) = 0;
  // Keeps the day's result and its line; false, with the reason in
  // `error`, when it could not be kept.
  virtual bool Keep(int day, const tk::DailyResult& result, const std::string& line,
                    std::string& error) = 0;
};

// The local date now.
tk::Date LocalToday();

// A program's daily game from the start of the run to its exit.
class DailyRun {
 public:
  // `date` is --date's, or none for today. `store` may be null: nothing is
  // looked up or kept (a key-script run).
  DailyRun(std::string program, DailyLineFn lineOf, std::unique_ptr<DailyStore> store);

  // Before the game: on a date before day 1 says so and returns 2; on a day
  // already played prints its result line and returns 0. Otherwise sets the
  // game's daily options (and VALDOR's deal seed) and returns none.
  std::optional<int> Begin(std::optional<tk::Date> date, tk::GameOptions& game, std::ostream& out,
                           std::ostream& err);
  // After the game, the terminal given back: the result line, if the game
  // settled the day, and a line when it could not be kept.
  void End(std::ostream& out, std::ostream& err) const;

  // The result line of the game played, "" before it was settled.
  const std::string& line() const { return line_; }

 private:
  void Settled(const tk::DailyResult& result);

  std::string program_;
  DailyLineFn lineOf_;
  std::unique_ptr<DailyStore> store_;
  int day_ = 0;
  std::string line_;
  std::string keepError_;
};

}  // namespace launcher
