// The daily game of a page (?daily, ?date=): the day, the days played kept
// in the browser's storage for the site, the result line shown under the
// canvas with its Copy button, and the screen of a day already played.
#pragma once

#include <optional>
#include <string>

#include "frontends/web/web_options.h"
#include "toolkit/daily.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"

namespace web {

// The line of a game's daily result (tk::ZephorDailyLine, ...).
using DailyLineFn = std::string (*)(int day, const tk::DailyResult& result);

class DailyPage {
 public:
  // The game's name names its place in the browser's storage.
  DailyPage(std::string game, DailyLineFn lineOf) : game_(std::move(game)), lineOf_(lineOf) {}

  // The day of ?date=, or of the local date today; false with a message
  // when that is before day 1.
  bool Choose(const WebOptions& options, std::string& error);
  int day() const { return day_; }

  // The result line of the day when it was played: kept in the browser, or
  // settled on this page (where the browser keeps nothing).
  std::optional<std::string> Played() const;
  // The game's daily options: the day, its deal, and the result kept and
  // shown under the canvas when the game settles it.
  void Prepare(tk::GameOptions& game);
  // The screen of a day played: its result line and when the next game
  // comes. Waits for keys for ever, using no CPU.
  [[noreturn]] void ShowPlayed(tk::Machine& machine, const std::string& line) const;

 private:
  std::string game_;
  DailyLineFn lineOf_;
  int day_ = 0;
  std::optional<std::string> settled_;
};

}  // namespace web
