#include "solitaire/card_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "toolkit/random.h"

namespace {

using solitaire::CardModel;

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

// A layout built from piles of card codes (bottom card first).
CardModel Layout(const std::vector<std::vector<int>>& piles) {
  CardModel m;
  int pos = 1;
  int k = 1;
  for (const auto& pile : piles) {
    for (int card : pile) m.deck[At(pos++)] = static_cast<std::int16_t>(card);
    m.piles[At(k++)] = static_cast<std::int16_t>(pile.size());
  }
  m.cardsLeft = static_cast<std::int16_t>(pos - 1);
  return m;
}

// The piles of a model, read back through the sizes.
std::vector<std::vector<int>> PilesOf(const CardModel& m) {
  std::vector<std::vector<int>> out;
  int pos = 1;
  for (int k = 1; k <= 18 && m.piles[At(k)] != 0; ++k) {
    std::vector<int> pile;
    for (int j = 0; j < m.piles[At(k)]; ++j) pile.push_back(m.deck[At(pos++)]);
    out.push_back(pile);
  }
  return out;
}

// The pile sizes 1 to 18 and the mark after them, plus the positions
// above cardsLeft, must stay as the layout rules say.
void ExpectWellFormed(const CardModel& m) {
  int sum = 0;
  int k = 1;
  while (k <= 18 && m.piles[At(k)] != 0) sum += m.piles[At(k++)];
  EXPECT_EQ(sum, m.cardsLeft);
  EXPECT_EQ(m.piles[19], 0);
  for (int i = m.cardsLeft + 1; i <= 52; ++i) EXPECT_EQ(m.deck[At(i)], 0) << "position " << i;
}

struct DealCase {
  int cards;
  std::vector<int> sizes;  // the live piles, then the end mark follows
};

TEST(ShuffleAndDeal, DealsPilesOfThreeAndTheRest) {
  const std::vector<DealCase> cases = {
      {52, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}},
      {51, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {4, {3, 1}},
      {3, {3}},
      {2, {2}},
      {1, {1}},
  };
  tk::Random random;
  random.SeedFixed(5);
  for (const DealCase& c : cases) {
    CardModel m;
    m.ResetForNewGame();
    // Leave the cards 1 to n in the tableau, as after some foundation moves,
    // with stale sizes beyond them that a deal must end with its mark.
    m.piles.fill(7);
    for (int f = 20; f <= 23; ++f) m.piles[At(f)] = static_cast<std::int16_t>(f);
    m.piles[0] = 0;
    m.piles[24] = 0;
    m.piles[19] = 0;
    m.cardsLeft = static_cast<std::int16_t>(c.cards);
    for (int i = c.cards + 1; i <= 52; ++i) m.deck[At(i)] = 0;
    m.ShuffleAndDeal([&] { return random.RandomNumber(); });
    std::vector<int> sizes;
    for (int k = 1; k <= 18 && m.piles[At(k)] != 0; ++k) sizes.push_back(m.piles[At(k)]);
    EXPECT_EQ(sizes, c.sizes) << c.cards << " cards";
    EXPECT_EQ(m.piles[At(static_cast<int>(c.sizes.size()) + 1)], 0) << c.cards << " cards";
    // The foundations are not touched, and the cards are the same cards.
    for (int f = 20; f <= 23; ++f) EXPECT_EQ(m.piles[At(f)], f);
    std::vector<int> cards(m.deck.begin() + 1, m.deck.begin() + 1 + c.cards);
    std::sort(cards.begin(), cards.end());
    for (int i = 0; i < c.cards; ++i) EXPECT_EQ(cards[At(i)], i + 1);
    ExpectWellFormed(m);
  }
}

struct ShuffleCase {
  std::vector<int> deck;
  std::vector<float> draws;
  std::vector<int> expected;
};

TEST(ShuffleAndDeal, ExchangesEachPositionWithAPartnerFromTheWholeRange) {
  const float justBelowOne = 1.0F - 0x1p-24F;
  const std::vector<ShuffleCase> cases = {
      // Every draw 0: each position is exchanged with position 1.
      {{1, 2, 3}, {0.0F, 0.0F, 0.0F}, {3, 1, 2}},
      // Partners 4, 3, 1, 2: a partner below i is taken as well.
      {{1, 2, 3, 4}, {0.99F, 0.5F, 0.0F, 0.25F}, {2, 1, 4, 3}},
      // The largest value picks the last position, never one past it.
      {{1, 2, 3}, {justBelowOne, justBelowOne, justBelowOne}, {3, 1, 2}},
  };
  for (const ShuffleCase& c : cases) {
    CardModel m = Layout({c.deck});
    std::size_t used = 0;
    m.ShuffleAndDeal([&] { return c.draws.at(used++); });
    EXPECT_EQ(used, c.draws.size()) << "one value per exchange";
    const std::vector<int> got(m.deck.begin() + 1,
                               m.deck.begin() + 1 + static_cast<long>(c.deck.size()));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ShuffleAndDeal, LastValueOfAFullDeckStaysInside) {
  CardModel m;
  m.ResetForNewGame();
  m.ShuffleAndDeal([] { return 1.0F - 0x1p-24F; });
  // Position i exchanged with 52 each time: 52 ends first, then 1, 2, ...
  EXPECT_EQ(m.deck[1], 52);
  EXPECT_EQ(m.deck[2], 1);
  EXPECT_EQ(m.deck[52], 51);
}

struct FindCase {
  int card;
  int moveCard;
  std::int16_t checkIn;
  int pile;
  int pos;  // checked when pile != 0
  std::int16_t checkOut;
};

TEST(FindTopCard, FindsOnlyTopCardsAndChecksTheMove) {
  // Piles: [2H 3H 6H] [AD 4S] [5S]; 6H, 4S and 5S are on top.
  const CardModel base = Layout({{2, 3, 6}, {14, 43}, {44}});
  const std::vector<FindCase> cases = {
      {6, 0, 0, 1, 3, 0},
      {43, 0, 0, 2, 5, 0},
      {44, 0, 0, 3, 6, 0},
      {3, 0, 0, 0, 0, 0},   // under the 6H: not found
      {14, 0, 0, 0, 0, 0},  // under the 4S
      {40, 0, 0, 0, 0, 0},  // not in the tableau
      // check mode: 5H onto 6H may go; 4S onto 5S may go.
      {6, 5, 1, 1, 3, 0},
      {44, 43, 1, 3, 6, 0},
      // no pile has the card on top
      {3, 2, 1, 0, 0, 2},
      // a King never moves in the tableau, even when the card it would
      // land on (the next suit's Ace) is a top card
      {44, 13, 1, 3, 6, 2},
  };
  for (const FindCase& c : cases) {
    CardModel m = base;
    m.moveCard = static_cast<std::int16_t>(c.moveCard);
    m.moveSuit = solitaire::SuitOf(c.moveCard == 0 ? 1 : c.moveCard);
    std::int16_t pos = -1;
    std::int16_t pile = -1;
    std::int16_t check = c.checkIn;
    m.FindTopCard(static_cast<std::int16_t>(c.card), pos, pile, check);
    EXPECT_EQ(pile, c.pile) << "card " << c.card;
    if (c.pile != 0) {
      EXPECT_EQ(pos, c.pos) << "card " << c.card;
    }
    EXPECT_EQ(check, c.checkOut) << "card " << c.card << " moving " << c.moveCard;
  }
}

TEST(FindTopCard, KingWithTheNextAceOnTopIsRefused) {
  // KH on top of pile 1, AD (the code after KH) on top of pile 2.
  CardModel m = Layout({{5, 13}, {30, 14}});
  m.moveCard = 13;
  m.moveSuit = 0;
  std::int16_t pos = 0;
  std::int16_t pile = 0;
  std::int16_t check = 1;
  m.FindTopCard(14, pos, pile, check);
  EXPECT_EQ(pile, 2);
  EXPECT_EQ(check, solitaire::kCheckRefused);
}

TEST(RemoveToFoundation, ClosesUpTheDeckAndAnEmptiedPile) {
  // Six piles; pile 5 has one card.
  CardModel m = Layout({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13}, {14, 15, 16}});
  m.RemoveToFoundation(13, 5);
  m.ClosePile(5);
  EXPECT_EQ(PilesOf(m), (std::vector<std::vector<int>>{
                            {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {14, 15, 16}}));
  EXPECT_EQ(m.cardsLeft, 15);
  EXPECT_EQ(m.LivePiles(), 5);
  ExpectWellFormed(m);

  // A card from the middle of the layout, its pile keeping cards.
  m.RemoveToFoundation(6, 2);
  m.ClosePile(2);
  EXPECT_EQ(PilesOf(m), (std::vector<std::vector<int>>{
                            {1, 2, 3}, {4, 5}, {7, 8, 9}, {10, 11, 12}, {14, 15, 16}}));
  ExpectWellFormed(m);
}

TEST(ClosePile, LeavesAPileWithCardsAlone) {
  CardModel m = Layout({{1}, {2, 3}});
  const CardModel before = m;
  m.ClosePile(1);
  EXPECT_EQ(m.piles, before.piles);
}

struct MoveCase {
  int fromPile;  // 1-based; its top card moves
  int ontoPile;
};

TEST(MoveOntoPile, PutsTheCardRightAfterTheDestination) {
  const std::vector<MoveCase> cases = {{9, 3}, {3, 9}, {18, 1}, {1, 18}};
  for (const MoveCase& c : cases) {
    CardModel m;
    m.ResetForNewGame();
    m.ShuffleAndDeal([] { return 0.5F; });
    std::vector<std::vector<int>> expected = PilesOf(m);
    auto& from = expected[At(c.fromPile - 1)];
    const int card = from.back();
    from.pop_back();
    expected[At(c.ontoPile - 1)].push_back(card);
    // Positions of the moving top card and of the destination top card.
    int pos = 0;
    int dest = 0;
    int at = 0;
    for (int k = 1; k <= 18; ++k) {
      at += m.piles[At(k)];
      if (k == c.fromPile) pos = at;
      if (k == c.ontoPile) dest = at;
    }
    m.MoveOntoPile(pos, c.fromPile, dest, c.ontoPile);
    m.ClosePile(c.fromPile);
    if (expected[At(c.fromPile - 1)].empty()) {
      expected.erase(expected.begin() + c.fromPile - 1);
    }
    EXPECT_EQ(PilesOf(m), expected) << "pile " << c.fromPile << " onto " << c.ontoPile;
    ExpectWellFormed(m);
  }
}

TEST(MoveOntoPile, CardFromUnderItsOwnTopGoesOnTop) {
  CardModel m = Layout({{1, 2, 3}, {4, 5, 6}});
  // The 4H (position 4) onto the 6H at the top of its own pile (position 6).
  m.MoveOntoPile(4, 2, 6, 2);
  EXPECT_EQ(PilesOf(m), (std::vector<std::vector<int>>{{1, 2, 3}, {5, 6, 4}}));
  ExpectWellFormed(m);
}

TEST(PileAfterDeal, IsTheCeilingOfAThird) {
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {3, 1},   {4, 2},  {6, 2},
                                                  {7, 3}, {51, 17}, {52, 18}};
  for (const auto& [pos, pile] : cases) {
    EXPECT_EQ(CardModel::PileAfterDeal(pos), pile) << "position " << pos;
  }
}

}  // namespace
