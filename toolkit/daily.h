// The daily game: which word and which deal belong to a calendar date. The
// days are numbered from a fixed first day; the day's word is taken from the
// dictionary in one fixed shuffled order, and the day's deal from a seed,
// both made by the games' own generator from fixed seeds, so every player
// and every host gets the same game on the same date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// A date of the Gregorian calendar.
struct Date {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
};

// Day 1 is 2026-01-01.
inline constexpr Date kFirstDailyDate{2026, 1, 1};

// The date written as YYYY-MM-DD: four digits, two and two, a real date of
// the years 1 to 9999. Anything else is std::nullopt.
std::optional<Date> ParseDate(std::string_view text);
// YYYY-MM-DD.
std::string DateText(const Date& date);

// Days from 1970-01-01 to `date` (negative before it).
std::int64_t DaysSinceEpoch(const Date& date);

// The day number of `date`: 1 on kFirstDailyDate, 2 the day after, ...;
// std::nullopt before day 1.
std::optional<int> DailyNumber(const Date& date);

// The message for a date before day 1.
std::string BeforeFirstDayMessage(const Date& date);

// The order in which the daily game takes the words 1 to wordCount of the
// dictionary: a permutation of 1..wordCount, shuffled by the games'
// generator from a fixed seed (a Fisher-Yates shuffle from the last place
// down, the place j for place i being floor(value * (i + 1))).
std::vector<int> DailyWordOrder(int wordCount);

// The dictionary index (1..wordCount) of day `day`'s word: the order's
// element (day - 1) mod wordCount, so a word comes back only after every
// other word had its day.
int DailyWordIndex(int day, int wordCount);

// The seed of day `day`'s VALDOR deal (what --seed would take): from the
// generator seeded with a fixed number plus the day, two values of 24 bits
// each, the first the high half.
std::uint64_t DailyDealSeed(int day);

// How a daily game ended, for its result line and the records.
struct DailyResult {
  bool won = false;  // the word found, or every card home
  bool hints = false;
  bool undo = false;  // VALDOR
  // ZEPHOR: the hit count of each guess, in order.
  std::vector<int> hits;
  // VALDOR: the score, the reshuffles taken and the cards left.
  int score = 0;
  int reshuffles = 0;
  int cardsLeft = 0;
  bool operator==(const DailyResult&) const = default;
};

// The line a player shares: it tells how the day went and gives nothing
// away. "ZEPHOR day 359 - 7 guesses - 1 0 2 3 2 4 6", or
// "ZEPHOR day 359 - given up after 4 guesses - 1 0 2 3".
std::string ZephorDailyLine(int day, const DailyResult& result);
// "VALDOR day 359 - won, score 90, 1 reshuffle", or
// "VALDOR day 359 - lost, score 31, 2 reshuffles, 12 cards left".
std::string ValdorDailyLine(int day, const DailyResult& result);

}  // namespace tk
