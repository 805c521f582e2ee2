// The exit statuses of the programs, named once: what a run, a command or a
// host that stops hands back to whoever started the program.
#pragma once

namespace tk {

// The game ended as the player chose (quitting, a closed window, a key script
// that ran out), or a command did what it was asked.
inline constexpr int kExitSuccess = 0;
// The program could not do what was asked: no terminal or window it can
// use, a word file missing or damaged, output that could not be written.
inline constexpr int kExitFailure = 1;
// The command line was wrong: an unknown option, a bad value, options that
// exclude each other, a key script that does not parse.
inline constexpr int kExitUsage = 2;
// A fault of the program itself, reported after the platform is restored
// (the "internal software error" of the BSD exit codes).
inline constexpr int kExitSoftware = 70;

// The status a shell reports for a program ended by signal `sig`.
constexpr int ExitBySignal(int sig) {
  return 128 + sig;
}

}  // namespace tk
