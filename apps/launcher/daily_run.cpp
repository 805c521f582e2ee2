/*
 * Carries a daily game from its date to its printed result line. Begin must come first, since it
 * sets the day number that the callbacks installed by Watch put into the line. Those callbacks
 * fill or clear the line while the game runs, and End prints what is left.
 */
#include "apps/launcher/daily_run.h"

#include <ctime>
#include <utility>

#include "toolkit/exit_status.h"

namespace launcher {

tk::Date LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return tk::kFirstDailyDate;
  // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return tk::Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DailyRun::DailyRun(std::string program, DailyLineFn lineOf, DailyLookup played)
    : program_(std::move(program)), lineOf_(lineOf), played_(std::move(played)) {}

std::optional<int> DailyRun::Begin(std::optional<tk::Date> date, tk::GameOptions& game,
                                   std::ostream& out, std::ostream& err) {
  date_ = date.value_or(LocalToday());
  const std::optional<int> day = tk::DailyNumber(date_);
  if (!day) {
    err << program_ << ": " << tk::BeforeFirstDayMessage(date_) << "\n";
    return tk::kExitUsage;
  }
  day_ = *day;
  if (played_) {
    if (const std::optional<tk::DailyResult> kept = played_(day_)) {
      out << lineOf_(day_, *kept) << "\n"
          << program_ << ": day " << day_ << " (" << tk::DateText(date_)
          << ") is played; the next daily game comes the day after\n";
      out.flush();
      return Written(out, err) ? tk::kExitSuccess : tk::kExitFailure;
    }
  }
  game.dailyDay = day_;
  game.seed = tk::DailyDealSeed(day_);
  return std::nullopt;
}

void DailyRun::Watch(tk::ResultSink& results) {
  // The earlier callback is moved into the new one, which runs it first if it is set. The lambdas
  // hold `this`, so this object must stay in place for as long as `results` may be called. A later
  // result replaces the line of an earlier one.
  results.deal = [this, keep = std::move(results.deal)](const tk::DealResult& deal) {
    if (keep) keep(deal);
    line_ = lineOf_(day_, tk::DailyResultOf(deal));
  };
  results.word = [this, keep = std::move(results.word)](const tk::WordResult& word) {
    if (keep) keep(word);
    line_ = lineOf_(day_, tk::DailyResultOf(word));
  };
  // A lost game resumed no longer counts: its line goes with it.
  results.resumed = [this, keep = std::move(results.resumed)](std::int64_t deal) {
    if (keep) keep(deal);
    line_.clear();
  };
}

bool DailyRun::End(std::ostream& out, std::ostream& err) const {
  if (line_.empty()) return true;
  out << line_ << "\n";
  // Output may sit in the buffer until flushed, so a failed write may show in the stream's state
  // only after this.
  out.flush();
  return Written(out, err);
}

bool DailyRun::Written(std::ostream& out, std::ostream& err) const {
  if (out) return true;
  // The player would not know the day's result: a failure, not a success.
  err << program_ << ": the day's result line could not be written\n";
  err.flush();
  // Clearing the error state lets later output to the stream be tried again.
  out.clear();
  return false;
}

}  // namespace launcher
