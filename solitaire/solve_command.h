// `valdor --solve`: the solver's answer for the deal of a seed, printed for
// a person and for a script, with the exit status that tells them apart.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

namespace solitaire {

// The exit statuses of --solve.
inline constexpr int kSolvedWin = 0;
inline constexpr int kSolvedNoWin = 1;
inline constexpr int kSolveUsage = 2;
inline constexpr int kSolvedUnknown = 3;
// The answer could not be written: a failure, as no win is.
inline constexpr int kSolveOutputLost = 1;

// How long a search may go on without --solve-limit.
inline constexpr double kDefaultSolveSeconds = 10.0;

// Solves the first deal of `seed` within `limit` (digits: that many
// positions, 1 to 10^12; digits and "s": that many seconds, "2.5s" too,
// 0.001 to 86400; none: the default time) and prints the outcome, the
// winning line as keys for --type, its length, the score, the positions
// searched and the time. Returns the exit status; a limit it cannot read,
// or an answer it cannot write, prints a message to `err`.
int SolveCommand(std::uint64_t seed, std::optional<std::string_view> limit, std::ostream& out,
                 std::ostream& err);

}  // namespace solitaire
