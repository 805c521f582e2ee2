// The common front door of both programs: their own options, the host
// (terminal, or headless for scripting), running the game, and the mapping
// of every way out to an exit status with the terminal restored.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/machine.h"

namespace launcher {

struct ProgramInfo {
  std::string name;      // executable name, e.g. "valdor"
  std::string title;     // one line: what the program is
  std::string version;   // e.g. "1.0.0"
  std::string tailHelp;  // what the command tail means, for --help
};

struct RunOptions {
  // --seed N: the game seeds its generator from N instead of the clock.
  std::optional<std::uint64_t> seed;
};

// The game: runs on the machine until it ends through EndProgram (throwing
// tk::ProgramExit). Anything else thrown ends the program with a report.
using GameFn = std::function<void(tk::Machine& machine, const RunOptions& options)>;

// Options: --seed N, --help, --version, --headless, --keys FILE, --type KEYS,
// --mono, --color, --mute, --no-bell, and -- to end them; what is left is the
// command tail. Returns the exit status.
int Run(int argc, char** argv, const ProgramInfo& info, const GameFn& game);

}  // namespace launcher
