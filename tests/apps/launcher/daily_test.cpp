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
#include <string>
#include <thread>
#include <vector>

#include "apps/launcher/daily_file.h"
#include "apps/launcher/daily_run.h"
#include "apps/launcher/launcher.h"

namespace {

std::string TestLine(int day, const tk::DailyResult& result) {
  return "TEST day " + std::to_string(day) + (result.won ? " won" : " lost");
}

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
                                   tk::DailyResult won;
                                   won.won = true;
                                   if (settle && options.dailyDone) options.dailyDone(won);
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
  for (const Case c : {Case{"2026-01-01", 1}, {"2026-12-25", 359}, {"2041-05-10", 5609}}) {
    const Outcome run = RunDaily({"--daily", "--date", c.date});
    ASSERT_TRUE(run.ran) << c.date;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.seen.dailyDay, c.day);
    EXPECT_EQ(run.seen.seed, tk::DailyDealSeed(c.day));
    const std::string line = "TEST day " + std::to_string(c.day) + " won\n";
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
    EXPECT_FALSE(run.ran) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// A store in memory, which can be told to fail.
class MemoryStore : public launcher::DailyStore {
 public:
  explicit MemoryStore(std::vector<std::pair<int, std::string>>& days, bool fail = false)
      : days_(days), fail_(fail) {}
  std::optional<std::string> Played(int day) override {
    for (const auto& [d, line] : days_) {
      if (d == day) return line;
    }
    return std::nullopt;
  }
  bool Keep(int day, const tk::DailyResult&, const std::string& line, std::string& error) override {
    if (fail_) {
      error = "the disk is full";
      return false;
    }
    days_.emplace_back(day, line);
    return true;
  }

 private:
  std::vector<std::pair<int, std::string>>& days_;
  bool fail_;
};

TEST(DailyRun, ADayPlayedShowsItsResultInsteadOfAGame) {
  std::vector<std::pair<int, std::string>> days = {{359, "TEST day 359 won"}};
  launcher::DailyRun run("prog", TestLine, std::make_unique<MemoryStore>(days));
  tk::GameOptions game;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run.Begin(tk::Date{2026, 12, 25}, game, out, err), 0);
  EXPECT_EQ(out.str(),
            "TEST day 359 won\n"
            "prog: day 359 (2026-12-25) is played; the next daily game comes the day after\n");
  EXPECT_FALSE(game.dailyDay);
  EXPECT_EQ(err.str(), "");
}

TEST(DailyRun, KeepsTheDayWhenSettledAndSaysWhenItCouldNot) {
  for (const bool fail : {false, true}) {
    std::vector<std::pair<int, std::string>> days = {{358, "TEST day 358 won"}};
    launcher::DailyRun run("prog", TestLine, std::make_unique<MemoryStore>(days, fail));
    tk::GameOptions game;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run.Begin(tk::Date{2026, 12, 25}, game, out, err), std::nullopt);
    EXPECT_EQ(out.str(), "");
    ASSERT_TRUE(game.dailyDone);
    tk::DailyResult lost;
    game.dailyDone(lost);
    tk::DailyResult won;
    won.won = true;
    game.dailyDone(won);  // a resumed game that ended again
    run.End(out, err);
    EXPECT_EQ(out.str(), "TEST day 359 won\n");
    if (fail) {
      EXPECT_EQ(days.size(), 1U);
      EXPECT_EQ(err.str(), "prog: the day's result could not be kept: the disk is full\n");
    } else {
      ASSERT_EQ(days.size(), 3U);
      EXPECT_EQ(days[1], std::make_pair(359, std::string("TEST day 359 lost")));
      EXPECT_EQ(days[2], std::make_pair(359, std::string("TEST day 359 won")));
      EXPECT_EQ(err.str(), "");
    }
  }
}

class DailyFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/daily-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = (folder_ / "textmode-games" / "prog-daily.txt").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << bytes;
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(DailyFile, KeepsDaysAcrossRunsInItsOwnFolder) {
  tk::DailyResult won;
  won.won = true;
  std::string error;
  EXPECT_FALSE(launcher::OpenDailyFile(path_)->Played(359));
  EXPECT_TRUE(launcher::OpenDailyFile(path_)->Keep(359, won, "TEST day 359 won", error)) << error;
  EXPECT_TRUE(launcher::OpenDailyFile(path_)->Keep(2, {}, "TEST day 2 lost", error)) << error;
  // A day played again replaces its line.
  EXPECT_TRUE(launcher::OpenDailyFile(path_)->Keep(2, won, "TEST day 2 won", error)) << error;
  const auto store = launcher::OpenDailyFile(path_);
  EXPECT_EQ(store->Played(359), "TEST day 359 won");
  EXPECT_EQ(store->Played(2), "TEST day 2 won");
  EXPECT_FALSE(store->Played(3));
  EXPECT_EQ(Bytes(),
            "textmode-games daily results 1\n"
            "2 won TEST day 2 won\n"
            "359 won TEST day 359 won\n");
  // No temporary file is left beside it.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "textmode-games")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"prog-daily.txt", "prog-daily.txt.lock"}));
}

TEST_F(DailyFile, NeverWritesOverAFileItDoesNotUnderstand) {
  const std::vector<std::string> files = {
      "",
      "something else\n1 won TEST\n",
      "textmode-games daily results 1\n1 won TEST\nx won TEST\n",
      "textmode-games daily results 1\n0 won TEST\n",
      "textmode-games daily results 1\n5 maybe TEST\n",
      "textmode-games daily results 1\n5 won TEST\n5 lost TEST\n",
      "textmode-games daily results 2\n",
  };
  for (const std::string& bytes : files) {
    Write(bytes);
    std::string error;
    EXPECT_FALSE(launcher::OpenDailyFile(path_)->Keep(9, {}, "TEST day 9 lost", error)) << bytes;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_FALSE(launcher::OpenDailyFile(path_)->Played(9));
  }
}

TEST_F(DailyFile, TwoProgramsKeepingDaysAtOnceLoseNone) {
  constexpr int kDays = 60;
  std::vector<std::thread> programs;
  std::vector<std::string> errors(2);
  for (int p = 0; p < 2; ++p) {
    programs.emplace_back([this, p, &errors] {
      for (int i = 0; i < kDays; ++i) {
        const int day = 1 + 2 * i + p;
        std::string error;
        if (!launcher::OpenDailyFile(path_)->Keep(day, {}, "TEST " + std::to_string(day), error)) {
          errors[static_cast<std::size_t>(p)] += error + "\n";
        }
      }
    });
  }
  for (std::thread& t : programs) t.join();
  EXPECT_EQ(errors[0] + errors[1], "");
  const auto store = launcher::OpenDailyFile(path_);
  for (int day = 1; day <= 2 * kDays; ++day) {
    EXPECT_EQ(store->Played(day), "TEST " + std::to_string(day)) << day;
  }
}

TEST_F(DailyFile, ReportsAFolderThatCannotBeMade) {
  // A plain file where the folder should be.
  std::ofstream(folder_ / "textmode-games") << "x";
  std::string error;
  EXPECT_FALSE(launcher::OpenDailyFile(path_)->Keep(1, {}, "TEST day 1 lost", error));
  EXPECT_NE(error.find("cannot make"), std::string::npos) << error;
}

TEST(DailyFilePath, UnderTheDataFolderOfTheUser) {
  struct Case {
    const char* data;  // XDG_DATA_HOME, null for unset
    const char* home;
    const char* path;
  };
  const Case cases[] = {
      {"/data", "/home/p", "/data/textmode-games/prog-daily.txt"},
      {nullptr, "/home/p", "/home/p/.local/share/textmode-games/prog-daily.txt"},
      {"", "/home/p", "/home/p/.local/share/textmode-games/prog-daily.txt"},
      // A relative XDG_DATA_HOME is not used, as the XDG rules say.
      {"data", "/home/p", "/home/p/.local/share/textmode-games/prog-daily.txt"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::optional<std::string> data =
      savedData ? std::optional<std::string>(savedData) : std::nullopt;
  const std::optional<std::string> home =
      savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  for (const Case& c : cases) {
    c.data ? setenv("XDG_DATA_HOME", c.data, 1) : unsetenv("XDG_DATA_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(launcher::DailyFilePath("prog"), c.path);
  }
  data ? setenv("XDG_DATA_HOME", data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

}  // namespace
