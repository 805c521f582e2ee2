#include "solitaire/solve_command.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "solitaire/solver.h"

namespace solitaire {

namespace {

// The title screen's key, then the line.
constexpr std::string_view kTitleKey = "x";

// The limits --solve-limit takes: whole numbers of positions, or plain
// decimal numbers of seconds (at most three places after the point).
constexpr std::int64_t kMostPositions = 1'000'000'000'000;
constexpr double kFewestSeconds = 0.001;
constexpr double kMostSeconds = 86'400;

// Whether `text` is digits, and with `fraction` optionally a point and more
// digits: no sign, no blank, no exponent, no "inf".
bool IsPlainDecimal(std::string_view text, bool fraction) {
  const std::size_t point = fraction ? text.find('.') : std::string_view::npos;
  const std::string_view whole = text.substr(0, point);
  const std::string_view part = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return digits(whole) && (point == std::string_view::npos || digits(part));
}

bool ReadLimit(std::optional<std::string_view> given, SolveLimits& limits) {
  if (!given) {
    limits.seconds = kDefaultSolveSeconds;
    return true;
  }
  std::string_view text = *given;
  if (text.ends_with('s')) {
    text.remove_suffix(1);
    double seconds = 0;
    if (!IsPlainDecimal(text, true)) return false;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (!(seconds >= kFewestSeconds && seconds <= kMostSeconds)) return false;
    limits.seconds = seconds;
    return true;
  }
  if (!IsPlainDecimal(text, false)) return false;
  std::int64_t positions = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), positions);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (positions < 1 || positions > kMostPositions) return false;
  limits.positions = positions;
  return true;
}

std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  return text;
}

}  // namespace

int SolveCommand(std::uint64_t seed, std::optional<std::string_view> limit, std::ostream& out,
                 std::ostream& err) {
  SolveLimits limits;
  if (!ReadLimit(limit, limits)) {
    err << "valdor: --solve-limit needs a number of positions from 1 to 1000000000000 (500000)\n"
           "or of seconds from 0.001 to 86400 ending in s (2.5s), not '"
        << limit.value_or("") << "'\n";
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
  // An answer that cannot be written (a full disk, a closed pipe) is a
  // failure, not an answer.
  out.flush();
  if (!out) {
    err << "valdor: cannot write the answer to standard output\n";
    return kSolveOutputLost;
  }
  return status;
}

}  // namespace solitaire
