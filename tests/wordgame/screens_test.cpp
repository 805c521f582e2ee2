// Whole screens of the word game for fixed seeds and key scripts, written
// as the rows the player sees.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game_harness.h"
#include "support/screen_rows.h"

namespace wordgame::testing {
namespace {

using test_support::Rows;

// Each script is typed into a game of its own, and the screen left when the keys run out is
// compared row by row with a drawn picture. A picture covers frames, spacing and text together, so
// moving a box by one column fails here even if its words are right. Any change to the layout has
// to be made in each picture that shows it: the result box, for instance, is drawn in the first
// two cases.
TEST(Screens, AsThePlayerSeesThem) {
  struct Case {
    // Names the case in a failure message; the row text alone would not tell which script led to
    // it.
    const char* what;
    // A plain character is one key, and a special key is written as its name in braces, as in
    // {F10}. The helpers' scripts join with +, so one case can extend another's script by a single
    // key.
    std::string keys;
    // Rows count from 1 and both ends are included: 18 to 25 takes eight rows, down to the bottom
    // frame on row 25.
    int first;  // the rows compared
    int last;
    // The frames and the word mark are drawn here as readable characters, while the screen holds
    // them as single bytes such as 0xDA, so the text from Rows has to be in the literal's form.
    // The literal also ends with a line feed, so the last row needs one like the others.
    const char* rows;  // a line feed, then each row without its trailing blanks
  };
  // In the first script, CREAMS has all the letters of SCREAM but none in its place, so it scores
  // 0 hits; SCRIMP shares S, C and R in place for 3; SSSSSS hits once. The dot follows dictionary
  // words, so SSSSSS has none. The last guess is typed in mixed case and shown in capitals. The
  // score of 93 is 100 less 2 for each of the two wrong words and 3 for SSSSSS; times the
  // difficulty of 1.0 it gives the total of 93.00.
  const Case cases[] = {
      {"the found word, its result line and the found message",
       Begin("SCREAM") + Guess("CREAMS") + Guess("SCRIMP") + Guess("SSSSSS") + Guess("screaM"), 1,
       25,
       R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│                                                                              │
│  Guess  1  CREAMS  0 ∙                                                       │
│  Guess  2  SCRIMP  3 ∙                                                       │
│  Guess  3  SSSSSS  1                                                         │
│  Guess  4  SCREAM  6 ∙                                                       │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│       ┌─────WORD─────GUESSES───────SCORE─────DIFFICULTY────TOTAL────┐        │
│       │   ∙SCREAM        4           93         1.0        93.00    │        │
│       └─────────────────────────────────────────────────────────────┘        │
│               ┌──────────────────────────────────────────────┐               │
│               │                YOU GUESSED IT!               │               │
│               │            Hit any key to continue           │               │
│               └──────────────────────────────────────────────┘               │
└──────────────────────────────────────────────────────────────────────────────┘
)"},
      {"today's top words and the play-again question",
       Begin("SCREAM") + Guess("CREAMS") + Guess("SCRIMP") + Guess("SSSSSS") + Guess("screaM") +
           "x",
       1, 25,
       R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│                                                                              │
│       ┌─────────────────────────────────────────────────────────────┐        │
│       │                      TODAY'S TOP WORDS                      │        │
│       │                                                             │        │
│       │     WORD     GUESSES      SCORE     DIFFICULTY     TOTAL    │        │
│       │                                                             │        │
│       │   ∙SCREAM        4          93         1.0         93.00    │        │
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
│       │   ∙SCREAM        4           93         1.0        93.00    │        │
│       └─────────────────────────────────────────────────────────────┘        │
│               ┌──────────────────────────────────────────────┐               │
│               │              CARE TO PLAY AGAIN?             │               │
│               │  Hit Q to quit, any other key for a new word │               │
│               └──────────────────────────────────────────────┘               │
└──────────────────────────────────────────────────────────────────────────────┘
)"},
      {"the secret shown after F10", Begin("SCREAM") + Guess("QQQQQQ") + "CRE{F10}y", 18, 25,
       R"(
│                                                                              │
│                                                                              │
│                                                                              │
│               ┌──────────────────────────────────────────────┐               │
│               │             The word is SCREAM               │               │
│               │ Hit Q to quit.  Any other key for a new word.│               │
│               └──────────────────────────────────────────────┘               │
└──────────────────────────────────────────────────────────────────────────────┘
)"},
      {"a fresh board for a secret the computer chose", "xn", 1, 25,
       R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│                                                                              │
│  Guess  1                                                                    │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                                                                              │
│                   ┌────────────────────────────────────┐                     │
│                   │ Hit F1 for Help.  Hit F10 to Stop. │                     │
│                   └────────────────────────────────────┘                     │
└──────────────────────────────────────────────────────────────────────────────┘
)"},
  };
  // Every case starts from a new game, so the second has to type the first one's whole script
  // again before its extra "x", the key that leaves the found message.
  for (const Case& c : cases) {
    // No seed is passed. The fourth case, where the computer chooses the word, can still compare
    // the whole screen, because a fresh board shows nothing of the secret.
    const auto run = Play(c.keys);
    // If the script did not run to its end, the screen belongs to some other moment and comparing
    // it would only mislead. The assertion ends the whole test, while a mismatch in the rows below
    // lets the remaining cases run.
    ASSERT_TRUE(run->scriptEnded) << c.what;
    // The literal starts with a line feed so that its rows line up.
    EXPECT_EQ(Rows(run->screen(), c.first, c.last), std::string_view(c.rows).substr(1)) << c.what;
  }
}

}  // namespace
}  // namespace wordgame::testing
