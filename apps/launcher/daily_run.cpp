#include "apps/launcher/daily_run.h"

#include <ctime>
#include <utility>

namespace launcher {

tk::Date LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return tk::kFirstDailyDate;
  return tk::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DailyRun::DailyRun(std::string program, DailyLineFn lineOf, std::unique_ptr<DailyStore> store)
    : program_(std::move(program)), lineOf_(lineOf), store_(std::move(store)) {}

std::optional<int> DailyRun::Begin(std::optional<tk::Date> date, tk::GameOptions& game,
                                   std::ostream& out, std::ostream& err) {
  const tk::Date played = date.value_or(LocalToday());
  const std::optional<int> day = tk::DailyNumber(played);
  if (!day) {
    err << program_ << ": " << tk::BeforeFirstDayMessage(played) << "\n";
    return 2;
  }
  day_ = *day;
  if (store_) {
    if (const std::optional<std::string> kept = store_->Played(day_)) {
      out << *kept << "\n"
          << program_ << ": day " << day_ << " (" << tk::DateText(played)
          << ") is played; the next daily game comes the day after\n";
      out.flush();
      return 0;
    }
  }
  game.dailyDay = day_;
  game.seed = tk::DailyDealSeed(day_);
  game.dailyDone = [this](const tk::DailyResult& result) { Settled(result); };
  return std::nullopt;
}

void DailyRun::Settled(const tk::DailyResult& result) {
  line_ = lineOf_(day_, result);
  keepError_.clear();
  if (store_) store_->Keep(day_, result, line_, keepError_);
}

void DailyRun::End(std::ostream& out, std::ostream& err) const {
  if (line_.empty()) return;
  out << line_ << "\n";
  out.flush();
  if (!keepError_.empty()) {
    err << program_ << ": the day's result could not be kept: " << keepError_ << "\n";
  }
}

}  // namespace launcher
