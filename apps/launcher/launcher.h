// The common front door of both programs: their own options, the host
// (terminal, or headless for scripting), where the game's data file may be,
// running the game, and the mapping of every way out to an exit status with
// the terminal restored.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/records/records.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"

namespace launcher {

// An option of one program alone (a solver's report, a hint key): parsed
// beside the common options and listed after them in --help.
struct ProgramOption {
  std::string name;   // e.g. "--solve"
  std::string value;  // what it takes, e.g. "WORD"; "" for none
  std::string help;   // lines apart by line feeds
  // Set for an option that tells the game something (--hints): it changes
  // the game's options and is not handed to the command.
  std::function<void(tk::GameOptions& options, const std::string& value)> toGame;
};

// The program's own options as given, in order: name and value ("" for an
// option that takes none).
using ProgramArgs = std::vector<std::pair<std::string, std::string>>;

// Runs instead of the game when the program's own options ask for it, with
// no host and no terminal: prints what it has to and returns the exit
// status; std::nullopt goes on to run the game.
using CommandFn =
    std::function<std::optional<int>(const ProgramArgs& args, const tk::GameOptions& options)>;

struct ProgramInfo {
  std::string name;                    // executable name, e.g. "valdor"
  std::string title;                   // one line: what the program is
  std::string tailHelp;                // what the command tail means, for --help
  bool takesTail = true;               // false: a command tail is refused
  std::string dataFile;                // the game's data file name ("" for none)
  std::vector<ProgramOption> options;  // the program's own options
  CommandFn command;                   // called when any of them is given
  // The game whose lifetime records the program keeps (none: no records).
  std::optional<records::Game> records;
  // The line of a daily result, for a program with a daily game (--daily).
  std::string (*dailyLine)(int day, const tk::DailyResult& result) = nullptr;
};

// The game: runs on the machine until it ends through EndProgram (throwing
// tk::ProgramExit). Anything else thrown ends the program with a report.
using GameFn = std::function<void(tk::Machine& machine, const tk::GameOptions& options)>;

// The version of the programs, from the project's version in the build.
std::string_view Version();

// The places a data file named `fileName` is looked for, in order: the
// current folder, beside the running program, the data folder under the
// program's own install prefix, the data folder the build was configured for.
std::vector<std::string> DataFilePaths(std::string_view fileName);

// Every option of the program, as --help lists them (the common ones, then
// the program's own), one line each: the name, its other spelling, the value
// it takes and its help text (line feeds as blanks), apart by tabs. The
// manual pages' OPTIONS sections are made from it.
std::string OptionTable(const ProgramInfo& info);

// Options: --seed N, --help, --version, --window, --headless, --keys FILE, --type KEYS,
// --mono, --color, --mute, --no-bell, --records, --json, --records-file FILE,
// --no-records, the program's own, and -- to end them;
// what is left is the command tail. Returns the exit status.
int Run(int argc, char** argv, const ProgramInfo& info, const GameFn& game);

}  // namespace launcher
