// The solver: every winning line it finds wins the real game with the
// score it predicts, and its "no win" agrees with a plain exhaustive search
// on small positions made for it.
#include "solitaire/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "positions.h"
#include "rig.h"
#include "support/screen_rows.h"

namespace {

using solitaire::LineStep;
using solitaire::Position;
using solitaire::SolveResult;
using solitaire_test::MakePosition;
using Outcome = solitaire::SolveResult::Outcome;

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

TEST(Solver, EveryWinningLineWinsTheGameWithItsScore) {
  constexpr std::uint64_t kSeeds = 150;
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    tk::Random random;
    const Position deal = solitaire::DealFromSeed(seed, random);
    solitaire::SolveLimits limits;
    limits.positions = 2'000'000;
    limits.tableBytes = std::size_t{8} << 20;
    const SolveResult result = solitaire::Solve(deal, random, limits);
    if (result.outcome != Outcome::kWin) continue;
    ++wins;
    solitaire_test::Rig rig(solitaire_test::RigOptions{"", false, seed});
    ASSERT_TRUE(rig.RunProgram(solitaire::LineKeys(result.line))) << "seed " << seed;
    EXPECT_EQ(rig.game.position().cardsLeft, 0) << "seed " << seed;
    EXPECT_EQ(rig.game.statistics().gamesWon, 1) << "seed " << seed;
    EXPECT_EQ(test_support::Row(rig.machine.ActiveScreen(), 8),
              "                          Score for this game is " + std::to_string(result.score))
        << "seed " << seed;
    // No entry was refused: the one beep at 5000 Hz is the draw prompt's,
    // after the second reshuffle.
    const auto reshuffles =
        std::count(result.line.begin(), result.line.end(), LineStep{LineStep::Kind::kReshuffle, 0});
    const auto beeps = std::count_if(rig.host.tones().begin(), rig.host.tones().end(),
                                     [](const auto& tone) { return tone.frequency == 5000; });
    EXPECT_EQ(beeps, reshuffles == 2 ? 1 : 0) << "seed " << seed;
  }
  // Nearly every deal of this game can be won: a solver that finds few
  // wins is broken.
  EXPECT_GT(wins, static_cast<int>(kSeeds * 9 / 10));
}

// A plain search: every move the rules allow, every reshuffle, nothing
// played without a choice, a set of the positions seen.
class PlainSearch {
 public:
  bool Wins(const Position& p, const tk::Random& random) {
    if (solitaire::Won(p)) return true;
    std::string key = ::testing::PrintToString(solitaire_test::PilesOf(p));
    key += std::to_string(p.shufflesLeft);
    key += p.drawOpen ? 'd' : '-';
    if (p.shufflesLeft > 0) key += Fingerprint(random);
    if (!seen_.insert(key).second) return false;
    for (int i = 1; i <= p.cardsLeft; ++i) {
      const solitaire::Placement where = solitaire::WhereCardGoes(p, p.deck[At(i)]);
      if (where.kind == solitaire::Placement::Kind::kRefused) continue;
      Position child = p;
      solitaire::ApplyMove(child, where);
      if (Wins(child, random)) return true;
    }
    if (p.shufflesLeft > 0) {
      Position child = p;
      tk::Random next = random;
      solitaire::Reshuffle(child, next);
      if (Wins(child, next)) return true;
    }
    return false;
  }

 private:
  // A fingerprint of the generator's state: its next values.
  static std::string Fingerprint(tk::Random random) {
    std::string out;
    for (int i = 0; i < 3; ++i) {
      out += ' ';
      out += std::to_string(random.RandomNumber());
    }
    return out;
  }
  std::set<std::string> seen_;
};

// A small position: a few cards of each suit above what is home, in a few
// piles, with reshuffles and the draw as given.
Position SmallPosition(std::mt19937& rng, int shufflesLeft, bool drawOpen) {
  std::vector<int> left;
  Position p;
  for (int suit = 0; suit < 4; ++suit) {
    const int home = std::uniform_int_distribution<int>(8, 13)(rng);
    if (home > 0) p.foundations[At(suit)] = solitaire::CardOf(home, suit);
    for (int rank = home + 1; rank <= 13; ++rank) left.push_back(solitaire::CardOf(rank, suit));
  }
  std::shuffle(left.begin(), left.end(), rng);
  int pos = 1;
  int k = 1;
  for (std::size_t i = 0; i < left.size(); ++k) {
    const auto size = std::min<std::size_t>(left.size() - i,
                                            std::uniform_int_distribution<std::size_t>(1, 4)(rng));
    p.piles[At(k)] = static_cast<std::int16_t>(size);
    for (std::size_t j = 0; j < size; ++j) p.deck[At(pos++)] = static_cast<std::int16_t>(left[i++]);
  }
  p.cardsLeft = static_cast<std::int16_t>(left.size());
  p.shufflesLeft = static_cast<std::int16_t>(shufflesLeft);
  p.drawOpen = drawOpen;
  return p;
}

TEST(Solver, NoWinAgreesWithAPlainSearch) {
  std::mt19937 rng(12345);
  int wins = 0;
  int losses = 0;
  const std::vector<std::pair<int, bool>> phases = {{0, false}, {0, true}, {1, false}, {2, false}};
  for (int round = 0; round < 600; ++round) {
    const auto [shuffles, draw] = phases[At(round % 4)];
    const Position p = SmallPosition(rng, shuffles, draw);
    tk::Random random;
    random.SeedFixed(static_cast<std::uint64_t>(round));
    const bool plain = PlainSearch().Wins(p, random);
    solitaire::SolveLimits limits;
    limits.tableBytes = std::size_t{1} << 20;
    const SolveResult result = solitaire::Solve(p, random, limits);
    ASSERT_NE(result.outcome, Outcome::kUnknown) << "round " << round;
    EXPECT_EQ(result.outcome == Outcome::kWin, plain)
        << "round " << round << ": " << ::testing::PrintToString(solitaire_test::PilesOf(p))
        << " reshuffles " << shuffles << (draw ? " draw" : "");
    (plain ? wins : losses) += 1;
  }
  // The made positions must test both answers.
  RecordProperty("won", wins);
  RecordProperty("lost", losses);
  EXPECT_GT(wins, 100) << losses << " lost";
  EXPECT_GT(losses, 100) << wins << " won";
}

TEST(Solver, SameInputSameAnswer) {
  tk::Random random;
  const Position deal = solitaire::DealFromSeed(14, random);
  const SolveResult first = solitaire::Solve(deal, random);
  const SolveResult again = solitaire::Solve(deal, random);
  EXPECT_EQ(first.outcome, Outcome::kWin);
  EXPECT_EQ(first.line, again.line);
  EXPECT_EQ(first.positions, again.positions);
}

TEST(Solver, StopsAtThePositionLimitWithUnknown) {
  tk::Random random;
  const Position deal = solitaire::DealFromSeed(6, random);
  solitaire::SolveLimits limits;
  limits.positions = 50;
  const SolveResult result = solitaire::Solve(deal, random, limits);
  EXPECT_EQ(result.outcome, Outcome::kUnknown);
  EXPECT_TRUE(result.line.empty());
  EXPECT_LE(result.positions, 50);
}

TEST(Solver, LinesAsKeysAndHints) {
  const std::vector<LineStep> line = {{LineStep::Kind::kPlay, solitaire_test::Card("7S")},
                                      {LineStep::Kind::kReshuffle, 0},
                                      {LineStep::Kind::kDraw, solitaire_test::Card("TH")}};
  EXPECT_EQ(solitaire::LineKeys(line), "7S{Enter}S{Enter}TH{Enter}");
  EXPECT_EQ(solitaire::HintText(line[0]), "Try 7S");
  EXPECT_EQ(solitaire::HintText(line[1]), "Reshuffle now");
  EXPECT_EQ(solitaire::HintText(line[2]), "Draw TH");
}

}  // namespace
