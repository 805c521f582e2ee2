// The card model of the fan-layout patience: the deck as the tableau piles
// lie on the table, the pile sizes, the four foundations, the deal and the
// few operations that change the layout. It draws nothing.
//
// A card is 13 x suit + rank, 1 to 52: rank 1 (Ace) to 13 (King), suit
// 0 hearts, 1 diamonds, 2 clubs, 3 spades.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace solitaire {

inline constexpr std::int16_t kDeckSize = 52;
inline constexpr int kMaxPiles = 18;
// piles(20) to piles(23) hold the foundation tops; foundation f is piles(19 + f).
inline constexpr int kFoundationBase = 19;
inline constexpr int kFoundations = 4;
// What FindTopCard reports in its check when a tableau move may not go on.
inline constexpr std::int16_t kCheckRefused = 2;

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
  return static_cast<std::int16_t>((card - 1) / 13);
}
// Rank 1 to 13 of a card code 1 to 52.
constexpr std::int16_t RankOf(int card) {
  return static_cast<std::int16_t>(card - 13 * SuitOf(card));
}

struct CardModel {
  // Positions 1 to cardsLeft: the tableau, pile after pile, each from its
  // bottom card to its top card; the positions above cardsLeft hold 0.
  std::array<std::int16_t, 53> deck{};
  // 1 to 18: pile sizes, the first 0 ending the layout; 19 always 0;
  // 20 to 23: foundation tops (0 = empty); 0 and 24 always 0.
  std::array<std::int16_t, 25> piles{};
  std::int16_t cardsLeft = 0;
  std::int16_t shufflesLeft = 0;
  std::int16_t kingsHome = 0;
  std::string menuLine;
  std::string rankLetters = "A23456789TJQK";
  std::string suitLetters = "HDCS";
  // The card being moved and its suit (read by FindTopCard's check).
  std::int16_t moveCard = 0;
  std::int16_t moveSuit = 0;

  // A fresh game: all 52 cards in order, no piles, empty foundations.
  void ResetForNewGame();

  // Shuffles deck(1 to cardsLeft) with one exchange per position, each with
  // a partner drawn from the whole range, then deals piles of three.
  // `randomNumber` gives values in [0, 1), one per exchange.
  void ShuffleAndDeal(const std::function<float()>& randomNumber);

  // The pile whose top card is `card` (0 when none) and that card's deck
  // position. A non-zero check comes back 0 when a tableau move of moveCard
  // onto `card` may go on, else kCheckRefused (no such top, or moveCard is
  // a King).
  void FindTopCard(std::int16_t card, std::int16_t& pos, std::int16_t& pile,
                   std::int16_t& check) const;

  // Takes the card at deck position `pos` of pile `pile` out of the layout.
  void RemoveToFoundation(int pos, int pile);
  // Moves the card at `pos` of pile `pile` to just after the top card at
  // `destPos` of pile `destPile`. The two piles may be the same.
  void MoveOntoPile(int pos, int pile, int destPos, int destPile);
  // Closes pile `pile` if it is empty: the piles after it move one down.
  void ClosePile(int pile);
  // The pile that holds deck position `pos` while the layout is as dealt.
  static std::int16_t PileAfterDeal(int pos);

  // Number of live piles.
  int LivePiles() const;
  // Top of foundation f (1 to 4).
  std::int16_t FoundationTop(int f) const {
    return piles[static_cast<std::size_t>(kFoundationBase + f)];
  }
};

}  // namespace solitaire
