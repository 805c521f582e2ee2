/*
 * Ties a game to one calendar day and shows its result line on the page. Choose has to succeed
 * first, because the other methods work from the day it sets. Prepare wraps the game's result
 * callbacks, which then keep settled_ and the line under the canvas in step; Played reads settled_
 * before it asks the records.
 */
#include "frontends/web/web_daily.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "frontends/web/page_bridge.h"

namespace web {

namespace {

// Writes `text` centred on 1-based `row` of the shown page in `attr`.
void Centred(tk::Machine& machine, int row, std::string_view text, std::uint8_t attr) {
  // Cutting to the screen width keeps the left margin from going negative and the text within its
  // row.
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), tk::kCols));
  const int left = (tk::kCols - static_cast<int>(shown.size())) / 2;
  auto page = machine.Page(machine.ActivePage());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Each cell is two bytes, character then attribute: 20 characters on row 11 start at (10 * 80
    // + 30) * 2 = 1660.
    const auto at = static_cast<std::size_t>(((row - 1) * tk::kCols + left) * 2) + i * 2;
    page[at] = static_cast<std::uint8_t>(shown[i]);
    page[at + 1] = attr;
  }
}

}  // namespace

bool DailyPage::Choose(const WebOptions& options, std::string& error) {
  if (options.date) {
    date_ = *options.date;
  } else {
    const int today = web_local_date();
    date_ = tk::Date{today / 10000, today / 100 % 100, today % 100};
  }
  const std::optional<int> day = tk::DailyNumber(date_);
  if (!day) {
    error = tk::BeforeFirstDayMessage(date_);
    return false;
  }
  day_ = *day;
  return true;
}

std::optional<std::string> DailyPage::Played() const {
  if (settled_) return settled_;
  // Calling an empty std::function would throw, so a page without records reports the day as not
  // played.
  if (!recorded_) return std::nullopt;
  const std::optional<tk::DailyResult> kept = recorded_(day_);
  if (!kept) return std::nullopt;
  return lineOf_(day_, *kept);
}

void DailyPage::Prepare(tk::GameOptions& game) {
  game.dailyDay = day_;
  game.seed = tk::DailyDealSeed(day_);
  // This replaces the whole sink, so it must precede the wrapping below, or the wrappers would be
  // lost. They capture this, so the page object must outlive their use.
  if (results_) game.results = results_(day_, tk::DateText(date_));
  // After the records have the result, its line is shown.
  game.results.deal = [this, keep = std::move(game.results.deal)](const tk::DealResult& deal) {
    if (keep) keep(deal);
    Settled(tk::DailyResultOf(deal));
  };
  game.results.word = [this, keep = std::move(game.results.word)](const tk::WordResult& word) {
    if (keep) keep(word);
    Settled(tk::DailyResultOf(word));
  };
  // A lost game resumed no longer counts until it ends again: its line
  // goes from under the canvas.
  game.results.resumed = [this, keep = std::move(game.results.resumed)](std::int64_t deal) {
    if (keep) keep(deal);
    // Played now falls back to the records for this day.
    settled_.reset();
    web_daily_show("");
  };
}

void DailyPage::Settled(const tk::DailyResult& result) {
  settled_ = lineOf_(day_, result);
  web_daily_show(settled_->c_str());
}

void DailyPage::ShowPlayed(tk::Machine& machine, const std::string& line) const {
  web_daily_show(line.c_str());
  auto page = machine.Page(machine.ActivePage());
  const std::uint8_t attr = 0x07;
  // Clears every cell, since Centred writes only the cells its text covers.
  for (std::size_t at = 0; at + 1 < page.size(); at += 2) {
    page[at] = ' ';
    page[at + 1] = attr;
  }
  Centred(machine, 11, line, 0x0F);
  Centred(machine, 13, "Day " + std::to_string(day_) + " is played.", attr);
  Centred(machine, 14, "The next daily game comes the day after.", attr);
  machine.SetCursorVisible(false);
  for (;;) machine.TakeKey();
}

}  // namespace web
