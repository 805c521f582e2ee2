// The records options: which runs keep records and where, --records and
// --json, and the notes said after the game.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/launcher/launcher.h"
#include "apps/records/records.h"

namespace {

// What one launcher::Run call left behind. `ran` turns true only inside the game callback, so it
// tells a played game from a run that printed tables or refused its arguments, even where the exit
// status is 0 for both.
struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
  bool ran = false;
};

// A game that reports one VALDOR game won with a score of 90, as a real one
// would at its end screen.
Outcome RunValdor(std::vector<std::string> args) {
  args.insert(args.begin(), "valdor");
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so `args` must not grow or change from here
  // until Run returns. For {"--json"} the count passed is 2, the program name included.
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "valdor";
  info.title = "a test program";
  info.records = records::Game::kValdor;
  Outcome outcome;
  // Both captures must be ended before the next run starts its own, since gtest allows one capture
  // per stream at a time.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                 [&](tk::Machine&, const tk::GameOptions& options) {
                                   outcome.ran = true;
                                   tk::DealResult result;
                                   result.deal = 1;
                                   result.won = true;
                                   result.score = 90;
                                   // The launcher may leave this callback unset, so it is tested
                                   // before the call.
                                   if (options.results.deal) options.results.deal(result);
                                 });
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

// A file that is missing or cannot be opened gives "", the same as an empty one.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// True for folders as well as files. Links are followed, and a failed stat of whatever cause
// counts as absent.
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Gives each test a fresh folder and points the default data folder into it, so no run reaches the
// records of whoever runs the tests.
class RecordsOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "records-options-XXXXXX";
    // mkdtemp fills in the X's inside `pattern` and returns that same buffer, hence a writable
    // string and a copy into folder_.
    folder_ = mkdtemp(pattern.data());
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave.
    if (xdg != nullptr) oldXdg_ = xdg;
    // The "data" folder is named but not made, so its presence later proves that a run created it.
    setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg_) {
      setenv("XDG_DATA_HOME", oldXdg_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    std::system(("rm -rf '" + folder_ + "'").c_str());
  }
  std::string folder_;
  // Empty when the variable was not set, which TearDown restores differently from a variable set
  // to "".
  std::optional<std::string> oldXdg_;
};

TEST_F(RecordsOptions, AKeyScriptRunKeepsRecordsOnlyInTheFileNamed) {
  const std::string file = folder_ + "/mine.json";
  struct Case {
    std::vector<std::string> args;
    bool kept;
  };
  const Case cases[] = {
      {{"--headless"}, false},
      {{"--type", "x"}, false},
      {{"--headless", "--records-file", file}, true},
      {{"--headless", "--records-file", file, "--no-records"}, false},
  };
  for (const Case& c : cases) {
    // The cases share one path: without this, the file kept by the third case would still be there
    // in the fourth, which expects none.
    std::remove(file.c_str());
    const Outcome run = RunValdor(c.args);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.err;
    // The argument count names the failing case, as the four cases have 1, 2, 3 and 4 arguments.
    EXPECT_EQ(Exists(file), c.kept) << c.args.size();
    // The player's own records are never touched by a script.
    EXPECT_FALSE(Exists(folder_ + "/data")) << "the default folder was made";
    if (c.kept) {
      const records::ReadResult read = records::Parse(ReadText(file), records::Game::kValdor);
      ASSERT_EQ(read.kind, records::ReadResult::Kind::kRead) << read.why;
      ASSERT_EQ(read.book.deals.size(), 1u);
      EXPECT_EQ(read.book.deals[0].score, 90);
    }
  }
}

TEST_F(RecordsOptions, RecordsPrintsTheTablesOrJsonOfTheFile) {
  const std::string file = folder_ + "/mine.json";
  // Two separate runs on one file: the second must add to the first for the tables below to count
  // 2 games.
  ASSERT_EQ(RunValdor({"--headless", "--records-file", file}).status, 0);
  ASSERT_EQ(RunValdor({"--headless", "--records-file", file, "--seed", "4"}).status, 0);
  const Outcome tables = RunValdor({"--records", "--records-file", file});
  EXPECT_FALSE(tables.ran);
  EXPECT_EQ(tables.status, 0) << tables.err;
  EXPECT_NE(tables.out.find("VALDOR records"), std::string::npos) << tables.out;
  EXPECT_NE(tables.out.find("  Games played                 2"), std::string::npos) << tables.out;
  const Outcome json = RunValdor({"--records", "--json", "--records-file", file});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"games\": 2,"), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"bestScore\": 90,"), std::string::npos) << json.out;
  // With no file yet: the tables of no games.
  const Outcome none = RunValdor({"--records"});
  EXPECT_EQ(none.status, 0) << none.err;
  EXPECT_NE(none.out.find("  Games played                 0"), std::string::npos) << none.out;
}

TEST_F(RecordsOptions, ALostGameAtItsEndScreenIsSavedWhenTheRunEnds) {
  // As when a player closes the terminal at "Hit R to resume": the game
  // counted and is kept; one resumed and never ended again is not.
  const std::string file = folder_ + "/mine.json";
  struct Case {
    bool resumed;
    std::size_t kept;
  };
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    std::remove(file.c_str());
    // Run is called directly because RunValdor's game always reports a win, and this one must
    // report a loss.
    std::vector<std::string> args = {"valdor", "--headless", "--records-file", file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    launcher::ProgramInfo info;
    info.name = "valdor";
    info.title = "a test program";
    info.records = records::Game::kValdor;
    testing::internal::CaptureStdout();
    const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                     [&](tk::Machine&, const tk::GameOptions& options) {
                                       tk::DealResult lost;
                                       lost.deal = 1;
                                       lost.cardsLeft = 40;
                                       options.results.deal(lost);
                                       // Takes back deal 1, the loss just reported, so nothing is
                                       // left to save when the callback returns.
                                       if (c.resumed) options.results.resumed(1);
                                     });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    // The parse result's kind is not checked: when the game was resumed there may be no file, and
    // the empty text must then give 0 deals.
    EXPECT_EQ(records::Parse(ReadText(file), records::Game::kValdor).book.deals.size(), c.kept);
  }
}

TEST_F(RecordsOptions, JsonAloneOrRecordsWithNoRecordsIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The last case turns the order round and adds --json: the message must stay the one about the
  // exclusion.
  const Case cases[] = {
      {{"--json"}, "valdor: --json goes with --records"},
      {{"--records", "--no-records"}, "valdor: --records and --no-records exclude each other"},
      {{"--no-records", "--records", "--json"},
       "valdor: --records and --no-records exclude each other"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunValdor(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_FALSE(run.ran) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(RecordsOptions, ADamagedFileIsMovedAsideAndThePlayerToldAfterTheGame) {
  const std::string file = folder_ + "/mine.json";
  // The temporary stream is closed at the end of this statement, so the broken text is in the file
  // before the run reads it.
  std::ofstream(file) << "{\"format\":";
  const Outcome run = RunValdor({"--headless", "--records-file", file});
  EXPECT_EQ(run.status, 0);
  // One line, after the final screen.
  const std::string aside = file + ".damaged-" + records::Today();
  // Compared whole rather than searched, so a second line on stderr would fail the test.
  EXPECT_EQ(run.err, "valdor: " + file +
                         " could not be understood (it is not whole, valid JSON): moved to " +
                         aside + "; new records begin\n");
  EXPECT_EQ(ReadText(aside), "{\"format\":");
  EXPECT_EQ(records::Parse(ReadText(file), records::Game::kValdor).book.deals.size(), 1u);
}

TEST_F(RecordsOptions, AFileInAFolderThatIsNotThereIsNotRecordedAndSaysSo) {
  const std::string file = folder_ + "/missing/mine.json";
  const Outcome run = RunValdor({"--headless", "--records-file", file});
  // Failing to record does not fail the run: the status stays 0 and only the note tells of it.
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(
      run.err.find("valdor: the game was not recorded: cannot write in " + folder_ + "/missing"),
      std::string::npos)
      << run.err;
  EXPECT_FALSE(Exists(folder_ + "/missing"));
}

}  // namespace
