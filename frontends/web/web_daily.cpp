#include "frontends/web/web_daily.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "frontends/web/page_bridge.h"

namespace web {

namespace {

// Writes `text` centred on 1-based `row` of the shown page in `attr`.
void Centred(tk::Machine& machine, int row, std::string_view text, std::uint8_t attr) {
  const std::string_view shown = text.substr(0, std::min<std::size_t>(text.size(), tk::kCols));
  const int left = (tk::kCols - static_cast<int>(shown.size())) / 2;
  auto page = machine.Page(machine.ActivePage());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto at = static_cast<std::size_t>(((row - 1) * tk::kCols + left) * 2) + i * 2;
    page[at] = static_cast<std::uint8_t>(shown[i]);
    page[at + 1] = attr;
  }
}

}  // namespace

bool DailyPage::Choose(const WebOptions& options, std::string& error) {
  tk::Date date;
  if (options.date) {
    date = *options.date;
  } else {
    const int today = web_local_date();
    date = tk::Date{today / 10000, today / 100 % 100, today % 100};
  }
  const std::optional<int> day = tk::DailyNumber(date);
  if (!day) {
    error = tk::BeforeFirstDayMessage(date);
    return false;
  }
  day_ = *day;
  return true;
}

std::optional<std::string> DailyPage::Played() const {
  if (settled_) return settled_;
  std::array<char, 1024> line{};
  if (web_daily_played(game_.c_str(), day_, line.data(), static_cast<int>(line.size())) <= 0) {
    return std::nullopt;
  }
  return std::string(line.data());
}

void DailyPage::Prepare(tk::GameOptions& game) {
  game.dailyDay = day_;
  game.seed = tk::DailyDealSeed(day_);
  game.dailyDone = [this](const tk::DailyResult& result) {
    settled_ = lineOf_(day_, result);
    web_daily_keep(game_.c_str(), day_, result.won ? 1 : 0, settled_->c_str());
    web_daily_show(settled_->c_str());
  };
}

void DailyPage::ShowPlayed(tk::Machine& machine, const std::string& line) const {
  web_daily_show(line.c_str());
  auto page = machine.Page(machine.ActivePage());
  const std::uint8_t attr = 0x07;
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
