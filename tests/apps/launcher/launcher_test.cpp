#include "apps/launcher/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/host.h"
#include "toolkit/types.h"

namespace {

struct SeedCase {
  const char* text;
  std::optional<std::uint64_t> seed;  // empty: the option is refused
};

// Runs the launcher headless with "--seed text" and an empty key script;
// the game only records the seed it was given.
int RunWithSeed(const char* text, std::optional<std::uint64_t>& seen, bool& ran) {
  std::vector<std::string> args = {"prog", "--headless", "--seed", text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "prog";
  info.title = "a test program";
  ran = false;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                   [&](tk::Machine&, const tk::GameOptions& options) {
                                     ran = true;
                                     seen = options.seed;
                                   });
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return status;
}

TEST(LauncherSeed, TakesWholeNumbersInRangeAndRefusesTheRest) {
  const SeedCase cases[] = {
      {"0", 0u},
      {"7", 7u},
      {"18446744073709551615", UINT64_MAX},
      // Beyond 64 bits: must not quietly become the largest seed.
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      // A sign or blank before the digits, which strtoull would accept and
      // wrap (" -1" would become the largest seed).
      {" -1", std::nullopt},
      {" 5", std::nullopt},
      {"+5", std::nullopt},
      {"5 ", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(std::string("--seed '") + c.text + "'");
    std::optional<std::uint64_t> seen;
    bool ran = false;
    const int status = RunWithSeed(c.text, seen, ran);
    if (c.seed) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ran);
      EXPECT_EQ(seen, c.seed);
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_FALSE(ran);
    }
  }
}

// Runs the launcher on `args` (after the program name) with a game that
// records its command tail; stdout and stderr are kept.
struct Outcome {
  int status = 0;
  bool ran = false;
  std::string tail;
  std::string out;
  std::string err;
};

Outcome RunArgs(std::vector<std::string> args) {
  args.insert(args.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "prog";
  info.title = "a test program";
  Outcome outcome;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  outcome.status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                 [&](tk::Machine& machine, const tk::GameOptions&) {
                                   outcome.ran = true;
                                   outcome.tail = machine.CommandTailRaw();
                                 });
  outcome.out = testing::internal::GetCapturedStdout();
  outcome.err = testing::internal::GetCapturedStderr();
  return outcome;
}

// How a headless run ends, through the launcher: the game's end, a key
// script that runs out (and a game that says a stop there is a failure), a
// fault, and the final screen printed in every case.
TEST(LauncherEnding, EveryWayOutHasItsStatusAndTheScreenIsPrinted) {
  struct Case {
    const char* name;
    const char* keys;
    std::function<void(tk::Machine&)> game;
    int status;
    const char* says;  // on stderr ("" for nothing)
  };
  const auto writeX = [](tk::Machine& machine) { machine.Page(0)[0] = 'X'; };
  const Case cases[] = {
      {"the game returns", "", writeX, 0, ""},
      {"the game ends with a status", "",
       [&](tk::Machine& machine) {
         writeX(machine);
         throw tk::ProgramExit(4);
       },
       4, ""},
      {"the script runs out", "a",
       [&](tk::Machine& machine) {
         writeX(machine);
         for (;;) machine.TakeKey();
       },
       0, ""},
      {"the script runs out where the game cannot go on", "",
       [&](tk::Machine& machine) {
         writeX(machine);
         try {
           machine.TakeKey();
         } catch (tk::HostStop& stop) {
           stop.SetStatus(1);
           throw;
         }
       },
       1, ""},
      {"a fault of the program", "",
       [&](tk::Machine& machine) {
         writeX(machine);
         throw std::logic_error("broken");
       },
       70, "prog: internal error: broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"prog", "--type", c.keys};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    launcher::ProgramInfo info;
    info.name = "prog";
    info.title = "a test program";
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status =
        launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                      [&](tk::Machine& machine, const tk::GameOptions&) { c.game(machine); });
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(out.starts_with("X")) << out.substr(0, 80);
    if (*c.says == '\0') {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
  }
}

TEST(LauncherOptions, ParsedFromTheTable) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool ran;
    const char* tail;   // the command tail the game saw
    const char* error;  // text of the message on stderr, "" for none
  } cases[] = {
      {{"--headless", "a", "b"}, 0, true, "a b", ""},
      {{"--headless", "--colour", "--mono", "x"}, 0, true, "x", ""},
      {{"--headless", "--", "--mono", "-x"}, 0, true, "--mono -x", ""},
      {{"--type", ""}, 0, true, "", ""},
      {{"--headless", "--seed"}, 2, false, "", "prog: --seed needs a value"},
      {{"--headless", "--type"}, 2, false, "", "prog: --type needs a value"},
      {{"--headless", "--bogus"}, 2, false, "", "prog: unknown option --bogus"},
      {{"--headless", "--keys", "no-such-file"},
       2,
       false,
       "",
       "prog: cannot read the key script 'no-such-file'"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    const Outcome outcome = RunArgs(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.ran, c.ran);
    if (c.ran) {
      EXPECT_EQ(outcome.tail, c.tail);
    }
    if (*c.error != '\0') {
      EXPECT_TRUE(outcome.err.starts_with(std::string(c.error) + "\n")) << outcome.err;
    }
  }
}

// A program with a command of its own (--do, which plays no game) and no
// use for a command tail: what contradicts either is refused, not ignored.
TEST(LauncherOptions, ContradictionsWithTheProgramsCommandAreRefused) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool ran;           // the game ran
    const char* error;  // the message on stderr, "" for none
  } cases[] = {
      {{"--do"}, 5, false, ""},
      {{"--do", "--headless"}, 5, false, ""},
      {{"--do", "--window"}, 2, false, "prog: --do plays no game, so --window has no use with it"},
      {{"--window", "--do"}, 2, false, "prog: --do plays no game, so --window has no use with it"},
      {{"--do", "--type", "x"},
       2,
       false,
       "prog: --do plays no game, so a key script (--keys, --type) has no use with it"},
      {{"--type", "", "--do"},
       2,
       false,
       "prog: --do plays no game, so a key script (--keys, --type) has no use with it"},
      // The day's game, and the records' tables, are not the command's.
      {{"--do", "--daily"}, 2, false, "prog: --do plays no game, so --daily has no use with it"},
      {{"--date", "2026-01-01", "--do"},
       2,
       false,
       "prog: --do plays no game, so --date has no use with it"},
      {{"--do", "--records"}, 2, false, "prog: --records and --do exclude each other"},
      {{"--records", "--json", "--do"}, 2, false, "prog: --records and --do exclude each other"},
      {{"--headless", "b"}, 2, false, "prog: takes no command tail, not 'b'"},
      {{"--do", "b"}, 2, false, "prog: takes no command tail, not 'b'"},
      {{"--headless", "--", "-x", "y"}, 2, false, "prog: takes no command tail, not '-x y'"},
      {{"--headless"}, 0, true, ""},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    launcher::ProgramInfo info;
    info.name = "prog";
    info.title = "a test program";
    info.takesTail = false;
    info.options = {{"--do", "", "do a thing and play nothing", nullptr}};
    info.command = [](const launcher::ProgramArgs&, const tk::GameOptions&) -> std::optional<int> {
      return 5;
    };
    bool ran = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                     [&](tk::Machine&, const tk::GameOptions&) { ran = true; });
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(err, *c.error != '\0' ? std::string(c.error) + "\n" : std::string());
  }
}

TEST(LauncherOptions, HelpListsTheOptionsInColumns) {
  const Outcome outcome = RunArgs({"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(outcome.ran);
  EXPECT_TRUE(outcome.out.starts_with("Usage: prog [options] [command tail]\na test program\n"));
  // A value after its option; a long text goes on under the first line.
  for (const char* line : {
           "\n  --seed N      deal or choose from a fixed seed",
           "\n  --mono        show a monochrome display\n",
           "\n  --keys FILE   key script to type (implies --headless)\n",
           "\n  --type KEYS   key script given on the command line (implies --headless);\n"
           "                {Enter} {Bksp} {Esc} {F1}..{F10} {Up} ... name keys, {wait N}\n"
           "                lets N clock ticks pass, {click R C} presses the pointer at\n"
           "                row R, column C\n",
           "\n  --version     show the version\n",
       }) {
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line;
  }
  // The other spelling of --color is taken but not listed.
  EXPECT_EQ(outcome.out.find("--colour"), std::string::npos);
  EXPECT_EQ(RunArgs({"--version"}).out, "prog " + std::string(launcher::Version()) + "\n");
}

TEST(LauncherDataFile, LookedForHereThenBesideTheProgramThenInstalled) {
  const auto paths = launcher::DataFilePaths("ZEPHOR.DAT");
  ASSERT_EQ(paths.size(), 4U);
  EXPECT_EQ(paths[0], "ZEPHOR.DAT");
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(std::filesystem::path(paths[1]), program.parent_path() / "ZEPHOR.DAT");
  // The data folder under the program's own install prefix ...
  EXPECT_EQ(std::filesystem::path(paths[2]),
            program.parent_path().parent_path() / "share/textmode-games/ZEPHOR.DAT");
  // ... then the one the build was configured for.
  EXPECT_EQ(std::filesystem::path(paths[3]).filename(), "ZEPHOR.DAT");
  EXPECT_TRUE(std::filesystem::path(paths[3]).is_absolute());
}

// The game gets the places of the program's data file, and none for a
// program without one.
TEST(LauncherDataFile, HandedToTheGameAsItsPaths) {
  const struct {
    const char* dataFile;
    std::size_t paths;
  } cases[] = {{"GAME.DAT", 4}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataFile);
    std::vector<std::string> args = {"prog", "--headless"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    launcher::ProgramInfo info;
    info.name = "prog";
    info.dataFile = c.dataFile;
    std::vector<std::string> seen;
    testing::internal::CaptureStdout();
    const int status = launcher::Run(
        static_cast<int>(argv.size()), argv.data(), info,
        [&](tk::Machine&, const tk::GameOptions& options) { seen = options.dataFilePaths; });
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(seen.size(), c.paths);
    if (c.paths > 0) {
      EXPECT_EQ(seen, launcher::DataFilePaths(c.dataFile));
    }
  }
}

}  // namespace

// A program's own options: listed in --help after the common ones, handed
// to its command in the order given, and the game runs only when the
// command leaves it to.
TEST(LauncherProgramOptions, HandedToTheCommandInOrder) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool ran;            // the game ran
    const char* handed;  // what the command was handed, "" when not called
    bool hints;          // what the game was told
  } cases[] = {
      {{"--headless"}, 0, true, "", false},
      // An option for the game is not handed to the command.
      {{"--headless", "--hints"}, 0, true, "", true},
      {{"--report", "X", "--flag"}, 3, false, "--report=X --flag=", false},
      {{"--flag", "--report", "Y"}, 3, false, "--flag= --report=Y", false},
      // The command leaves it to the game: --flag alone plays.
      {{"--headless", "--hints", "--flag", "--play"}, 0, true, "--flag= --play=", true},
      {{"--report"}, 2, false, "", false},
      // A command that fails ends the program with a report, not an abort.
      {{"--flag"}, 70, false, "--flag=", false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    std::string what;
    for (const std::string& a : args) what += a + " ";
    SCOPED_TRACE(what);
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    launcher::ProgramInfo info;
    info.name = "prog";
    info.options = {{"--report", "WORD", "print a report", nullptr},
                    {"--flag", "", "a flag", nullptr},
                    {"--play", "", "play after all", nullptr},
                    {"--hints", "", "hints in the game",
                     [](tk::GameOptions& options, const std::string&) { options.hints = true; }}};
    std::string handed;
    info.command = [&](const launcher::ProgramArgs& given,
                       const tk::GameOptions&) -> std::optional<int> {
      bool play = false;
      for (const auto& [name, value] : given) {
        handed += (handed.empty() ? "" : " ") + name + "=" + value;
        play = play || name == "--play";
      }
      if (play) return std::nullopt;
      if (handed == "--flag=") throw std::runtime_error("out of words");
      return 3;
    };
    bool ran = false;
    bool hints = false;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                     [&](tk::Machine&, const tk::GameOptions& options) {
                                       ran = true;
                                       hints = options.hints;
                                     });
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(handed, c.handed);
    EXPECT_EQ(hints, c.hints);
    if (c.status == 2) {
      EXPECT_TRUE(err.starts_with("prog: --report needs a value\n")) << err;
    }
    if (c.status == 70) {
      EXPECT_EQ(err, "prog: internal error: out of words\n");
    }
  }
}

TEST(LauncherProgramOptions, ListedInTheHelpAfterTheCommonOnes) {
  std::vector<std::string> args = {"prog", "--help"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  launcher::ProgramInfo info;
  info.name = "prog";
  info.options = {{"--report", "WORD", "print a report\nover two lines", nullptr},
                  {"--report-limit", "LIMIT", "how long a report may take", nullptr}};
  testing::internal::CaptureStdout();
  const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                   [](tk::Machine&, const tk::GameOptions&) {});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  const std::size_t own =
      out.find("\n  --report WORD print a report\n                over two lines\n");
  ASSERT_NE(own, std::string::npos) << out;
  EXPECT_LT(out.find("\n  --version"), own);
  // Too wide for the column: the text starts on the next line, in the column.
  EXPECT_NE(out.find("\n  --report-limit LIMIT\n                how long a report may take\n"),
            std::string::npos)
      << out;
}

// The option table the manual pages are made from: every option --help
// lists, in its order, with its other spelling and value, the program's own
// last, and a help text's line feeds as blanks.
TEST(LauncherOptionTable, ListsWhatTheHelpListsWithSpellingsAndValues) {
  launcher::ProgramInfo info;
  info.name = "prog";
  info.options = {{"--report", "WORD", "print a report\nover two lines", nullptr}};
  const std::string table = launcher::OptionTable(info);

  std::vector<std::string> rows;
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = table.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the last row has no line end";
    rows.push_back(table.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(),
            "--seed\t\tN\tdeal or choose from a fixed seed (same seed, same keys, "
            "same game)");
  EXPECT_EQ(rows.back(), "--report\t\tWORD\tprint a report over two lines");
  const auto row = [&](std::string_view name) {
    for (const std::string& r : rows) {
      if (r.starts_with(std::string(name) + "\t")) return r;
    }
    return std::string();
  };
  EXPECT_EQ(row("--color"), "--color\t--colour\t\tuse colours even when NO_COLOR is set");
  EXPECT_EQ(row("--keys"), "--keys\t\tFILE\tkey script to type (implies --headless)");

  // The same options, in the same order, as the help.
  std::vector<std::string> args = {"prog", "--help"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                [](tk::Machine&, const tk::GameOptions&) {});
  const std::string help = testing::internal::GetCapturedStdout();
  std::size_t at = 0;
  for (const std::string& r : rows) {
    const std::string name = r.substr(0, r.find('\t'));
    const std::size_t found = help.find("\n  " + name + " ", at);
    const std::size_t alone = help.find("\n  " + name + "\n", at);
    const std::size_t next = std::min(found, alone);
    ASSERT_NE(next, std::string::npos) << name << " is not in the help after the rows before it";
    at = next + 1;
  }
}
