// Who sets the secret, the win screen's result line, today's top words and
// the play-again prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_harness.h"

namespace wordgame::testing {
namespace {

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
  EXPECT_EQ(run->game->secret, "AAAAAA");
  EXPECT_EQ(run->game->playerChose, -1);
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
    EXPECT_EQ(run->game->playerChose, 0);
    run->game->guess = run->game->secret;
    EXPECT_EQ(run->game->FindWord(), -1) << run->game->secret;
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
  const auto& screen = won.front()->screen;
  const auto line = [](int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); };
  EXPECT_EQ(Text(screen, 18, 9, 63), std::string("\xDA") + line(5) + "WORD" + line(5) + "GUESSES" +
                                         line(7) + "SCORE" + line(5) + "DIFFICULTY" + line(4) +
                                         "TOTAL" + line(4) + "\xBF");
  EXPECT_EQ(Text(screen, 19, 13, 54),
            "\xF9"
            "ABACUS"
            "      "
            " 12"
            "          "
            " 67"
            "         "
            "1.2"
            "       "
            " 80.40");
  EXPECT_EQ(Text(screen, 20, 9, 1), "\xC0");
  EXPECT_EQ(Text(screen, 20, 71, 1), "\xD9");
  EXPECT_EQ(Text(screen, 23, 30, 23), "Hit any key to continue");

  // Then the top words: the one entry, and the guess list wiped around it.
  const auto& table = run->screen();
  EXPECT_EQ(Text(table, 4, 32, 17), "TODAY'S TOP WORDS");
  EXPECT_EQ(Text(table, 6, 15, 52), "WORD     GUESSES      SCORE     DIFFICULTY     TOTAL");
  EXPECT_EQ(Text(table, 8, 13, 54),
            "\xF9"
            "ABACUS"
            "      "
            " 12"
            "         "
            " 67"
            "         "
            "1.2"
            "        "
            " 80.40");
  EXPECT_EQ(Text(table, 9, 10, 61), std::string(61, ' '));
  EXPECT_EQ(Text(table, 3, 4, 5), std::string(5, ' '));
  EXPECT_EQ(Text(table, 14, 4, 5), std::string(5, ' '));
  EXPECT_EQ(Text(table, 3, 9, 1), "\xDA");
  EXPECT_EQ(Text(table, 14, 71, 1), "\xD9");
  EXPECT_EQ(Text(table, 1, 1, 1), "\xDA");
  EXPECT_EQ(Text(table, 25, 80, 1), "\xD9");
  EXPECT_EQ(Text(table, 19, 13, 7),
            "\xF9"
            "ABACUS");
  EXPECT_EQ(Text(table, 22, 32, 19), "CARE TO PLAY AGAIN?");
  EXPECT_EQ(Text(table, 23, 20, 43), "Hit Q to quit, any other key for a new word");
}

TEST(ShowWin, ComputerWordHasNoMark) {
  const auto chosen = Play("xn");
  const std::string secret = chosen->game->secret;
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
  EXPECT_EQ(run->game->topWords[0].total, 0.0F);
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

}  // namespace
}  // namespace wordgame::testing
