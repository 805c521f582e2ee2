#include "solitaire/rules.h"

#include <algorithm>
#include <utility>

#include "toolkit/text.h"

namespace solitaire {

std::string CardName(int card) {
  std::string name;
  name += kRankLetters[At(RankOf(card) - 1)];
  name += kSuitLetters[At(SuitOf(card))];
  return name;
}

std::int16_t CardNamed(std::string_view name) {
  if (name.size() != 2) return 0;
  const auto upper = [](char ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
  };
  const std::size_t rank = kRankLetters.find(upper(name[0]));
  const std::size_t suit = kSuitLetters.find(upper(name[1]));
  if (rank == std::string_view::npos || suit == std::string_view::npos) return 0;
  return CardOf(static_cast<int>(rank) + 1, static_cast<int>(suit));
}

int Position::LivePiles() const {
  int k = 0;
  while (k < kMaxPiles && piles[At(k + 1)] != 0) ++k;
  return k;
}

int Position::SuitsHome() const {
  return static_cast<int>(std::count_if(foundations.begin(), foundations.end(),
                                        [](int top) { return top != 0 && RankOf(top) == kKing; }));
}

Position NewDeck() {
  Position p;
  p.cardsLeft = kDeckSize;
  p.shufflesLeft = kReshuffles;
  for (int i = 1; i <= kDeckSize; ++i) p.deck[At(i)] = S16(i);
  return p;
}

void ShuffleAndDeal(Position& p, const std::function<float()>& randomNumber) {
  const int n = p.cardsLeft;
  for (int i = 1; i <= n; ++i) {
    // The partner comes from the whole range 1 to cardsLeft, the position
    // itself included: a plain exchange pass, worked in single precision.
    const float r = randomNumber();
    const auto picked =
        static_cast<int>(tk::FloorOf(static_cast<double>(r * static_cast<float>(n) + 1.0F)));
    // A value of the generator at or past 1 must not reach past the cards.
    const int j = std::clamp(picked, 1, n);
    std::swap(p.deck[At(i)], p.deck[At(j)]);
  }
  const int full = n / 3;
  for (int k = 1; k <= full; ++k) p.piles[At(k)] = 3;
  p.piles[At(full + 1)] = S16(n % 3);
  // With 52 cards full is 17, so this writes at most piles(19), which is 0.
  p.piles[At(full + 2)] = 0;
}

void ShuffleAndDeal(Position& p, tk::Random& random) {
  ShuffleAndDeal(p, [&random] { return random.RandomNumber(); });
}

void Reshuffle(Position& p, tk::Random& random) {
  ShuffleAndDeal(p, random);
  p.shufflesLeft = S16(p.shufflesLeft - 1);
  p.drawOpen = p.shufflesLeft == 0;
}

Place FindTop(const Position& p, int card) {
  int pos = 0;
  for (int k = 1; k <= kMaxPiles && p.piles[At(k)] != 0; ++k) {
    pos += p.piles[At(k)];
    if (p.deck[At(pos)] == card) return {S16(pos), S16(k)};
  }
  return {};
}

Place FindAnywhere(const Position& p, int card) {
  int end = 0;
  for (int k = 1; k <= kMaxPiles && p.piles[At(k)] != 0; ++k) {
    const int start = end + 1;
    end += p.piles[At(k)];
    for (int i = start; i <= end; ++i) {
      if (p.deck[At(i)] == card) return {S16(i), S16(k)};
    }
  }
  return {};
}

int FoundationFor(const Position& p, int card) {
  for (int f = 1; f <= kFoundations; ++f) {
    const int top = p.FoundationTop(f);
    const bool fits = RankOf(card) == kAce ? top == 0 : top == card - 1;
    if (fits) return f;
  }
  return 0;
}

namespace {

// Sends the card at `from` to foundation f and closes its pile if emptied.
void SendHome(Position& p, int card, Place from, int f, MoveRecord& record) {
  p.foundations[At(f - 1)] = S16(card);
  RemoveFromLayout(p, from.pos, from.pile);
  ClosePile(p, from.pile);
  record.homed[At(record.homedCount)] = S16(card);
  record.homedTo[At(record.homedCount)] = static_cast<std::int8_t>(f);
  ++record.homedCount;
}

}  // namespace

Placement WhereCardGoes(const Position& p, int card) {
  Placement where;
  where.card = S16(card);
  if (card < 1 || card > kDeckSize) {
    where.error = kErrNotACard;
    return where;
  }
  if (p.drawOpen) {
    where.from = FindAnywhere(p, card);
    if (where.from.pile == 0) {
      where.error = kErrNotACard;
      return where;
    }
  } else {
    where.from = FindTop(p, card);
    if (where.from.pile == 0) {
      where.error = kErrCantMove;
      return where;
    }
  }
  where.foundation = S16(FoundationFor(p, card));
  if (where.foundation != 0) {
    where.kind = Placement::Kind::kFoundation;
    return where;
  }
  // A King has no higher card: it only ever goes to a foundation.
  if (RankOf(card) == kKing) {
    where.error = kErrCantMove;
    return where;
  }
  where.onto = FindTop(p, card + 1);
  if (where.onto.pile == 0) {
    where.error = kErrCantMove;
    return where;
  }
  where.kind = Placement::Kind::kTableau;
  return where;
}

MoveRecord ApplyMove(Position& p, const Placement& where) {
  MoveRecord record;
  p.drawOpen = false;
  if (where.kind == Placement::Kind::kTableau) {
    MoveOntoPile(p, where.from.pos, where.from.pile, where.onto.pos, where.onto.pile);
    ClosePile(p, where.from.pile);
    return record;
  }
  if (where.kind != Placement::Kind::kFoundation) return record;
  int card = where.card;
  SendHome(p, card, where.from, where.foundation, record);
  // The next cards of the suit follow onto the same foundation while each
  // lies on top of a pile.
  while (RankOf(card) < kKing) {
    const Place next = FindTop(p, card + 1);
    if (next.pile == 0) break;
    ++card;
    SendHome(p, card, next, where.foundation, record);
  }
  return record;
}

void RemoveFromLayout(Position& p, int pos, int pile) {
  p.piles[At(pile)] = S16(p.piles[At(pile)] - 1);
  p.cardsLeft = S16(p.cardsLeft - 1);
  p.deck[At(pos)] = 0;
  // The cards after the gap move one place left; the 0 ends past the last.
  for (int i = pos; i <= p.cardsLeft; ++i) std::swap(p.deck[At(i)], p.deck[At(i + 1)]);
}

void MoveOntoPile(Position& p, int pos, int pile, int destPos, int destPile) {
  p.piles[At(destPile)] = S16(p.piles[At(destPile)] + 1);
  p.piles[At(pile)] = S16(p.piles[At(pile)] - 1);
  if (destPos < pos) {
    // Carried left: it ends right after the destination card.
    for (int i = pos; i >= destPos + 2; --i) std::swap(p.deck[At(i - 1)], p.deck[At(i)]);
  } else {
    // Carried right: the destination card slides left into its place.
    for (int i = pos; i <= destPos - 1; ++i) std::swap(p.deck[At(i)], p.deck[At(i + 1)]);
  }
}

void ClosePile(Position& p, int pile) {
  if (p.piles[At(pile)] != 0) return;
  for (int i = pile; i <= kMaxPiles; ++i) std::swap(p.piles[At(i)], p.piles[At(i + 1)]);
}

int Score(const Position& p) {
  const int bonus = Won(p) ? kReshuffleBonus * p.shufflesLeft : 0;
  return kDeckSize - p.cardsLeft + kSuitBonus * p.SuitsHome() + bonus;
}

}  // namespace solitaire
