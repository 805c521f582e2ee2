// `valdor --solve`: the solver's answer for the deal of a seed, printed for
// a person and for a script, with the exit status that tells them apart.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace solitaire {

// The exit statuses of --solve.
inline constexpr int kSolvedWin = 0;
inline constexpr int kSolvedNoWin = 1;
inline constexpr int kSolveUsage = 2;
inline constexpr int kSolvedUnknown = 3;

// How long a search may go on without --solve-limit.
inline constexpr double kDefaultSolveSeconds = 10.0;

// Solves the first deal of `seed` within `limit` (digits: that many
// positions; digits and "s": that many seconds, "2.5s" too; empty: the
// default time) and prints the outcome, the winning line as keys for
// --type, its length, the score, the positions searched and the time.
// Returns the exit status; a limit it cannot read prints a message to `err`.
int SolveCommand(std::uint64_t seed, std::string_view limit, std::ostream& out, std::ostream& err);

}  // namespace solitaire
