// The word game's rules that need no screen: a round of one secret word as a
// plain value and the guesses scored on it, the difficulty rating of a
// secret, the dictionary search and today's top words.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wordgame {

inline constexpr std::int16_t kWordCount = 5608;
inline constexpr int kWordLength = 6;

// Character codes of a word's six letters in elements 1..6 (element 0 unused).
using LetterCodes = std::array<std::int16_t, kWordLength + 1>;
// Working counts of each letter, 1 = A to 26 = Z (element 0 unused).
using LetterCounts = std::array<std::int16_t, 27>;

// A word's value before its first guess; each guess that does not find it
// costs 2 when it is a dictionary word and 3 otherwise.
inline constexpr float kStartValue = 100.0F;
inline constexpr int kWordGuessCost = 2;
inline constexpr int kOtherGuessCost = 3;

LetterCodes CodesOf(std::string_view word);

// The value after one more guess that did not find the word.
float ValueAfterGuess(float value, bool isWord);
// The score of a found word: its value, never below 0.
float ScoreOf(float value);
// The total of a found word: score times difficulty, in single precision.
float WordTotal(float score, float difficulty);

// The dictionary element 1..wordCount a random number 0 <= r < 1 picks.
int PickWordIndex(float r, int wordCount);

// Positions 1..6 where the guess has the secret's letter. A letter of the
// secret in another place scores nothing.
std::int16_t CountHits(std::string_view guess, const LetterCodes& secretCode);

// The rating 1.0 to 2.0 of a secret: unusual letters per occurrence, doubled
// and tripled letters, few vowels. Every sum is a single, in the order given
// in the code; `letterCount` is left holding the counts.
float RateLetters(const LetterCodes& secretCode, LetterCounts& letterCount);

// The dictionary as the word file fills it: element i (0..wordCount) at
// bytes 6i..6i+5, element 0 never loaded. Binary search with exclusive
// bounds that stops when the midpoint repeats; tk::kTrue when found, else tk::kFalse.
// Reads no element outside 0..wordCount.
std::int16_t SearchWords(std::span<const std::uint8_t> dictionary, std::int16_t wordCount,
                         std::string_view guess);

// One guess and the hit count it got.
struct Clue {
  std::string guess;
  std::int16_t hits = 0;
};
using Clues = std::vector<Clue>;

// The round of one secret word, from the choice of the secret to its end: a
// plain value, started afresh by assignment for every word.
struct Round {
  std::string secret = std::string(kWordLength, ' ');
  // The number of the guess being made: counted when it is asked, so a
  // word given up keeps the number of the guess it was given up at.
  std::int16_t guesses = 0;
  Clues clues;                // every guess scored and its hit count, in order
  float value = kStartValue;  // what finding the word is worth now
  bool hinted = false;        // a hint was shown for this word
};

// A fresh round for `secret`.
Round StartRound(std::string_view secret);
// The next guess is asked: it takes the next number.
void CountGuess(Round& round);
// Scores the six letters of `guess` (`isWord`: a dictionary word): its hits
// go into the clues, and a guess that does not find the word costs its
// price. Returns the hits.
std::int16_t ScoreGuess(Round& round, std::string_view guess, bool isWord);

// One line of today's top words.
struct TopWord {
  std::string word = std::string(7, ' ');  // mark, then the six letters
  std::int16_t guesses = 0;
  std::int16_t score = 0;
  float difficulty = 0.0F;
  float total = 0.0F;   // 0: an empty entry
  bool hinted = false;  // found with hints
};
using TopWords = std::array<TopWord, 5>;

// The mark before a word the player chose, in the result line and today's
// top words (the same dot that marks a dictionary guess).
inline constexpr char kChosenMark = '\xF9';

// The found word of a round as a line of today's top words: the mark of a
// chosen word and the secret, the guesses, the value as scored (never below
// 0), the secret's difficulty and the total.
TopWord FoundWord(const Round& round, bool playerChose);

// A total in cents as the table shows it ("###.##").
long ShownCents(float total);

// Puts `won` above the first entry with a smaller total, pushing the rest
// down (the last falls off). Totals are compared as shown, to the cent:
// equal totals keep the earlier word above; a total no entry is below is
// not entered. Returns the place 1..5, or 0.
int InsertTopWord(TopWords& topWords, const TopWord& won);

}  // namespace wordgame
