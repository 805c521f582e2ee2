/*
 * Keeps the score of a round and of the day's best words, with no screen or input of its own. A
 * round starts from its secret; CountGuess numbers a guess when it is asked, and ScoreGuess later
 * records its hits and lowers the value if it missed. Once the word is found, FoundWord turns the
 * round into a table line by rating the secret's letters, and InsertTopWord places that line. The
 * state lives in the values the caller passes in.
 */
#include "wordgame/rules.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "toolkit/number_format.h"
#include "toolkit/text.h"
#include "toolkit/types.h"

namespace wordgame {

Round StartRound(std::string_view secret) {
  Round round;
  round.secret = std::string(secret);
  return round;
}

void CountGuess(Round& round) {
  round.guesses = static_cast<std::int16_t>(round.guesses + 1);
}

std::int16_t ScoreGuess(Round& round, std::string_view guess, bool isWord) {
  const std::int16_t hits = CountHits(guess, CodesOf(round.secret));
  round.clues.push_back({std::string(guess), hits});
  // The finding guess goes into the clues but costs nothing, so a word found at once keeps its
  // full 100.
  if (hits != kWordLength) round.value = ValueAfterGuess(round.value, isWord);
  return hits;
}

TopWord FoundWord(const Round& round, bool playerChose) {
  TopWord found;
  found.word = std::string(1, playerChose ? kChosenMark : ' ') + round.secret;
  found.guesses = round.guesses;
  // The total is made from the unrounded score; only the shown score is rounded to a whole number.
  const float score = ScoreOf(round.value);
  found.score = tk::RoundToInt(score);
  LetterCounts counts{};
  found.difficulty = RateLetters(CodesOf(round.secret), counts);
  found.total = WordTotal(score, found.difficulty);
  found.hinted = round.hinted;
  return found;
}

LetterCodes CodesOf(std::string_view word) {
  LetterCodes codes{};
  for (int i = 1; i <= kWordLength; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    // Places past the end of a short word hold 0. Going through unsigned char keeps codes above
    // 127 positive, as CountHits compares them.
    codes[static_cast<std::size_t>(i)] =
        at < word.size() ? static_cast<std::int16_t>(static_cast<unsigned char>(word[at])) : 0;
  }
  return codes;
}

float ValueAfterGuess(float value, bool isWord) {
  // The full price of 3 comes off first and a dictionary word gets 1 back: 100 becomes 97, then 98
  // for a word or 97 for any other guess.
  return value - static_cast<float>(kOtherGuessCost) +
         static_cast<float>(kOtherGuessCost - (isWord ? kWordGuessCost : kOtherGuessCost));
}

float ScoreOf(float value) {
  return value < 0.0F ? 0.0F : value;
}

float WordTotal(float score, float difficulty) {
  return score * difficulty;
}

int PickWordIndex(float r, int wordCount) {
  // With 5608 words, r = 0.5 gives 2804 + 1 = 2805.
  const int index = static_cast<int>(tk::FloorOf(r * static_cast<float>(wordCount))) + 1;
  // r is below 1, so index is 1..wordCount; the bounds only guard against a
  // generator that ever returned 1 or less than 0.
  return std::clamp(index, 1, std::max(wordCount, 1));
}

std::int16_t CountHits(std::string_view guess, const LetterCodes& secretCode) {
  std::int16_t hits = 0;
  for (int i = 1; i <= kWordLength; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    if (at < guess.size() &&
        static_cast<unsigned char>(guess[at]) == secretCode[static_cast<std::size_t>(i)]) {
      ++hits;
    }
  }
  return hits;
}

// PUZZLE rates 1.7: 1.0, 0.3 for each Z, 0.1 for the pair, and nothing for vowels, as it has two.
// The additions are in single precision, so changing their order could change the last bits of a
// rating.
float RateLetters(const LetterCodes& secretCode, LetterCounts& letterCount) {
  float difficulty = 1.0F;
  letterCount.fill(0);
  for (int i = 1; i <= kWordLength; ++i) {
    const int c = secretCode[static_cast<std::size_t>(i)];
    if (c == 'J' || c == 'Q' || c == 'X' || c == 'Z') {
      difficulty = difficulty + 0.3F;
    } else if (c == 'V' || c == 'W' || c == 'Y') {
      difficulty = difficulty + 0.2F;
    } else if (c == 'B' || c == 'K') {
      difficulty = difficulty + 0.1F;
    }
    // A secret typed by a player is letters A-Z; anything else is not
    // counted rather than indexed outside the table.
    if (c >= 'A' && c <= 'Z') ++letterCount[static_cast<std::size_t>(c - 64)];
  }
  for (std::size_t letter = 1; letter <= 26; ++letter) {
    const int n = letterCount[letter];
    if (n == 2) {
      difficulty = difficulty + 0.1F;
    } else if (n == 3 || n == 4) {
      difficulty = difficulty + 0.5F;
    }
  }
  const int vowels = letterCount['A' - 64] + letterCount['E' - 64] + letterCount['I' - 64] +
                     letterCount['O' - 64] + letterCount['U' - 64];
  if (vowels < 2) difficulty = difficulty + 0.2F;
  if (difficulty > 2.0F) difficulty = 2.0F;
  return difficulty;
}

std::int16_t SearchWords(std::span<const std::uint8_t> dictionary, std::int16_t wordCount,
                         std::string_view guess) {
  const auto needed = (static_cast<std::size_t>(wordCount) + 1) * kWordLength;
  // The size must cover element 0 as well, since a guess that sorts before element 1 moves the
  // midpoint down to 0.
  if (wordCount < 1 || dictionary.size() < needed) return 0;
  const auto word = [&](int i) {
    const auto at = static_cast<std::size_t>(i) * kWordLength;
    return std::string_view(reinterpret_cast<const char*>(dictionary.data()) + at, kWordLength);
  };
  int lo = 0;
  int hi = wordCount + 1;
  int last = 0;
  for (;;) {
    const int mid = lo + (hi - lo) / 2;
    // Once the bounds are neighbours the midpoint stays at lo, so a repeat means nothing is left
    // to try. The words must be sorted in the order CompareText uses.
    if (mid == last) return tk::kFalse;
    last = mid;
    const int order = tk::CompareText(word(mid), guess);
    if (order < 0) {
      lo = mid;
    } else if (order > 0) {
      hi = mid;
    } else {
      return tk::kTrue;
    }
  }
}

// Reading the cents back from the printed text makes the comparison round exactly as the table
// does: 87.50 gives 8750.
long ShownCents(float total) {
  // The digits as printed, without the point (and without the "%" of a
  // total too wide for the field).
  long cents = 0;
  bool negative = false;
  for (const char c : tk::FormatUsing("###.##", total)) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
  }
  return negative ? -cents : cents;
}

int InsertTopWord(TopWords& topWords, const TopWord& won) {
  const long cents = ShownCents(won.total);
  for (std::size_t k = 0; k < topWords.size(); ++k) {
    // The strict comparison keeps the earlier of two equal totals above, and a total shown as 0.00
    // never displaces an empty entry. The table must already run from highest to lowest.
    if (ShownCents(topWords[k].total) < cents) {
      // Moving from the last place upward copies each entry before it is overwritten. With 150,
      // 120 and three empty entries, a total of 130 takes place 2 and 120 moves to 3.
      for (std::size_t j = topWords.size() - 1; j > k; --j) topWords[j] = topWords[j - 1];
      topWords[k] = won;
      return static_cast<int>(k) + 1;
    }
  }
  return 0;
}

}  // namespace wordgame
