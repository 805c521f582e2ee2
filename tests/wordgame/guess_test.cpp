// The guess loop: entry, hits, the dictionary mark, the word's value, the
// column shift, the help pages on F1 and giving up with F10.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"
#include "support/screen_rows.h"

namespace wordgame::testing {
namespace {

using test_support::Block;

constexpr const char* kMark = "\xF9";

TEST(GuessLoop, HitsDictionaryMarkAndValue) {
  struct Case {
    const char* guess;
    const char* line;  // columns 4 to 24 of the guess's row
  };
  const Case cases[] = {
      {"CREAMS", "Guess  1  CREAMS  0 \xF9"},  // every letter present, none in place
      {"SCRIMP", "Guess  2  SCRIMP  3 \xF9"},  // a dictionary word costs 2
      {"SSSSSS", "Guess  3  SSSSSS  1  "},     // a repeated letter; not a word: costs 3
      {"screaM", "Guess  4  SCREAM  6 \xF9"},  // the win costs nothing
  };
  std::string keys = Begin("SCREAM");
  for (const Case& c : cases) keys += Guess(c.guess);
  const auto run = Play(keys + "x");
  const auto won = run->Showing(22, 34, "YOU GUESSED IT!");
  ASSERT_EQ(won.size(), 1U);
  // The win screen leaves the guess lines above the result box in place.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Text(won.front()->screen, 3 + static_cast<int>(i), 4, 21), cases[i].line);
  }
  EXPECT_EQ(Text(won.front()->screen, 19, 39, 3), " 93");
  EXPECT_EQ(Text(won.front()->screen, 19, 26, 3), "  4");
  EXPECT_EQ(run->game->foundFlag(), -1);
  EXPECT_EQ(run->game->hits(), 6);
}

TEST(GuessLoop, ValueAfterEachGuess) {
  struct Case {
    const char* guesses;
    float value;
    int guessCount;
  };
  const Case cases[] = {
      {"CREAMS{Enter}", 98, 2},               // a dictionary word costs 2
      {"QQQQQQ{Enter}", 97, 2},               // any other six letters cost 3
      {"CREAMS{Enter}QQQQQQ{Enter}", 95, 3},  // in this order
      {"ABC{Enter}", 100, 1},                 // a short guess costs nothing
  };
  for (const Case& c : cases) {
    const auto run = Play(Begin("SCREAM") + c.guesses);
    ASSERT_TRUE(run->scriptEnded) << c.guesses;
    EXPECT_EQ(run->game->round().value, c.value) << c.guesses;
    EXPECT_EQ(run->game->round().guesses, c.guessCount) << c.guesses;
  }
}

TEST(GuessLoop, ShortGuessesAreRefusedUnderTheSameNumber) {
  const auto run = Play(Begin("SCREAM") + "{Enter}A{Enter}ABCDE{Enter}" + Guess("SCREAM") + "x");
  // One beep for the Y at the question, then one per short guess.
  const auto beeps = run->Tones(5000);
  ASSERT_EQ(beeps.size(), 4U);
  for (const auto& beep : beeps) {
    EXPECT_NEAR(static_cast<double>(beep.duration), 0.5 * 54925.4, 2.0);
  }
  // Every retry blanks the line and asks again for guess 1.
  const auto asked = run->Showing(3, 4, "Guess  1" + std::string(13, ' '));
  ASSERT_EQ(asked.size(), 4U);
  for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i]->tones, i + 1);
  EXPECT_EQ(asked.back()->cursorRow, 3);
  EXPECT_EQ(asked.back()->cursorCol, 14);
  EXPECT_TRUE(asked.back()->cursorVisible);
  const auto won = run->Showing(22, 34, "YOU GUESSED IT!");
  ASSERT_EQ(won.size(), 1U);
  EXPECT_EQ(Text(won.front()->screen, 19, 26, 3), "  1");
  EXPECT_EQ(Text(won.front()->screen, 19, 39, 3), "100");
}

TEST(GuessEntry, LettersOnlyUpperCasedBackspaceAndTheSixLetterLimit) {
  const auto run = Play(Begin("SCREAM") + "s3c-r {Bksp}{Bksp}{Bksp}{Bksp}creamsX");
  ASSERT_TRUE(run->scriptEnded);
  const auto typed = run->Showing(3, 14, "SCR   ");
  ASSERT_FALSE(typed.empty());
  EXPECT_EQ(typed.front()->cursorCol, 17);
  // Three backspaces empty the entry; the fourth beeps.
  const auto emptied = run->Showing(3, 4, "Guess  1" + std::string(13, ' '));
  ASSERT_GE(emptied.size(), 2U);
  EXPECT_EQ(emptied.back()->cursorCol, 14);
  EXPECT_EQ(Text(run->screen(), 3, 4, 17), "Guess  1  CREAMS ");
  EXPECT_EQ(run->game->entry(), "CREAMS");
  // Y at the question, Backspace on the empty entry, X after six letters.
  EXPECT_EQ(run->Tones(5000).size(), 3U);
  EXPECT_EQ(run->machine.CursorCol() + 1, 20);
}

TEST(GuessLoop, ColumnShiftAfterFifteenGuessesAndBackAfterFortyFive) {
  // "A" is typed during the first animation and must be thrown away.
  const std::string keys = Begin("SCREAM") + Misses(14) + Guess("QQQQQQ") + "A{wait 80}" +
                           Guess("SCRIMP") + Misses(29, 17) + Guess("SCRIMP");
  const auto run = Play(keys);
  ASSERT_TRUE(run->scriptEnded);

  // After guess 15: the rising arrow in column 27, the blinking ">>" at row 3,
  // column 28.
  EXPECT_FALSE(run->Showing(16, 27, "^").empty());
  EXPECT_FALSE(run->Showing(4, 27, "^").empty());
  const auto right = run->Showing(3, 28, ">>");
  ASSERT_EQ(right.size(), 1U);
  EXPECT_EQ(AttrAt(right.front()->screen, 3, 28), 0x9F);
  EXPECT_EQ(Text(right.front()->screen, 17, 4, 10), "Guess 15  ");
  // After guess 30: the arrow in column 54 and ">>" at column 55.
  EXPECT_FALSE(run->Showing(10, 54, "^").empty());
  ASSERT_EQ(run->Showing(3, 55, ">>").size(), 1U);
  // After guess 45: the "<" along row 19, the arrow in column 28, "<<" at 26.
  EXPECT_FALSE(run->Showing(19, 76, "< ").empty());
  EXPECT_FALSE(run->Showing(19, 28, "<<").empty());
  EXPECT_FALSE(run->Showing(10, 28, "^").empty());
  const auto back = run->Showing(3, 26, "<<");
  ASSERT_EQ(back.size(), 1U);
  EXPECT_EQ(AttrAt(back.front()->screen, 3, 26), 0x9F);

  const auto& screen = run->screen();
  // The keys typed during the first animation were thrown away.
  EXPECT_EQ(Text(screen, 3, 31, 21), std::string("Guess 16  SCRIMP  3 ") + kMark);
  EXPECT_EQ(Text(screen, 17, 31, 21), "Guess 30  QQQQQQ  0  ");
  EXPECT_EQ(Text(screen, 17, 58, 21), "Guess 45  QQQQQQ  0  ");
  // Guess 46 is written over guess 1, and guess 47 is asked on row 4.
  EXPECT_EQ(Text(screen, 3, 4, 21), std::string("Guess 46  SCRIMP  3 ") + kMark);
  EXPECT_EQ(Text(screen, 4, 4, 21), "Guess 47" + std::string(13, ' '));
  // Nothing of the arrows is left.
  EXPECT_EQ(Text(screen, 19, 2, 78), std::string(78, ' '));
  EXPECT_EQ(Text(screen, 3, 26, 4), "    ");
  EXPECT_EQ(Text(screen, 3, 55, 2), "  ");
  for (int row = 4; row <= 16; ++row) {
    EXPECT_EQ(Text(screen, row, 27, 2), "  ") << row;
    EXPECT_EQ(Text(screen, row, 54, 1), " ") << row;
  }
  // The pacing in clock ticks: 13 one-tick pauses of the rising arrow (the
  // first one ends at the next tick), 14 ticks of the marker, and before
  // them on the way back 49 one-tick pauses of the "<".
  struct Pace {
    const char* what;
    const Snapshot* from;
    const Snapshot* to;
    double ticks;
  };
  const Pace paces[] = {
      {"rising arrow to column 31", run->Showing(16, 27, "^").front(), right.front(), 13},
      {"marker of column 31", right.front(), right.front() + 1, 14},
      {"return arrow", run->Showing(19, 76, "<").front(), run->Showing(16, 28, "^").front(), 49},
      {"rising arrow to column 4", run->Showing(16, 28, "^").front(), back.front(), 13},
      {"marker of column 4", back.front(), back.front() + 1, 14},
  };
  constexpr double kTickMicros = 1e6 * 65536.0 / 1193182.0;
  for (const Pace& p : paces) {
    const double ticks = static_cast<double>(p.to->micros - p.from->micros) / kTickMicros;
    EXPECT_GT(ticks, p.ticks - 1.0) << p.what;
    EXPECT_LT(ticks, p.ticks + 0.001) << p.what;
  }

  // 44 misses at 3 and two dictionary words at 2: no floor during play.
  EXPECT_EQ(run->game->round().value, -36.0F);
  EXPECT_EQ(run->game->guessCol(), 4);
}

TEST(GuessLoop, HelpPagesOnF1ThenTheBeepForTheKey) {
  const auto run = Play(Begin("SCREAM") + "CREAMS{F1}a{F1}{F10}");
  ASSERT_TRUE(run->scriptEnded);
  struct Page {
    const char* title;
    const char* prompt;
  };
  const Page pages[] = {
      {"[How to Play the ZEPHORA Game]", "HIT ANY KEY TO CONTINUE"},
      {"[Strategy for the ZEPHORA Game]", "HIT ANY KEY TO CONTINUE"},
      {"[Scoring for the ZEPHORA Game]", "HIT ANY KEY TO RETURN"},
  };
  std::size_t tonesBefore = 0;
  for (std::size_t i = 0; i < std::size(pages); ++i) {
    const std::string title = pages[i].title;
    const auto shown = run->Showing(1, 2, title);
    ASSERT_FALSE(shown.empty()) << title;
    // The title screen left page 1 under the question box: take the last.
    const Snapshot& page = *shown.back();
    EXPECT_EQ(Text(page.screen, 23, 29, static_cast<int>(std::string(pages[i].prompt).size())),
              pages[i].prompt);
    EXPECT_EQ(AttrAt(page.screen, 23, 29), 0x1F);
    EXPECT_FALSE(page.cursorVisible);
    if (i == 0) tonesBefore = page.tones;
    EXPECT_EQ(page.tones, tonesBefore) << "no beep while the pages show";
  }
  // Back on the board with the letters and the cursor where they were; then
  // F1, a key without a character, beeps since six letters are typed.
  EXPECT_EQ(Text(run->screen(), 3, 4, 16), "Guess  1  CREAMS");
  EXPECT_EQ(Text(run->screen(), 23, 23, 34), "Hit F1 for Help.  Hit F10 to Stop.");
  EXPECT_TRUE(run->machine.CursorVisible());
  EXPECT_EQ(run->machine.CursorCol() + 1, 20);
  EXPECT_EQ(run->host.tones().size(), tonesBefore + 1);
  EXPECT_EQ(run->host.tones().back().frequency, 5000);
  EXPECT_EQ(run->game->stopFlag(), 0) << "F10 on a help page only turns it";
}

TEST(GuessLoop, StopWithF10) {
  struct Case {
    const char* first;
    const char* shown;
    const char* second;
    bool quits;
  };
  const Case cases[] = {
      {"y", "The word is SCREAM", "q", true},
      {"Y", "The word is SCREAM", "Q", true},
      {"n", "YOU'LL NEVER KNOW!", "x", false},
      {"{F1}", "YOU'LL NEVER KNOW!", "{F10}", false},  // keys without a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const std::string keys = Begin("SCREAM") + Guess("QQQQQQ") + "CRE{F10}" + c.first + c.second +
                             (c.quits ? "" : "YABACUS{Enter}");
    const auto run = Play(keys);
    const auto asked = run->Showing(22, 25, "Hit Y to see the secret word.");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(Text(asked.front()->screen, 23, 25, 30), "Hit any other key to continue.");
    EXPECT_EQ(Text(asked.front()->screen, 21, 17, 1), "\xDA");
    const std::string shown = c.shown;
    const auto told = run->Showing(22, 31, shown);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(Text(told.front()->screen, 22, 25, 6), std::string(6, ' '));
    EXPECT_EQ(Text(told.front()->screen, 23, 19, 45),
              "Hit Q to quit.  Any other key for a new word.");
    if (c.quits) {
      ASSERT_TRUE(run->exitStatus.has_value());
      EXPECT_EQ(*run->exitStatus, 0);
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(RowText(run->screen(), row), "") << row;
      continue;
    }
    // A new word with a fresh board: nothing scored, guess 1 again.
    ASSERT_TRUE(run->scriptEnded);
    EXPECT_EQ(run->game->round().secret, "ABACUS");
    EXPECT_EQ(run->game->stopFlag(), 0);
    EXPECT_EQ(run->game->round().guesses, 1);
    EXPECT_EQ(run->game->round().value, 100.0F);
    EXPECT_EQ(run->game->topWords()[0].total, 0.0F);
    EXPECT_EQ(Text(run->screen(), 3, 4, 21), "Guess  1" + std::string(13, ' '));
  }
}

TEST(GuessLoop, LongGuessNumbersLeaveNoStaleMark) {
  // Guess 1000 is a dictionary word with a 4-digit number: its mark lands
  // one cell further right than a 3-digit line reaches. Guess 1045 takes the
  // same place (row 12, column 4) and is no word.
  const std::string keys = Begin("SCREAM") + Misses(999) + Guess("ABACUS") + Misses(45, 1001);
  const auto run = Play(keys);
  ASSERT_TRUE(run->scriptEnded);
  const auto marked = run->Showing(12, 4, std::string("Guess1000  ABACUS  0 ") + kMark);
  ASSERT_FALSE(marked.empty());
  EXPECT_EQ(Block(marked.front()->screen, 11, 1, 12, 29),
            "│  Guess999  QQQQQQ  0       \n"
            "│  Guess1000  ABACUS  0 ∙    \n");
  EXPECT_EQ(Block(run->screen(), 11, 1, 13, 29),
            "│  Guess1044  QQQQQQ  0      \n"
            "│  Guess1045  QQQQQQ  0      \n"
            "│  Guess1046                 \n");
  EXPECT_EQ(run->game->round().guesses, 1046);
}

TEST(GuessLoop, FiveDigitGuessNumbersInTheLastColumnSpareTheFrame) {
  // Guess 10021 is the first line of the third column: the count and the
  // mark close up before the frame in column 80 instead of covering it.
  const auto run = Play(Begin("SCREAM") + Misses(10020) + Guess("ABACUS"));
  ASSERT_TRUE(run->scriptEnded);
  const auto& screen = run->screen();
  EXPECT_EQ(Block(screen, 1, 56, 4, 80),
            "────────────────────────┐\n"
            "                        │\n"
            "  Guess10021  ABACUS  0∙│\n"
            "  Guess10022            │\n");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(Text(screen, row, 80, 1), "\xB3") << row;
}

}  // namespace
}  // namespace wordgame::testing
