// The daily game of a page (?daily, ?date=): the day, the day's game kept
// in the records with its day, the result line shown under the canvas with
// its Copy button, and the screen of a day already played.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frontends/web/web_options.h"
#include "toolkit/daily.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"

namespace web {

// The line of a game's daily result (tk::ZephorDailyLine, ...).
using DailyLineFn = std::string (*)(int day, const tk::DailyResult& result);

// Where the day's result goes (the records, with the day and date), and
// the recorded result of a day.
using DailyResultsFn = std::function<tk::ResultSink(int day, const std::string& date)>;
using DailyRecordedFn = std::function<std::optional<tk::DailyResult>(int day)>;

class DailyPage {
 public:
  DailyPage(DailyLineFn lineOf, DailyResultsFn results, DailyRecordedFn recorded)
      : lineOf_(lineOf), results_(std::move(results)), recorded_(std::move(recorded)) {}

  // The day of ?date=, or of the local date today; false with a message
  // when that is before day 1.
  bool Choose(const WebOptions& options, std::string& error);
  int day() const { return day_; }

  // The result line of the day when it was played: recorded, or settled on
  // this page (where the browser keeps nothing).
  std::optional<std::string> Played() const;
  // The game's daily options: the day, its deal, its results kept with the
  // day, and the result line shown under the canvas when the game counts it.
  void Prepare(tk::GameOptions& game);
  // The screen of a day played: its result line and when the next game
  // comes. Waits for keys for ever, using no CPU.
  [[noreturn]] void ShowPlayed(tk::Machine& machine, const std::string& line) const;

 private:
  void Settled(const tk::DailyResult& result);

  DailyLineFn lineOf_;
  DailyResultsFn results_;
  DailyRecordedFn recorded_;
  int day_ = 0;
  tk::Date date_;
  std::optional<std::string> settled_;
};

}  // namespace web
