#include "solitaire/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace solitaire {

namespace {

using Clock = std::chrono::steady_clock;

// The 128-bit key of a position as far as the rest of the game depends on
// it: the tableau pile by pile (the foundations hold exactly the cards that
// are not in it, and which foundation holds which suit changes nothing),
// the reshuffles left, the draw, and while a reshuffle is left how many
// values the generator has given since the search began.
struct Key {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  bool operator==(const Key&) const = default;
};
// The table's slots are zeroed memory.
static_assert(std::is_trivially_copyable_v<Key>);

constexpr std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  return x;
}

Key KeyOf(const Position& p, std::int64_t drawn) {
  std::uint64_t a = 0x9E3779B97F4A7C15ULL;
  std::uint64_t b = 0xD1B54A32D192ED03ULL;
  const auto add = [&](std::uint64_t v) {
    a = Mix(a ^ v) + 0x632BE59BD9B4E019ULL;
    b = std::rotl(b, 23) * 0xC2B2AE3D27D4EB4FULL + v;
  };
  // Eight cards (6 bits each) or pile ends to a word.
  std::uint64_t word = 0;
  int used = 0;
  int pos = 1;
  const auto put = [&](std::uint64_t v) {
    word = (word << 6) | v;
    if (++used == 8) {
      add(word);
      word = 0;
      used = 0;
    }
  };
  for (int k = 1; k <= kMaxPiles && p.piles[At(k)] != 0; ++k) {
    for (int j = 0; j < p.piles[At(k)]; ++j) put(static_cast<std::uint64_t>(p.deck[At(pos++)]));
    put(63);  // the end of a pile
  }
  add(word | (static_cast<std::uint64_t>(used) << 56));
  const std::uint64_t generator =
      p.shufflesLeft > 0 ? static_cast<std::uint64_t>(drawn) : std::uint64_t{0};
  add((generator << 8) | (static_cast<std::uint64_t>(p.shufflesLeft) << 1) |
      (p.drawOpen ? 1U : 0U));
  b = Mix(b);
  return {a | 1, b};  // a is never 0: 0 marks a free slot
}

// Positions proved lost: a fixed number of slots, four probes a key; when
// all four are taken one of them is given up (which only costs a search
// that is made again).
class LostTable {
 public:
  explicit LostTable(std::size_t bytes) {
    std::size_t slots = 1;
    while (slots * 2 * sizeof(Key) <= bytes) slots *= 2;
    // Zeroed by calloc, which for a large table takes fresh pages from the
    // system: a short search touches, and pays for, only the slots it uses.
    slots_.reset(static_cast<Key*>(std::calloc(slots, sizeof(Key))));
    if (!slots_) throw std::bad_alloc();
    mask_ = slots - 1;
  }
  std::size_t Bytes() const { return (mask_ + 1) * sizeof(Key); }

  bool Contains(const Key& key) const {
    for (std::size_t i = 0; i < kProbes; ++i) {
      if (slots_[(key.a + i) & mask_] == key) return true;
    }
    return false;
  }
  void Add(const Key& key) {
    for (std::size_t i = 0; i < kProbes; ++i) {
      Key& slot = slots_[(key.a + i) & mask_];
      if (slot.a == 0) {
        slot = key;
        return;
      }
    }
    slots_[(key.a + (key.b & (kProbes - 1))) & mask_] = key;
  }

 private:
  static constexpr std::size_t kProbes = 4;
  struct Free {
    void operator()(Key* keys) const { std::free(keys); }
  };
  std::unique_ptr<Key[], Free> slots_;
  std::size_t mask_ = 0;
};

// The top cards of a position, found in one pass, and where each of them
// may go: the same answer as WhereCardGoes gives for a top card, without
// its two walks along the piles for every card asked about.
class Tops {
 public:
  explicit Tops(const Position& p) {
    int pos = 0;
    for (int k = 1; k <= kMaxPiles && p.piles[At(k)] != 0; ++k) {
      pos += p.piles[At(k)];
      const std::int16_t top = p.deck[At(pos)];
      card[At(k)] = top;
      place_[At(top)] = {S16(pos), S16(k)};
      piles = k;
    }
  }

  Placement MoveOf(const Position& p, int top) const {
    Placement where;
    where.card = S16(top);
    where.from = place_[At(top)];
    where.foundation = S16(FoundationFor(p, top));
    if (where.foundation != 0) {
      where.kind = Placement::Kind::kFoundation;
      return where;
    }
    where.error = kErrCantMove;
    if (RankOf(top) == kKing) return where;
    where.onto = place_[At(top + 1)];
    if (where.onto.pile == 0) return where;
    where.error = 0;
    where.kind = Placement::Kind::kTableau;
    return where;
  }

  int piles = 0;
  // By pile, 1 to `piles`: its top card.
  std::array<std::int16_t, kMaxPiles + 1> card{};

 private:
  // By card: where it lies as a top card (pile 0: not a top card).
  std::array<Place, kDeckSize + 2> place_{};
};

class Search {
 public:
  explicit Search(const SolveLimits& limits)
      : limits_(limits), table_(limits.tableBytes), began_(Clock::now()) {}

  enum class Result : std::uint8_t { kWon, kLost, kStopped };

  // `random` is the game's generator as it stands in `p`, `drawn` how many
  // values it has given since the search began.
  Result Run(const Position& p, const tk::Random& random, std::int64_t drawn) {
    if (Won(p)) return Result::kWon;
    if (OverLimit()) return Result::kStopped;
    ++positions_;
    const std::size_t lineMark = line_.size();
    Position here = p;
    if (here.shufflesLeft == 0 && !here.drawOpen) {
      PlaySafeMoves(here);
      if (Won(here)) return Result::kWon;
      if (Blocked(here)) {
        line_.resize(lineMark);
        return Result::kLost;
      }
    }
    const Key key = KeyOf(here, drawn);
    if (table_.Contains(key)) {
      line_.resize(lineMark);
      return Result::kLost;
    }

    // The moves, foundation moves first, then tableau moves; a draw may
    // take any card of the tableau, a move only a top card.
    std::array<Placement, kDeckSize> moves{};
    int count = 0;
    if (here.drawOpen) {
      for (int i = 1; i <= here.cardsLeft; ++i) {
        const Placement where = WhereCardGoes(here, here.deck[At(i)]);
        if (where.kind != Placement::Kind::kRefused) moves[At(count++)] = where;
      }
    } else {
      const Tops tops(here);
      for (int k = 1; k <= tops.piles; ++k) {
        const Placement where = tops.MoveOf(here, tops.card[At(k)]);
        if (where.kind != Placement::Kind::kRefused) moves[At(count++)] = where;
      }
    }
    std::stable_partition(moves.begin(), moves.begin() + count, [](const Placement& m) {
      return m.kind == Placement::Kind::kFoundation;
    });

    const LineStep::Kind playKind = here.drawOpen ? LineStep::Kind::kDraw : LineStep::Kind::kPlay;
    for (int i = 0; i < count; ++i) {
      Position child = here;
      ApplyMove(child, moves[At(i)]);
      line_.push_back({playKind, moves[At(i)].card});
      const Result result = Run(child, random, drawn);
      if (result != Result::kLost) return result;
      line_.pop_back();
    }
    if (here.shufflesLeft > 0) {
      Position child = here;
      tk::Random next = random;
      Reshuffle(child, next);
      line_.push_back({LineStep::Kind::kReshuffle, 0});
      const Result result = Run(child, next, drawn + here.cardsLeft);
      if (result != Result::kLost) return result;
      line_.pop_back();
    }
    table_.Add(key);
    line_.resize(lineMark);
    return Result::kLost;
  }

  std::vector<LineStep>& line() { return line_; }
  std::int64_t positions() const { return positions_; }
  std::size_t tableBytes() const { return table_.Bytes(); }
  double Seconds() const { return std::chrono::duration<double>(Clock::now() - began_).count(); }

 private:
  // With no reshuffle left and the draw used, two kinds of move are played
  // without a choice. A card whose foundation is ready goes home: no card
  // may ever go onto it (the one below it in its suit is home already),
  // and the card it uncovers can only help. A card c goes onto c+1 when c+1
  // can never leave by the tableau itself (it is a King, or c+2 lies under
  // it in its pile): c+1 cannot go home before c anyway, it goes home right
  // after c, and the card c uncovers can only help.
  void PlaySafeMoves(Position& p) {
    bool played = true;
    while (played) {
      played = false;
      const Tops tops(p);
      for (int k = 1; k <= tops.piles && !played; ++k) {
        const Placement where = tops.MoveOf(p, tops.card[At(k)]);
        if (where.kind == Placement::Kind::kRefused) continue;
        if (where.kind == Placement::Kind::kTableau && !StaysPut(p, where.onto)) continue;
        ApplyMove(p, where);
        line_.push_back({LineStep::Kind::kPlay, where.card});
        played = true;
      }
    }
  }

  // The top card at `at` can never move onto the tableau.
  static bool StaysPut(const Position& p, Place at) {
    const int card = p.deck[At(at.pos)];
    if (RankOf(card) == kKing) return true;
    const int start = at.pos - p.piles[At(at.pile)] + 1;
    for (int i = start; i < at.pos; ++i) {
      if (p.deck[At(i)] == card + 1) return true;
    }
    return false;
  }

  // With no reshuffle left and the draw used, a card above a lower card of
  // its suit in the same pile must leave by the tableau before that one can
  // go home; a King, or a card above its own next-higher card, never can.
  static bool Blocked(const Position& p) {
    int pos = 1;
    for (int k = 1; k <= kMaxPiles && p.piles[At(k)] != 0; ++k) {
      std::array<int, 4> lowest{kKing + 1, kKing + 1, kKing + 1, kKing + 1};
      std::uint64_t below = 0;
      for (int j = 0; j < p.piles[At(k)]; ++j) {
        const int card = p.deck[At(pos++)];
        const int suit = SuitOf(card);
        const int rank = RankOf(card);
        if (lowest[At(suit)] < rank &&
            (rank == kKing || (below & (std::uint64_t{1} << (card + 1))) != 0)) {
          return true;
        }
        lowest[At(suit)] = std::min(lowest[At(suit)], rank);
        below |= std::uint64_t{1} << card;
      }
    }
    return false;
  }

  bool OverLimit() {
    if (limits_.positions > 0 && positions_ >= limits_.positions) return true;
    if (limits_.seconds > 0.0 && (positions_ & 1023) == 0) {
      stoppedByTime_ = stoppedByTime_ || Seconds() >= limits_.seconds;
    }
    return stoppedByTime_;
  }

  const SolveLimits limits_;
  LostTable table_;
  const Clock::time_point began_;
  std::vector<LineStep> line_;
  std::int64_t positions_ = 0;
  bool stoppedByTime_ = false;
};

}  // namespace

SolveResult Solve(const Position& position, const tk::Random& random, const SolveLimits& limits) {
  Search search(limits);
  const Search::Result result = search.Run(position, random, 0);
  SolveResult out;
  out.positions = search.positions();
  out.seconds = search.Seconds();
  out.tableBytes = search.tableBytes();
  switch (result) {
    case Search::Result::kWon: {
      out.outcome = SolveResult::Outcome::kWin;
      out.line = std::move(search.line());
      // Replayed on the rules, the line ends on the win; its score is the
      // game's.
      Position p = position;
      tk::Random r = random;
      for (const LineStep& step : out.line) {
        if (step.kind == LineStep::Kind::kReshuffle) {
          Reshuffle(p, r);
        } else {
          ApplyMove(p, WhereCardGoes(p, step.card));
        }
      }
      out.score = Score(p);
      break;
    }
    case Search::Result::kLost:
      out.outcome = SolveResult::Outcome::kNoWin;
      break;
    case Search::Result::kStopped:
      out.outcome = SolveResult::Outcome::kUnknown;
      break;
  }
  return out;
}

Position DealFromSeed(std::uint64_t seed, tk::Random& random) {
  random.SeedFixed(seed);
  Position p = NewDeck();
  ShuffleAndDeal(p, random);
  return p;
}

std::string LineKeys(const std::vector<LineStep>& line) {
  std::string keys;
  for (const LineStep& step : line) {
    keys += step.kind == LineStep::Kind::kReshuffle ? std::string("S") : CardName(step.card);
    keys += "{Enter}";
  }
  return keys;
}

std::string HintText(const LineStep& step) {
  switch (step.kind) {
    case LineStep::Kind::kReshuffle:
      return "Reshuffle now";
    case LineStep::Kind::kDraw:
      return "Draw " + CardName(step.card);
    case LineStep::Kind::kPlay:
      break;
  }
  return "Try " + CardName(step.card);
}

}  // namespace solitaire
