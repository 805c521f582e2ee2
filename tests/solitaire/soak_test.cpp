// Many games with random keys: after every flow step all 52 cards are
// accounted for and the layout keeps its shape; the board on the screen
// shows the layout at every prompt; each deal, reshuffle and card entry and
// each game's score agree with a small rules oracle; the statistics add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rig.h"
#include "toolkit/text.h"

namespace {

using solitaire::RankOf;
using solitaire::SuitOf;
using solitaire::Valdor;
using solitaire_test::Piles;
using solitaire_test::PilesOf;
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

  // A card that can go somewhere, if there is one: a top card (or, in the
  // draw, any card) that fits a foundation or lands on its next-higher card.
  std::string UsefulCard() {
    const solitaire::Position& p = game_.position();
    std::vector<int> tops;
    std::vector<int> candidates;
    int pos = 0;
    for (int k = 1; k <= 18 && p.piles[At(k)] != 0; ++k) {
      pos += p.piles[At(k)];
      tops.push_back(p.deck[At(pos)]);
    }
    for (int i = 1; i <= p.cardsLeft; ++i) {
      const int card = p.deck[At(i)];
      const bool isTop = std::find(tops.begin(), tops.end(), card) != tops.end();
      if (!isTop && !p.drawOpen) continue;
      bool fits = false;
      for (int f = 1; f <= 4; ++f) {
        const int top = p.FoundationTop(f);
        if (RankOf(card) == 1 ? top == 0 : (top == card - 1 && RankOf(top) < 13)) fits = true;
      }
      if (RankOf(card) < 13 && std::find(tops.begin(), tops.end(), card + 1) != tops.end()) {
        fits = true;
      }
      if (fits) candidates.push_back(card);
    }
    if (candidates.empty()) return {};
    return solitaire::CardName(candidates[At(Roll(static_cast<int>(candidates.size())))]);
  }

  std::string MoveKeys() {
    const int roll = Roll(100);
    if (roll < 70) {
      std::string card = UsefulCard();
      if (!card.empty()) {
        if (Roll(4) == 0) card[1] = static_cast<char>(card[1] - 'A' + 'a');
        return card + "{Enter}";
      }
      return game_.position().shufflesLeft > 0 ? "S{Enter}" : "Q{Enter}";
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
void ExpectCardsAccountedFor(const solitaire::Position& g) {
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
  }
  for (int card = 1; card <= 52; ++card) ASSERT_EQ(seen[At(card)], 1) << "card " << card;
  ASSERT_EQ(g.cardsLeft, 52 - ranksHome);
  ASSERT_TRUE(g.shufflesLeft >= 0 && g.shufflesLeft <= 2);
}

// The layout as read back from the screen. Piles lie on rows 6, 11 and 16,
// each pile's line starting at column 10: a pile of n cards is a run of
// n + 4 grey face cells (the rank letters above the suit symbols in its
// first n cells), one table cell apart from the next.
Piles LayoutOnScreen(const tk::Machine& machine) {
  Piles piles;
  for (int r : {6, 11, 16}) {
    bool lineStarted = false;
    int c = 1;
    while (c <= 80) {
      if ((headless::AttrAt(machine, r, c) & 0x70) != 0x70) {
        ++c;
        continue;
      }
      const int start = c;
      while (c <= 80 && (headless::AttrAt(machine, r, c) & 0x70) == 0x70) ++c;
      EXPECT_TRUE(lineStarted || start == 10) << "row " << r << " starts at column " << start;
      lineStarted = true;
      std::vector<std::string> pile;
      for (int j = start; j < c - 4; ++j) {
        // The suit symbols are code page 437's 3 to 6, hearts to spades.
        const int symbol = headless::CharAt(machine, r + 1, j);
        const char suit = symbol >= 3 && symbol <= 6 ? "HDCS"[At(symbol - 3)] : '?';
        pile.push_back({static_cast<char>(headless::CharAt(machine, r, j)), suit});
      }
      piles.push_back(pile);
    }
  }
  return piles;
}

// The board on the screen is the layout: every card's rank and suit in its
// fan, the foundation faces and the cards counter.
void ExpectBoardShown(const solitaire::Position& g, const tk::Machine& machine) {
  ASSERT_EQ(LayoutOnScreen(machine), PilesOf(g));
  for (int f = 1; f <= 4; ++f) {
    const int top = g.FoundationTop(f);
    const std::uint8_t shown = headless::CharAt(machine, 1, 6 * f + 22);
    ASSERT_EQ(shown, top == 0 ? ' ' : Valdor::RankLetter(top)[0]) << "foundation " << f;
  }
  // The number form with its trailing blank; a shorter count leaves a blank
  // where a second digit stood.
  const std::string counter = (tk::NumberText(g.cardsLeft) + "  ").substr(0, 4);
  ASSERT_EQ(test_support::Glyphs(machine.ActiveScreen(), 3, 68, 4), counter);
}

// A small rules oracle, written apart from the game's rules: each change
// of the layout is checked against the layout before it.
class RulesOracle {
 public:
  explicit RulesOracle(std::uint64_t seed) { random_.SeedFixed(seed); }

  // A deal: the 52 cards in order, shuffled by the generator.
  void CheckDeal(const solitaire::Position& after) {
    std::vector<int> cards;
    for (int card = 1; card <= 52; ++card) cards.push_back(card);
    ExpectDealtFrom(cards, after);
    ASSERT_EQ(after.shufflesLeft, 2);
    ASSERT_FALSE(after.drawOpen);
  }

  // A reshuffle: the cards left, in their order, shuffled anew and dealt;
  // the foundations unchanged; after the last one the draw is open.
  void CheckReshuffle(const solitaire::Position& before, const solitaire::Position& after) {
    std::vector<int> cards;
    for (const auto& pile : Cards(before)) cards.insert(cards.end(), pile.begin(), pile.end());
    ExpectDealtFrom(cards, after);
    ASSERT_EQ(after.foundations, before.foundations);
    ASSERT_EQ(after.shufflesLeft, before.shufflesLeft - 1);
    ASSERT_EQ(after.drawOpen, after.shufflesLeft == 0);
  }

  // A card entry: refused only when the card has nowhere to go; accepted,
  // it went to the foundation it fits, or else onto its next-higher card of
  // the same suit, and the cards of its suit followed it home while they
  // lay on top of a pile.
  void CheckEntry(const solitaire::Position& before, int card, const solitaire::Position& after) {
    const auto piles = Cards(before);
    const bool draw = before.drawOpen;
    std::size_t from = piles.size();
    std::size_t index = 0;
    for (std::size_t k = 0; k < piles.size(); ++k) {
      for (std::size_t j = 0; j < piles[k].size(); ++j) {
        if (piles[k][j] == card && (draw || j + 1 == piles[k].size())) {
          from = k;
          index = j;
        }
      }
    }
    const bool available = from < piles.size();
    int home = -1;  // the foundation it fits first
    for (std::size_t f = 0; f < 4 && home < 0; ++f) {
      const int top = before.foundations[f];
      if (RankOf(card) == 1 ? top == 0 : (top != 0 && top == card - 1)) home = static_cast<int>(f);
    }
    const std::size_t onto = PileWithTop(piles, card + 1);
    const bool tableau = RankOf(card) != 13 && onto < piles.size();
    if (after == before) {
      ASSERT_FALSE(available && (home >= 0 || tableau))
          << solitaire::CardName(card) << " was refused though it could move";
      return;
    }
    ASSERT_TRUE(available) << solitaire::CardName(card) << " moved though it was not free";
    ASSERT_FALSE(after.drawOpen) << "a card played uses the draw";
    ASSERT_EQ(after.shufflesLeft, before.shufflesLeft);
    auto expected = piles;
    auto expectedHome = before.foundations;
    expected[from].erase(expected[from].begin() + static_cast<long>(index));
    if (home >= 0) {
      // Home, and the chain: each next card of the suit on top of a pile.
      int last = card;
      expectedHome[At(home)] = static_cast<std::int16_t>(card);
      while (RankOf(last) < 13) {
        const std::size_t k = PileWithTop(expected, last + 1);
        if (k == expected.size()) break;
        expected[k].pop_back();
        expectedHome[At(home)] = static_cast<std::int16_t>(++last);
      }
    } else {
      ASSERT_TRUE(tableau) << solitaire::CardName(card) << " moved though it fits nowhere";
      ASSERT_NE(RankOf(card), 13) << "a King moved in the tableau";
      expected[onto].push_back(card);
    }
    std::erase_if(expected, [](const auto& pile) { return pile.empty(); });
    ASSERT_EQ(after.foundations, expectedHome) << "after " << solitaire::CardName(card);
    ASSERT_EQ(Cards(after), expected) << "after " << solitaire::CardName(card);
  }

  // The score from the foundations: a point a card, seven a finished suit,
  // and ten a reshuffle left when every card is home.
  void CheckScore(const solitaire::Position& end, int score) {
    int cards = 0;
    int suits = 0;
    for (const int top : end.foundations) {
      if (top == 0) continue;
      cards += RankOf(top);
      if (RankOf(top) == 13) ++suits;
    }
    const int bonus = cards == 52 ? 10 * end.shufflesLeft : 0;
    ASSERT_EQ(score, cards + 7 * suits + bonus);
  }

 private:
  using CardPiles = std::vector<std::vector<int>>;

  static CardPiles Cards(const solitaire::Position& p) {
    CardPiles out;
    int pos = 1;
    for (int k = 1; k <= 18 && p.piles[At(k)] != 0; ++k) {
      std::vector<int> pile;
      for (int j = 0; j < p.piles[At(k)]; ++j) pile.push_back(p.deck[At(pos++)]);
      out.push_back(pile);
    }
    return out;
  }

  static std::size_t PileWithTop(const CardPiles& piles, int card) {
    for (std::size_t k = 0; k < piles.size(); ++k) {
      if (!piles[k].empty() && piles[k].back() == card) return k;
    }
    return piles.size();
  }

  // The exchange pass: each position in turn with a partner drawn from the
  // whole range, in single precision; then piles of three and the rest.
  void ExpectDealtFrom(std::vector<int> cards, const solitaire::Position& after) {
    const auto n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
      const float x = random_.RandomNumber() * static_cast<float>(n) + 1.0F;
      const int partner = std::min(static_cast<int>(std::floor(x)), n) - 1;
      std::swap(cards[At(i)], cards[At(partner)]);
    }
    CardPiles expected;
    for (int i = 0; i < n; i += 3) {
      expected.emplace_back(cards.begin() + i, cards.begin() + std::min(i + 3, n));
    }
    ASSERT_EQ(Cards(after), expected);
  }

  tk::Random random_;
};

class Soak : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Soak, RandomKeysKeepEveryCardTheLayoutAndTheRules) {
  constexpr int kGames = 250;
  SoakHost host;
  tk::Machine machine(host);
  tk::GameOptions options;
  options.seed = GetParam();
  Valdor game(machine, options);
  Player player(game, GetParam());
  RulesOracle oracle(GetParam());
  host.Type(solitaire_test::kTitleKey);
  solitaire::Valdor::TestAccess::SolitaireStartUp(game);
  host.more = [&] { return player.NextKeys(); };

  int games = 0;
  int wins = 0;
  std::int64_t scoreTotal = 0;
  std::int64_t cardsLeftTotal = 0;
  long steps = 0;
  int draws = 0;
  int resumes = 0;
  int moves = 0;
  // The entry being judged: the layout before it and its card.
  std::optional<std::pair<solitaire::Position, int>> entry;
  Step step = Step::kNewGame;
  while (games < kGames) {
    player.step = step;
    const solitaire::Position before = game.position();
    if (entry && (step == Step::kMovePrompt || step == Step::kDrawPrompt)) {
      ASSERT_NO_FATAL_FAILURE(oracle.CheckEntry(entry->first, entry->second, before))
          << "after step " << steps;
      if (!(before == entry->first)) ++moves;
      entry.reset();
    }
    if (step == Step::kTryMove) entry.emplace(before, game.moveCard());
    const Step next = solitaire::Valdor::TestAccess::Dispatch(game, step);
    ++steps;
    const solitaire::Position& after = game.position();
    if (step == Step::kNewGame) {
      ASSERT_NO_FATAL_FAILURE(oracle.CheckDeal(after));
    }
    if (step == Step::kReshuffle) {
      ASSERT_NO_FATAL_FAILURE(oracle.CheckReshuffle(before, after));
    }
    if (step == Step::kDrawEntry) ++draws;
    if (step == Step::kEndOfGame) {
      ASSERT_NO_FATAL_FAILURE(oracle.CheckScore(after, game.statistics().gameScore));
    }
    if (step == Step::kEndOfGame && next != Step::kNewGame) ++resumes;
    if (step == Step::kEndOfGame && next == Step::kNewGame) {
      const Valdor::Statistics& stats = game.statistics();
      ++games;
      if (after.cardsLeft == 0) ++wins;
      scoreTotal += stats.gameScore;
      cardsLeftTotal += after.cardsLeft;
      ASSERT_EQ(stats.gamesWon + stats.gamesLost, games);
      ASSERT_EQ(stats.gamesWon, wins);
      ASSERT_EQ(stats.scoreTotal, scoreTotal);
      ASSERT_EQ(stats.cardsLeftTotal, cardsLeftTotal);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectCardsAccountedFor(after)) << "after step " << steps;
    if (next == Step::kReadMove) {
      ASSERT_NO_FATAL_FAILURE(ExpectBoardShown(after, machine)) << "after step " << steps;
    }
    step = next;
  }
  // The random keys must have played: cards reached the foundations, and
  // the draw and the resume were both taken somewhere in the run.
  EXPECT_GT(steps, 20L * kGames);
  EXPECT_GT(moves, 10 * kGames);
  EXPECT_LT(cardsLeftTotal, 52L * kGames);
  EXPECT_GT(draws, 0);
  EXPECT_GT(resumes, 0);
  RecordProperty("wins", wins);
  RecordProperty("steps", static_cast<int>(steps));
}

INSTANTIATE_TEST_SUITE_P(FourRuns, Soak, ::testing::Values(11U, 22U, 33U, 44U));

}  // namespace
