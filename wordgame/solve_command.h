// `zephor --solve WORD` and `zephor --solve-all`: the solver's games printed
// for a person, with the exit status that tells how it went.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "wordgame/solver.h"

namespace wordgame {

// The exit statuses of --solve and --solve-all.
inline constexpr int kSolveDone = 0;
// The word file is missing or damaged, or the report could not be written.
inline constexpr int kSolveFailed = 1;
// A word that is not six letters.
inline constexpr int kSolveUsage = 2;

// One report asked for: the game against one secret, or against every word.
struct SolveRequest {
  enum class Kind { kWord, kAll };
  Kind kind = Kind::kWord;
  std::string word;  // for kWord, as typed (either case)
};

// Checks every word asked for, reads the word file from `places` (as the
// game does), then prints each report in turn to `out`. `workers` runs the
// work of --solve-all, `threads` is how many it runs at once (for the
// report). Returns the exit status; what went wrong goes to `err`, in a
// line of its own.
int SolveCommand(std::span<const SolveRequest> requests, std::span<const std::string> places,
                 const Workers& workers, unsigned threads, std::ostream& out, std::ostream& err);

}  // namespace wordgame
