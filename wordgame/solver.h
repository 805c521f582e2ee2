// The word game's solver: from the guesses so far and their hit counts, the
// dictionary words still possible and the next guess that gives the highest
// expected total (score times difficulty), then the fewest guesses. A guess
// may be any six letters: one that is no dictionary word costs 3 instead of
// 2, which the solver weighs. Pure: no screen, no host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "wordgame/rules.h"

namespace wordgame {

// The first guess of every game: the one the solver's own search picks from
// the whole word list (a test holds it to that), so no game waits for it.
inline constexpr std::string_view kFirstGuess = "SEATED";

// Runs `work` on each of its workers at once and returns when every one is
// done (the program runs one a processor core; `work` takes the next
// piece of work until none is left).
using Workers = std::function<void(const std::function<void()>& work)>;

class Solver {
 public:
  // How far the solver looks ahead, and how many guesses it weighs there.
  struct Tuning {
    int depth = 2;        // guesses weighed in full: the next one and those after it
    int shortlist = 8;    // the best guesses by a one-step estimate weighed in full
    int probeStarts = 3;  // guesses of any letters grown from the best words
    // Sets of at most this many words get one guess more of lookahead, over
    // half the shortlist: they are cheap to search, and most long games are
    // decided among them.
    std::size_t deeperUpTo = 1000;
    // The most guesses any dictionary word may take (0: no bound): a guess
    // is taken only when a cautious player, one that always makes the
    // largest set of words left smallest, could finish every word left
    // after it within the guesses that remain.
    int mostGuesses = 12;
    // The search at the start of a game, at every position of the solver's
    // own games with at most kOpeningClues clues: worked out once into the
    // opening table, it can afford to look further ahead.
    int openingDepth = 3;
    int openingShortlist = 8;
    std::size_t openingDeeperUpTo = 1000;
    // Take the choices at the start of a game from the opening table built
    // into the program, when it was made from the same words and this
    // tuning; otherwise every choice is worked out when it is asked for.
    bool opening = true;
  };

  // The dictionary: six capital letters a word, in the word file's order.
  explicit Solver(std::vector<std::string> words);
  Solver(std::vector<std::string> words, Tuning tuning);
  // The same with the text of an opening table other than the built-in one
  // (OpeningTable below); it too is used only where it holds.
  Solver(std::vector<std::string> words, Tuning tuning, std::string_view openingTable);

  int WordCount() const { return static_cast<int>(words_.size()); }
  const std::string& Word(int i) const { return words_[static_cast<std::size_t>(i)]; }
  // The index of a dictionary word, or -1.
  int IndexOf(std::string_view guess) const;
  // The hit count of dictionary words a and b.
  std::uint8_t PairHits(int a, int b) const {
    return HitsOfCodes(codes_[static_cast<std::size_t>(a)], codes_[static_cast<std::size_t>(b)]);
  }
  // A word of six capital letters packed five bits a letter, and the hit
  // count of two such words: the places where they differ are the fields of
  // their exclusive or that are not zero.
  static std::uint32_t CodeOf(std::string_view word);
  static std::uint8_t HitsOfCodes(std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t kLow4 = 0x1EF7BDEFU;  // the low four bits of each field
    constexpr std::uint32_t kHigh = 0x21084210U;  // the high bit of each field
    constexpr std::uint32_t kSum = 0x02108421U;   // adds the six fields into the top one
    const std::uint32_t x = a ^ b;
    const std::uint32_t differ = ((((x & kLow4) + kLow4) | x) & kHigh) >> 4;
    return static_cast<std::uint8_t>(6 - (((differ * kSum) >> 25) & 0x1FU));
  }
  // The difficulty rating of dictionary word i, as the game rates it.
  float Difficulty(int i) const { return difficulty_[static_cast<std::size_t>(i)]; }

  // The dictionary words that give every clue its hit count, in order.
  std::vector<int> Candidates(const Clues& clues) const;

  struct Choice {
    std::string guess;
    bool isWord = false;
  };
  // The guess for the first move, the same in every game.
  const Choice& FirstGuess() const { return first_; }
  // The best next guess when `candidates` (dictionary indices, not empty)
  // are the words still possible.
  Choice Best(std::span<const int> candidates) const;
  // The same with `guessesLeft` guesses to find every one of them (0: no
  // bound).
  Choice Best(std::span<const int> candidates, int guessesLeft) const;
  // The most guesses the cautious player needs to find any of `candidates`.
  int CautiousWorst(std::span<const int> candidates) const;
  // What `guess` is expected to cost still, in points per word (weighted by
  // difficulty), when `candidates` are possible: the measure Best minimises.
  double ExpectedCost(std::span<const int> candidates, const Choice& guess) const;
  // The best next guess after `clues`; the first guess when there are none.
  // With no dictionary word left, a guess of any letters that tells most
  // about the letters of the secret.
  Choice Next(const Clues& clues) const;
  // The same when `candidates` are already known to be the words that fit
  // `clues`.
  Choice Next(const Clues& clues, std::span<const int> candidates) const;

  // Whether the choices at the start of a game come from the opening table.
  bool UsesOpening() const { return !opening_.empty(); }

  // With no dictionary word left: the guess whose hit count splits the
  // strings of six letters that fit every clue most evenly.
  std::string Probe(const Clues& clues) const;

 private:
  struct Scored;
  struct Memo;
  struct Search {
    int depth;
    int shortlist;
    int probeStarts;
    std::size_t deeperUpTo;
  };
  Search NormalSearch() const;
  Search OpeningSearch() const;
  Choice Best(std::span<const int> candidates, int guessesLeft, const Search& search) const;
  // The choice at a position of the opening table, worked out afresh.
  Choice OpeningChoice(const Clues& clues, std::span<const int> candidates) const;
  struct WorstMemo;
  Choice Cautious(std::span<const int> candidates) const;
  int Worst(std::span<const int> candidates, WorstMemo& memo) const;
  bool Fits(std::span<const int> candidates, const Choice& guess, int guessesLeft,
            WorstMemo& memo) const;
  double Value(std::span<const int> candidates, int depth, Memo& memo) const;
  int DepthFor(std::size_t count) const;
  double Settle(std::span<const int> candidates, Memo& memo) const;
  std::vector<Scored> Shortlist(std::span<const int> candidates, std::size_t keep,
                                int probeStarts) const;
  // What `guess` costs over `candidates` with `depth` guesses of lookahead
  // after it. With a bound, a figure above the bound once the guess is
  // shown to cost more, without working out the rest.
  static constexpr double kNoBound = std::numeric_limits<double>::infinity();
  double Weigh(std::span<const int> candidates, const Choice& guess, int depth, Memo& memo,
               double bound = kNoBound) const;
  // A part's value when it is known or cheap (`exact` set), otherwise the
  // least it can be; `weight` is the part's weight.
  double Least(std::span<const int> candidates, int depth, double weight, Memo& memo,
               bool& exact) const;
  std::vector<std::vector<int>> Split(std::span<const int> candidates, const Choice& guess) const;
  std::string GrowProbe(std::span<const int> candidates, std::string start) const;
  void LoadOpening(std::string_view table);
  friend std::string OpeningTable(const std::vector<std::string>& words, const Workers& workers,
                                  Tuning tuning, int clues);
  double Estimate(std::size_t n) const { return estimate_[n]; }
  double Weight(int i) const { return weight_[static_cast<std::size_t>(i)]; }

  std::vector<std::string> words_;
  std::vector<std::array<char, 6>> letters_;
  std::vector<std::uint32_t> codes_;
  std::vector<float> difficulty_;
  // Each word's difficulty in tenths, the unit the search sums exactly.
  std::vector<std::uint32_t> tenths_;
  std::vector<double> weight_;  // the same in units
  // The estimate of an unsplit set of each size 0..WordCount().
  std::vector<double> estimate_;
  // The one-step estimate's factor for a part of each size, per tenth of
  // weight, in units of 2^-32 rounded down: what a quick first look at a
  // guess multiplies by.
  std::vector<std::uint64_t> perTenthFixed_;
  // For each place (6 rows of WordCount()), the group of the words alike in
  // every other place.
  std::vector<std::uint32_t> alikeGroup_;
  // For each depth of lookahead from none, the least a set of each size of
  // words of weight one costs after a guess, whatever it is.
  std::vector<std::vector<double>> evenSplit_;
  // Whether no two words have the same letters.
  bool distinctCodes_ = true;
  Tuning tuning_;
  Choice first_;
  // The opening table's choices, keyed by the hit counts of the clues so
  // far ("0" after the first guess got none, "02" after the second got two).
  std::unordered_map<std::string, Choice> opening_;
};

// One solved game: each guess with its hit count and the dictionary words
// still possible after it.
struct SolvedStep {
  std::string guess;
  std::int16_t hits = 0;
  bool isWord = false;
  std::size_t left = 0;
};
struct SolvedGame {
  std::vector<SolvedStep> steps;
  bool won = false;
  int guesses = 0;
  float score = 0.0F;  // the value as the game scores it
  float total = 0.0F;  // score times difficulty
};

// Plays the solver against `secret` as the game would score it, for at most
// `maxGuesses` guesses.
SolvedGame SolveWord(const Solver& solver, std::string_view secret, int maxGuesses = 200);

// Every dictionary word solved, in dictionary order, on `threads` threads.
struct SolvedAll {
  std::vector<SolvedGame> games;
  double averageGuesses = 0;
  int worstGuesses = 0;
  double averageTotal = 0;
  double wonWithin15 = 0;  // the share of words found in 15 guesses or fewer
  double seconds = 0;
};
SolvedAll SolveAll(const Solver& solver, const Workers& workers);
// The same for the given secrets only, each decision shared between them.
SolvedAll SolveAll(const Solver& solver, const Workers& workers,
                   std::span<const std::string> secrets);

// The opening table: the solver's choice, worked out afresh, at every
// position of its own games that has at most `clues` clues. The program
// carries this text for its word file in wordgame/solver_opening.h, made by
// make_zephor_opening (tools/); the tests make it again and compare.
inline constexpr int kOpeningClues = 3;
std::string OpeningTable(const std::vector<std::string>& words, const Workers& workers,
                         Solver::Tuning tuning = {}, int clues = kOpeningClues);
// The source file that carries a table.
std::string OpeningTableSource(std::string_view table);
// A 64-bit digest of a word list, the same on every build.
std::uint64_t WordsDigest(std::span<const std::string> words);

// The reports of --solve and --solve-all.
std::string SolvedGameText(const SolvedGame& game);
std::string SolvedAllText(const SolvedAll& all, unsigned workers);

}  // namespace wordgame
