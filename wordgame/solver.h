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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wordgame/rules.h"

namespace wordgame {

// The first guess of every game: the one the solver's own search picks from
// the whole word list (a test holds it to that), so no game waits for it.
inline constexpr std::string_view kFirstGuess = "SEATED";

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
  };

  // The dictionary: six capital letters a word, in the word file's order.
  explicit Solver(std::vector<std::string> words);
  Solver(std::vector<std::string> words, Tuning tuning);

  int WordCount() const { return static_cast<int>(words_.size()); }
  const std::string& Word(int i) const { return words_[static_cast<std::size_t>(i)]; }
  // The index of a dictionary word, or -1.
  int IndexOf(std::string_view guess) const;
  // The hit count of dictionary words a and b, from the table of all pairs.
  std::uint8_t PairHits(int a, int b) const {
    return pairHits_[static_cast<std::size_t>(a) * words_.size() + static_cast<std::size_t>(b)];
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

  // With no dictionary word left: the guess whose hit count splits the
  // strings of six letters that fit every clue most evenly.
  std::string Probe(const Clues& clues) const;

 private:
  struct Scored;
  double Value(std::span<const int> candidates, int depth) const;
  int DepthFor(std::size_t count) const;
  double Settle(std::span<const int> candidates) const;
  std::vector<Scored> Shortlist(std::span<const int> candidates, std::size_t keep) const;
  double Weigh(std::span<const int> candidates, const Choice& guess, int depth) const;
  std::vector<std::vector<int>> Split(std::span<const int> candidates, const Choice& guess) const;
  std::string GrowProbe(std::span<const int> candidates, std::string start) const;

  std::vector<std::string> words_;
  std::vector<std::array<char, 6>> letters_;
  std::vector<std::uint8_t> pairHits_;
  std::vector<float> difficulty_;
  Tuning tuning_;
  Choice first_;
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
// Runs `work` on each of its workers at once and returns when every one is
// done (the program runs one a processor core; `work` takes the next
// secret until none is left).
using Workers = std::function<void(const std::function<void()>& work)>;
SolvedAll SolveAll(const Solver& solver, const Workers& workers);
// The same for the given secrets only, each decision shared between them.
SolvedAll SolveAll(const Solver& solver, const Workers& workers,
                   std::span<const std::string> secrets);

// The reports of --solve and --solve-all.
std::string SolvedGameText(const SolvedGame& game);
std::string SolvedAllText(const SolvedAll& all, unsigned workers);

}  // namespace wordgame
