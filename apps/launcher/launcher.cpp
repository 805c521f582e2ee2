#include "apps/launcher/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/launcher/daily_run.h"
#include "apps/records/records.h"
#include "apps/records/records_file.h"
#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "frontends/sound/tone_player.h"
#include "frontends/terminal/terminal_host.h"
#include "frontends/window/window_host.h"
#include "toolkit/exit_status.h"
#include "toolkit/host.h"

namespace launcher {

namespace {

struct Parsed {
  tk::GameOptions game;
  bool help = false;
  bool version = false;
  bool headless = false;
  bool window = false;
  bool mono = false;
  bool color = false;
  bool mute = false;
  bool noBell = false;
  bool noMouse = false;
  bool records = false;
  bool json = false;
  bool noRecords = false;
  std::string recordsFile;
  std::string keys;        // key script text for the headless host
  bool keyScript = false;  // --keys or --type given
  std::string tail;        // the command tail
  ProgramArgs programArgs;
  bool daily = false;
  std::optional<tk::Date> date;  // --date's, for the daily game
};

// Key scripts are read up to this size: a longer one (or an endless device
// such as /dev/zero) is refused instead of filling the memory.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

enum class ReadResult { kRead, kCannotRead, kTooLong };

// Adds the file's bytes to `out`, keeping `out` within kMaxScriptBytes. A
// folder cannot be read, as a missing file cannot.
ReadResult ReadScript(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kCannotRead;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return ReadResult::kCannotRead;
  }
  ReadResult result = ReadResult::kRead;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t got = read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result = ReadResult::kCannotRead;
      break;
    }
    if (got == 0) break;
    if (static_cast<std::size_t>(got) > kMaxScriptBytes - out.size()) {
      result = ReadResult::kTooLong;
      break;
    }
    out.append(chunk.data(), static_cast<std::size_t>(got));
  }
  close(fd);
  return result;
}

std::string TooLong(const std::string& what) {
  return what + " longer than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
}

// Writes `text` to standard output and flushes it; false when it could not
// be written (a full disk, a closed pipe), with the reason in `error`.
bool WriteOut(const std::string& text, std::string& error) {
  errno = 0;
  std::cout << text;
  std::cout.flush();
  if (std::cout) return true;
  error = std::string("cannot write to standard output") +
          (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
  std::cout.clear();
  return false;
}

// One option of the programs: its name (and another spelling, not shown in
// the help), the value it takes ("" for none), its help text (lines apart by
// line feeds), and what it does, given its value: an error text, or "" when
// it is taken.
struct Option {
  std::string_view name;
  std::string_view alias;
  std::string_view value;
  std::string_view help;
  std::string (*apply)(Parsed& p, const std::string& value);
};

// The options in the order --help lists them.
const Option kOptions[] = {
    {"--seed", "", "N", "deal or choose from a fixed seed (same seed, same keys, same game)",
     [](Parsed& p, const std::string& text) -> std::string {
       // Digits only: strtoull alone would take a blank or a sign first (and
       // wrap " -1" to the largest value) and clamp a number past 64 bits.
       std::uint64_t n = 0;
       const char* first = text.data();
       const char* last = first + text.size();
       const auto [end, failure] = std::from_chars(first, last, n);
       if (text.empty() || failure != std::errc() || end != last) {
         return "--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'";
       }
       p.game.seed = n;
       return "";
     }},
    {"--window", "", "", "play in a window of its own instead of the terminal",
     [](Parsed& p, const std::string&) -> std::string {
       p.window = true;
       return "";
     }},
    {"--mono", "", "", "show a monochrome display",
     [](Parsed& p, const std::string&) -> std::string {
       p.mono = true;
       return "";
     }},
    {"--color", "--colour", "", "use colours even when NO_COLOR is set",
     [](Parsed& p, const std::string&) -> std::string {
       p.color = true;
       return "";
     }},
    {"--mute", "", "", "no sound (also: TEXTMODE_MUTE=1 in the environment)",
     [](Parsed& p, const std::string&) -> std::string {
       p.mute = true;
       return "";
     }},
    {"--no-bell", "", "", "no terminal bell when no audio device can be opened",
     [](Parsed& p, const std::string&) -> std::string {
       p.noBell = true;
       return "";
     }},
    {"--no-mouse", "", "",
     "leave the pointer to the terminal (its own text selection);\n"
     "without it, Shift+drag still selects text in most terminals",
     [](Parsed& p, const std::string&) -> std::string {
       p.noMouse = true;
       return "";
     }},
    {"--headless", "", "",
     "run without a terminal: keys from --keys or --type, and the\n"
     "final screen printed as text",
     [](Parsed& p, const std::string&) -> std::string {
       p.headless = true;
       return "";
     }},
    {"--keys", "", "FILE", "key script to type (implies --headless)",
     [](Parsed& p, const std::string& path) -> std::string {
       switch (ReadScript(path, p.keys)) {
         case ReadResult::kCannotRead:
           return "cannot read the key script '" + path + "'";
         case ReadResult::kTooLong:
           return TooLong("the key script '" + path + "' is");
         case ReadResult::kRead:
           break;
       }
       p.headless = true;
       p.keyScript = true;
       return "";
     }},
    {"--type", "", "KEYS",
     "key script given on the command line (implies --headless);\n"
     "{Enter} {Bksp} {Esc} {F1}..{F10} {Up} ... name keys, {wait N}\n"
     "lets N clock ticks pass, {click R C} presses the pointer at\n"
     "row R, column C",
     [](Parsed& p, const std::string& text) -> std::string {
       if (text.size() > kMaxScriptBytes - std::min(p.keys.size(), kMaxScriptBytes)) {
         return TooLong("the key scripts are");
       }
       p.keys += text;
       p.headless = true;
       p.keyScript = true;
       return "";
     }},
    {"--records", "", "", "print the lifetime records as tables and exit",
     [](Parsed& p, const std::string&) -> std::string {
       p.records = true;
       return "";
     }},
    {"--json", "", "", "with --records: print them as JSON",
     [](Parsed& p, const std::string&) -> std::string {
       p.json = true;
       return "";
     }},
    {"--records-file", "", "FILE",
     "keep the records in FILE (and read them from it with\n"
     "--records); key-script runs keep records only with this",
     [](Parsed& p, const std::string& path) -> std::string {
       if (path.empty()) return "--records-file needs a file name";
       p.recordsFile = path;
       return "";
     }},
    {"--no-records", "", "", "keep no records of this run",
     [](Parsed& p, const std::string&) -> std::string {
       p.noRecords = true;
       return "";
     }},
    {"--daily", "", "", "play the day's game: the same for everyone on the same date",
     [](Parsed& p, const std::string&) -> std::string {
       p.daily = true;
       return "";
     }},
    {"--date", "", "YYYY-MM-DD", "with --daily: play the game of another day",
     [](Parsed& p, const std::string& text) -> std::string {
       p.date = tk::ParseDate(text);
       if (!p.date) return "--date needs a date as YYYY-MM-DD, not '" + text + "'";
       return "";
     }},
    {"--help", "", "", "show this help",
     [](Parsed& p, const std::string&) -> std::string {
       p.help = true;
       return "";
     }},
    {"--version", "", "", "show the version",
     [](Parsed& p, const std::string&) -> std::string {
       p.version = true;
       return "";
     }},
};

// Help lines: the option and its value in a column this wide after two
// blanks, then the text; further lines of the text under the first. An
// option too wide for the column stands on a line of its own, its text under it.
constexpr std::size_t kOptionColumn = 14;

void UsageLine(std::ostream& out, std::string_view name, std::string_view value,
               std::string_view help) {
  std::string left(name);
  if (!value.empty()) left.append(" ").append(value);
  if (left.size() + 1 > kOptionColumn) {
    out << "  " << left << "\n";
    left.assign(kOptionColumn, ' ');
  }
  left.resize(kOptionColumn, ' ');
  for (;;) {
    const std::size_t lineEnd = help.find('\n');
    out << "  " << left << help.substr(0, lineEnd) << "\n";
    if (lineEnd == std::string_view::npos) break;
    help.remove_prefix(lineEnd + 1);
    left.assign(kOptionColumn, ' ');
  }
}

void Usage(std::ostream& out, const ProgramInfo& info) {
  out << "Usage: " << info.name << " [options] [command tail]\n"
      << info.title << "\n\n"
      << "Options:\n";
  for (const Option& option : kOptions) UsageLine(out, option.name, option.value, option.help);
  for (const ProgramOption& option : info.options) {
    UsageLine(out, option.name, option.value, option.help);
  }
  if (!info.tailHelp.empty()) out << "\n" << info.tailHelp << "\n";
}

const Option* FindOption(std::string_view arg) {
  for (const Option& option : kOptions) {
    if (arg == option.name || (!option.alias.empty() && arg == option.alias)) return &option;
  }
  return nullptr;
}

// Returns false with a message on a bad option.
bool Parse(int argc, char** argv, const ProgramInfo& info, Parsed& p, std::string& error) {
  std::vector<std::string> tail;
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The next argument, as the value of the option `arg`.
    auto takeValue = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (optionsDone || !arg.starts_with("--")) {
      tail.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsDone = true;
      continue;
    }
    const auto own = std::find_if(info.options.begin(), info.options.end(),
                                  [&](const ProgramOption& o) { return o.name == arg; });
    if (own != info.options.end()) {
      std::string value;
      if (!own->value.empty() && !takeValue(value)) return false;
      if (own->toGame) {
        own->toGame(p.game, value);
      } else {
        p.programArgs.emplace_back(own->name, value);
      }
      continue;
    }
    const Option* option = FindOption(arg);
    if (option == nullptr) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    std::string value;
    if (!option->value.empty() && !takeValue(value)) return false;
    error = option->apply(p, value);
    if (!error.empty()) return false;
  }
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (i > 0) p.tail += ' ';
    p.tail += tail[i];
  }
  return true;
}

// How a run ended: the exit status, the signal to end by once the host is
// gone (0 for none), and what to print on standard error after the
// platform is restored ("" for nothing).
struct Outcome {
  int status = tk::kExitSuccess;
  int signal = 0;
  std::string report;
};

Outcome StoppedBy(const tk::HostStop& stop, const ProgramInfo& info) {
  Outcome out{stop.status(), stop.signal(), {}};
  if (stop.HasReason()) out.report = info.name + ": " + stop.what();
  return out;
}

// Shows the screen as the game left it (the headless host's dump reads it).
// A host that has stopped meanwhile (a window closed as the game ended) has
// nothing left to show.
void PresentLast(tk::Machine& machine) {
  try {
    machine.Present();
  } catch (const tk::HostStop&) {
  }
}

// Runs the game on `machine` and maps how it ended to an outcome.
Outcome RunGame(tk::Machine& machine, const Parsed& p, const ProgramInfo& info,
                const GameFn& game) {
  try {
    game(machine, p.game);
    PresentLast(machine);
    return {};
  } catch (const tk::ProgramExit& exit) {
    PresentLast(machine);
    return {exit.status(), 0, {}};
  } catch (const tk::ProgramError& error) {
    return {tk::kExitSoftware, 0,
            info.name + ": error " + std::to_string(error.number()) + ": " + error.what()};
  } catch (const tk::HostStop& stop) {
    return StoppedBy(stop, info);
  } catch (const std::exception& error) {
    // Anything else is a fault of the program: end with a report, the
    // terminal restored, rather than abort.
    return {tk::kExitSoftware, 0, info.name + ": internal error: " + error.what()};
  }
}

// The records file this run uses: --records-file, or the default place;
// "" with the reason in `problem` when there is none.
std::string RecordsPath(const Parsed& p, records::Game game, bool makeFolder,
                        std::string& problem) {
  if (!p.recordsFile.empty()) return p.recordsFile;
  const records::Place place =
      records::DefaultPlace(game, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (place.path.empty()) {
    problem = place.problem;
    return "";
  }
  if (makeFolder && !records::MakeFolders(place.folder, problem)) return "";
  return place.path;
}

// --records: the figures of the file, as tables or JSON.
int PrintRecords(const Parsed& p, const ProgramInfo& info) {
  std::string problem;
  const std::string path = RecordsPath(p, *info.records, false, problem);
  if (path.empty()) {
    std::cerr << info.name << ": no records: " << problem << "\n";
    return tk::kExitFailure;
  }
  records::RecordsFile file(path, *info.records);
  std::vector<std::string> notes;
  const std::optional<records::Book> book = file.Load(notes);
  for (const std::string& note : notes) std::cerr << info.name << ": " << note << "\n";
  if (!book) return tk::kExitFailure;
  std::string error;
  const std::string text = p.json ? records::FiguresJson(*book) : records::Tables(*book);
  if (WriteOut(text, error)) return tk::kExitSuccess;
  std::cerr << info.name << ": " << error << "\n";
  return tk::kExitFailure;
}

// Whether this run keeps records: not a key script unless --records-file
// names a file, nor with --no-records.
bool KeepsRecords(const Parsed& p, const ProgramInfo& info) {
  return info.records && !p.noRecords && !(p.headless && p.recordsFile.empty());
}

// The keeper of this run's results, when it keeps them.
std::unique_ptr<records::Keeper> MakeKeeper(const Parsed& p, const ProgramInfo& info) {
  if (!KeepsRecords(p, info)) return nullptr;
  std::string problem;
  std::string path = RecordsPath(p, *info.records, true, problem);
  return std::make_unique<records::Keeper>(*info.records, std::move(path), problem, p.game.seed);
}

// The daily game of `day` in the records file at `path`, as its result
// line tells it; what the player should know of the file is said at once.
std::optional<tk::DailyResult> RecordedDay(const std::string& path, records::Game game,
                                           const std::string& name, int day) {
  records::RecordsFile file(path, game);
  std::vector<std::string> notes;
  const std::optional<records::Book> book = file.Load(notes);
  for (const std::string& note : notes) std::cerr << name << ": " << note << "\n";
  if (!book) return std::nullopt;
  return records::DailyResultOn(*book, day);
}

// Once the game has ended, by whatever way: the game still waiting to be
// saved (a lost game at its end screen), then what the player should know.
void FinishRecords(records::Keeper* keeper, const ProgramInfo& info) {
  if (keeper == nullptr) return;
  keeper->Finish();
  for (const std::string& note : keeper->Notes()) std::cerr << info.name << ": " << note << "\n";
}

// --- the hosts ----------------------------------------------------------------

// A host the programs can run on: when the options choose it, how it is
// made (throwing tk::HostStop when it cannot start), and what it does with
// the run's last screen.
struct HostKind {
  bool (*chosen)(const Parsed& p);
  std::unique_ptr<tk::Host> (*make)(const Parsed& p, const ProgramInfo& info);
  // Called after the game with the machine as it ended; may change the
  // outcome. Null for hosts whose screen needs nothing more.
  void (*finish)(const tk::Machine& machine, const ProgramInfo& info, Outcome& outcome);
};

std::unique_ptr<tk::Host> MakeWindow(const Parsed& p, const ProgramInfo& info) {
  window::WindowOptions options;
  options.title = info.name;
  for (char& c : options.title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  options.monochrome = p.mono;
  return std::make_unique<window::WindowHost>(options, sound::MakeTonePlayer(p.mute));
}

std::unique_ptr<tk::Host> MakeHeadless(const Parsed& p, const ProgramInfo& /*info*/) {
  headless::HeadlessHost::Options options;
  options.monochrome = p.mono;
  auto host = std::make_unique<headless::HeadlessHost>(options);
  try {
    host->Type(p.keys);
  } catch (const std::invalid_argument& bad) {
    throw tk::HostStop(tk::kExitUsage, bad.what());
  }
  return host;
}

// The screen is a headless run's result: a screen that could not be written
// is a failed run.
void PrintScreen(const tk::Machine& machine, const ProgramInfo& info, Outcome& outcome) {
  std::string error;
  if (WriteOut(headless::ScreenText(machine), error)) return;
  if (!outcome.report.empty()) outcome.report += "\n";
  outcome.report += info.name + ": the final screen was lost: " + error;
  if (outcome.status == tk::kExitSuccess) outcome.status = tk::kExitFailure;
}

std::unique_ptr<tk::Host> MakeTerminal(const Parsed& p, const ProgramInfo& /*info*/) {
  terminal::TerminalOptions options;
  options.forceMono = p.mono;
  options.colorAlways = p.color;
  options.pointer = !p.noMouse;
  // Muted means silent: no bell in place of the tones either.
  const char* muteEnv = std::getenv("TEXTMODE_MUTE");
  options.noBell = p.noBell || p.mute || (muteEnv != nullptr && *muteEnv != '\0');
  return std::make_unique<terminal::TerminalHost>(options, sound::MakeTonePlayer(p.mute));
}

// In the order they are asked: the first one the options choose runs.
const HostKind kHosts[] = {
    {[](const Parsed& p) { return p.window; }, MakeWindow, nullptr},
    {[](const Parsed& p) { return p.headless; }, MakeHeadless, PrintScreen},
    {[](const Parsed&) { return true; }, MakeTerminal, nullptr},
};

const HostKind& ChosenHost(const Parsed& p) {
  for (const HostKind& kind : kHosts) {
    if (kind.chosen(p)) return kind;
  }
  return kHosts[std::size(kHosts) - 1];
}

// Makes the host, runs the game on it, and destroys the host (restoring the
// platform) before returning how it went.
Outcome PlayOn(const HostKind& kind, const Parsed& p, const ProgramInfo& info, const GameFn& game) {
  try {
    const std::unique_ptr<tk::Host> host = kind.make(p, info);
    tk::Machine machine(*host, p.tail);
    Outcome outcome = RunGame(machine, p, info, game);
    if (kind.finish != nullptr) kind.finish(machine, info, outcome);
    return outcome;
  } catch (const tk::HostStop& stop) {  // the host could not start
    return StoppedBy(stop, info);
  }
}

// Ends the run, the host gone: the report printed, what went wrong with the
// records said, then the signal raised, or the day's game recorded and the
// status returned.
int Finish(const Outcome& outcome, DailyRun* daily, records::Keeper* keeper,
           const ProgramInfo& info) {
  if (!outcome.report.empty()) std::cerr << outcome.report << "\n";
  if (outcome.signal != 0) {
    FinishRecords(keeper, info);
    // A day's game that ended before the signal is counted: its line is
    // said, as at any other exit. A line that cannot be written (a closed
    // pipe, which must not end the run by another signal) changes nothing:
    // the signal is the status.
    if (daily != nullptr) {
      std::signal(SIGPIPE, SIG_IGN);
      static_cast<void>(daily->End(std::cout, std::cerr));
    }
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
    return tk::ExitBySignal(outcome.signal);
  }
  int status = outcome.status;
  if (daily != nullptr && !daily->End(std::cout, std::cerr) && status == tk::kExitSuccess) {
    status = tk::kExitFailure;
  }
  FinishRecords(keeper, info);
  return status;
}

// The daily game's start: the day, and whether it was played. Returns a
// status to end with before any game, or none to play.
std::optional<int> StartDaily(Parsed& p, const ProgramInfo& info,
                              std::unique_ptr<DailyRun>& daily) {
  if (!p.daily) {
    std::cerr << info.name << ": --date goes with --daily\n";
    return tk::kExitUsage;
  }
  if (info.dailyLine == nullptr) {
    std::cerr << info.name << ": has no daily game\n";
    return tk::kExitUsage;
  }
  if (p.game.seed) {
    std::cerr << info.name << ": --daily plays the day's game, which takes no --seed\n";
    return tk::kExitUsage;
  }
  // The days played are the daily games in the records this run keeps (a
  // run that keeps none plays whatever the day).
  DailyLookup played;
  std::string problem;
  const std::string path =
      KeepsRecords(p, info) ? RecordsPath(p, *info.records, false, problem) : std::string();
  if (!path.empty()) {
    played = [path, game = *info.records, name = info.name](int day) {
      return RecordedDay(path, game, name, day);
    };
  }
  daily = std::make_unique<DailyRun>(info.name, info.dailyLine, std::move(played));
  return daily->Begin(p.date, p.game, std::cout, std::cerr);
}

}  // namespace

std::string_view Version() {
  return GAMES_VERSION;
}

std::string OptionTable(const ProgramInfo& info) {
  // Tabs and line feeds separate the fields and the rows: a help text's line
  // feeds become blanks.
  const auto row = [](std::string_view name, std::string_view alias, std::string_view value,
                      std::string_view help) {
    std::string line;
    line.append(name).append("\t").append(alias).append("\t").append(value).append("\t");
    for (const char c : help) line += (c == '\n' || c == '\t') ? ' ' : c;
    return line + "\n";
  };
  std::string table;
  for (const Option& option : kOptions) {
    table += row(option.name, option.alias, option.value, option.help);
  }
  for (const ProgramOption& option : info.options) {
    table += row(option.name, "", option.value, option.help);
  }
  return table;
}

std::vector<std::string> DataFilePaths(std::string_view fileName) {
  std::vector<std::string> paths{std::string(fileName)};
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !program.empty()) {
    paths.push_back((program.parent_path() / fileName).string());
    // An installed program finds its data under the same prefix, wherever
    // `cmake --install --prefix` put both.
    paths.push_back(
        (program.parent_path().parent_path() / "share/textmode-games" / fileName).string());
  }
  paths.push_back((std::filesystem::path(GAMES_DATA_DIR) / fileName).string());
  return paths;
}

namespace {

// --- the steps of a run ---------------------------------------------------------
// Each returns the status to end with, or nothing to go on.

std::optional<int> ParseOptions(int argc, char** argv, const ProgramInfo& info, Parsed& p) {
  if (!info.dataFile.empty()) p.game.dataFilePaths = DataFilePaths(info.dataFile);
  std::string error;
  if (Parse(argc, argv, info, p, error)) return std::nullopt;
  std::cerr << info.name << ": " << error << "\n";
  Usage(std::cerr, info);
  return tk::kExitUsage;
}

std::optional<int> HelpOrVersion(const Parsed& p, const ProgramInfo& info) {
  if (!p.help && !p.version) return std::nullopt;
  std::ostringstream text;
  if (p.help) {
    Usage(text, info);
  } else {
    text << info.name << " " << Version() << "\n";
  }
  std::string error;
  if (WriteOut(text.str(), error)) return tk::kExitSuccess;
  std::cerr << info.name << ": " << error << "\n";
  return tk::kExitFailure;
}

// --records: the figures of the records file, with no host.
std::optional<int> RecordsCommand(const Parsed& p, const ProgramInfo& info) {
  if (p.json && !p.records) {
    std::cerr << info.name << ": --json goes with --records\n";
    return tk::kExitUsage;
  }
  if (!p.records) return std::nullopt;
  if (p.noRecords) {
    std::cerr << info.name << ": --records and --no-records exclude each other\n";
    return tk::kExitUsage;
  }
  if (!p.programArgs.empty() && info.command) {
    std::cerr << info.name << ": --records and " << p.programArgs.front().first
              << " exclude each other\n";
    return tk::kExitUsage;
  }
  if (!info.records) {
    std::cerr << info.name << ": this program keeps no records\n";
    return tk::kExitUsage;
  }
  return PrintRecords(p, info);
}

std::optional<int> TailTaken(const Parsed& p, const ProgramInfo& info) {
  if (info.takesTail || p.tail.empty()) return std::nullopt;
  std::cerr << info.name << ": takes no command tail, not '" << p.tail << "'\n";
  return tk::kExitUsage;
}

// The program's own command (a solver's report), with no host.
std::optional<int> ProgramCommand(const Parsed& p, const ProgramInfo& info) {
  if (p.programArgs.empty() || !info.command) return std::nullopt;
  // The program's own command plays no game: what would choose how to
  // show or drive one is a mistake, not something to ignore.
  const std::string& own = p.programArgs.front().first;
  if (p.window || p.keyScript || p.daily || p.date) {
    std::cerr << info.name << ": " << own << " plays no game, so "
              << (p.window      ? "--window"
                  : p.keyScript ? "a key script (--keys, --type)"
                  : p.daily     ? "--daily"
                                : "--date")
              << " has no use with it\n";
    return tk::kExitUsage;
  }
  try {
    return info.command(p.programArgs, p.game);
  } catch (const std::exception& failure) {
    std::cerr << info.name << ": internal error: " << failure.what() << "\n";
    return tk::kExitSoftware;
  }
}

std::optional<int> OptionsExcludeEachOther(const Parsed& p, const ProgramInfo& info) {
  if (!p.window || !p.headless) return std::nullopt;
  std::cerr << info.name << ": --window and --headless (or --keys, --type) exclude each other\n";
  return tk::kExitUsage;
}

}  // namespace

int Run(int argc, char** argv, const ProgramInfo& info, const GameFn& game) {
#ifdef GAMES_LAUNCHER_OPTION_TABLE
  // The build's copy of a program that only lists its options, from which
  // the manual pages are made (apps/launcher/CMakeLists.txt).
  static_cast<void>(argc);
  static_cast<void>(argv);
  static_cast<void>(game);
  std::cout << OptionTable(info);
  std::cout.flush();
  return std::cout ? tk::kExitSuccess : tk::kExitFailure;
#endif
  Parsed p;
  if (const auto done = ParseOptions(argc, argv, info, p)) return *done;
  if (const auto done = HelpOrVersion(p, info)) return *done;
  if (const auto done = TailTaken(p, info)) return *done;
  if (const auto done = RecordsCommand(p, info)) return *done;
  if (const auto done = ProgramCommand(p, info)) return *done;
  std::unique_ptr<DailyRun> daily;
  if (p.daily || p.date) {
    if (const auto done = StartDaily(p, info, daily)) return *done;
  }
  if (const auto done = OptionsExcludeEachOther(p, info)) return *done;
  // The records are written as games end; what went wrong is said after
  // the game, on the restored terminal.
  const std::unique_ptr<records::Keeper> keeper = MakeKeeper(p, info);
  if (keeper) p.game.results = keeper->Sink();
  if (daily) {
    if (keeper) keeper->daily = records::Daily{daily->day(), tk::DateText(daily->date()), {}};
    daily->Watch(p.game.results);
  }
  return Finish(PlayOn(ChosenHost(p), p, info, game), daily.get(), keeper.get(), info);
}

}  // namespace launcher
