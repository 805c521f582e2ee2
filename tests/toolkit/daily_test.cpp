// The daily game's calendar: dates, day numbers, the order of the words and
// the seeds of the deals.
#include "toolkit/daily.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/random.h"

namespace {

// The day number as the calendar library counts it: days since 2026-01-01,
// plus one.
int CalendarDay(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  // Converting to sys_days turns each calendar date into a plain count of days, so the subtraction
  // below is exact across months and leap years.
  const sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  const sys_days first{2026y / January / 1d};
  // 2026-01-01 gives 0 + 1 = 1 and 2026-12-31 gives 364 + 1 = 365; dates before the first day give
  // 0 or less.
  return static_cast<int>((date - first).count()) + 1;
}

// Each expected number is checked against the toolkit and against the calendar library, so a wrong
// figure in the table shows up as well. For 2028-02-29 the count is 365 + 365 days for 2026 and
// 2027, then 31 + 29, which makes 790.
TEST(DailyCalendar, DayNumbersOfDates) {
  struct Case {
    const char* date;
    // Empty for a date before the first day, which has no number.
    std::optional<int> day;
  };
  const std::vector<Case> cases = {
      {"2026-01-01", 1},    {"2026-01-02", 2},    {"2026-02-28", 59},   {"2026-03-01", 60},
      {"2026-12-25", 359},  {"2026-12-31", 365},  {"2027-01-01", 366},  {"2027-12-31", 730},
      {"2028-02-28", 789},  {"2028-02-29", 790},  {"2028-03-01", 791},  {"2028-12-31", 1096},
      {"2029-01-01", 1097}, {"2041-05-09", 5608}, {"2041-05-10", 5609}, {"2100-03-01", 27088},
      {"2025-12-31", {}},   {"2000-02-29", {}},   {"1970-01-01", {}},   {"0001-01-01", {}},
  };
  for (const Case& c : cases) {
    const std::optional<tk::Date> date = tk::ParseDate(c.date);
    // Stops on a failed parse, since the lines below dereference the result.
    ASSERT_TRUE(date) << c.date;
    EXPECT_EQ(tk::DailyNumber(*date), c.day) << c.date;
    const int calendar = CalendarDay(date->year, static_cast<unsigned>(date->month),
                                     static_cast<unsigned>(date->day));
    if (c.day) {
      EXPECT_EQ(*c.day, calendar) << c.date;
    } else {
      // The calendar must agree that the date lies before day 1: 2025-12-31 counts as 0.
      EXPECT_LT(calendar, 1) << c.date;
    }
  }
}

TEST(DailyCalendar, EveryDayOfFourHundredYearsFollowsTheCalendar) {
  // Day by day across leap days, year ends and the century rules.
  using namespace std::chrono;
  const sys_days first{2026y / January / 1d};
  // 146097 days are 400 Gregorian years, 303 of 365 days and 97 of 366, after which the leap
  // pattern repeats. The 800 days before the start reach back into 2023 and so take in the leap
  // day of 2024.
  for (sys_days d = first - days{800}; d < first + days{146097}; d += days{1}) {
    const year_month_day ymd{d};
    const tk::Date date{static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                        static_cast<int>(unsigned(ymd.day()))};
    const std::int64_t want = (d - first).count() + 1;
    // ASSERT ends the test at the first wrong day; EXPECT would print a failure for each later one
    // too.
    ASSERT_EQ(tk::DaysSinceEpoch(date), d.time_since_epoch().count()) << tk::DateText(date);
    if (want < 1) {
      ASSERT_FALSE(tk::DailyNumber(date)) << tk::DateText(date);
    } else {
      ASSERT_EQ(tk::DailyNumber(date), want) << tk::DateText(date);
    }
    // Writing a date and reading it back must give the same day, which ties DateText and ParseDate
    // together over the whole span.
    const std::optional<tk::Date> read = tk::ParseDate(tk::DateText(date));
    ASSERT_TRUE(read) << tk::DateText(date);
    ASSERT_EQ(tk::DaysSinceEpoch(*read), tk::DaysSinceEpoch(date)) << tk::DateText(date);
  }
}

TEST(DailyCalendar, ReadsOnlyRealDatesInOneForm) {
  struct Case {
    const char* text;
    bool good;
  };
  // The accepted form is four, two and two digits with single dashes between and nothing around
  // them. 2000 is a leap year because 400 divides it; 2100 is not, as 100 divides it and 400 does
  // not. Year 0 is refused although its form is right.
  const std::vector<Case> cases = {
      {"2026-01-01", true},  {"2028-02-29", true},   {"2000-02-29", true},
      {"9999-12-31", true},  {"2026-02-29", false},  {"2100-02-29", false},
      {"2026-04-31", false}, {"2026-13-01", false},  {"2026-00-10", false},
      {"2026-01-00", false}, {"2026-01-32", false},  {"0000-01-01", false},
      {"2026-1-01", false},  {"26-01-01", false},    {"2026-01-011", false},
      {"2026/01/01", false}, {" 2026-01-01", false}, {"2026-01-01 ", false},
      {"+026-01-01", false}, {"2026-0a-01", false},  {"", false},
      {"20260101", false},   {"2026-01--1", false},  {"-2026-01-01", false},
  };
  for (const Case& c : cases) {
    const std::optional<tk::Date> date = tk::ParseDate(c.text);
    EXPECT_EQ(date.has_value(), c.good) << "'" << c.text << "'";
    if (date) {
      EXPECT_EQ(tk::DateText(*date), c.text);
    }
  }
}

TEST(DailyCalendar, SaysWhenTheFirstDayIs) {
  EXPECT_EQ(tk::BeforeFirstDayMessage({2025, 12, 31}),
            "there is no daily game on 2025-12-31: the first day is 2026-01-01");
}

// The word order by the rule: the numbers 1..n, then from the last place
// down to the second, place i swapped with place floor(value * (i + 1)) of
// the generator seeded with 20260101.
std::vector<int> OrderByTheRule(int n) {
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i + 1;
  tk::Random random;
  random.SeedFixed(20260101);
  // Each step draws one number, so going upwards or drawing once more would pair the values with
  // other places and give another order. For n = 3, place 2 swaps with one of places 0 to 2, then
  // place 1 with place 0 or 1.
  for (int i = n - 1; i >= 1; --i) {
    const double value = random.RandomNumber();
    // A value from 0 up to but not including 1 keeps j within 0 to i: with i = 6 and a value of
    // 0.5, j is 3. When j equals i the entry stays where it is.
    const auto j = static_cast<int>(value * static_cast<double>(i + 1));
    std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
  }
  return order;
}

TEST(DailyWords, TheOrderIsAPermutationMadeByTheRule) {
  for (const int n : {1, 2, 7, 5608}) {
    const std::vector<int> order = tk::DailyWordOrder(n);
    EXPECT_EQ(order, OrderByTheRule(n)) << n;
    // Sorting must give back 1 to n, which shows that no word is missing or doubled without
    // relying on the rule above.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(sorted, all) << n;
  }
  // Shuffled, not the dictionary's own order.
  const std::vector<int> order = tk::DailyWordOrder(5608);
  // The lambda raises its own counter before each comparison, so w is compared with its place
  // counted from 1. A random permutation leaves about one entry in place on average, so the limit
  // of 10 is generous.
  const auto inPlace =
      std::count_if(order.begin(), order.end(), [&, i = 0](int w) mutable { return w == ++i; });
  EXPECT_LT(inPlace, 10);
}

TEST(DailyWords, DaysTakeTheOrderAndComeRoundAfterTheLastWord) {
  const std::vector<int> order = OrderByTheRule(5608);
  struct Case {
    int day;
    int place;  // 0-based place in the order
  };
  // The place is (day - 1) % 5608: day 5608 takes the last place, 5607, day 5609 starts again at
  // 0, and day 11217 begins the third round.
  for (const Case c : {Case{1, 0},
                       {2, 1},
                       {359, 358},
                       {5607, 5606},
                       {5608, 5607},
                       {5609, 0},
                       {5610, 1},
                       {11216, 5607},
                       {11217, 0}}) {
    EXPECT_EQ(tk::DailyWordIndex(c.day, 5608), order[static_cast<std::size_t>(c.place)])
        << "day " << c.day;
  }
  // Pinned: a change to the generator or the shuffle would change every
  // player's word of the day.
  EXPECT_EQ(tk::DailyWordIndex(1, 5608), 5478);
  EXPECT_EQ(tk::DailyWordIndex(359, 5608), 3393);
  EXPECT_EQ(tk::DailyWordIndex(5608, 5608), 5530);
  // 5608 distinct values with 1 as the smallest and 5608 as the largest mean that one round uses
  // each word exactly once.
  std::set<int> seen;
  for (int day = 1; day <= 5608; ++day) seen.insert(tk::DailyWordIndex(day, 5608));
  EXPECT_EQ(seen.size(), 5608U);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 5608);
}

TEST(DailyDeals, SeedsFollowTheRuleAndDifferFromDayToDay) {
  const auto byRule = [](int day) {
    tk::Random random;
    random.SeedFixed(std::uint64_t{0x56414C444F520000} + static_cast<unsigned>(day));
    // Each draw is scaled by 2^24 and cut to a whole number, and the first draw forms the upper
    // half. With both halves below 2^24 the seed stays below 2^48, the limit checked further down.
    const auto high = static_cast<std::uint64_t>(random.RandomNumber() * 16777216.0);
    const auto low = static_cast<std::uint64_t>(random.RandomNumber() * 16777216.0);
    return high * 16777216 + low;
  };
  constexpr std::uint64_t kSeedLimit = 1ULL << 48;
  for (const int day : {1, 2, 359, 365, 366, 790, 5608, 5609}) {
    EXPECT_EQ(tk::DailyDealSeed(day), byRule(day)) << "day " << day;
    EXPECT_LT(tk::DailyDealSeed(day), kSeedLimit) << "day " << day;
  }
  // Pinned, as the words are.
  EXPECT_EQ(tk::DailyDealSeed(1), 145002066734093U);
  EXPECT_EQ(tk::DailyDealSeed(359), 131337286407533U);
  // The set drops duplicates, so a single repeated seed among the 20000 days would make it
  // smaller.
  std::set<std::uint64_t> seeds;
  for (int day = 1; day <= 20000; ++day) seeds.insert(tk::DailyDealSeed(day));
  EXPECT_EQ(seeds.size(), 20000U);
}

TEST(DailyLines, TellHowTheDayWentAndNothingMore) {
  struct Case {
    // Picks the function that writes the line: ZephorDailyLine when true, ValdorDailyLine when
    // false.
    bool zephor;
    int day;
    tk::DailyResult result;
    const char* line;
  };
  // Fills in what a ZEPHOR line shows; the score, reshuffles and cards left keep the defaults of
  // DailyResult.
  const auto zephor = [](bool won, std::vector<int> hits, bool hints = false) {
    tk::DailyResult r;
    r.won = won;
    r.hits = std::move(hits);
    r.hints = hints;
    return r;
  };
  const auto valdor = [](bool won, int score, int reshuffles, int cardsLeft, bool hints = false) {
    tk::DailyResult r;
    r.won = won;
    r.score = score;
    r.reshuffles = reshuffles;
    r.cardsLeft = cardsLeft;
    r.hints = hints;
    return r;
  };
  // The number of guesses is the length of hits, and an empty list leaves out the closing part of
  // the line. Counts of 1 take the singular, and cards left appear on lost games but not on won
  // ones.
  const std::vector<Case> cases = {
      {true, 359, zephor(true, {1, 0, 2, 3, 2, 4, 6}),
       "ZEPHOR day 359 - 7 guesses - 1 0 2 3 2 4 6"},
      {true, 1, zephor(true, {6}), "ZEPHOR day 1 - 1 guess - 6"},
      {true, 12, zephor(false, {0, 5}), "ZEPHOR day 12 - given up after 2 guesses - 0 5"},
      {true, 12, zephor(false, {3}), "ZEPHOR day 12 - given up after 1 guess - 3"},
      {true, 12, zephor(false, {}), "ZEPHOR day 12 - given up after 0 guesses"},
      {true, 5609, zephor(true, {2, 6}, true), "ZEPHOR day 5609 - 2 guesses with hints - 2 6"},
      {false, 359, valdor(true, 90, 1, 0), "VALDOR day 359 - won, score 90, 1 reshuffle"},
      {false, 2, valdor(true, 100, 0, 0), "VALDOR day 2 - won, score 100, 0 reshuffles"},
      {false, 3, valdor(false, 31, 2, 12),
       "VALDOR day 3 - lost, score 31, 2 reshuffles, 12 cards left"},
      {false, 4, valdor(false, 51, 2, 1),
       "VALDOR day 4 - lost, score 51, 2 reshuffles, 1 card left"},
      {false, 5, valdor(true, 80, 2, 0, true),
       "VALDOR day 5 - won, score 80, 2 reshuffles, hints used"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        c.zephor ? tk::ZephorDailyLine(c.day, c.result) : tk::ValdorDailyLine(c.day, c.result),
        c.line);
  }
}

}  // namespace
