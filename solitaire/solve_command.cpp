#include "solitaire/solve_command.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "solitaire/solver.h"

namespace solitaire {

namespace {

// The title screen's key, then the line.
constexpr std::string_view kTitleKey = "x";

bool ReadLimit(std::string_view text, SolveLimits& limits) {
  if (text.empty()) {
    limits.seconds = kDefaultSolveSeconds;
    return true;
  }
  if (text.back() == 's') {
    text.remove_suffix(1);
    double seconds = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(seconds > 0)) {
      return false;
    }
    limits.seconds = seconds;
    return true;
  }
  std::int64_t positions = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), positions);
  if (error != std::errc() || end != text.data() + text.size() || positions <= 0) return false;
  limits.positions = positions;
  return true;
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  return text;
}

}  // namespace

int SolveCommand(std::uint64_t seed, std::string_view limit, std::ostream& out, std::ostream& err) {
  SolveLimits limits;
  if (!ReadLimit(limit, limits)) {
    err << "--solve-limit needs a number of positions (500000) or of seconds (10s), not '" << limit
        << "'\n";
    return kSolveUsage;
  }
  tk::Random random;
  const Position deal = DealFromSeed(seed, random);
  const SolveResult result = Solve(deal, random, limits);
  out << "seed:      " << seed << "\n";
  int status = kSolvedUnknown;
  switch (result.outcome) {
    case SolveResult::Outcome::kWin:
      out << "outcome:   win\n"
          << "line:      " << kTitleKey << LineKeys(result.line) << "\n"
          << "length:    " << result.line.size() << " entries\n"
          << "score:     " << result.score << "\n";
      status = kSolvedWin;
      break;
    case SolveResult::Outcome::kNoWin:
      out << "outcome:   no win\n";
      status = kSolvedNoWin;
      break;
    case SolveResult::Outcome::kUnknown:
      out << "outcome:   unknown (the limit was reached)\n";
      break;
  }
  out << "positions: " << result.positions << "\n"
      << "time:      " << Milliseconds(result.seconds) << "\n";
  return status;
}

}  // namespace solitaire
