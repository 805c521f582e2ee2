// The rules without a screen: the deal, where a card may go, a move with
// the cards that follow it home, a reshuffle and the score.
#include "solitaire/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "positions.h"
#include "toolkit/random.h"

namespace {

using solitaire::Placement;
using solitaire::Position;
using solitaire_test::Card;
using solitaire_test::FoundationsOf;
using solitaire_test::MakePosition;
using solitaire_test::Piles;
using solitaire_test::PilesOf;
using Kind = solitaire::Placement::Kind;

// Turns the int positions and pile numbers of the tests into array indexes. A negative value would
// become a huge index, so callers pass 0 or more.
std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

// The pile sizes 1 to 18 and the mark after them, plus the positions
// above cardsLeft, must stay as the layout rules say.
void ExpectWellFormed(const Position& m) {
  // Pile sizes count up to the first 0, which ends the list. Sizes behind that mark are not looked
  // at, so a 0 left in the middle would hide the piles after it and make the sum fall short of
  // cardsLeft.
  int sum = 0;
  int k = 1;
  while (k <= 18 && m.piles[At(k)] != 0) sum += m.piles[At(k++)];
  EXPECT_EQ(sum, m.cardsLeft);
  // With 18 live piles the mark sits in slot 19, so that slot has to stay 0 for code that walks
  // the sizes.
  EXPECT_EQ(m.piles[19], 0);
  for (int i = m.cardsLeft + 1; i <= 52; ++i) EXPECT_EQ(m.deck[At(i)], 0) << "position " << i;
}

TEST(CardName, NamesAndReadsEveryCard) {
  for (int card = 1; card <= 52; ++card) {
    EXPECT_EQ(solitaire::CardNamed(solitaire::CardName(card)), card) << card;
  }
  // Codes run through hearts, diamonds, clubs and spades with 13 to a suit: TC is 26 + 10 = 36 and
  // 7S is 39 + 7 = 46. Lower case is read as well. A wrong length, an unknown rank or the suit
  // written first gives 0, which stands for no card.
  const std::vector<std::pair<std::string, int>> cases = {
      {"AH", 1}, {"KH", 13}, {"AD", 14}, {"TC", 36}, {"7S", 46}, {"ks", 52},
      {"SS", 0}, {"7", 0},   {"7SH", 0}, {"1H", 0},  {"HA", 0},
  };
  for (const auto& [name, card] : cases) EXPECT_EQ(solitaire::CardNamed(name), card) << name;
}

struct DealCase {
  int cards;
  std::vector<int> sizes;  // the live piles, then the end mark follows
};

TEST(ShuffleAndDeal, DealsPilesOfThreeAndTheRest) {
  // A full deck makes 17 piles of three and one single card, 18 in all; 51 cards divide evenly
  // into 17 piles. The small counts show that a remainder gets a pile of its own and that no empty
  // pile is added after an even division.
  const std::vector<DealCase> cases = {
      {52, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1}},
      {51, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
      {4, {3, 1}},
      {3, {3}},
      {2, {2}},
      {1, {1}},
  };
  tk::Random random;
  // The fixed seed makes the run repeatable. The generator is not reset between cases, so each one
  // sees different values.
  random.SeedFixed(5);
  for (const DealCase& c : cases) {
    Position m = solitaire::NewDeck();
    // Leave the cards 1 to n in the tableau, as after some foundation moves,
    // with stale sizes beyond them that a deal must end with its mark.
    m.piles.fill(7);
    m.piles[0] = 0;
    // Slot 19 is put back to 0 because ExpectWellFormed requires it, while slots 1 to 18 keep the
    // stale 7.
    m.piles[19] = 0;
    // Arbitrary codes that need not agree with the tableau; they only have to come through the
    // deal unchanged.
    m.foundations = {20, 21, 22, 23};
    m.cardsLeft = static_cast<std::int16_t>(c.cards);
    // Positions above cardsLeft hold 0 by the layout rules, so the cards taken out leave no codes
    // behind.
    for (int i = c.cards + 1; i <= 52; ++i) m.deck[At(i)] = 0;
    solitaire::ShuffleAndDeal(m, [&] { return random.RandomNumber(); });
    std::vector<int> sizes;
    // Reads the sizes as other code does, up to the first 0. With four cards and no mark in slot
    // 3, the stale 7 there would be taken for a third pile.
    for (int k = 1; k <= 18 && m.piles[At(k)] != 0; ++k) sizes.push_back(m.piles[At(k)]);
    EXPECT_EQ(sizes, c.sizes) << c.cards << " cards";
    EXPECT_EQ(m.piles[At(static_cast<int>(c.sizes.size()) + 1)], 0) << c.cards << " cards";
    // The foundations are not touched, and the cards are the same cards.
    EXPECT_EQ(m.foundations, (std::array<std::int16_t, 4>{20, 21, 22, 23}));
    // Cards start at deck position 1. Once sorted they must be exactly 1 to n, which shows that
    // the exchanges neither lost nor doubled a card.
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
  // The largest float below 1, the upper end of what a draw may be. Multiplied by the card count
  // it must still pick a position within the deck.
  const float justBelowOne = 1.0F - 0x1p-24F;
  // For i from 1 to n, position i is exchanged with position floor(draw * n) + 1. In the four-card
  // case 0.99 gives partner 4, and the deck goes 4 2 3 1, then 4 3 2 1, then 2 3 4 1, then 2 1 4
  // 3. The order of the exchanges matters, since later ones move cards that were placed earlier.
  const std::vector<ShuffleCase> cases = {
      // Every draw 0: each position is exchanged with position 1.
      {{1, 2, 3}, {0.0F, 0.0F, 0.0F}, {3, 1, 2}},
      // Partners 4, 3, 1, 2: a partner below i is taken as well.
      {{1, 2, 3, 4}, {0.99F, 0.5F, 0.0F, 0.25F}, {2, 1, 4, 3}},
      // The largest value picks the last position, never one past it.
      {{1, 2, 3}, {justBelowOne, justBelowOne, justBelowOne}, {3, 1, 2}},
  };
  for (const ShuffleCase& c : cases) {
    Position m;
    for (std::size_t i = 0; i < c.deck.size(); ++i) {
      m.deck[i + 1] = static_cast<std::int16_t>(c.deck[i]);
    }
    m.cardsLeft = static_cast<std::int16_t>(c.deck.size());
    // One pile holding all the cards keeps the sizes in step with cardsLeft before the deal splits
    // them up.
    m.piles[1] = m.cardsLeft;
    std::size_t used = 0;
    // at() throws if the deal asks for more values than listed, and the count check below catches
    // a deal that asks for fewer.
    solitaire::ShuffleAndDeal(m, [&] { return c.draws.at(used++); });
    EXPECT_EQ(used, c.draws.size()) << "one value per exchange";
    const std::vector<int> got(m.deck.begin() + 1,
                               m.deck.begin() + 1 + static_cast<long>(c.deck.size()));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ShuffleAndDeal, LastValueOfAFullDeckStaysInside) {
  Position m = solitaire::NewDeck();
  solitaire::ShuffleAndDeal(m, [] { return 1.0F - 0x1p-24F; });
  // Position i exchanged with 52 each time: 52 ends first, then 1, 2, ...
  EXPECT_EQ(m.deck[1], 52);
  EXPECT_EQ(m.deck[2], 1);
  // Position 51 takes card 50 and leaves 51 in the last place; the final exchange, of 52 with
  // itself, changes nothing.
  EXPECT_EQ(m.deck[52], 51);
}

// The expected values for error, foundation and onto are compared only for the kind of placement
// they belong to. Elsewhere they are fillers. Foundations are numbered from 1 here, although the
// array of names starts at index 0.
struct JudgeCase {
  const char* what;
  Position position;
  const char* card;
  Kind kind;
  std::int16_t error;  // when refused
  int foundation;      // for a foundation move
  const char* onto;    // for a tableau move: the card it lands on
};

TEST(WhereCardGoes, FoundationFirstThenTheNextHigherCardElseRefused) {
  // Piles: [2H 3H 6H] [AD 4S] [5S] [KH]; 6H, 4S, 5S and KH are on top.
  const Piles piles = {{"2H", "3H", "6H"}, {"AD", "4S"}, {"5S"}, {"KH"}};
  // An open draw goes with no reshuffles left, the state that the last reshuffle leaves behind.
  const auto at = [&](solitaire_test::Foundations f, bool draw = false) {
    return MakePosition(piles, f, draw ? 0 : 2, draw);
  };
  // 4S fits both 3S on a foundation and 5S on a pile, and the foundation wins. 6H is refused over
  // 4H because 5H is missing, but goes home on 5H at the second foundation. A card in no pile is
  // refused with kErrCantMove in normal play and with kErrNotACard while the draw is open, so the
  // same 7C has two answers.
  const std::vector<JudgeCase> cases = {
      {"onto its next-higher card", at({}), "4S", Kind::kTableau, 0, 0, "5S"},
      {"the foundation before the tableau", at({"3S"}), "4S", Kind::kFoundation, 0, 1, ""},
      {"an Ace to the first empty foundation", MakePosition({{"2H"}, {"AD"}}, {"AC", "", "", ""}),
       "AD", Kind::kFoundation, 0, 2, ""},
      {"an Ace under another card", at({}), "AD", Kind::kRefused, solitaire::kErrCantMove, 0, ""},
      {"a top card on the card below it", at({"AC", "5H", "", ""}), "6H", Kind::kFoundation, 0, 2,
       ""},
      {"the card two below does not fit", at({"4H"}), "6H", Kind::kRefused, solitaire::kErrCantMove,
       0, ""},
      {"the next-higher card of another suit", at({}), "6H", Kind::kRefused,
       solitaire::kErrCantMove, 0, ""},
      {"a card under another", at({"AH"}), "2H", Kind::kRefused, solitaire::kErrCantMove, 0, ""},
      {"a card not in the tableau", at({"9C"}), "7C", Kind::kRefused, solitaire::kErrCantMove, 0,
       ""},
      // A King never goes onto the tableau, even with the code after it
      // (the next suit's Ace) on top of a pile.
      {"a King", MakePosition({{"KH"}, {"AD"}}), "KH", Kind::kRefused, solitaire::kErrCantMove, 0,
       ""},
      {"a King home", at({"", "QH", "", ""}), "KH", Kind::kFoundation, 0, 2, ""},
      {"no card", at({}), "", Kind::kRefused, solitaire::kErrNotACard, 0, ""},
      // The draw: from anywhere in a pile.
      {"the draw from under a card", at({}, true), "3S", Kind::kRefused, solitaire::kErrNotACard, 0,
       ""},
      {"the draw under its own pile's top", at({"AH"}, true), "2H", Kind::kFoundation, 0, 1, ""},
      {"the draw onto a top card", MakePosition({{"4S", "9C"}, {"5S"}}, {}, 0, true), "4S",
       Kind::kTableau, 0, 0, "5S"},
      {"the draw of a card in no pile", at({"9C"}, true), "7C", Kind::kRefused,
       solitaire::kErrNotACard, 0, ""},
      {"the draw of a card that fits nowhere", at({}, true), "2H", Kind::kRefused,
       solitaire::kErrCantMove, 0, ""},
  };
  for (const JudgeCase& c : cases) {
    // An empty name stands for code 0, no card, which must be refused rather than looked up.
    const int card = std::string(c.card).empty() ? 0 : Card(c.card);
    const Placement where = solitaire::WhereCardGoes(c.position, card);
    EXPECT_EQ(where.kind, c.kind) << c.what;
    if (c.kind == Kind::kRefused) {
      EXPECT_EQ(where.error, c.error) << c.what;
    }
    if (c.kind == Kind::kFoundation) {
      EXPECT_EQ(where.foundation, c.foundation) << c.what;
    }
    if (c.kind == Kind::kTableau) {
      // `from` and `onto` carry deck positions, so the test reads the cards there: the one that
      // moves and the top card it will lie on.
      EXPECT_EQ(c.position.deck[At(where.onto.pos)], Card(c.onto)) << c.what;
      EXPECT_EQ(c.position.deck[At(where.from.pos)], card) << c.what;
    }
  }
}

struct MoveCase {
  const char* what;
  Position position;
  const char* card;
  Piles after;
  solitaire_test::Foundations foundationsAfter;
  std::vector<std::string> homed;  // in the order they went
};

TEST(ApplyMove, PlaysTheCardAndTheChainThatFollowsIt) {
  // In the long chain 5H goes home on 4H, then 6H, 7H and 8H follow from the tops of other piles,
  // and 9H stays because 4S covers it. Piles emptied on the way close up. In the King case AD is
  // uncovered when KH leaves; its code 14 follows KH's 13, yet it must stay, since a chain does
  // not cross into the next suit.
  const std::vector<MoveCase> cases = {
      {"onto the next-higher card, the emptied pile closing",
       MakePosition({{"2C", "7S"}, {"3D", "8S"}, {"6D"}}),
       "7S",
       {{"2C"}, {"3D", "8S", "7S"}, {"6D"}},
       {},
       {}},
      {"carried left to an earlier pile",
       MakePosition({{"9H"}, {"2C"}, {"8H"}}),
       "8H",
       {{"9H", "8H"}, {"2C"}},
       {},
       {}},
      {"the chain takes every top card of the suit, also ones it uncovers",
       MakePosition({{"2C", "6H"}, {"7H"}, {"3D", "8H"}, {"9H", "4S"}, {"5H"}}, {"4H"}),
       "5H",
       {{"2C"}, {"3D"}, {"9H", "4S"}},
       {"8H"},
       {"5H", "6H", "7H", "8H"}},
      {"the chain follows onto the card's own foundation, uncovering the next",
       MakePosition({{"3S", "2S"}, {"AS"}}, {"AH", "2H"}),
       "AS",
       {},
       {"AH", "2H", "3S", ""},
       {"AS", "2S", "3S"}},
      {"the chain stops at a card under another",
       MakePosition({{"2S", "3S"}, {"AS"}}, {"AH", "2H"}),
       "AS",
       {{"2S", "3S"}},
       {"AH", "2H", "AS", ""},
       {"AS"}},
      {"a chain ends at the King",
       MakePosition({{"AD", "KH"}, {"QH"}}, {"JH"}),
       "QH",
       {{"AD"}},
       {"KH"},
       {"QH", "KH"}},
      {"the draw from under a card onto the top of its own pile",
       MakePosition({{"2C", "4H", "5H"}, {"9S"}}, {}, 0, true),
       "4H",
       {{"2C", "5H", "4H"}, {"9S"}},
       {},
       {}},
      {"the draw from the bottom of a pile to the foundation, and a chain",
       MakePosition({{"4H", "2C", "5H"}, {"9S"}}, {"3H"}, 0, true),
       "4H",
       {{"2C"}, {"9S"}},
       {"5H"},
       {"4H", "5H"}},
  };
  for (const MoveCase& c : cases) {
    // ApplyMove changes the position it is given, so it works on a copy of the table entry.
    Position p = c.position;
    // The placement holds positions in this very layout, so it has to be applied before anything
    // else moves a card.
    const Placement where = solitaire::WhereCardGoes(p, Card(c.card));
    ASSERT_NE(where.kind, Kind::kRefused) << c.what;
    const solitaire::MoveRecord record = solitaire::ApplyMove(p, where);
    EXPECT_EQ(PilesOf(p), c.after) << c.what;
    EXPECT_EQ(FoundationsOf(p), c.foundationsAfter) << c.what;
    std::vector<std::string> homed;
    // The record lists the played card first when it went home itself, then those that followed. A
    // tableau move in these cases sends nothing home, so the list is empty.
    for (int i = 0; i < record.homedCount; ++i) {
      homed.push_back(solitaire::CardName(record.homed[At(i)]));
      // One chain, one foundation: it ends with the chain's last card.
      EXPECT_EQ(p.FoundationTop(record.homedTo[At(i)]), Card(c.homed.back())) << c.what;
    }
    EXPECT_EQ(homed, c.homed) << c.what;
    // Cases that begin with the draw open must end with it closed, whether the card went home or
    // onto a pile.
    EXPECT_FALSE(p.drawOpen) << c.what << ": the draw is used";
    ExpectWellFormed(p);
  }
}

struct LayoutMoveCase {
  int fromPile;  // 1-based; its top card moves
  int ontoPile;
};

TEST(MoveOntoPile, PutsTheCardRightAfterTheDestination) {
  // The pairs move a card to the left and to the right, between near piles and between the
  // outermost ones. Pile 18 holds a single card, so moving it also empties its pile; the others
  // keep two.
  const std::vector<LayoutMoveCase> cases = {{9, 3}, {3, 9}, {18, 1}, {1, 18}};
  for (const LayoutMoveCase& c : cases) {
    Position m = solitaire::NewDeck();
    // A constant draw gives the same layout each time. The piles are chosen by number, so the card
    // is moved whether or not it would fit by the rules.
    solitaire::ShuffleAndDeal(m, [] { return 0.5F; });
    // The expected result is built from plain lists of names, apart from the position arithmetic
    // under test.
    Piles expected = PilesOf(m);
    auto& from = expected[At(c.fromPile - 1)];
    const std::string card = from.back();
    from.pop_back();
    expected[At(c.ontoPile - 1)].push_back(card);
    // Positions of the moving top card and of the destination top card.
    int pos = 0;
    int dest = 0;
    int at = 0;
    for (int k = 1; k <= 18; ++k) {
      // After adding pile k, `at` is the deck position of its top card: 9 for pile 3, 27 for pile
      // 9 and 52 for pile 18.
      at += m.piles[At(k)];
      if (k == c.fromPile) pos = at;
      if (k == c.ontoPile) dest = at;
    }
    // Both pile numbers and both positions describe the layout before the move. Closing comes
    // second because it can renumber the piles, and it is called even if the source pile still has
    // cards, when it must change nothing.
    solitaire::MoveOntoPile(m, pos, c.fromPile, dest, c.ontoPile);
    solitaire::ClosePile(m, c.fromPile);
    if (expected[At(c.fromPile - 1)].empty()) {
      expected.erase(expected.begin() + c.fromPile - 1);
    }
    EXPECT_EQ(PilesOf(m), expected) << "pile " << c.fromPile << " onto " << c.ontoPile;
    ExpectWellFormed(m);
  }
}

TEST(RemoveFromLayout, ClosesUpTheDeckAndAnEmptiedPile) {
  Position m = MakePosition({{"AH", "2H", "3H"}, {"4H", "5H", "6H"}, {"7H"}, {"8H", "9H"}});
  // 7H lies at deck position 3 + 3 + 1 = 7 and is the only card of pile 3. Removing it leaves a
  // size of 0 in the middle, which would read as the end mark and hide 8H and 9H until ClosePile
  // moves their pile down.
  solitaire::RemoveFromLayout(m, 7, 3);
  solitaire::ClosePile(m, 3);
  EXPECT_EQ(PilesOf(m), (Piles{{"AH", "2H", "3H"}, {"4H", "5H", "6H"}, {"8H", "9H"}}));
  EXPECT_EQ(m.cardsLeft, 8);
  EXPECT_EQ(m.LivePiles(), 3);
  ExpectWellFormed(m);
  // A card from the middle of the layout, its pile keeping cards.
  solitaire::RemoveFromLayout(m, 5, 2);
  // Pile 2 has lost 5H, at position 3 + 2 = 5, but keeps two cards, so closing must leave the
  // sizes alone.
  solitaire::ClosePile(m, 2);
  EXPECT_EQ(PilesOf(m), (Piles{{"AH", "2H", "3H"}, {"4H", "6H"}, {"8H", "9H"}}));
  ExpectWellFormed(m);
}

TEST(Reshuffle, DealsAnewWithTheGeneratorAndOpensTheDrawAfterTheLast) {
  Position p = MakePosition({{"2C", "7S"}, {"3D", "8S", "9H"}, {"6D"}}, {"AH"});
  tk::Random random;
  random.SeedFixed(9);
  // A copy of the generator in the same state gives the same values, so the outcome of the first
  // reshuffle can be worked out beforehand.
  tk::Random same = random;
  // Taken before the reshuffle, so both positions start from the same card order.
  Position expected = p;
  solitaire::ShuffleAndDeal(expected, [&] { return same.RandomNumber(); });

  solitaire::Reshuffle(p, random);
  EXPECT_EQ(p.deck, expected.deck) << "the game's own exchange pass, from the generator";
  EXPECT_EQ(PilesOf(p).size(), 2U) << "six cards: two piles of three";
  // MakePosition starts with two reshuffles; the first leaves one and the draw shut, the second
  // leaves none and opens it.
  EXPECT_EQ(p.shufflesLeft, 1);
  EXPECT_FALSE(p.drawOpen);
  EXPECT_EQ(FoundationsOf(p), (solitaire_test::Foundations{"AH", "", "", ""}));
  solitaire::Reshuffle(p, random);
  EXPECT_EQ(p.shufflesLeft, 0);
  EXPECT_TRUE(p.drawOpen) << "the last reshuffle opens the draw";
  // The generator moved on by one value per card and reshuffle.
  for (int i = 0; i < 6; ++i) same.RandomNumber();
  // Both generators have now given 12 values, six cards times two reshuffles. An extra or missing
  // draw in Reshuffle would put them out of step here.
  EXPECT_EQ(random.RandomNumber(), same.RandomNumber());
}

struct ScoreCase {
  const char* what;
  Position position;
  int score;
};

TEST(Score, CardsHomeSuitsAndReshufflesLeftInAWin) {
  // Each card home counts 1, a complete suit adds 7, and a win adds 10 for each reshuffle left.
  // Two suits and six clubs give 13 + 13 + 6 = 32 and 2 * 7 = 14. A win gives 52 + 28 = 80 before
  // reshuffles. With only KC missing, 51 + 21 = 72 stands without the 20 that two unused
  // reshuffles would bring in a win.
  const std::vector<ScoreCase> cases = {
      {"nothing home", solitaire::NewDeck(), 0},
      {"two suits and six clubs home, 20 left",
       MakePosition({{"7C", "8C", "9C"},
                     {"TC", "JC", "QC"},
                     {"KC", "AS", "2S"},
                     {"3S", "4S", "5S"},
                     {"6S", "7S", "8S"},
                     {"9S", "TS", "JS"},
                     {"QS", "KS"}},
                    {"KH", "6C", "KD", ""}),
       32 + 14},
      {"a win with two reshuffles left", MakePosition({}, {"KD", "KS", "KH", "KC"}, 2), 100},
      {"a win with one left", MakePosition({}, {"KD", "KS", "KH", "KC"}, 1), 90},
      {"a win with none left", MakePosition({}, {"KD", "KS", "KH", "KC"}, 0), 80},
      {"reshuffles left count only in a win", MakePosition({{"KC"}}, {"KD", "KS", "KH", "QC"}, 2),
       51 + 21},
  };
  for (const ScoreCase& c : cases) EXPECT_EQ(solitaire::Score(c.position), c.score) << c.what;
}

}  // namespace
