// A solver for the fan-layout patience on the pure rules: given a position
// and the game's generator as it stands, it finds a winning line (the cards
// to play, the reshuffles and the draw, in order), proves there is none, or
// gives up at a limit. The reshuffles it tries are the ones the game would
// make, because it draws them from a copy of the game's own generator.
//
// The search is depth-first over the moves the rules allow. Once no
// reshuffle is left and the draw is used, a card whose foundation is ready
// is played without branching: it covers nothing another card could use,
// and it uncovers the card below. Positions proved lost are kept in a
// table of fixed size on a 128-bit hash of the tableau, the reshuffles left,
// the draw and how far the generator has run. Moves are tried foundation
// first, then onto the tableau, then the reshuffle. Nothing depends on the
// clock except the time limit, so the same position and limits give the
// same answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "solitaire/rules.h"
#include "toolkit/random.h"

namespace solitaire {

// One entry of a line: a card to play (at the draw prompt, the draw), or a
// reshuffle.
struct LineStep {
  enum class Kind : std::uint8_t { kPlay, kReshuffle, kDraw };
  Kind kind = Kind::kPlay;
  std::int16_t card = 0;  // for kPlay and kDraw

  bool operator==(const LineStep&) const = default;
};

struct SolveLimits {
  // Positions to search at most; 0: no limit.
  std::int64_t positions = 0;
  // Seconds to search at most; 0: no limit.
  double seconds = 0.0;
  // Bytes for the table of lost positions (rounded down to a power of two
  // entries, at least one).
  std::size_t tableBytes = std::size_t{64} << 20;
};

struct SolveResult {
  enum class Outcome : std::uint8_t { kWin, kNoWin, kUnknown };
  Outcome outcome = Outcome::kUnknown;
  // For a win: every entry from the position given to the last card home.
  std::vector<LineStep> line;
  // For a win: the score the game shows at its end.
  int score = 0;
  std::int64_t positions = 0;
  double seconds = 0.0;
  std::size_t tableBytes = 0;
};

// The search behind a hint: at most this many positions and this table.
inline constexpr std::int64_t kHintPositions = 2'000'000;
inline constexpr std::size_t kHintTableBytes = std::size_t{16} << 20;
constexpr SolveLimits HintLimits() {
  SolveLimits limits;
  limits.positions = kHintPositions;
  limits.tableBytes = kHintTableBytes;
  return limits;
}

// Searches from `position` with `random` in the state the game's generator
// has now (the next value it gives is the first of the next reshuffle).
SolveResult Solve(const Position& position, const tk::Random& random,
                  const SolveLimits& limits = {});

// The first deal of a game from a fixed seed, as the game makes it: the
// generator seeded, the 52 cards shuffled and dealt. `random` is left as
// the game's generator is after the deal.
Position DealFromSeed(std::uint64_t seed, tk::Random& random);

// A line as keys for the game's move and draw prompts: "7S{Enter}" for a
// card, "S{Enter}" for a reshuffle.
std::string LineKeys(const std::vector<LineStep>& line);

// What a hint says for the first step of a line.
std::string HintText(const LineStep& step);

}  // namespace solitaire
