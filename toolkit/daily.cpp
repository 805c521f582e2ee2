/*
 * Turns a calendar date into a day number, and that number into a word index, a deal seed and the
 * result lines players share. Text goes through ParseDate to a checked Date, and DailyNumber
 * subtracts two epoch day counts to number it from the first day. DailyWordIndex and DailyDealSeed
 * each seed a fresh generator from constants, so no state passes between calls and the same day
 * gives the same answer.
 */
#include "toolkit/daily.h"

#include <cstdio>
#include <utility>

#include "toolkit/random.h"

namespace tk {

namespace {

// The fixed seeds of the word order and of the deals. Changing either
// changes every player's daily game.
constexpr std::uint64_t kWordOrderSeed = 20260101;
constexpr std::uint64_t kDealSeedBase = 0x5641'4C44'4F52'0000ULL;

constexpr bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Whole digits only: `count` of them from `text` at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  // The caller must have checked the length, since the characters are read without a bounds test;
  // `out` keeps its old value when a non-digit turns up.
  int n = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  out = n;
  return true;
}

// A 24-bit whole number from one value of the generator (its values are
// multiples of 2^-24).
std::uint64_t Bits24(Random& random) {
  return static_cast<std::uint64_t>(static_cast<double>(random.RandomNumber()) * 0x1p24);
}

}  // namespace

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  Date date;
  if (!Digits(text, 0, 4, date.year) || !Digits(text, 5, 2, date.month) ||
      !Digits(text, 8, 2, date.day)) {
    return std::nullopt;
  }
  // The month is tested before DaysInMonth runs, because that function indexes its table with
  // month - 1.
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > DaysInMonth(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::int64_t DaysSinceEpoch(const Date& date) {
  // Counted in eras of 400 years from 0000-03-01, so that the leap day is
  // the last day of its year.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so a negative year is shifted by 399 to round down: y = -1
  // gives era -1 and year 399 of that era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t m = date.month;
  // Months count from March as 0, so January is 10: 2026-01-01 has y = 2025, era 5, year 25 and
  // dayOfYear (153 * 10 + 2) / 5 = 306.
  const std::int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // For 2026-01-01 this is 5 * 146097 + 9437 - 719468 = 20454.
  return era * 146097 + dayOfEra - 719468;
}

std::optional<int> DailyNumber(const Date& date) {
  const std::int64_t day = DaysSinceEpoch(date) - DaysSinceEpoch(kFirstDailyDate) + 1;
  // The day before the first one comes out as 0 and is refused here.
  if (day < 1) return std::nullopt;
  return static_cast<int>(day);
}

std::string BeforeFirstDayMessage(const Date& date) {
  return "there is no daily game on " + DateText(date) + ": the first day is " +
         DateText(kFirstDailyDate);
}

std::vector<int> DailyWordOrder(int wordCount) {
  std::vector<int> order;
  if (wordCount <= 0) return order;
  order.reserve(static_cast<std::size_t>(wordCount));
  for (int i = 1; i <= wordCount; ++i) order.push_back(i);
  Random random;
  random.SeedFixed(kWordOrderSeed);
  // The draws run from the last place down, one per place, so changing the direction or the number
  // of draws gives a different order.
  for (int i = wordCount - 1; i > 0; --i) {
    // A value times at most 2^31 is exact in a double, and stays below i + 1.
    const auto j = static_cast<std::size_t>(static_cast<double>(random.RandomNumber()) * (i + 1));
    std::swap(order[static_cast<std::size_t>(i)], order[j]);
  }
  return order;
}

int DailyWordIndex(int day, int wordCount) {
  const std::vector<int> order = DailyWordOrder(wordCount);
  // An empty order returns 0, which is no valid index, before the modulo could divide by zero.
  if (order.empty() || day < 1) return 0;
  return order[static_cast<std::size_t>((day - 1) % wordCount)];
}

namespace {

std::string Counted(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string ZephorDailyLine(int day, const DailyResult& result) {
  const std::string guesses = Counted(static_cast<int>(result.hits.size()), "guess", "guesses");
  std::string line = "ZEPHOR day " + std::to_string(day) + " - ";
  line += result.won ? guesses : "given up after " + guesses;
  if (result.hints) line += " with hints";
  // With no guesses the dash is left out too, so the line ends after the count or the hints note.
  if (!result.hits.empty()) {
    line += " -";
    for (const int hits : result.hits) {
      line.push_back(' ');
      line.append(std::to_string(hits));
    }
  }
  return line;
}

std::string ValdorDailyLine(int day, const DailyResult& result) {
  std::string line = "VALDOR day " + std::to_string(day) + " - ";
  line += result.won ? "won" : "lost";
  line += ", score " + std::to_string(result.score);
  line += ", " + Counted(result.reshuffles, "reshuffle", "reshuffles");
  if (!result.won) line += ", " + Counted(result.cardsLeft, "card", "cards") + " left";
  if (result.hints) line += ", hints used";
  if (result.undo) line += ", undo used";
  return line;
}

std::uint64_t DailyDealSeed(int day) {
  Random random;
  random.SeedFixed(kDealSeedBase + static_cast<std::uint64_t>(day));
  // The first draw has its own statement because the operands of | have no fixed evaluation order,
  // and swapped halves would change the seed.
  const std::uint64_t high = Bits24(random);
  return (high << 24) | Bits24(random);
}

}  // namespace tk
