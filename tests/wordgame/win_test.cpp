// Who sets the secret, the win screen's result line, today's top words and
// the play-again prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_harness.h"
#include "support/screen_rows.h"

namespace wordgame::testing {
namespace {

using test_support::Block;
using test_support::Rows;

TEST(ChooseSecret, PlayerTypesSixLettersWithoutHelpOrStop) {
  // F1 and F10 do nothing while fewer than six letters are typed; a short
  // secret is refused and asked again; after six letters F10 beeps.
  const auto run = Play(
      "xY"
      "AB{F1}{F10}C{Enter}"
      "aaaaaa{F10}{Enter}");
  ASSERT_TRUE(run->scriptEnded);
  const auto asked = run->Showing(22, 24, "Enter the secret ZEPHORA word");
  ASSERT_FALSE(asked.empty());
  // The box is drawn again with a double frame.
  EXPECT_EQ(Text(asked.front()->screen, 21, 17, 2), "\xC9\xCD");
  EXPECT_EQ(asked.front()->cursorRow, 23);
  EXPECT_EQ(asked.front()->cursorCol, 37);
  EXPECT_TRUE(asked.front()->cursorVisible);
  // After the refused "ABC" the entry line is blank again.
  const auto retry = run->Showing(23, 37, "       ");
  ASSERT_GE(retry.size(), 2U);
  EXPECT_EQ(retry.back()->tones, 2U);
  EXPECT_EQ(run->Tones(5000).size(), 3U);
  EXPECT_EQ(run->game->round().secret, "AAAAAA");
  EXPECT_EQ(run->game->playerChose(), -1);
  // The board of the new word is up, waiting for guess 1.
  EXPECT_EQ(Text(run->screen(), 3, 4, 8), "Guess  1");
  EXPECT_EQ(Text(run->screen(), 1, 1, 1), "\xDA");
}

TEST(ChooseSecret, AnyOtherKeyLetsTheComputerChoose) {
  for (const char* key : {"n", "{Enter}", "{F1}", "y"}) {
    SCOPED_TRACE(key);
    const auto run = Play(std::string("x") + key);
    ASSERT_TRUE(run->scriptEnded);
    if (std::string(key) == "y") {
      // Lower-case y counts as Y.
      EXPECT_FALSE(run->Showing(22, 24, "Enter the secret ZEPHORA word").empty());
      continue;
    }
    EXPECT_EQ(run->game->playerChose(), 0);
    const Zephor& view = *run->game;
    EXPECT_EQ(
        SearchWords(view.dictionary().Elements(), view.dictionary().Count(), view.round().secret),
        -1)
        << view.round().secret;
    EXPECT_TRUE(run->Tones(5000).empty());
  }
}

struct ResultCase {
  const char* name;
  bool playerSets;
  std::string line;  // row 19, columns 13 to 66
};

TEST(ShowWin, ResultLineAndFirstTopWord) {
  // Twelve guesses, eleven of them not words: 100 - 11 x 3 = 67.
  std::string secret = "ABACUS";
  const auto run = Play(Begin(secret) + Misses(11) + Guess(secret) + "x");
  ASSERT_TRUE(run->scriptEnded);
  const auto won = run->Showing(22, 34, "YOU GUESSED IT!");
  ASSERT_EQ(won.size(), 1U);
  // The result line under the guesses, and the found message.
  EXPECT_EQ(Block(won.front()->screen, 18, 9, 20, 71),
            "┌─────WORD─────GUESSES───────SCORE─────DIFFICULTY────TOTAL────┐\n"
            "│   ∙ABACUS       12           67         1.2        80.40    │\n"
            "└─────────────────────────────────────────────────────────────┘\n");
  EXPECT_EQ(Block(won.front()->screen, 22, 19, 23, 62),
            "               YOU GUESSED IT!              \n"
            "           Hit any key to continue          \n");

  // Then the top words: the one entry, over the guess list wiped around it.
  EXPECT_EQ(Rows(run->screen(), 1, 25),
            R"(┌──────────────────────────────────────────────────────────────────────────────┐
│                                                                              │
│       ┌─────────────────────────────────────────────────────────────┐        │
│       │                      TODAY'S TOP WORDS                      │        │
│       │                                                             │        │
│       │     WORD     GUESSES      SCORE     DIFFICULTY     TOTAL    │        │
│       │                                                             │        │
│       │   ∙ABACUS       12          67         1.2         80.40    │        │
│       │                                                             │        │
│       │                                                             │        │
│       │                                                             │        │
│       │                                                             │        │
│       │                                                             │        │
│       └─────────────────────────────────────────────────────────────┘        │
│                                                                              │
│                                                                              │
│                                                                              │
│       ┌─────WORD─────GUESSES───────SCORE─────DIFFICULTY────TOTAL────┐        │
│       │   ∙ABACUS       12           67         1.2        80.40    │        │
│       └─────────────────────────────────────────────────────────────┘        │
│               ┌──────────────────────────────────────────────┐               │
│               │              CARE TO PLAY AGAIN?             │               │
│               │  Hit Q to quit, any other key for a new word │               │
│               └──────────────────────────────────────────────┘               │
└──────────────────────────────────────────────────────────────────────────────┘
)");
}

TEST(ShowWin, ComputerWordHasNoMark) {
  const auto chosen = Play("xn");
  const std::string secret = chosen->game->round().secret;
  ASSERT_EQ(secret.size(), 6U);
  const auto run = Play("xn" + Guess(secret) + "x");
  ASSERT_TRUE(run->scriptEnded);
  EXPECT_EQ(Text(run->screen(), 8, 13, 7), " " + secret);
  EXPECT_EQ(Text(run->screen(), 19, 13, 7), " " + secret);
  EXPECT_EQ(Text(run->screen(), 8, 38, 3), "100");
}

TEST(ShowWin, NegativeValueScoresZeroAndIsNotEntered) {
  // 34 misses take the value to -2.
  const auto run = Play(Begin("SCREAM") + Misses(34) + Guess("SCREAM") + "x");
  ASSERT_TRUE(run->scriptEnded);
  const auto& screen = run->screen();
  EXPECT_EQ(Text(screen, 19, 26, 3), " 35");
  EXPECT_EQ(Text(screen, 19, 39, 3), "  0");
  EXPECT_EQ(Text(screen, 19, 51, 3), "1.0");
  EXPECT_EQ(Text(screen, 19, 61, 6), "  0.00");
  EXPECT_EQ(Text(screen, 4, 32, 17), "TODAY'S TOP WORDS");
  EXPECT_EQ(Text(screen, 6, 15, 4), "WORD");
  for (int row = 7; row <= 13; ++row) {
    EXPECT_EQ(Text(screen, row, 10, 61), std::string(61, ' ')) << row;
  }
  EXPECT_EQ(run->game->topWords()[0].total, 0.0F);
}

TEST(ShowWin, TopWordsKeepTheBestFiveEarlierFirst) {
  // Each word set by the player and found at the first guess: its total is
  // 100 times its rating.
  const std::vector<std::string> words = {"SCREAM", "CREAMS", "ABACUS", "ZYGOTE",
                                          "BANANA", "KNOBBY", "MASTER", "BRIDES"};
  std::string keys = "x";
  for (const std::string& w : words) keys += "Y" + w + "{Enter}" + Guess(w) + "xx";
  const auto run = Play(keys);
  ASSERT_TRUE(run->scriptEnded);
  const auto tables = run->Showing(22, 32, "CARE TO PLAY AGAIN?");
  ASSERT_EQ(tables.size(), words.size());
  struct Expected {
    std::size_t afterWord;
    std::vector<std::string> lines;  // word and total of rows 8 to 12
  };
  const Expected cases[] = {
      {2, {"SCREAM100.00", "CREAMS100.00", "", "", ""}},  // equal totals: first above
      {5, {"BANANA170.00", "ZYGOTE150.00", "ABACUS120.00", "SCREAM100.00", "CREAMS100.00"}},
      {6, {"KNOBBY180.00", "BANANA170.00", "ZYGOTE150.00", "ABACUS120.00", "SCREAM100.00"}},
      // Equal to the fifth total: not entered.
      {7, {"KNOBBY180.00", "BANANA170.00", "ZYGOTE150.00", "ABACUS120.00", "SCREAM100.00"}},
      // Above the fifth: it replaces it.
      {8, {"KNOBBY180.00", "BANANA170.00", "ZYGOTE150.00", "ABACUS120.00", "BRIDES110.00"}},
  };
  for (const Expected& c : cases) {
    const auto& screen = tables[c.afterWord - 1]->screen;
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      const int row = static_cast<int>(k) + 8;
      const std::string shown =
          c.lines[k].empty() ? "" : Text(screen, row, 14, 6) + Text(screen, row, 61, 6);
      EXPECT_EQ(shown, c.lines[k]) << "after word " << c.afterWord << ", row " << row;
      if (c.lines[k].empty()) {
        EXPECT_EQ(Text(screen, row, 10, 61), std::string(61, ' '));
      } else {
        EXPECT_EQ(Text(screen, row, 13, 1), "\xF9");
        EXPECT_EQ(Text(screen, row, 26, 3), "  1");
        EXPECT_EQ(Text(screen, row, 38, 3), "100");
      }
    }
  }
}

TEST(ShowWin, PlayAgainPrompt) {
  struct Case {
    const char* key;
    bool quits;
  };
  for (const Case c : {Case{"q", true}, Case{"Q", true}, Case{"x", false}, Case{"{F10}", false}}) {
    SCOPED_TRACE(c.key);
    const auto run = Play(Begin("SCREAM") + Guess("SCREAM") + "x" + c.key);
    if (c.quits) {
      ASSERT_TRUE(run->exitStatus.has_value());
      EXPECT_EQ(*run->exitStatus, 0);
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(run->screen(), row), "") << row;
    } else {
      ASSERT_TRUE(run->scriptEnded);
      EXPECT_EQ(Text(run->screen(), 22, 22, 39), "Hit Y to choose the next word yourself.");
      EXPECT_EQ(Text(run->screen(), 4, 32, 17), "TODAY'S TOP WORDS");
    }
  }
}

TEST(ShowWin, EqualTotalsAsShownKeepTheEarlierWordAbove) {
  // ZYGOTE rates 1.5 and RHYTHM 1.50000012 in single precision: both totals
  // show as 150.00, so the earlier ZYGOTE stays above.
  const auto run = Play("xYZYGOTE{Enter}ZYGOTE{Enter}xxYRHYTHM{Enter}RHYTHM{Enter}x");
  ASSERT_TRUE(run->scriptEnded);
  EXPECT_EQ(Block(run->screen(), 8, 13, 9, 66),
            "∙ZYGOTE        1         100         1.5        150.00\n"
            "∙RHYTHM        1         100         1.5        150.00\n");
}

TEST(PlayFlow, ManyWordsInOneRunOnAFlatStack) {
  // 300 words, found and given up in turn: every word's first question is
  // asked from the same depth of the stack.
  std::string keys = "x";
  constexpr int kWords = 300;
  for (int i = 0; i < kWords; ++i) {
    if (i % 2 == 0) {
      keys += "YSCREAM{Enter}" + Guess("CREAMS") + Guess("SCREAM") + "xx";
    } else {
      keys += "YABACUS{Enter}" + Guess("QQQQQQ") + "{F10}nx";
    }
  }
  const auto run = Play(keys);
  ASSERT_TRUE(run->scriptEnded);
  std::vector<std::uintptr_t> frames;
  for (const Snapshot& shot : run->host.snapshots) {
    if (Text(shot.screen, 22, 22, 39) == "Hit Y to choose the next word yourself.") {
      frames.push_back(shot.frame);
    }
  }
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kWords) + 1);
  for (std::size_t i = 1; i < frames.size(); ++i) {
    ASSERT_EQ(frames[i], frames.front()) << "word " << i + 1;
  }
  // The last word's result is in the table: 150 words found at guess 2.
  EXPECT_EQ(run->game->topWords()[0].word, "\xF9SCREAM");
  EXPECT_EQ(run->game->topWords()[0].guesses, 2);
}

}  // namespace
}  // namespace wordgame::testing
