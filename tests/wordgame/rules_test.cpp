#include "wordgame/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/console.h"

namespace wordgame {
namespace {

TEST(Round, GuessesScoredOnTheRoundCostWhatTheyMiss) {
  Round round = StartRound("SCREAM");
  struct Case {
    const char* guess;
    bool isWord;
    int hits;
    float value;  // after the guess
  };
  const Case cases[] = {
      {"CREAMS", true, 0, 98.0F},   // a dictionary word that misses costs 2
      {"QQQQQQ", false, 0, 95.0F},  // any other six letters cost 3
      {"SCRIMP", true, 3, 93.0F},
      {"SCREAM", true, 6, 93.0F},  // the find costs nothing
  };
  for (const Case& c : cases) {
    CountGuess(round);
    EXPECT_EQ(ScoreGuess(round, c.guess, c.isWord), c.hits) << c.guess;
    EXPECT_EQ(round.value, c.value) << c.guess;
    EXPECT_EQ(round.clues.back().guess, c.guess);
    EXPECT_EQ(round.clues.back().hits, c.hits);
  }
  EXPECT_EQ(round.guesses, 4);
  EXPECT_EQ(round.clues.size(), 4U);
  // The next word starts afresh.
  round = StartRound("ABACUS");
  EXPECT_EQ(round.secret, "ABACUS");
  EXPECT_EQ(round.guesses, 0);
  EXPECT_TRUE(round.clues.empty());
  EXPECT_EQ(round.value, kStartValue);
  EXPECT_FALSE(round.hinted);
}

TEST(Round, TheFoundWordsLine) {
  struct Case {
    const char* secret;
    bool playerChose;
    std::int16_t guesses;
    float value;
    bool hinted;
    const char* word;
    std::int16_t score;
    const char* total;  // as the table shows it
  };
  const Case cases[] = {
      {"SCREAM", false, 1, 100.0F, false, " SCREAM", 100, "100.00"},
      {"ABACUS", true, 12, 67.0F, false,
       "\xF9"
       "ABACUS",
       67, " 80.40"},
      {"SYZYGY", false, 40, -17.0F, true, " SYZYGY", 0, "  0.00"},  // never below 0
  };
  for (const Case& c : cases) {
    Round round = StartRound(c.secret);
    round.guesses = c.guesses;
    round.value = c.value;
    round.hinted = c.hinted;
    const TopWord found = FoundWord(round, c.playerChose);
    EXPECT_EQ(found.word, c.word) << c.secret;
    EXPECT_EQ(found.guesses, c.guesses) << c.secret;
    EXPECT_EQ(found.score, c.score) << c.secret;
    LetterCounts counts{};
    EXPECT_EQ(found.difficulty, RateLetters(CodesOf(c.secret), counts)) << c.secret;
    EXPECT_EQ(tk::FormatUsing("###.##", found.total), c.total) << c.secret;
    EXPECT_EQ(found.hinted, c.hinted) << c.secret;
  }
}

TEST(CountHits, CountsOnlyLettersInTheirPlace) {
  struct Case {
    const char* secret;
    const char* guess;
    int hits;
  };
  const Case cases[] = {
      {"SCREAM", "CREAMS", 0},                           // every letter present, none in place
      {"SCREAM", "SCRIMP", 3}, {"SCREAM", "SSSSSS", 1},  // a repeated letter scores per position
      {"SCREAM", "SCREAM", 6}, {"SCREAM", "MAERCS", 0},
      {"AAAAAA", "BANANA", 3}, {"SCREAM", "XXXXXM", 1},  // the last position counts
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountHits(c.guess, CodesOf(c.secret)), c.hits) << c.secret << " " << c.guess;
  }
}

TEST(RateLetters, RatingsAsTheWinScreenShowsThem) {
  struct Case {
    const char* secret;
    const char* shown;
  };
  const Case cases[] =
      {
          {"SCREAM", "1.0"}, {"ABACUS", "1.2"}, {"ZYGOTE", "1.5"}, {"RHYTHM", "1.5"},
          {"BANANA", "1.7"}, {"KNOBBY", "1.8"}, {"SYZYGY", "2.0"}, {"AAAAAA", "1.0"},
          {"BOBBED", "1.8"},  // B 0.1 three times; B tripled 0.5; two vowels
          {"QUEUED", "1.5"},  // Q 0.3; U and E doubled 0.1 each
          {"EEEEXX", "2.0"},  // 2.2 before the limit: X twice, E four times, X doubled
      };
  for (const Case& c : cases) {
    LetterCounts counts{};
    const float rating = RateLetters(CodesOf(c.secret), counts);
    EXPECT_EQ(tk::FormatUsing("#.#", rating), c.shown) << c.secret;
    EXPECT_GE(rating, 1.0F);
    EXPECT_LE(rating, 2.0F);
  }
}

TEST(RateLetters, LimitIsExactlyTwoAndCountsAreLeft) {
  LetterCounts counts{};
  counts[3] = 9;  // stale counts from an earlier word are cleared
  EXPECT_EQ(RateLetters(CodesOf("SYZYGY"), counts), 2.0F);
  EXPECT_EQ(counts['Y' - 64], 3);
  EXPECT_EQ(counts['S' - 64], 1);
  EXPECT_EQ(counts[3], 0);
}

TEST(Scoring, ValueScoreAndTotal) {
  struct Case {
    const char* what;
    std::vector<bool> guesses;  // each guess that did not find the word: a dictionary word?
    float score;
    float difficulty;
    const char* total;  // as the table shows it
  };
  const Case cases[] = {
      {"found at once", {}, 100, 1.0F, "100.00"},
      {"a word costs 2, other letters 3", {true, false, false}, 92, 1.5F, "138.00"},
      {"34 other guesses: below 0, scored 0", std::vector<bool>(34, false), 0, 2.0F, "  0.00"},
      {"50 words: exactly 0", std::vector<bool>(50, true), 0, 1.2F, "  0.00"},
      {"eleven misses, as on the win screen", std::vector<bool>(11, false), 67, 1.2F, " 80.40"},
  };
  for (const Case& c : cases) {
    float value = kStartValue;
    for (const bool isWord : c.guesses) value = ValueAfterGuess(value, isWord);
    EXPECT_EQ(ScoreOf(value), c.score) << c.what;
    EXPECT_EQ(tk::FormatUsing("###.##", WordTotal(ScoreOf(value), c.difficulty)), c.total)
        << c.what;
  }
}

TopWord Entry(const char* word, float total) {
  TopWord t;
  t.word = std::string(" ") + word;
  t.total = total;
  return t;
}

TEST(InsertTopWord, KeepsTheFiveBestInOrder) {
  struct Case {
    const char* name;
    std::vector<float> totals;  // won in this order
    std::vector<int> places;    // what each insertion returned
    std::vector<float> table;   // the totals left, top first
  };
  const Case cases[] = {
      {"sixth word smaller than all",
       {50, 60, 70, 80, 90, 40},
       {1, 1, 1, 1, 1, 0},
       {90, 80, 70, 60, 50}},
      {"sixth word beats the fifth",
       {50, 60, 70, 80, 90, 55},
       {1, 1, 1, 1, 1, 5},
       {90, 80, 70, 60, 55}},
      {"sixth word equal to the fifth",
       {50, 60, 70, 80, 90, 50},
       {1, 1, 1, 1, 1, 0},
       {90, 80, 70, 60, 50}},
      {"total 0 never entered", {0, 80.4F, 0}, {0, 1, 0}, {80.4F, 0, 0, 0, 0}},
      {"equal totals, first stays above", {100, 100, 120}, {1, 2, 1}, {120, 100, 100, 0, 0}},
      // Compared as shown: 150.00 both, though the second is larger.
      {"equal to the cent", {150.0F, 150.000015F}, {1, 2}, {150.0F, 150.000015F, 0, 0, 0}},
      {"a cent apart", {150.004F, 150.006F}, {1, 1}, {150.006F, 150.004F, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TopWords table{};
    for (std::size_t i = 0; i < c.totals.size(); ++i) {
      EXPECT_EQ(InsertTopWord(table, Entry("WORDSX", c.totals[i])), c.places[i])
          << c.name << " word " << i + 1;
    }
    for (std::size_t k = 0; k < table.size(); ++k) {
      EXPECT_EQ(table[k].total, c.table[k]) << c.name << " entry " << k + 1;
    }
  }
}

TEST(InsertTopWord, EqualTotalsKeepTheEarlierWordAbove) {
  TopWords table{};
  InsertTopWord(table, Entry("SCREAM", 100));
  InsertTopWord(table, Entry("CREAMS", 100));
  EXPECT_EQ(table[0].word, " SCREAM");
  EXPECT_EQ(table[1].word, " CREAMS");
}

// The dictionary as the game holds it: element 0 empty, then the words.
std::vector<std::uint8_t> Dictionary(const std::vector<std::string>& words) {
  std::vector<std::uint8_t> bytes(kWordLength, 0);
  for (const std::string& w : words) bytes.insert(bytes.end(), w.begin(), w.end());
  return bytes;
}

TEST(SearchWords, SmallDictionaryBounds) {
  // Sized exactly, so a read past the last element is caught by the
  // sanitizer build.
  const auto dict = Dictionary({"BBBBBB", "DDDDDD", "FFFFFF"});
  struct Case {
    const char* guess;
    int found;
  };
  const Case cases[] = {
      {"BBBBBB", -1}, {"DDDDDD", -1}, {"FFFFFF", -1}, {"AAAAAA", 0},
      {"CCCCCC", 0},  {"EEEEEE", 0},  {"ZZZZZZ", 0},  {"BBBBBA", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchWords(dict, 3, c.guess), c.found) << c.guess;
  }
  // A guess of zero bytes equals the never-loaded element 0 only in bytes it
  // does not have: element 0 never matches a six-letter guess.
  EXPECT_EQ(SearchWords(dict, 3, std::string(6, 'A')), 0);
  // A storage too small for the count is not searched at all.
  EXPECT_EQ(SearchWords(std::span<const std::uint8_t>(dict).first(12), 3, "BBBBBB"), 0);
}

std::string ReadWordFile() {
  std::ifstream in(ZEPHOR_SOURCE_DAT, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitWords(const std::string& bytes) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at + kWordLength <= bytes.size(); at += kWordLength) {
    words.push_back(bytes.substr(at, kWordLength));
  }
  return words;
}

TEST(WordFile, FormatAsTheGameReadsIt) {
  const std::string bytes = ReadWordFile();
  ASSERT_EQ(bytes.size(), 33648U);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
  const auto words = SplitWords(bytes);
  ASSERT_EQ(words.size(), static_cast<std::size_t>(kWordCount));
  EXPECT_EQ(words.front(), "ABACUS");
  EXPECT_EQ(words.back(), "ZYGOTE");
  EXPECT_TRUE(std::adjacent_find(words.begin(), words.end(), std::greater_equal<>()) == words.end())
      << "words not strictly ascending";
  for (const char* example : {"SCREAM", "CREAMS", "SCRIMP", "AIDING", "AILING"}) {
    EXPECT_TRUE(std::binary_search(words.begin(), words.end(), example)) << example;
  }
}

}  // namespace
}  // namespace wordgame
