#include "wordgame/solver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "toolkit/number_format.h"
#include "wordgame/rules.h"
#include "wordgame/solver_opening.h"

namespace wordgame {

namespace {

constexpr int kLetters = 26;
constexpr int kOutcomes = kWordLength + 1;  // hit counts 0..6
constexpr int kFound = kWordLength;

// The cost of a guess that does not find the word, in points, with a
// hundredth of a point more for the guess itself: among guesses of equal
// expected score the one that needs fewer guesses wins.
constexpr double kGuessTieBreak = 0.01;
double GuessCost(bool isWord) {
  return (isWord ? kWordGuessCost : kOtherGuessCost) + kGuessTieBreak;
}

// The one-step estimate's factors in whole numbers: 2^32 times the factor,
// rounded down, so that a quick figure made with them is not above the value (but for
// rounding far below the billionth it is compared with), and
// even a million words of weight 2 keep its sum below 2^64.
constexpr double kQuickScale = 4294967296.0;

// The expected cost still to pay, per unit of weight, for a set of n words
// that the next guess has not split yet: none for one word (the next guess
// finds it), one guess in two for two words, and beyond that about one word
// guess for every 2.1 bits the count needs.
constexpr double kBitsPerGuess = 2.1;
double EstimateOf(std::size_t n) {
  if (n <= 1) return 0.0;
  if (n == 2) return GuessCost(true) / 2.0;
  return GuessCost(true) * std::log2(static_cast<double>(n)) / kBitsPerGuess;
}

// Hit counts of a guess over candidates, as counts and weights per outcome.
struct Outcomes {
  std::array<std::uint32_t, kOutcomes> count{};
  std::array<double, kOutcomes> weight{};
};

// The one-step estimate of a guess: the cost of the guess for every word it
// does not find, and the estimate of what each part still costs.
double OneStep(const Outcomes& o, bool isWord) {
  const double cost = GuessCost(isWord);
  double total = 0.0;
  for (int h = 0; h < kOutcomes; ++h) {
    const auto at = static_cast<std::size_t>(h);
    if (o.count[at] == 0 || h == kFound) continue;
    total += o.weight[at] * (cost + EstimateOf(o.count[at]));
  }
  return total;
}

// The most words left at which a hint keeps the bound on guesses.
constexpr std::size_t kBoundedUpTo = 400;

// Numbers the groups of codes equal under `mask`, in the order they are
// first met, into `group` (one a code), and returns how many there are: a
// table of twice as many slots as codes, open to the next free slot.
std::size_t GroupBy(std::span<const std::uint32_t> codes, std::uint32_t mask,
                    std::span<std::uint32_t> group) {
  std::size_t slots = 1;
  while (slots < 2 * codes.size()) slots <<= 1;
  constexpr std::uint32_t kEmpty = ~std::uint32_t{0};
  std::vector<std::uint32_t> key(slots, kEmpty);
  std::vector<std::uint32_t> id(slots, 0);
  std::uint32_t groups = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // A code's fields fit 30 bits, so no masked code is kEmpty.
    const std::uint32_t k = codes[i] & mask;
    std::size_t at = (std::uint64_t{k} * 0x9E3779B97F4A7C15ULL >> 40) & (slots - 1);
    while (key[at] != kEmpty && key[at] != k) at = (at + 1) & (slots - 1);
    if (key[at] == kEmpty) {
      key[at] = k;
      id[at] = groups++;
    }
    group[i] = id[at];
  }
  return groups;
}

// The difficulty of a word in tenths: every rating is a sum of tenths, and
// sums of whole numbers are exact in any order.
std::uint32_t Tenths(float difficulty) {
  return static_cast<std::uint32_t>(std::lround(static_cast<double>(difficulty) * 10.0));
}

}  // namespace

struct Solver::Scored {
  double value = 0.0;
  Choice choice;
};

// The values of the sets already weighed during one decision: the same set
// is met again whenever two guesses split the words the same way in either
// order. Keyed by two independent hashes of the depth and the words.
struct Solver::Memo {
  struct Key {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a); }
  };
  static Key KeyOf(std::span<const int> candidates, int depth) {
    // Two rounds of a 64-bit mix with different constants.
    const auto mix = [](std::uint64_t x) {
      x ^= x >> 30;
      x *= std::uint64_t{0xBF58476D1CE4E5B9};
      x ^= x >> 27;
      x *= std::uint64_t{0x94D049BB133111EB};
      x ^= x >> 31;
      return x;
    };
    const auto d = static_cast<std::uint64_t>(static_cast<unsigned>(depth));
    Key key;
    key.a = mix(d + std::uint64_t{0x9E3779B97F4A7C15});
    key.b = mix(d * std::uint64_t{0xD6E8FEB86659FD93} + std::uint64_t{1});
    for (const int c : candidates) {
      const auto v = static_cast<std::uint64_t>(c);
      key.a = mix(key.a ^ v);
      key.b = mix(key.b + v * std::uint64_t{0xA0761D6478BD642F});
    }
    return key;
  }
  // The search this decision makes: guesses weighed in full below the
  // decision, and how many at each level.
  int depth = 2;
  int shortlist = 8;
  std::unordered_map<Key, double, Hash> values;
  // Settle's counts of the words of each group of alike words, all zero
  // between its calls; made at its first.
  std::vector<std::uint32_t> alike;
};

std::uint32_t Solver::CodeOf(std::string_view word) {
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = i < word.size() ? word[i] : '\0';
    // Anything but a capital letter matches no letter of a word.
    const std::uint32_t v = c >= 'A' && c <= 'Z' ? static_cast<std::uint32_t>(c - 'A') : 31U;
    code |= v << (5 * i);
  }
  return code;
}

Solver::Solver(std::vector<std::string> words) : Solver(std::move(words), Tuning{}) {}

Solver::Solver(std::vector<std::string> words, Tuning tuning)
    : Solver(std::move(words), tuning, kOpeningTable) {}

Solver::Solver(std::vector<std::string> words, Tuning tuning, std::string_view openingTable)
    : words_(std::move(words)), tuning_(tuning) {
  const std::size_t n = words_.size();
  letters_.resize(n);
  codes_.resize(n);
  difficulty_.resize(n);
  tenths_.resize(n);
  weight_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::copy_n(words_[i].begin(), std::min<std::size_t>(6, words_[i].size()), letters_[i].begin());
    codes_[i] = CodeOf(words_[i]);
    LetterCounts counts{};
    difficulty_[i] = RateLetters(CodesOf(words_[i]), counts);
    tenths_[i] = Tenths(difficulty_[i]);
    weight_[i] = static_cast<double>(tenths_[i]) / 10.0;
  }
  estimate_.resize(n + 1);
  perTenthFixed_.resize(n + 1);
  for (std::size_t k = 0; k <= n; ++k) {
    estimate_[k] = EstimateOf(k);
    perTenthFixed_[k] =
        static_cast<std::uint64_t>((GuessCost(true) + estimate_[k]) / 10.0 * kQuickScale);
  }
  // For each place, the words alike in every other place share a group.
  alikeGroup_.resize(6 * n);
  for (std::size_t pos = 0; pos < 6; ++pos) {
    const std::uint32_t mask = ~(std::uint32_t{31} << (5 * pos));
    GroupBy(codes_, mask, std::span<std::uint32_t>(alikeGroup_).subspan(pos * n, n));
  }
  // The least each number of words of weight one costs with each depth of
  // lookahead (`least`), and split as evenly as a guess can split them
  // (`evenSplit_`): both only grow, and by more at each word, so the most
  // even split of the six parts a guess leaves costs least.
  {
    const std::size_t levels =
        static_cast<std::size_t>(std::max({tuning_.depth, tuning_.openingDepth, 0})) + 2;
    const double c = GuessCost(true);
    std::vector<double> least(n + 1, 0.0);
    for (std::size_t k = 3; k <= n; ++k) least[k] = static_cast<double>(k) * estimate_[k];
    if (n >= 2) least[2] = c;
    evenSplit_.assign(levels, std::vector<double>(n + 1, 0.0));
    for (std::size_t d = 0; d < levels; ++d) {
      std::vector<double>& split = evenSplit_[d];
      for (std::size_t k = 0; k <= n; ++k) {
        const std::size_t q = k / kFound;
        const std::size_t r = k % kFound;
        split[k] = static_cast<double>(r) * least[std::min(q + 1, n)] +
                   static_cast<double>(kFound - r) * least[q];
      }
      for (std::size_t k = 3; k <= n; ++k) least[k] = static_cast<double>(k - 1) * c + split[k - 1];
    }
  }
  {
    std::vector<std::uint32_t> same(n);
    distinctCodes_ = GroupBy(codes_, ~std::uint32_t{0}, same) == n;
  }
  first_ = {std::string(kFirstGuess), IndexOf(kFirstGuess) >= 0};
  if (tuning_.opening) LoadOpening(openingTable);
}

namespace {

// The settings an opening table depends on, as its second line names them.
std::string TuningLine(const Solver::Tuning& t) {
  char line[160];
  std::snprintf(line, sizeof line, "search %d %d %d %zu %d, opening %d %d %zu", t.depth,
                t.shortlist, t.probeStarts, t.deeperUpTo, t.mostGuesses, t.openingDepth,
                t.openingShortlist, t.openingDeeperUpTo);
  return line;
}

std::string DigestLine(std::span<const std::string> words) {
  char line[64];
  std::snprintf(line, sizeof line, "words %zu %016llx", words.size(),
                static_cast<unsigned long long>(WordsDigest(words)));
  return line;
}

}  // namespace

void Solver::LoadOpening(std::string_view table) {
  // The table holds for the words and the tuning it was made with: its
  // first lines name them. Anything else is worked out as it is asked for.
  std::vector<std::string_view> lines;
  while (!table.empty()) {
    const std::size_t end = table.find('\n');
    lines.push_back(table.substr(0, end));
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
  }
  if (lines.size() < 3 || lines[0] != DigestLine(words_) || lines[1] != TuningLine(tuning_) ||
      lines[2] != "first " + std::string(kFirstGuess)) {
    return;
  }
  std::unordered_map<std::string, Choice> opening;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::size_t space = lines[i].find(' ');
    if (space == std::string_view::npos || lines[i].size() != space + 7) return;
    const std::string guess(lines[i].substr(space + 1));
    opening[std::string(lines[i].substr(0, space))] = {guess, IndexOf(guess) >= 0};
  }
  opening_ = std::move(opening);
}

int Solver::IndexOf(std::string_view guess) const {
  const auto at = std::lower_bound(words_.begin(), words_.end(), guess);
  if (at == words_.end() || *at != guess) return -1;
  return static_cast<int>(at - words_.begin());
}

std::vector<int> Solver::Candidates(const Clues& clues) const {
  std::vector<int> left;
  for (const Clue& clue : clues) {
    if (clue.guess.size() != 6) return left;
  }
  std::vector<std::uint32_t> guesses;
  for (const Clue& clue : clues) guesses.push_back(CodeOf(clue.guess));
  for (int i = 0; i < WordCount(); ++i) {
    const std::uint32_t code = codes_[static_cast<std::size_t>(i)];
    bool fits = true;
    for (std::size_t k = 0; k < clues.size() && fits; ++k) {
      fits = HitsOfCodes(guesses[k], code) == clues[k].hits;
    }
    if (fits) left.push_back(i);
  }
  return left;
}

std::vector<std::vector<int>> Solver::Split(std::span<const int> candidates,
                                            const Choice& guess) const {
  std::vector<std::vector<int>> parts(kOutcomes);
  const std::uint32_t code = CodeOf(guess.guess);
  for (const int c : candidates) {
    parts[HitsOfCodes(code, codes_[static_cast<std::size_t>(c)])].push_back(c);
  }
  return parts;
}

std::string Solver::GrowProbe(std::span<const int> candidates, std::string probe) const {
  // Coordinate ascent: each position in turn takes the letter that lowers
  // the one-step estimate most, until a sweep changes nothing.
  std::vector<int> hits(candidates.size());
  const std::uint32_t start = CodeOf(probe);
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    hits[k] = HitsOfCodes(start, codes_[static_cast<std::size_t>(candidates[k])]);
  }
  const auto outcomesWith = [&](std::size_t pos, char letter) {
    Outcomes o;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const auto c = static_cast<std::size_t>(candidates[k]);
      const char has = letters_[c][pos];
      const int h = hits[k] - (has == probe[pos] ? 1 : 0) + (has == letter ? 1 : 0);
      ++o.count[static_cast<std::size_t>(h)];
      o.weight[static_cast<std::size_t>(h)] += weight_[c];
    }
    return o;
  };
  double current = OneStep(outcomesWith(0, probe[0]), false);
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool changed = false;
    for (std::size_t pos = 0; pos < 6; ++pos) {
      char best = probe[pos];
      for (int l = 0; l < kLetters; ++l) {
        const char letter = static_cast<char>('A' + l);
        if (letter == probe[pos]) continue;
        const double value = OneStep(outcomesWith(pos, letter), false);
        if (value < current - 1e-9) {
          current = value;
          best = letter;
        }
      }
      if (best != probe[pos]) {
        for (std::size_t k = 0; k < candidates.size(); ++k) {
          const char has = letters_[static_cast<std::size_t>(candidates[k])][pos];
          hits[k] += (has == best ? 1 : 0) - (has == probe[pos] ? 1 : 0);
        }
        probe[pos] = best;
        changed = true;
      }
    }
    if (!changed) break;
  }
  return probe;
}

namespace {

// The values a code's five-bit field can hold: the 26 letters and the rest.
constexpr std::size_t kFieldValues = 32;

// Where the field `code` has at place `pos` stands among the 6 x 32 fields
// of every place and value: what a table by place and letter is indexed by.
constexpr std::size_t PlaceSlot(std::uint32_t code, std::size_t pos) {
  return pos * kFieldValues + ((code >> (5 * pos)) & 31U);
}

// For six bit planes, one for each place, that have a lane's bit where the
// lane's letter there is the guess's: the lanes of each hit count below six.
// Two full adders of three planes each, then their sums added, give each
// lane's count in three bit planes.
[[gnu::always_inline]] inline std::array<std::uint64_t, kFound> HitPlanes(
    const std::array<std::uint64_t, 6>& b) {
  const std::uint64_t u = b[0] ^ b[1];
  const std::uint64_t v = b[3] ^ b[4];
  const std::uint64_t sa = u ^ b[2];
  const std::uint64_t ca = (b[0] & b[1]) | (u & b[2]);
  const std::uint64_t sb = v ^ b[5];
  const std::uint64_t cb = (b[3] & b[4]) | (v & b[5]);
  const std::uint64_t s0 = sa ^ sb;
  const std::uint64_t c1 = sa & sb;
  const std::uint64_t t = ca ^ cb;
  const std::uint64_t s1 = t ^ c1;
  const std::uint64_t s2 = (ca & cb) | (t & c1);
  return {~s0 & ~s1 & ~s2, s0 & ~s1 & ~s2, ~s0 & s1 & ~s2,
          s0 & s1 & ~s2,   ~s0 & ~s1 & s2, s0 & ~s1 & s2};
}

// A set of candidates as bit planes, for counting the hit counts of many
// guesses over it: lane l of the planes is one candidate, and the plane of
// a place and a letter has the lanes of the candidates with that letter
// there. A guess's hit count in every lane is then the sum of its six
// letters' planes, added a word of 64 lanes at a time. The lanes go in the
// order of the candidates' weights, so that a word of lanes holds few runs
// of one weight.
class Planes {
 public:
  Planes(std::span<const std::uint32_t> codes, std::span<const std::uint32_t> tenths) {
    const std::size_t m = codes.size();
    words_ = (m + 63) / 64;
    bits_.assign(6 * kFieldValues * words_, 0);
    std::vector<std::size_t> lanes(m);
    std::iota(lanes.begin(), lanes.end(), std::size_t{0});
    std::stable_sort(lanes.begin(), lanes.end(),
                     [&](std::size_t a, std::size_t b) { return tenths[a] < tenths[b]; });
    firstRun_.assign(words_ + 1, 0);
    for (std::size_t l = 0; l < m; ++l) {
      const std::size_t k = lanes[l];
      const std::size_t word = l / 64;
      const std::uint64_t bit = std::uint64_t{1} << (l % 64);
      for (std::size_t pos = 0; pos < 6; ++pos)
        bits_[PlaceSlot(codes[k], pos) * words_ + word] |= bit;
      const std::uint64_t unit = (std::uint64_t{1} << 32) | tenths[k];
      if (runs_.empty() || runs_.back().word != word || runs_.back().unit != unit) {
        runs_.push_back({word, 0, unit});
        firstRun_[word + 1] = runs_.size();
      }
      runs_.back().mask |= bit;
    }
  }

  // For a guess, the sums of units (a count in the high half, weight in tenths in the
  // low half) of the candidates with each hit count below six.
  std::array<std::uint64_t, kFound> Sums(std::uint32_t code) const {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (HasPopcnt()) return SumsCountingInOne(code);
#endif
    return SumsWith(code, BitCount{});
  }

 private:
  struct BitCount {
    [[gnu::always_inline]] std::uint64_t operator()(std::uint64_t x) const {
      return static_cast<std::uint64_t>(std::popcount(x));
    }
  };
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Every x86-64 processor of the last fifteen years counts the bits of a
  // word in one instruction, but the build targets them all.
  static bool HasPopcnt() {
    static const bool has = __builtin_cpu_supports("popcnt") != 0;
    return has;
  }
  [[gnu::target("popcnt")]] std::array<std::uint64_t, kFound> SumsCountingInOne(
      std::uint32_t code) const {
    return SumsWith(code, BitCount{});
  }
#endif

  using Letters = std::array<const std::uint64_t*, 6>;
  Letters PlanesOf(std::uint32_t code) const {
    Letters plane{};
    for (std::size_t pos = 0; pos < 6; ++pos) {
      plane[pos] = bits_.data() + PlaceSlot(code, pos) * words_;
    }
    return plane;
  }

  // Inlined into its callers, so that where one is built for the
  // instruction that counts bits, the count uses it: an optimizer that does
  // not inline it on its own otherwise calls a library's count for each
  // word of lanes, in most of the time a hint takes.
  template <typename Count>
  [[gnu::always_inline]] std::array<std::uint64_t, kFound> SumsWith(std::uint32_t code,
                                                                    Count count) const {
    const Letters plane = PlanesOf(code);
    std::array<std::uint64_t, kFound> sums{};
    for (std::size_t w = 0; w < words_; ++w) {
      const std::array<std::uint64_t, kFound> hit =
          HitPlanes({plane[0][w], plane[1][w], plane[2][w], plane[3][w], plane[4][w], plane[5][w]});
      for (std::size_t r = firstRun_[w]; r < firstRun_[w + 1]; ++r) {
        const Run& run = runs_[r];
        for (std::size_t h = 0; h < kFound; ++h) {
          sums[h] += count(hit[h] & run.mask) * run.unit;
        }
      }
    }
    return sums;
  }

  // The lanes of one word that share a weight.
  struct Run {
    std::size_t word;
    std::uint64_t mask;
    std::uint64_t unit;
  };
  std::size_t words_ = 0;
  // A plane for each place and each of the 32 values of a code's field: one
  // that is no letter matches only itself, as in HitsOfCodes.
  std::vector<std::uint64_t> bits_;  // [PlaceSlot * words + word]
  std::vector<Run> runs_;            // in the order of their words
  std::vector<std::size_t> firstRun_;
};

// A small set of candidates as bit planes of one word, with the sums of
// units of the candidates of every pattern of eight lanes in a table: for a
// set of up to four bytes of lanes, looking up the sums of a hit count's
// lanes a byte at a time costs less than counting their bits by weight.
class SmallPlanes {
 public:
  static constexpr std::size_t kMost = 32;  // lanes; a word holds 64

  SmallPlanes(std::span<const std::uint32_t> codes, std::span<const std::uint64_t> units) {
    const std::size_t m = codes.size();
    bytes_ = (m + 7) / 8;
    for (std::size_t k = 0; k < m; ++k) {
      for (std::size_t pos = 0; pos < 6; ++pos) {
        bits_[PlaceSlot(codes[k], pos)] |= std::uint64_t{1} << k;
      }
    }
    table_.assign(bytes_ * 256, 0);
    for (std::size_t j = 0; j < bytes_; ++j) {
      std::uint64_t* row = table_.data() + j * 256;
      for (unsigned pattern = 1; pattern < 256; ++pattern) {
        const std::size_t lane = j * 8 + static_cast<std::size_t>(std::countr_zero(pattern));
        row[pattern] = row[pattern & (pattern - 1)] + (lane < m ? units[lane] : 0);
      }
    }
  }

  // For a guess, the sums of units of the candidates with each hit count
  // below six.
  std::array<std::uint64_t, kFound> Sums(std::uint32_t code) const {
    std::array<std::uint64_t, 6> b{};
    for (std::size_t pos = 0; pos < 6; ++pos) {
      b[pos] = bits_[PlaceSlot(code, pos)];
    }
    const std::array<std::uint64_t, kFound> hit = HitPlanes(b);
    std::array<std::uint64_t, kFound> sums{};
    for (std::size_t h = 0; h < kFound; ++h) sums[h] = LanesSum(hit[h]);
    return sums;
  }

 private:
  // The sum of units of the lanes of `lanes`.
  std::uint64_t LanesSum(std::uint64_t lanes) const {
    std::uint64_t sum = 0;
    for (std::size_t j = 0; j < bytes_; ++j) sum += table_[j * 256 + ((lanes >> (8 * j)) & 255U)];
    return sum;
  }

  std::array<std::uint64_t, 6 * kFieldValues> bits_{};
  std::size_t bytes_ = 0;
  std::vector<std::uint64_t> table_;  // [byte * 256 + pattern]
};

// Sets of fewer candidates are counted one candidate at a time.
constexpr std::size_t kPlanesFrom = 12;

// The sums of units of a set of candidates by the hit count of a guess,
// counted the way that costs least for the set's size.
class OutcomeSums {
 public:
  // `units` holds each candidate's unit: one of count in the high half and
  // its weight in tenths in the low half.
  OutcomeSums(std::span<const std::uint32_t> codes, std::span<const std::uint32_t> tenths,
              std::span<const std::uint64_t> units)
      : codes_(codes), units_(units) {
    if (codes.size() > SmallPlanes::kMost) {
      planes_.emplace(codes, tenths);
    } else if (codes.size() >= kPlanesFrom) {
      small_.emplace(codes, units);
    }
  }

  // For a guess, the sums of units of the candidates with each hit count
  // below six.
  std::array<std::uint64_t, kFound> Sums(std::uint32_t code) const {
    if (planes_) return planes_->Sums(code);
    if (small_) return small_->Sums(code);
    // Two sets of sums, for alternate candidates: an add need not wait for
    // the one before it to the same outcome.
    std::array<std::uint64_t, kOutcomes> even{};
    std::array<std::uint64_t, kOutcomes> odd{};
    const std::size_t m = codes_.size();
    std::size_t k = 0;
    for (; k + 1 < m; k += 2) {
      even[Solver::HitsOfCodes(code, codes_[k])] += units_[k];
      odd[Solver::HitsOfCodes(code, codes_[k + 1])] += units_[k + 1];
    }
    if (k < m) even[Solver::HitsOfCodes(code, codes_[k])] += units_[k];
    std::array<std::uint64_t, kFound> sums{};
    for (std::size_t h = 0; h < kFound; ++h) sums[h] = even[h] + odd[h];
    return sums;
  }

 private:
  std::span<const std::uint32_t> codes_;
  std::span<const std::uint64_t> units_;
  std::optional<Planes> planes_;
  std::optional<SmallPlanes> small_;
};

// A set's codes, weights in tenths and units, as OutcomeSums takes them.
struct Lanes {
  std::vector<std::uint32_t> codes;
  std::vector<std::uint32_t> tenths;
  std::vector<std::uint64_t> units;
};

Lanes LanesOf(std::span<const int> candidates, std::span<const std::uint32_t> codes,
              std::span<const std::uint32_t> tenths) {
  Lanes lanes;
  for (const int i : candidates) {
    const auto c = static_cast<std::size_t>(i);
    lanes.codes.push_back(codes[c]);
    lanes.tenths.push_back(tenths[c]);
    lanes.units.push_back((std::uint64_t{1} << 32) | tenths[c]);
  }
  return lanes;
}

// The quick figure above which a guess is worse than one of value `value`
// (by more than a billionth of it, far more than the rounding of either).
std::uint64_t QuickOver(double value) {
  const double over = value * (1.0 + 1e-9) * kQuickScale;
  return over >= 1.8e19 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(over);
}

}  // namespace

std::vector<Solver::Scored> Solver::Shortlist(std::span<const int> candidates, std::size_t keep,
                                              int probeStarts) const {
  const std::size_t n = words_.size();
  const std::size_t m = candidates.size();
  const Lanes lanes = LanesOf(candidates, codes_, tenths_);
  const OutcomeSums outcomes(lanes.codes, lanes.tenths, lanes.units);
  // Every dictionary word by its one-step estimate, the best `top` kept in
  // order; ties go to the earlier word.
  const std::size_t top =
      std::min(n, std::max(keep, static_cast<std::size_t>(std::max(probeStarts, 0))));
  std::vector<std::pair<double, int>> ranked;
  ranked.reserve(top + 1);
  const double cost = GuessCost(true);
  // The quick figure below that shows a guess worse than the last one kept.
  std::uint64_t over = ~std::uint64_t{0};
  // How many candidates have each letter in each place, and their weight in
  // tenths: a guess's letters show, before its hit counts are counted, how
  // many candidates at least it leaves with no hit at all.
  std::array<std::uint32_t, 6 * kFieldValues> placed{};
  std::array<std::uint32_t, 6 * kFieldValues> placedTenths{};
  std::uint64_t allTenths = 0;
  std::uint64_t heaviestTenths = 0;
  for (std::size_t k = 0; k < m; ++k) {
    for (std::size_t pos = 0; pos < 6; ++pos) {
      const std::size_t at = PlaceSlot(lanes.codes[k], pos);
      ++placed[at];
      placedTenths[at] += lanes.tenths[k];
    }
    allTenths += lanes.tenths[k];
    heaviestTenths = std::max<std::uint64_t>(heaviestTenths, lanes.tenths[k]);
  }
  for (std::size_t g = 0; g < n; ++g) {
    if (ranked.size() == top) {
      // The candidates with a hit are at most those that share a letter in
      // its place with the guess: the rest have none, and that part alone
      // may show the guess worse than the last one kept.
      const std::uint32_t code = codes_[g];
      std::size_t hitCount = 0;
      std::uint64_t hitTenths = 0;
      for (std::size_t pos = 0; pos < 6; ++pos) {
        const std::size_t at = PlaceSlot(code, pos);
        hitCount += placed[at];
        hitTenths += placedTenths[at];
      }
      // Every candidate with a hit but the guess itself costs a guess more.
      if (hitCount < m && hitTenths < allTenths &&
          (allTenths - hitTenths) * perTenthFixed_[m - hitCount] +
                  (hitTenths - std::min(hitTenths, heaviestTenths)) * perTenthFixed_[1] >
              over) {
        continue;
      }
    }
    const std::array<std::uint64_t, kFound> sums = outcomes.Sums(codes_[g]);
    if (ranked.size() == top) {
      // A quick figure in whole numbers, within a few parts in a trillion
      // of the value and never above it: most guesses are far from the
      // best ones and need not be worked out exactly.
      std::uint64_t quick = 0;
      for (std::size_t h = 0; h < kFound; ++h) {
        quick += (sums[h] & 0xFFFFFFFFU) * perTenthFixed_[static_cast<std::size_t>(sums[h] >> 32)];
      }
      if (quick > over) continue;
    }
    double value = 0.0;
    for (std::size_t h = 0; h < kFound; ++h) {
      const std::uint64_t sum = sums[h];
      const auto count = static_cast<std::size_t>(sum >> 32);
      if (count == 0) continue;
      value += static_cast<double>(sum & 0xFFFFFFFFU) / 10.0 * (cost + estimate_[count]);
    }
    if (ranked.size() == top && !(value < ranked.back().first)) continue;
    const auto at = std::upper_bound(ranked.begin(), ranked.end(), value,
                                     [](double v, const auto& r) { return v < r.first; });
    ranked.insert(at, {value, static_cast<int>(g)});
    if (ranked.size() > top) ranked.pop_back();
    if (ranked.size() == top) over = QuickOver(ranked.back().first);
  }
  std::vector<Scored> scored;
  for (const auto& [value, g] : ranked) {
    scored.push_back({value, {words_[static_cast<std::size_t>(g)], true}});
  }
  // Guesses of any letters, grown from the best words.
  const auto starts =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(probeStarts, 0)), scored.size());
  for (std::size_t s = 0; s < starts; ++s) {
    const std::string probe = GrowProbe(candidates, scored[s].choice.guess);
    if (IndexOf(probe) >= 0) continue;
    bool seen = false;
    for (const Scored& other : scored) seen = seen || other.choice.guess == probe;
    if (seen) continue;
    Outcomes o;
    const std::uint32_t code = CodeOf(probe);
    for (std::size_t k = 0; k < m; ++k) {
      const int h = HitsOfCodes(code, lanes.codes[k]);
      ++o.count[static_cast<std::size_t>(h)];
      o.weight[static_cast<std::size_t>(h)] += weight_[static_cast<std::size_t>(candidates[k])];
    }
    scored.push_back({OneStep(o, false), {probe, false}});
  }
  // Words before probes of the same estimate, each kind in its order.
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.value < b.value; });
  if (scored.size() > keep) scored.resize(keep);
  return scored;
}

double Solver::Weigh(std::span<const int> candidates, const Choice& guess, int depth, Memo& memo,
                     double bound) const {
  const double cost = GuessCost(guess.isWord);
  const auto parts = Split(candidates, guess);
  std::array<double, kOutcomes> weight{};
  std::array<double, kOutcomes> value{};
  for (int h = 0; h < kFound; ++h) {
    for (const int c : parts[static_cast<std::size_t>(h)])
      weight[static_cast<std::size_t>(h)] += Weight(c);
  }
  const auto sum = [&] {
    double total = 0.0;
    for (std::size_t h = 0; h < kFound; ++h) {
      if (!parts[h].empty()) total += weight[h] * cost + value[h];
    }
    return total;
  };
  if (bound < kNoBound) {
    // Each part's value where it is known or cheap, and otherwise the least
    // it can be; then the parts worked out from the largest down, until the
    // guess is shown to cost more than the bound (by more than the
    // rounding of either sum), which is all the caller needs to know.
    const double over = bound + 1e-9 * (1.0 + std::abs(bound));
    std::array<bool, kOutcomes> known{};
    for (std::size_t h = 0; h < kFound; ++h) {
      if (!parts[h].empty()) value[h] = Least(parts[h], depth, weight[h], memo, known[h]);
    }
    if (sum() > over) return sum();
    std::array<std::size_t, kFound> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return parts[x].size() > parts[y].size();
    });
    for (const std::size_t h : order) {
      if (parts[h].empty() || known[h]) continue;
      value[h] = Value(parts[h], depth, memo);
      if (sum() > over) return sum();
    }
  } else {
    for (std::size_t h = 0; h < kFound; ++h) {
      if (!parts[h].empty()) value[h] = Value(parts[h], depth, memo);
    }
  }
  return sum();
}

double Solver::Least(std::span<const int> candidates, int depth, double weight, Memo& memo,
                     bool& exact) const {
  const std::size_t n = candidates.size();
  exact = true;
  if (n <= 2) return Value(candidates, depth, memo);
  if (depth <= 0) {
    // Settle gives every word at least the estimate of the set's size.
    exact = false;
    return weight * Estimate(n);
  }
  const auto found = memo.values.find(Memo::KeyOf(candidates, depth));
  if (found != memo.values.end()) return found->second;
  exact = false;
  if (!distinctCodes_) return 0.0;
  // A guess finds at most one of the words: each of the others costs one
  // word's guess more at least, and what their parts cost after it is at
  // least that of the most even split, each word of the lightest weight.
  double heaviest = 0.0;
  double lightest = weight;
  for (const int c : candidates) {
    heaviest = std::max(heaviest, Weight(c));
    lightest = std::min(lightest, Weight(c));
  }
  const auto level = static_cast<std::size_t>(depth - 1);
  const double split = level < evenSplit_.size() ? evenSplit_[level][n - 1] : 0.0;
  return (weight - heaviest) * GuessCost(true) + lightest * split;
}

double Solver::Value(std::span<const int> candidates, int depth, Memo& memo) const {
  // The expected cost of finding one of `candidates`, summed over their
  // weights, with `depth` guesses of lookahead before the estimate.
  const std::size_t n = candidates.size();
  if (n <= 1) return 0.0;
  if (n == 2) return GuessCost(true) * std::min(Weight(candidates[0]), Weight(candidates[1]));
  if (depth <= 0) return Settle(candidates, memo);
  const Memo::Key key = Memo::KeyOf(candidates, depth);
  const auto found = memo.values.find(key);
  if (found != memo.values.end()) return found->second;
  double best = -1.0;
  // The level of lookahead added for small sets weighs half as many
  // guesses: most of the gain at half the time.
  const int keep = depth >= memo.depth ? std::max(1, memo.shortlist / 2) : memo.shortlist;
  for (const Scored& s : Shortlist(candidates, static_cast<std::size_t>(keep), 0)) {
    // A guess that cannot beat the best so far need not be weighed in full.
    const double value = Weigh(candidates, s.choice, depth - 1, memo, best < 0.0 ? kNoBound : best);
    if (best < 0.0 || value < best) best = value;
  }
  memo.values.emplace(key, best);
  return best;
}

double Solver::Settle(std::span<const int> candidates, Memo& memo) const {
  // Each guess tests one letter in each place, so words alike but for one
  // place take a guess for about every second word of them, however few
  // bits they need: a word's estimate is the larger of the two. The words
  // alike but for a place are those of one group of that place's
  // (alikeGroup_), counted among the candidates.
  const std::size_t n = candidates.size();
  const std::size_t words = words_.size();
  const double bits = Estimate(n);
  std::vector<std::uint32_t>& count = memo.alike;
  if (count.empty()) count.assign(6 * words, 0);
  const auto slot = [&](std::size_t pos, int c) {
    const std::size_t at = pos * words + static_cast<std::size_t>(c);
    return pos * words + alikeGroup_[at];
  };
  for (std::size_t pos = 0; pos < 6; ++pos) {
    for (const int c : candidates) ++count[slot(pos, c)];
  }
  double total = 0.0;
  for (const int c : candidates) {
    std::size_t alike = 1;
    for (std::size_t pos = 0; pos < 6; ++pos)
      alike = std::max<std::size_t>(alike, count[slot(pos, c)]);
    const double cluster = GuessCost(true) * static_cast<double>(alike - 1) / 2.0;
    total += Weight(c) * std::max(bits, cluster);
  }
  for (std::size_t pos = 0; pos < 6; ++pos) {
    for (const int c : candidates) count[slot(pos, c)] = 0;
  }
  return total;
}

int Solver::DepthFor(std::size_t count) const {
  return tuning_.depth + (count <= tuning_.deeperUpTo ? 1 : 0);
}

Solver::Search Solver::NormalSearch() const {
  return {tuning_.depth, tuning_.shortlist, tuning_.probeStarts, tuning_.deeperUpTo};
}

Solver::Search Solver::OpeningSearch() const {
  return {tuning_.openingDepth, tuning_.openingShortlist, tuning_.probeStarts,
          tuning_.openingDeeperUpTo};
}

struct Solver::WorstMemo {
  std::unordered_map<Memo::Key, int, Memo::Hash> worst;
};

Solver::Choice Solver::Cautious(std::span<const int> candidates) const {
  // The dictionary word whose largest part is smallest; then one of the
  // candidates (it may win); then the one with the smallest sum of squared
  // part sizes; then the earlier word.
  std::vector<bool> isCandidate(words_.size(), false);
  for (const int c : candidates) isCandidate[static_cast<std::size_t>(c)] = true;
  const Lanes lanes = LanesOf(candidates, codes_, tenths_);
  const OutcomeSums outcomes(lanes.codes, lanes.tenths, lanes.units);
  std::tuple<std::uint32_t, int, std::uint64_t> best{~std::uint32_t{0}, 1, 0};
  std::size_t pick = 0;
  for (std::size_t g = 0; g < words_.size(); ++g) {
    const std::array<std::uint64_t, kFound> sums = outcomes.Sums(codes_[g]);
    std::array<std::uint32_t, kFound> count{};
    for (std::size_t h = 0; h < kFound; ++h) count[h] = static_cast<std::uint32_t>(sums[h] >> 32);
    std::uint32_t largest = 0;
    std::uint64_t squares = 0;
    for (std::size_t h = 0; h < kFound; ++h) {
      largest = std::max(largest, count[h]);
      squares += std::uint64_t{count[h]} * count[h];
    }
    const std::tuple<std::uint32_t, int, std::uint64_t> key{largest, isCandidate[g] ? 0 : 1,
                                                            squares};
    if (key < best) {
      best = key;
      pick = g;
    }
  }
  return {words_[pick], true};
}

int Solver::Worst(std::span<const int> candidates, WorstMemo& memo) const {
  const std::size_t n = candidates.size();
  if (n <= 2) return static_cast<int>(n);
  const Memo::Key key = Memo::KeyOf(candidates, -1);
  const auto found = memo.worst.find(key);
  if (found != memo.worst.end()) return found->second;
  const auto parts = Split(candidates, Cautious(candidates));
  int worst = 1;
  for (int h = 0; h < kFound; ++h) {
    const auto& part = parts[static_cast<std::size_t>(h)];
    if (!part.empty()) worst = std::max(worst, 1 + Worst(part, memo));
  }
  memo.worst.emplace(key, worst);
  return worst;
}

int Solver::CautiousWorst(std::span<const int> candidates) const {
  WorstMemo memo;
  return Worst(candidates, memo);
}

bool Solver::Fits(std::span<const int> candidates, const Choice& guess, int guessesLeft,
                  WorstMemo& memo) const {
  const auto parts = Split(candidates, guess);
  for (int h = 0; h < kFound; ++h) {
    const auto& part = parts[static_cast<std::size_t>(h)];
    if (!part.empty() && Worst(part, memo) > guessesLeft - 1) return false;
  }
  return true;
}

Solver::Choice Solver::Best(std::span<const int> candidates) const {
  return Best(candidates, 0, NormalSearch());
}

Solver::Choice Solver::Best(std::span<const int> candidates, int guessesLeft) const {
  return Best(candidates, guessesLeft, NormalSearch());
}

Solver::Choice Solver::Best(std::span<const int> candidates, int guessesLeft,
                            const Search& search) const {
  const std::size_t n = candidates.size();
  if (n == 0) return {};
  if (n <= 2) {
    // Guess the heavier one: finding it costs nothing.
    std::size_t pick = 0;
    if (n == 2 && difficulty_[static_cast<std::size_t>(candidates[1])] >
                      difficulty_[static_cast<std::size_t>(candidates[0])]) {
      pick = 1;
    }
    return {words_[static_cast<std::size_t>(candidates[pick])], true};
  }
  Memo memo;
  memo.depth = search.depth;
  memo.shortlist = search.shortlist;
  const int depth = search.depth + (n <= search.deeperUpTo ? 1 : 0);
  // The best: a later guess beats an earlier one by more than a billionth
  // of a point, so a guess shown not to is not weighed in full (`cut`).
  std::vector<std::pair<double, Choice>> weighed;
  std::vector<bool> cut;
  std::size_t first = 0;
  for (const Scored& s :
       Shortlist(candidates, static_cast<std::size_t>(search.shortlist), search.probeStarts)) {
    const double bound = weighed.empty() ? kNoBound : weighed[first].first - 1e-9;
    const double value = Weigh(candidates, s.choice, depth - 1, memo, bound);
    cut.push_back(!(value <= bound));
    weighed.emplace_back(value, s.choice);
    if (weighed.size() > 1 && value < weighed[first].first - 1e-9) first = weighed.size() - 1;
  }
  const Choice& best = weighed[first].second;
  if (guessesLeft <= 0) return best;
  // The best guess that leaves every word within reach of the guesses
  // left, else the others from the lowest expected cost up, else the
  // cautious player's own, else (no guess can keep the bound) the best.
  WorstMemo worst;
  if (Fits(candidates, best, guessesLeft, worst)) return best;
  for (std::size_t i = 0; i < weighed.size(); ++i) {
    if (cut[i]) weighed[i].first = Weigh(candidates, weighed[i].second, depth - 1, memo);
  }
  std::vector<std::size_t> order(weighed.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return (a == first) != (b == first) ? a == first : weighed[a].first < weighed[b].first;
  });
  for (const std::size_t i : order) {
    if (Fits(candidates, weighed[i].second, guessesLeft, worst)) return weighed[i].second;
  }
  const Choice cautious = Cautious(candidates);
  if (Fits(candidates, cautious, guessesLeft, worst)) return cautious;
  return best;
}

double Solver::ExpectedCost(std::span<const int> candidates, const Choice& guess) const {
  double weight = 0.0;
  for (const int c : candidates) weight += Weight(c);
  Memo memo;
  memo.depth = tuning_.depth;
  memo.shortlist = tuning_.shortlist;
  return weight > 0.0 ? Weigh(candidates, guess, DepthFor(candidates.size()) - 1, memo) / weight
                      : 0.0;
}

Solver::Choice Solver::OpeningChoice(const Clues& clues, std::span<const int> candidates) const {
  const int left = tuning_.mostGuesses > 0
                       ? std::max(0, tuning_.mostGuesses - static_cast<int>(clues.size()))
                       : 0;
  return Best(candidates, left, OpeningSearch());
}

Solver::Choice Solver::Next(const Clues& clues) const {
  if (clues.empty()) return first_;
  return Next(clues, Candidates(clues));
}

Solver::Choice Solver::Next(const Clues& clues, std::span<const int> candidates) const {
  if (clues.empty()) return first_;
  if (candidates.empty()) return {Probe(clues), false};
  // The opening table holds the choice when every guess so far was the
  // solver's own.
  if (!opening_.empty() && clues.front().guess == first_.guess) {
    std::string path;
    bool own = true;
    for (std::size_t i = 0; i < clues.size() && own; ++i) {
      if (i > 0) {
        const auto at = opening_.find(path);
        own = at != opening_.end() && at->second.guess == clues[i].guess;
      }
      path.push_back(static_cast<char>('0' + std::clamp<int>(clues[i].hits, 0, 9)));
    }
    if (own) {
      const auto at = opening_.find(path);
      if (at != opening_.end()) return at->second;
    }
  }
  // Past the bound (a player's own guesses) there is none left to keep.
  // Sets of more words than the bound is kept for are only met after a
  // player's own guesses (the opening table's choices keep it): the
  // cautious player's worst cases for them would cost more than the rest
  // of the hint.
  const int left = tuning_.mostGuesses > 0 && candidates.size() <= kBoundedUpTo
                       ? std::max(0, tuning_.mostGuesses - static_cast<int>(clues.size()))
                       : 0;
  return Best(candidates, left);
}

// --- guesses for a secret outside the dictionary -------------------------------

namespace {

// Every string of six letters split into its first and last three letters:
// for each half, its partial hit counts against every clue. The strings that
// fit the clues are the pairs of halves whose counts add up to the clues'.
struct Halves {
  static constexpr int kHalf = kLetters * kLetters * kLetters;
  // Half strings grouped by their partial counts, one group per distinct key.
  std::map<std::string, std::vector<int>> left;
  std::map<std::string, std::vector<int>> right;
  // Pairs of groups that fit: (left group, right group).
  std::vector<std::pair<const std::vector<int>*, const std::vector<int>*>> fits;
  double count = 0.0;  // strings that fit

  static std::array<char, 3> Letters(int half) {
    return {static_cast<char>('A' + half / (kLetters * kLetters)),
            static_cast<char>('A' + (half / kLetters) % kLetters),
            static_cast<char>('A' + half % kLetters)};
  }

  explicit Halves(const Clues& clues) {
    for (int half = 0; half < kHalf; ++half) {
      const auto l = Letters(half);
      std::string keyLeft;
      std::string keyRight;
      for (const Clue& clue : clues) {
        int a = 0;
        int b = 0;
        for (std::size_t i = 0; i < 3; ++i) {
          a += clue.guess.size() == 6 && clue.guess[i] == l[i] ? 1 : 0;
          b += clue.guess.size() == 6 && clue.guess[i + 3] == l[i] ? 1 : 0;
        }
        keyLeft.push_back(static_cast<char>(a));
        keyRight.push_back(static_cast<char>(b));
      }
      left[keyLeft].push_back(half);
      right[keyRight].push_back(half);
    }
    for (const auto& [key, group] : left) {
      std::string need = key;
      bool possible = true;
      for (std::size_t k = 0; k < clues.size(); ++k) {
        const int rest = clues[k].hits - key[k];
        if (rest < 0 || rest > 3) possible = false;
        need[k] = static_cast<char>(rest);
      }
      if (!possible) continue;
      const auto match = right.find(need);
      if (match == right.end()) continue;
      fits.emplace_back(&group, &match->second);
      count += static_cast<double>(group.size()) * static_cast<double>(match->second.size());
    }
  }

  // The strings that fit, split by the hit count of `probe`.
  std::array<double, kOutcomes> Outcomes(const std::string& probe) const {
    std::array<double, kOutcomes> out{};
    for (const auto& [groupLeft, groupRight] : fits) {
      std::array<double, 4> a{};
      std::array<double, 4> b{};
      for (const int half : *groupLeft) {
        const auto l = Letters(half);
        int h = 0;
        for (std::size_t i = 0; i < 3; ++i) h += probe[i] == l[i] ? 1 : 0;
        a[static_cast<std::size_t>(h)] += 1.0;
      }
      for (const int half : *groupRight) {
        const auto l = Letters(half);
        int h = 0;
        for (std::size_t i = 0; i < 3; ++i) h += probe[i + 3] == l[i] ? 1 : 0;
        b[static_cast<std::size_t>(h)] += 1.0;
      }
      for (std::size_t x = 0; x < 4; ++x) {
        for (std::size_t y = 0; y < 4; ++y) out[x + y] += a[x] * b[y];
      }
    }
    return out;
  }

  std::string First() const {
    if (fits.empty()) return "AAAAAA";
    const auto l = Letters(fits.front().first->front());
    const auto r = Letters(fits.front().second->front());
    return std::string{l[0], l[1], l[2], r[0], r[1], r[2]};
  }
};

// What a probe tells: the entropy of its hit count over the strings that
// fit, and the chance it is the secret itself.
double Information(const std::array<double, kOutcomes>& outcomes, double count) {
  double bits = 0.0;
  for (const double n : outcomes) {
    if (n > 0.0) bits -= n / count * std::log2(n / count);
  }
  return bits + outcomes[kFound] / count;
}

}  // namespace

std::string Solver::Probe(const Clues& clues) const {
  const Halves halves(clues);
  std::string probe = halves.First();
  if (halves.count <= 2.0) return probe;
  double current = Information(halves.Outcomes(probe), halves.count);
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool changed = false;
    for (std::size_t pos = 0; pos < 6; ++pos) {
      for (int l = 0; l < kLetters; ++l) {
        std::string next = probe;
        next[pos] = static_cast<char>('A' + l);
        if (next == probe) continue;
        const double value = Information(halves.Outcomes(next), halves.count);
        if (value > current + 1e-9) {
          current = value;
          probe = next;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }
  return probe;
}

// --- playing whole games -----------------------------------------------------------

namespace {

// Decisions shared by the games of one run: each set of clues is decided
// once, by the first game that reaches it, while the others wait for it.
class DecisionMemo {
 public:
  explicit DecisionMemo(const Solver& solver) : solver_(solver) {}

  Solver::Choice Decide(const std::string& key, std::span<const int> candidates,
                        const Clues& clues) {
    std::promise<Solver::Choice> promise;
    std::shared_future<Solver::Choice> future;
    bool mine = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto found = decided_.find(key);
      if (found != decided_.end()) {
        future = found->second;
      } else {
        future = promise.get_future().share();
        decided_.emplace(key, future);
        mine = true;
      }
    }
    if (mine) {
      // A failure reaches every game waiting for this decision, not a hang.
      try {
        promise.set_value(solver_.Next(clues, candidates));
      } catch (...) {
        promise.set_exception(std::current_exception());
      }
    }
    return future.get();
  }

 private:
  const Solver& solver_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::shared_future<Solver::Choice>> decided_;
};

SolvedGame Play(const Solver& solver, std::string_view secret, int maxGuesses, DecisionMemo* memo) {
  SolvedGame game;
  const LetterCodes code = CodesOf(secret);
  Clues clues;
  std::vector<int> left(static_cast<std::size_t>(solver.WordCount()));
  std::iota(left.begin(), left.end(), 0);
  std::string key;
  float value = kStartValue;
  for (int turn = 0; turn < maxGuesses; ++turn) {
    Solver::Choice choice;
    if (clues.empty()) {
      choice = solver.FirstGuess();
    } else if (memo != nullptr) {
      choice = memo->Decide(key, left, clues);
    } else {
      choice = solver.Next(clues, left);
    }
    const std::int16_t hits = CountHits(choice.guess, code);
    clues.push_back({choice.guess, hits});
    key += choice.guess;
    key.push_back(static_cast<char>('0' + hits));
    const int index = choice.isWord ? solver.IndexOf(choice.guess) : -1;
    std::erase_if(left, [&](int c) {
      const int h =
          index >= 0 ? solver.PairHits(index, c) : CountHits(choice.guess, CodesOf(solver.Word(c)));
      return h != hits;
    });
    game.steps.push_back({choice.guess, hits, choice.isWord, left.size()});
    ++game.guesses;
    if (hits == kWordLength) {
      game.won = true;
      break;
    }
    value = ValueAfterGuess(value, choice.isWord);
  }
  game.score = ScoreOf(value);
  LetterCounts counts{};
  game.total = game.won ? WordTotal(game.score, RateLetters(code, counts)) : 0.0F;
  return game;
}

}  // namespace

SolvedGame SolveWord(const Solver& solver, std::string_view secret, int maxGuesses) {
  return Play(solver, secret, maxGuesses, nullptr);
}

SolvedAll SolveAll(const Solver& solver, const Workers& workers) {
  std::vector<std::string> words;
  for (int i = 0; i < solver.WordCount(); ++i) words.push_back(solver.Word(i));
  return SolveAll(solver, workers, words);
}

SolvedAll SolveAll(const Solver& solver, const Workers& workers,
                   std::span<const std::string> secrets) {
  const auto start = std::chrono::steady_clock::now();
  SolvedAll all;
  const std::size_t n = secrets.size();
  all.games.resize(n);
  DecisionMemo memo(solver);
  std::atomic<std::size_t> next{0};
  // A failure on a worker thread is thrown again here, once all are done.
  std::mutex failureMutex;
  std::exception_ptr failure;
  const auto work = [&] {
    try {
      for (std::size_t i = next++; i < n; i = next++) {
        all.games[i] = Play(solver, secrets[i], 200, &memo);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failureMutex);
      if (!failure) failure = std::current_exception();
      next = n;
    }
  };
  workers(work);
  if (failure) std::rethrow_exception(failure);
  double guesses = 0.0;
  double total = 0.0;
  std::size_t within = 0;
  for (const SolvedGame& game : all.games) {
    guesses += game.guesses;
    total += game.total;
    all.worstGuesses = std::max(all.worstGuesses, game.guesses);
    if (game.won && game.guesses <= 15) ++within;
  }
  if (n > 0) {
    all.averageGuesses = guesses / static_cast<double>(n);
    all.averageTotal = total / static_cast<double>(n);
    all.wonWithin15 = static_cast<double>(within) / static_cast<double>(n);
  }
  all.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return all;
}

std::uint64_t WordsDigest(std::span<const std::string> words) {
  // FNV-1a over the words, each ended by a line feed.
  std::uint64_t digest = 0xCBF29CE484222325ULL;
  for (const std::string& word : words) {
    for (const char c : word + "\n") {
      digest ^= static_cast<unsigned char>(c);
      digest *= 0x100000001B3ULL;
    }
  }
  return digest;
}

std::string OpeningTable(const std::vector<std::string>& words, const Workers& workers,
                         Solver::Tuning tuning, int clues) {
  tuning.opening = false;
  const Solver solver(words, tuning);
  // Level by level: the positions of one level are worked out side by
  // side, and the choices made there give the positions of the next.
  struct Position {
    std::string path;
    Clues clues;
    std::vector<int> candidates;
    Solver::Choice choice;
  };
  std::map<std::string, std::string> table;
  std::vector<Position> level;
  {
    std::vector<int> all(static_cast<std::size_t>(solver.WordCount()));
    std::iota(all.begin(), all.end(), 0);
    level.push_back({"", {}, std::move(all), solver.FirstGuess()});
  }
  for (int depth = 1; depth <= clues; ++depth) {
    std::vector<Position> next;
    for (const Position& from : level) {
      const auto parts = solver.Split(from.candidates, from.choice);
      for (int h = 0; h < kFound; ++h) {
        if (parts[static_cast<std::size_t>(h)].empty()) continue;
        Position to{from.path + static_cast<char>('0' + h),
                    from.clues,
                    parts[static_cast<std::size_t>(h)],
                    {}};
        to.clues.push_back({from.choice.guess, static_cast<std::int16_t>(h)});
        next.push_back(std::move(to));
      }
    }
    std::atomic<std::size_t> at{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    workers([&] {
      try {
        for (std::size_t i = at++; i < next.size(); i = at++) {
          next[i].choice = solver.OpeningChoice(next[i].clues, next[i].candidates);
        }
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        at = next.size();
      }
    });
    if (failure) std::rethrow_exception(failure);
    for (const Position& p : next) table[p.path] = p.choice.guess;
    level = std::move(next);
  }
  std::string text =
      DigestLine(words) + "\n" + TuningLine(tuning) + "\nfirst " + std::string(kFirstGuess) + "\n";
  for (const auto& [path, guess] : table) text += path + " " + guess + "\n";
  return text;
}

std::string OpeningTableSource(std::string_view table) {
  return "// The solver's choices at the start of every game, for the word file\n"
         "// data/ZEPHOR.DAT: the first lines name the words and the search they were\n"
         "// worked out with, and each line after the first guess the hit counts so far\n"
         "// and the next guess.\n"
         "// Made by make_zephor_opening (tools/), not written by hand: the tests make it\n"
         "// again and compare, so a change to the solver or the words that leaves it\n"
         "// stale fails them until it is made again.\n"
         "#pragma once\n"
         "\n"
         "#include <string_view>\n"
         "\n"
         "namespace wordgame {\n"
         "\n"
         "inline constexpr std::string_view kOpeningTable = R\"(" +
         std::string(table) +
         ")\";\n"
         "\n"
         "}  // namespace wordgame\n";
}

std::string SolvedGameText(const SolvedGame& game) {
  std::string text = "Guess  Word    Hits  Words left\n";
  int number = 0;
  for (const SolvedStep& step : game.steps) {
    ++number;
    char line[80];
    std::snprintf(line, sizeof line, "%5d  %s  %4d  %10zu%s\n", number, step.guess.c_str(),
                  step.hits, step.left, step.isWord ? "" : "  (not a word: costs 3)");
    text += line;
  }
  char line[120];
  if (game.won) {
    std::snprintf(line, sizeof line, "Found in %d %s: score %s, total %s\n", game.guesses,
                  game.guesses == 1 ? "guess" : "guesses",
                  tk::FormatUsing("###", game.score).c_str(),
                  tk::FormatUsing("###.##", game.total).c_str());
  } else {
    std::snprintf(line, sizeof line, "Not found in %d %s\n", game.guesses,
                  game.guesses == 1 ? "guess" : "guesses");
  }
  return text + line;
}

std::string SolvedAllText(const SolvedAll& all, unsigned workers) {
  char text[640];
  std::snprintf(text, sizeof text,
                "Words solved       %zu\n"
                "Average guesses    %.3f   (target: at most 7.079)\n"
                "Worst guesses      %d      (target: at most 12; 10 is the least possible)\n"
                "Average total      %.2f\n"
                "Won in 15 guesses  %.2f%%  (one column of the board)\n"
                "Time               %.1f s on %u threads (target: under 60 s)\n",
                all.games.size(), all.averageGuesses, all.worstGuesses, all.averageTotal,
                100.0 * all.wonWithin15, all.seconds, workers);
  return text;
}

}  // namespace wordgame
