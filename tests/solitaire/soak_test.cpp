// Many games with random keys: after every flow step all 52 cards are
// accounted for, the layout keeps its shape, the board on the screen shows
// the layout at every prompt, and the statistics add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "rig.h"
#include "toolkit/text.h"

namespace {

using solitaire::RankOf;
using solitaire::SuitOf;
using solitaire::Valdor;
using solitaire_test::Step;

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

// A headless host that asks for more keys whenever the game waits for one
// and the script is used up.
class SoakHost : public headless::HeadlessHost {
 public:
  std::function<std::string()> more;
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override {
    if (!deadline && ScriptEmpty() && more) Type(more());
    HeadlessHost::Wait(machine, deadline);
  }
};

class Player {
 public:
  Player(const Valdor& game, std::uint32_t seed) : game_(game), rng_(seed) {}

  Step step = Step::kNewGame;

  std::string NextKeys() {
    switch (step) {
      case Step::kEndOfGame:
        return Pick({"R", "R", "r", "N", " ", "{Enter}", "{F1}", "x"});
      case Step::kShowHelp:
        return Pick({"x", "Q", "{Enter}", "{Esc}"});
      default:
        return MoveKeys();
    }
  }

 private:
  std::string Pick(const std::vector<std::string>& options) {
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(rng_)];
  }
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Text(int card) const {
    return game_.RankLetter(card) + "HDCS"[static_cast<std::size_t>(SuitOf(card))];
  }

  // A card that can go somewhere, if there is one: a top card (or, in the
  // draw, any card) that fits a foundation or lands on its next-higher card.
  std::string UsefulCard() {
    std::vector<int> tops;
    std::vector<int> candidates;
    int pos = 0;
    for (int k = 1; k <= 18 && game_.piles[At(k)] != 0; ++k) {
      pos += game_.piles[At(k)];
      tops.push_back(game_.deck[At(pos)]);
    }
    const bool draw = game_.drawMode != 0;
    for (int i = 1; i <= game_.cardsLeft; ++i) {
      const int card = game_.deck[At(i)];
      const bool isTop = std::find(tops.begin(), tops.end(), card) != tops.end();
      if (!isTop && !draw) continue;
      bool fits = false;
      for (int f = 1; f <= 4; ++f) {
        const int top = game_.FoundationTop(f);
        if (RankOf(card) == 1 ? top == 0 : (top == card - 1 && RankOf(top) < 13)) fits = true;
      }
      if (RankOf(card) < 13 && std::find(tops.begin(), tops.end(), card + 1) != tops.end()) {
        fits = true;
      }
      if (fits) candidates.push_back(card);
    }
    if (candidates.empty()) return {};
    return Text(candidates[At(Roll(static_cast<int>(candidates.size())))]);
  }

  std::string MoveKeys() {
    const int roll = Roll(100);
    if (roll < 70) {
      std::string card = UsefulCard();
      if (!card.empty()) {
        if (Roll(4) == 0) card[1] = static_cast<char>(card[1] - 'A' + 'a');
        return card + "{Enter}";
      }
      return game_.shufflesLeft > 0 ? "S{Enter}" : "Q{Enter}";
    }
    if (roll < 82) {
      const std::string ranks = "A23456789TJQK";
      const std::string suits = "HDCS";
      return std::string(1, ranks[At(Roll(13))]) + suits[At(Roll(4))] + "{Enter}";
    }
    if (roll < 86) return "S{Enter}";
    if (roll < 88) return "H{Enter}";
    if (roll < 89) return "Q{Enter}";
    return Pick({"{Enter}", "7{Enter}", "7SH", "x", "{Bksp}", "{F1}", "KK{Enter}", "HS{Enter}",
                 "7{Bksp}{Bksp}", "10", "QH{Bksp}{Enter}", "QD{Bksp}{Bksp}"});
  }

  const Valdor& game_;
  std::mt19937 rng_;
};

// Every card once: in the tableau or under a foundation top.
void ExpectCardsAccountedFor(const Valdor& g) {
  std::array<int, 53> seen{};
  int m = 0;
  int sum = 0;
  while (m < 18 && g.piles[At(m + 1)] != 0) {
    ASSERT_GT(g.piles[At(m + 1)], 0) << "pile " << m + 1;
    sum += g.piles[At(++m)];
  }
  ASSERT_EQ(g.piles[At(m + 1)], 0);
  ASSERT_EQ(g.piles[19], 0);
  ASSERT_EQ(g.piles[0], 0);
  ASSERT_EQ(g.piles[24], 0);
  ASSERT_EQ(sum, g.cardsLeft);
  ASSERT_GE(g.cardsLeft, 0);
  ASSERT_LE(g.cardsLeft, 52);
  for (int i = 1; i <= g.cardsLeft; ++i) {
    const int card = g.deck[At(i)];
    ASSERT_TRUE(card >= 1 && card <= 52) << "position " << i;
    ++seen[At(card)];
  }
  for (int i = g.cardsLeft + 1; i <= 52; ++i) ASSERT_EQ(g.deck[At(i)], 0) << "position " << i;
  int ranksHome = 0;
  int kings = 0;
  std::array<bool, 4> suitUsed{};
  for (int f = 1; f <= 4; ++f) {
    const int top = g.FoundationTop(f);
    if (top == 0) continue;
    ASSERT_TRUE(top >= 1 && top <= 52);
    const int suit = SuitOf(top);
    ASSERT_FALSE(suitUsed[At(suit)]) << "one suit per foundation";
    suitUsed[At(suit)] = true;
    for (int card = 13 * suit + 1; card <= top; ++card) ++seen[At(card)];
    ranksHome += RankOf(top);
    if (RankOf(top) == 13) ++kings;
  }
  for (int card = 1; card <= 52; ++card) ASSERT_EQ(seen[At(card)], 1) << "card " << card;
  ASSERT_EQ(g.cardsLeft, 52 - ranksHome);
  ASSERT_EQ(g.kingsHome, kings);
  ASSERT_TRUE(g.shufflesLeft >= 0 && g.shufflesLeft <= 2);
}

// The board on the screen is the layout: every card's rank and suit in its
// fan, the foundation faces and the cards counter.
void ExpectBoardShown(const Valdor& g, const tk::Machine& machine) {
  int k = 1;
  int n = g.piles[1];
  int start = 1;
  int r = 6;
  int c = 10;
  while (n != 0) {
    ASSERT_LE(r, 16) << "three pile lines at most";
    for (int j = 0; j < n; ++j) {
      const int card = g.deck[At(start + j)];
      ASSERT_EQ(headless::CharAt(machine, r, c + j), g.RankLetter(card)[0]);
      ASSERT_EQ(headless::CharAt(machine, r + 1, c + j), SuitOf(card) + 3);
    }
    c += n + 5;
    start += n;
    n = g.piles[At(++k)];
    if (n + c + 4 > 75) {
      c = 10;
      r += 5;
    }
  }
  for (int f = 1; f <= 4; ++f) {
    const int top = g.FoundationTop(f);
    const std::uint8_t shown = headless::CharAt(machine, 1, 6 * f + 22);
    ASSERT_EQ(shown, top == 0 ? ' ' : g.RankLetter(top)[0]) << "foundation " << f;
  }
  // The number form with its trailing blank; a shorter count leaves a blank
  // where a second digit stood.
  const std::string counter = (tk::NumberText(g.cardsLeft) + "  ").substr(0, 4);
  ASSERT_EQ(solitaire_test::Cut(headless::ScreenRow(machine, 3), 68, 4), counter);
}

class Soak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, RandomKeysKeepEveryCardAndTheLayout) {
  constexpr int kGames = 250;
  SoakHost host;
  tk::Machine machine(host);
  Valdor game(machine, tk::GameOptions{GetParam(), {}});
  Player player(game, GetParam());
  host.Type(solitaire_test::kTitleKey);
  game.SolitaireStartUp();
  host.more = [&] { return player.NextKeys(); };

  int games = 0;
  int wins = 0;
  std::int64_t scoreTotal = 0;
  std::int64_t cardsLeftTotal = 0;
  long steps = 0;
  int draws = 0;
  int resumes = 0;
  Step step = Step::kNewGame;
  while (games < kGames) {
    player.step = step;
    const Step next = game.Dispatch(step);
    ++steps;
    if (step == Step::kDrawEntry) ++draws;
    if (step == Step::kEndOfGame && next != Step::kNewGame) ++resumes;
    if (step == Step::kEndOfGame && next == Step::kNewGame) {
      ++games;
      if (game.cardsLeft == 0) ++wins;
      scoreTotal += game.gameScore;
      cardsLeftTotal += game.cardsLeft;
      ASSERT_EQ(game.gamesWon + game.gamesLost, games);
      ASSERT_EQ(game.gamesWon, wins);
      ASSERT_EQ(game.scoreTotal, scoreTotal);
      ASSERT_EQ(game.cardsLeftTotal, cardsLeftTotal);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectCardsAccountedFor(game)) << "after step " << steps;
    if (next == Step::kReadMove) {
      ASSERT_NO_FATAL_FAILURE(ExpectBoardShown(game, machine)) << "after step " << steps;
    }
    step = next;
  }
  // The random keys must have played: cards reached the foundations, and
  // the draw and the resume were both taken somewhere in the run.
  EXPECT_GT(steps, 20L * kGames);
  EXPECT_LT(cardsLeftTotal, 52L * kGames);
  EXPECT_GT(draws, 0);
  EXPECT_GT(resumes, 0);
  RecordProperty("wins", wins);
  RecordProperty("steps", static_cast<int>(steps));
}

INSTANTIATE_TEST_SUITE_P(FourRuns, Soak, ::testing::Values(11U, 22U, 33U, 44U));

}  // namespace
