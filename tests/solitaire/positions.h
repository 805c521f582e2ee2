// Positions for tests, written as piles of card names.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "solitaire/rules.h"

namespace solitaire_test {

using Piles = std::vector<std::vector<std::string>>;
using Foundations = std::array<std::string, 4>;

// Card code of a name such as "7S" or "TH".
inline std::int16_t Card(const std::string& name) {
  return solitaire::CardNamed(name);
}

// A position with these piles (bottom card first) and foundation tops.
inline solitaire::Position MakePosition(const Piles& piles, const Foundations& foundations = {},
                                        int shufflesLeft = 2, bool drawOpen = false) {
  solitaire::Position p;
  int pos = 1;
  int k = 1;
  for (const auto& pile : piles) {
    for (const auto& card : pile) p.deck[static_cast<std::size_t>(pos++)] = Card(card);
    p.piles[static_cast<std::size_t>(k++)] = static_cast<std::int16_t>(pile.size());
  }
  p.cardsLeft = static_cast<std::int16_t>(pos - 1);
  for (std::size_t f = 0; f < 4; ++f) {
    p.foundations[f] = foundations[f].empty() ? std::int16_t{0} : Card(foundations[f]);
  }
  p.shufflesLeft = static_cast<std::int16_t>(shufflesLeft);
  p.drawOpen = drawOpen;
  return p;
}

// The piles of a position as card names.
inline Piles PilesOf(const solitaire::Position& p) {
  Piles out;
  int pos = 1;
  for (int k = 1; k <= solitaire::kMaxPiles && p.piles[static_cast<std::size_t>(k)] != 0; ++k) {
    std::vector<std::string> pile;
    for (int j = 0; j < p.piles[static_cast<std::size_t>(k)]; ++j) {
      pile.push_back(solitaire::CardName(p.deck[static_cast<std::size_t>(pos++)]));
    }
    out.push_back(pile);
  }
  return out;
}

inline Foundations FoundationsOf(const solitaire::Position& p) {
  Foundations out;
  for (std::size_t f = 0; f < 4; ++f) {
    if (p.foundations[f] != 0) out[f] = solitaire::CardName(p.foundations[f]);
  }
  return out;
}

}  // namespace solitaire_test
