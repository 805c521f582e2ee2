#include "solitaire/card_model.h"

#include <algorithm>
#include <utility>

#include "toolkit/text.h"

namespace solitaire {

void CardModel::ResetForNewGame() {
  cardsLeft = kDeckSize;
  shufflesLeft = 2;
  kingsHome = 0;
  menuLine = "(Q)uit (H)elp (S)huffle";
  for (int i = 1; i <= kDeckSize; ++i) deck[At(i)] = S16(i);
  piles.fill(0);
}

void CardModel::ShuffleAndDeal(const std::function<float()>& randomNumber) {
  const int n = cardsLeft;
  for (int i = 1; i <= n; ++i) {
    // The partner comes from the whole range 1 to cardsLeft, the position
    // itself included: a plain exchange pass, worked in single precision.
    const float r = randomNumber();
    const auto picked = static_cast<int>(
        tk::FloorOf(static_cast<double>(r * static_cast<float>(cardsLeft) + 1.0F)));
    // A value of the generator at or past 1 must not reach past the cards.
    const int j = std::clamp(picked, 1, static_cast<int>(cardsLeft));
    std::swap(deck[At(i)], deck[At(j)]);
  }
  const int full = cardsLeft / 3;
  for (int k = 1; k <= full; ++k) piles[At(k)] = 3;
  piles[At(full + 1)] = S16(cardsLeft % 3);
  // With 52 cards full is 17, so this writes at most piles(19), which is 0.
  piles[At(full + 2)] = 0;
}

void CardModel::FindTopCard(std::int16_t card, std::int16_t& pos, std::int16_t& pile,
                            std::int16_t& check) const {
  int p = 0;
  int found = 0;
  for (int k = 1; k <= kMaxPiles && piles[At(k)] != 0; ++k) {
    p += piles[At(k)];
    if (deck[At(p)] == card) {
      found = k;
      break;
    }
  }
  pos = S16(p);
  pile = S16(found);
  if (check != 0) {
    const bool king = moveCard - 13 * moveSuit == 13;
    check = (found == 0 || king) ? kCheckRefused : std::int16_t{0};
  }
}

void CardModel::RemoveToFoundation(int pos, int pile) {
  piles[At(pile)] = S16(piles[At(pile)] - 1);
  cardsLeft = S16(cardsLeft - 1);
  deck[At(pos)] = 0;
  // The cards after the gap move one place left; the 0 ends past the last.
  for (int i = pos; i <= cardsLeft; ++i) std::swap(deck[At(i)], deck[At(i + 1)]);
}

void CardModel::MoveOntoPile(int pos, int pile, int destPos, int destPile) {
  piles[At(destPile)] = S16(piles[At(destPile)] + 1);
  piles[At(pile)] = S16(piles[At(pile)] - 1);
  if (destPos < pos) {
    // Carried left: it ends right after the destination card.
    for (int i = pos; i >= destPos + 2; --i) std::swap(deck[At(i - 1)], deck[At(i)]);
  } else {
    // Carried right: the destination card slides left into its place.
    for (int i = pos; i <= destPos - 1; ++i) std::swap(deck[At(i)], deck[At(i + 1)]);
  }
}

void CardModel::ClosePile(int pile) {
  if (piles[At(pile)] != 0) return;
  for (int i = pile; i <= kMaxPiles; ++i) std::swap(piles[At(i)], piles[At(i + 1)]);
}

std::int16_t CardModel::PileAfterDeal(int pos) {
  return S16(pos / 3 + (pos % 3 != 0 ? 1 : 0));
}

int CardModel::LivePiles() const {
  int k = 0;
  while (k < kMaxPiles && piles[At(k + 1)] != 0) ++k;
  return k;
}

}  // namespace solitaire
