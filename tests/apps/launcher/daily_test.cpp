// The daily game on the programs' side: the options, the day, a day played
// already, and the file of the days played.
#include "toolkit/daily.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "apps/launcher/daily_run.h"
#include "apps/launcher/launcher.h"
#include "apps/records/records.h"
#include "apps/records/records_file.h"

namespace {

// Line maker handed to the launcher and to DailyRun in place of a game's own. It returns no line
// end, so the tests that look for the line in printed output add one: day 359 won gives "TEST day
// 359 won".
std::string TestLine(int day, const tk::DailyResult& result) {
  return "TEST day " + std::to_string(day) + (result.won ? " won" : " lost");
}

// What one launcher run left behind. The game callback fills ran and seen, so they keep their
// defaults when the launcher ends without starting the game.
struct Outcome {
  int status = 0;
  bool ran = false;
  tk::GameOptions seen;
  std::string out;
  std::string err;
};

// The launcher headless with these arguments; the game settles the day as
// won when `settle` is set.
Outcome RunDaily(std::vector<std::string> args, bool settle = true) {
  args.insert(args.begin(), {"prog", "--headless"});
  // argv holds pointers into the strings of args, so args must not change or go away until Run
  // returns. The program name has to be first, as in a real command line.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "prog";
  info.title = "a test program";
  info.dailyLine = TestLine;
  Outcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                 [&](tk::Machine&, const tk::GameOptions& options) {
                                   outcome.ran = true;
                                   outcome.seen = options;
                                   tk::DealResult won;
                                   won.won = true;
                                   // With settle false the game returns without reporting a
                                   // result, which is how a test gets a day that was started but
                                   // never settled.
                                   if (settle && options.results.deal) options.results.deal(won);
                                 });
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

TEST(LauncherDaily, PlaysTheDayAndPrintsItsLineAfterTheScreen) {
  struct Case {
    const char* date;
    int day;
  };
  // Day 1 is 2026-01-01, so 25 December is 334 + 25 = 359. For 2041-05-10, the 15 years before it
  // give 15 * 365 + 4 leap days = 5479, and 10 May is day 130 of its year: 5609.
  for (const Case c : {Case{"2026-01-01", 1}, {"2026-12-25", 359}, {"2041-05-10", 5609}}) {
    const Outcome run = RunDaily({"--daily", "--date", c.date});
    ASSERT_TRUE(run.ran) << c.date;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.seen.dailyDay, c.day);
    EXPECT_EQ(run.seen.seed, tk::DailyDealSeed(c.day));
    const std::string line = "TEST day " + std::to_string(c.day) + " won\n";
    // The final screen is printed before the line, so only the tail of the output is compared.
    // Without this check a shorter output would make the unsigned subtraction below wrap.
    ASSERT_GE(run.out.size(), line.size());
    EXPECT_EQ(run.out.substr(run.out.size() - line.size()), line) << run.out;
  }
  // Today's game without --date.
  const Outcome today = RunDaily({"--daily"});
  ASSERT_TRUE(today.ran);
  EXPECT_EQ(today.seen.dailyDay, tk::DailyNumber(launcher::LocalToday()));
  // A game that never settled the day prints no line.
  const Outcome unsettled = RunDaily({"--daily", "--date", "2026-12-25"}, false);
  EXPECT_EQ(unsettled.out.find("TEST day"), std::string::npos);
}

TEST(LauncherDaily, RefusesWhatIsNotADayOfTheDailyGame) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The cases cover a day before the first one, a day that does not exist (2026 is no leap year),
  // a wrong order of the date's parts, and options that do not go together. The messages may be
  // fragments, as they are searched for within stderr.
  const std::vector<Case> cases = {
      {{"--daily", "--date", "2025-12-31"},
       "there is no daily game on 2025-12-31: the first day is 2026-01-01"},
      {{"--daily", "--date", "1999-01-01"}, "there is no daily game on 1999-01-01"},
      {{"--daily", "--date", "2026-02-29"}, "--date needs a date as YYYY-MM-DD, not '2026-02-29'"},
      {{"--daily", "--date", "25-12-2026"}, "--date needs a date as YYYY-MM-DD"},
      {{"--date", "2026-12-25"}, "--date goes with --daily"},
      {{"--daily", "--seed", "5"}, "takes no --seed"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunDaily(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    // The refusal has to come before the game starts, not after a game has been played for
    // nothing.
    EXPECT_FALSE(run.ran) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(DailyRun, ADayPlayedShowsItsResultInsteadOfAGame) {
  std::vector<int> asked;
  // Stands in for the records: it notes each day it is asked about and has a result for day 359
  // only.
  launcher::DailyRun run("prog", TestLine, [&](int day) -> std::optional<tk::DailyResult> {
    asked.push_back(day);
    tk::DailyResult won;
    won.won = true;
    if (day == 359) return won;
    return std::nullopt;
  });
  tk::GameOptions game;
  std::ostringstream out;
  std::ostringstream err;
  // A value from Begin is an exit status and means there is nothing to play; an empty optional
  // means the game goes ahead.
  EXPECT_EQ(run.Begin(tk::Date{2026, 12, 25}, game, out, err), 0);
  EXPECT_EQ(out.str(),
            "TEST day 359 won\n"
            "prog: day 359 (2026-12-25) is played; the next daily game comes the day after\n");
  // The options stay untouched for a played day, so no day number or seed is left in them.
  EXPECT_FALSE(game.dailyDay);
  EXPECT_FALSE(game.seed);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(asked, std::vector<int>{359});
}

TEST(DailyRun, TheLineIsMadeFromTheResultTheGameCountsAfterTheRecordsHaveIt) {
  launcher::DailyRun run("prog", TestLine, [](int) { return std::optional<tk::DailyResult>(); });
  tk::GameOptions game;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run.Begin(tk::Date{2026, 12, 25}, game, out, err), std::nullopt);
  EXPECT_EQ(game.dailyDay, 359);
  EXPECT_EQ(game.seed, tk::DailyDealSeed(359));
  std::vector<std::string> kept;
  // This sink must be set before Watch, which puts its own step behind the sink it finds. The line
  // being still empty in here shows that the sink runs first.
  game.results.deal = [&](const tk::DealResult& deal) {
    kept.push_back(deal.won ? "won" : "lost");
    EXPECT_EQ(run.line(), "") << "the records have the game first";
  };
  run.Watch(game.results);
  // End before any result is no failure: it succeeds and writes nothing.
  EXPECT_TRUE(run.End(out, err));
  EXPECT_EQ(out.str(), "") << "no line before the game counted";
  tk::DealResult won;
  won.won = true;
  game.results.deal(won);
  EXPECT_TRUE(run.End(out, err));
  EXPECT_EQ(out.str(), "TEST day 359 won\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(kept, std::vector<std::string>{"won"});
  // A program without records still gets its line.
  tk::WordResult lost;
  // No word sink was set before Watch, yet one can be called now. The later result also replaces
  // the line: won from the deal above becomes lost.
  game.results.word(lost);
  EXPECT_EQ(run.line(), "TEST day 359 lost");
}

// A stream whose every write fails, as on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  // Both ways into the buffer fail: end-of-file here refuses a single character, and a count of 0
  // below refuses a block. Either makes the output stream go into its failed state.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(DailyRun, ALineThatCannotBeWrittenIsAFailure) {
  // Day 359 has a result and day 360 has none, so the first case writes its line in Begin and the
  // second goes on through Watch and End.
  const auto played = [](int day) -> std::optional<tk::DailyResult> {
    if (day != 359) return std::nullopt;
    return tk::DailyResult{};
  };
  struct Case {
    const char* what;
    tk::Date date;
  };
  const Case cases[] = {
      {"a day played", tk::Date{2026, 12, 25}},
      {"a day's game ended", tk::Date{2026, 12, 26}},
  };
  for (const Case& c : cases) {
    launcher::DailyRun run("prog", TestLine, played);
    tk::GameOptions game;
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    std::optional<int> status = run.Begin(c.date, game, out, err);
    if (!status) {
      run.Watch(game.results);
      tk::DealResult won;
      won.won = true;
      game.results.deal(won);
      // End reports success as a bool; turning it into an exit status lets both cases be checked
      // against 1 below.
      status = run.End(out, err) ? 0 : 1;
    }
    EXPECT_EQ(status, 1) << c.what;
    EXPECT_NE(err.str().find("prog: the day's result line could not be written"), std::string::npos)
        << c.what << ": " << err.str();
  }
}

// Gives each test a new folder, so a day recorded by one test cannot count as played in another.
class LauncherDailyRecords : public testing::Test {
 protected:
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X characters
    // in place.
    char pattern[] = "/tmp/daily-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// The launcher headless, keeping records in FILE, with a game that counts
// one word found in two guesses.
Outcome RunWithRecords(const std::string& file, const std::string& date) {
  std::vector<std::string> args = {"prog",   "--headless", "--records-file", file, "--daily",
                                   "--date", date};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "prog";
  info.title = "a test program";
  info.records = records::Game::kZephor;
  info.dailyLine = tk::ZephorDailyLine;
  Outcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                 [&](tk::Machine&, const tk::GameOptions& options) {
                                   outcome.ran = true;
                                   tk::WordResult word;
                                   word.word = "PATIOS";
                                   word.found = true;
                                   word.guesses = 2;
                                   // One number for each guess; they come back at the end of the
                                   // daily line as "1 6" and in the stored record.
                                   word.hits = {1, 6};
                                   options.results.word(word);
                                 });
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

TEST_F(LauncherDailyRecords, TheDayIsKeptInTheRecordsAndShownAgainInsteadOfAGame) {
  const std::string file = (folder_ / "zephor.json").string();
  const Outcome first = RunWithRecords(file, "2026-12-25");
  ASSERT_TRUE(first.ran);
  EXPECT_EQ(first.status, 0) << first.err;
  const std::string line = "ZEPHOR day 359 - 2 guesses - 1 6";
  EXPECT_NE(first.out.find(line + "\n"), std::string::npos) << first.out;
  // The record carries the day, its date and the hits.
  std::vector<std::string> notes;
  // Read back through a new RecordsFile, so what is checked is what reached the file.
  const auto book = records::RecordsFile(file, records::Game::kZephor).Load(notes);
  ASSERT_TRUE(book);
  const records::Word* word = records::DailyWord(*book, 359);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->daily->date, "2026-12-25");
  EXPECT_EQ(word->daily->hits, (std::vector<int>{1, 6}));

  const Outcome again = RunWithRecords(file, "2026-12-25");
  EXPECT_FALSE(again.ran);
  EXPECT_EQ(again.status, 0);
  // The whole output is compared here, not searched: with no game run, no screen may be printed
  // before the line.
  EXPECT_EQ(again.out, line +
                           "\nprog: day 359 (2026-12-25) is played; the next daily game comes "
                           "the day after\n");
  // The next day is a new game, and the two make a daily streak of 2.
  const Outcome next = RunWithRecords(file, "2026-12-26");
  EXPECT_TRUE(next.ran);
  const auto both = records::RecordsFile(file, records::Game::kZephor).Load(notes);
  ASSERT_TRUE(both);
  // Days 359 and 360 follow each other, and the refused second run of day 359 in between must not
  // add to or break the streak.
  EXPECT_EQ(records::FiguresOf(*both).dailyStreak, 2);
}

}  // namespace
