// The rules of the fan-layout patience as pure code: the position on the
// table, and the functions that judge where a card may go, play it with the
// cards that follow it home, reshuffle, end and score a game. Nothing here
// draws or reads keys: the game, the solver, the hints and the tests all
// use the same functions on plain values.
//
// A card is 13 x suit + rank, 1 to 52: rank 1 (Ace) to 13 (King), suit
// 0 hearts, 1 diamonds, 2 clubs, 3 spades.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/random.h"

namespace solitaire {

inline constexpr std::int16_t kDeckSize = 52;
inline constexpr int kRanks = 13;
inline constexpr int kAce = 1;
inline constexpr int kKing = 13;
inline constexpr int kHearts = 0;
inline constexpr int kDiamonds = 1;
inline constexpr int kClubs = 2;
inline constexpr int kSpades = 3;
inline constexpr int kMaxPiles = 18;
inline constexpr int kFoundations = 4;
inline constexpr int kReshuffles = 2;
// Score: a point per card home, this many more per finished suit, and in a
// won game this many per reshuffle not taken.
inline constexpr int kSuitBonus = 7;
inline constexpr int kReshuffleBonus = 10;

// Why a card was refused (the game's own error numbers).
inline constexpr std::int16_t kErrNotACard = 1;  // no such card where it may be taken
inline constexpr std::int16_t kErrCantMove = 2;  // it may not move, or fits nowhere

// Letters of the ranks 1 to 13 and of the suits 0 to 3, as typed and shown.
inline constexpr std::string_view kRankLetters = "A23456789TJQK";
inline constexpr std::string_view kSuitLetters = "HDCS";

// An array index from a 1-based game index, and a value stored in one of the
// game's 16-bit variables (the callers keep both in range).
constexpr std::size_t At(int index) {
  return static_cast<std::size_t>(index);
}
constexpr std::int16_t S16(int value) {
  return static_cast<std::int16_t>(value);
}

// Suit 0 to 3 of a card code 1 to 52.
constexpr std::int16_t SuitOf(int card) {
  return static_cast<std::int16_t>((card - 1) / kRanks);
}
// Rank 1 to 13 of a card code 1 to 52.
constexpr std::int16_t RankOf(int card) {
  return static_cast<std::int16_t>(card - kRanks * SuitOf(card));
}
constexpr std::int16_t CardOf(int rank, int suit) {
  return static_cast<std::int16_t>(kRanks * suit + rank);
}
// "7S" for the seven of spades; "TH" for the ten of hearts.
std::string CardName(int card);
// The card a two-letter name stands for (either case), or 0.
std::int16_t CardNamed(std::string_view name);

struct Position {
  // Positions 1 to cardsLeft: the tableau, pile after pile, each from its
  // bottom card to its top card; the positions above cardsLeft hold 0.
  std::array<std::int16_t, kDeckSize + 1> deck{};
  // 1 to 18: pile sizes, the first 0 ending the layout; 0 and 19 always 0.
  std::array<std::int16_t, kMaxPiles + 2> piles{};
  // Foundation tops in the order their Aces arrived; 0 = empty.
  std::array<std::int16_t, kFoundations> foundations{};
  std::int16_t cardsLeft = 0;
  std::int16_t shufflesLeft = 0;
  // The draw: open from the last reshuffle until a card is played. While it
  // is open one card may be taken from anywhere in its pile.
  bool drawOpen = false;

  bool operator==(const Position&) const = default;

  // Number of live piles.
  int LivePiles() const;
  // Top of foundation f (1 to 4).
  std::int16_t FoundationTop(int f) const { return foundations[At(f - 1)]; }
  // Foundations holding a whole suit.
  int SuitsHome() const;
};

// A new game before its deal: the 52 cards in order, two reshuffles.
Position NewDeck();

// The deal and each reshuffle's new layout: deck(1 to cardsLeft) gets one
// exchange per position, each with a partner drawn from the whole range,
// then the cards are dealt in piles of three and the rest. `randomNumber`
// gives values in [0, 1), one per exchange.
void ShuffleAndDeal(Position& p, const std::function<float()>& randomNumber);
// The same with the game's generator.
void ShuffleAndDeal(Position& p, tk::Random& random);
// A reshuffle with the game's generator: a new layout, one reshuffle fewer,
// and after the last one the draw opens. The caller checks one is left.
void Reshuffle(Position& p, tk::Random& random);

// Where a card lies: its deck position and its pile (pile 0: not there).
struct Place {
  std::int16_t pos = 0;
  std::int16_t pile = 0;
};
// `card` as the top card of a pile.
Place FindTop(const Position& p, int card);
// `card` anywhere in the tableau.
Place FindAnywhere(const Position& p, int card);
// The first foundation `card` fits, 1 to 4, or 0.
int FoundationFor(const Position& p, int card);

// Where a card may go, judged before it moves.
struct Placement {
  enum class Kind : std::uint8_t { kRefused, kFoundation, kTableau };
  Kind kind = Kind::kRefused;
  std::int16_t error = 0;  // when refused: kErrNotACard or kErrCantMove
  std::int16_t card = 0;
  Place from;                   // where the card lies
  std::int16_t foundation = 0;  // 1 to 4, for a foundation move
  Place onto;                   // the next-higher card, for a tableau move
};
// A card to play: the top card of a pile, or while the draw is open any
// card of the tableau. It goes to the foundation it fits first (an Ace to
// the first empty one, another card onto the card below it); else, unless
// it is a King, onto its next-higher card of the same suit where that is
// the top of a pile; else it is refused.
Placement WhereCardGoes(const Position& p, int card);

// What a move did: the cards that went home, in order, with their
// foundations (the card itself when it went home, then the cards that
// followed it).
struct MoveRecord {
  std::array<std::int16_t, kRanks> homed{};
  std::array<std::int8_t, kRanks> homedTo{};
  int homedCount = 0;
};
// Plays a placement that was not refused: the card goes where it was
// judged to go, and after a card reaches a foundation the next card of its
// suit follows while it lies on top of a pile. Emptied piles close up and
// the draw, if open, is used.
MoveRecord ApplyMove(Position& p, const Placement& where);

// The layout operations the moves are made of.
// Takes the card at deck position `pos` of pile `pile` out of the layout.
void RemoveFromLayout(Position& p, int pos, int pile);
// Moves the card at `pos` of pile `pile` to just after the top card at
// `destPos` of pile `destPile`. The two piles may be the same.
void MoveOntoPile(Position& p, int pos, int pile, int destPos, int destPile);
// Closes pile `pile` if it is empty: the piles after it move one down.
void ClosePile(Position& p, int pile);

// The game is won when no card is left in the tableau.
constexpr bool Won(const Position& p) {
  return p.cardsLeft == 0;
}
// The score of a game ended in this position.
int Score(const Position& p);

}  // namespace solitaire
