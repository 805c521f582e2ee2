// Pointer presses: what a press at a cell of the screens the game drew
// means (the keys a typist would press), and a game led by presses
// through the machine's input, its letters typed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game_harness.h"
#include "support/screen_rows.h"
#include "toolkit/scancodes.h"

namespace wordgame::testing {
namespace {

// Keys as a script writes them: "Y", "{F1}", a blank for the space bar,
// and {?} for a key whose scan code is not its character's.
std::string KeysText(const std::vector<tk::KeyCode>& keys) {
  std::string out;
  for (const tk::KeyCode& key : keys) {
    if (key == tk::FunctionKey(1)) {
      out += "{F1}";
    } else if (key == tk::FunctionKey(10)) {
      out += "{F10}";
    } else if (key.ascii != 0 && key == tk::KeyForChar(key.ascii)) {
      out += static_cast<char>(key.ascii);
    } else {
      out += "{?}";
    }
  }
  return out;
}

// A press through the machine, as a host makes it: the keys it put into
// the keyboard buffer, taken out again.
std::string Press(tk::Machine& machine, int row, int col) {
  machine.Input(tk::PointerPress{row, col});
  std::vector<tk::KeyCode> keys;
  while (machine.KeysBuffered() > 0) keys.push_back(machine.TakeKey());
  return KeysText(keys);
}

struct CellCase {
  int row;
  int col;
  const char* keys;
  const char* what;
};

struct ScreenCase {
  const char* what;
  PlayOptions options;
  // A text the screen shows where the cells are pressed, and its place.
  int row;
  int col;
  const char* shows;
  std::vector<CellCase> cells;
};

PlayOptions Keys(std::string keys) {
  PlayOptions options;
  options.keys = std::move(keys);
  return options;
}

PlayOptions WithHints(std::string keys) {
  PlayOptions options = Keys(std::move(keys));
  options.hints = true;
  return options;
}

PlayOptions NoWordFile() {
  PlayOptions options;
  options.wordFilePaths = {"/nonexistent/ZEPHOR.DAT"};
  return options;
}

TEST(Pointer, APressWhileAHelpPageIsCopiedInCountsAsAKeyWould) {
  // A help page is copied onto the screen cell by cell: a player who
  // presses once its words are there, before its last rows are, has the
  // press taken as the key a typist could have typed then.
  GameRun run(Keys("xn{F1}"));
  std::optional<std::string> given;
  bool guessing = false;  // the guess screen was shown, F1 still to come
  run.host.onSleep = [&](tk::Machine& m) {
    guessing |=
        test_support::Row(m.ActiveScreen(), 23).find("Hit F1 for Help.") != std::string::npos;
    const bool firstPage =
        test_support::Row(m.ActiveScreen(), 1).find("How to Play") != std::string::npos;
    const bool waiting =
        test_support::Row(m.ActiveScreen(), 23).find("HIT ANY KEY") != std::string::npos;
    // The first page's copy after F1, not the one the game starts with.
    if (given || !guessing || !firstPage || waiting) return;
    const tk::PointerPress press{10, 10};
    given = KeysText(m.KeysForPress(press));
    m.Input(press);
  };
  std::string shown;
  run.host.onIdle = [&](tk::Machine& m) {
    shown = test_support::Row(m.ActiveScreen(), 1);
    throw headless::ScriptEnded();
  };
  RunGame(run);
  ASSERT_TRUE(given.has_value()) << "the copy was seen part way";
  EXPECT_EQ(*given, " ");
  // The press put the first page away: the second waits.
  EXPECT_EQ(shown.find("How to Play"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Strategy"), std::string::npos) << shown;
}

// The screens are reached by typing; the presses are made at the first
// wait after the last key, with nothing left to type.
TEST(Pointer, PressesOnTheScreensTheGameShows) {
  const std::vector<ScreenCase> cases = {
      {"the title",
       Keys(""),
       24,
       29,
       "PRESS ANY KEY TO BEGIN",
       {{1, 1, " ", "a corner"}, {3, 30, " ", "the title"}, {25, 80, " ", "the last cell"}}},
      {"who chooses the word",
       Keys("x"),
       22,
       22,
       "Hit Y to choose the next word yourself.",
       {{22, 22, "Y", "Hit Y: its first letter"},
        {22, 60, "Y", "its last letter"},
        {22, 61, "", "after it"},
        {22, 21, "", "before it"},
        {23, 20, " ", "Hit another key"},
        {23, 62, " ", "its last letter"},
        {23, 63, "", "after it"},
        {21, 30, "", "the box's frame"},
        {10, 10, "", "the help page behind the box"}}},
      {"the secret word being typed",
       Keys("xYSCR"),
       22,
       24,
       "Enter the secret ZEPHORA word",
       {{22, 30, "", "the box's words"}, {23, 37, "", "the entry"}, {5, 5, "", "elsewhere"}}},
      {"a guess being typed",
       Keys(Begin("SCREAM") + "CRE"),
       23,
       23,
       "Hit F1 for Help.  Hit F10 to Stop.",
       {{23, 23, "{F1}", "Hit F1 for Help."},
        {23, 38, "{F1}", "its full stop"},
        {23, 39, "", "between the two"},
        {23, 40, "", "between the two"},
        {23, 41, "{F10}", "Hit F10 to Stop."},
        {23, 56, "{F10}", "its full stop"},
        {23, 57, "", "after it"},
        {23, 22, "", "before it"},
        {22, 30, "", "the box's frame"},
        {3, 12, "", "the guess line"},
        {12, 40, "", "the board"}}},
      {"a hint in the help line's box",
       WithHints(Begin("SCREAM") + "?"),
       23,
       26,
       "Try SEATED - 5608 words left",
       {{23, 23, "", "where Hit F1 was"}, {23, 45, "", "where Hit F10 was"}}},
      {"the first help page",
       Keys(Begin("SCREAM") + "{F1}"),
       23,
       29,
       "HIT ANY KEY TO CONTINUE",
       {{23, 29, " ", "its line"}, {10, 20, " ", "its text"}, {1, 80, " ", "its frame"}}},
      {"the last help page",
       Keys(Begin("SCREAM") + "{F1}xx"),
       23,
       29,
       "HIT ANY KEY TO RETURN",
       {{23, 29, " ", "its line"}, {12, 12, " ", "its text"}}},
      {"after F10: to see the word",
       Keys(Begin("SCREAM") + "{F10}"),
       22,
       25,
       "Hit Y to see the secret word.",
       {{22, 25, "Y", "Hit Y"},
        {22, 53, "Y", "its full stop"},
        {22, 54, "", "after it"},
        {23, 25, " ", "Hit any other key"},
        {23, 54, " ", "its full stop"},
        {23, 55, "", "after it"},
        {3, 12, "", "the board"}}},
      {"after F10: to quit",
       Keys(Begin("SCREAM") + "{F10}Y"),
       23,
       19,
       "Hit Q to quit.  Any other key for a new word.",
       {{23, 19, "Q", "Hit Q to quit."},
        {23, 32, "Q", "its full stop"},
        {23, 33, "", "between the two"},
        {23, 35, " ", "Any other key"},
        {23, 63, " ", "its full stop"},
        {23, 64, "", "after it"},
        {22, 31, "", "The word is"}}},
      {"the found word",
       Keys(Begin("SCREAM") + Guess("SCREAM")),
       22,
       34,
       "YOU GUESSED IT!",
       {{23, 30, " ", "Hit any key"}, {19, 13, " ", "the result line"}, {3, 12, " ", "the board"}}},
      {"the play-again question",
       Keys(Begin("SCREAM") + Guess("SCREAM") + "x"),
       23,
       20,
       "Hit Q to quit, any other key for a new word",
       {{23, 20, "Q", "Hit Q to quit,"},
        {23, 33, "Q", "its comma"},
        {23, 34, "", "between the two"},
        {23, 35, " ", "any other key"},
        {23, 62, " ", "its last letter"},
        {23, 63, "", "after it"},
        {22, 32, "", "CARE TO PLAY AGAIN?"},
        {8, 13, "", "today's top words"}}},
      {"the missing word file",
       NoWordFile(),
       14,
       30,
       "Hit any key to quit.",
       {{14, 30, " ", "its line"}, {1, 1, " ", "a corner"}}},
      {"the column shift after the fifteenth guess",
       Keys(Begin("SCREAM") + Misses(15)),
       3,
       4,
       "Guess  1  QQQQQQ",
       {{23, 23, "", "Hit F1 for Help."},
        {23, 41, "", "Hit F10 to Stop."},
        {10, 10, "", "the board"}}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(c.options);
    bool probed = false;
    run.host.onIdle = [&](tk::Machine& m) {
      probed = true;
      EXPECT_EQ(test_support::Text(m.ActiveScreen(), c.row, c.col,
                                   static_cast<int>(std::string_view(c.shows).size())),
                c.shows);
      for (const CellCase& cell : c.cells) {
        EXPECT_EQ(Press(m, cell.row, cell.col), cell.keys)
            << cell.what << " at " << cell.row << "," << cell.col;
      }
      throw headless::ScriptEnded();
    };
    RunGame(run);
    EXPECT_TRUE(probed);
  }
}

TEST(Pointer, AWordGivenUpAndTheGameEndedByPresses) {
  // The title, the computer's choice, F10 during a guess, the secret shown
  // and the quit, each by a press on its words; the guesses typed.
  GameRun run(Keys(""));
  std::vector<std::string> done;
  run.host.onIdle = [&](tk::Machine& m) {
    const tk::ConstCellBuffer s = m.ActiveScreen();
    const auto shows = [&](int row, int col, std::string_view text) {
      return test_support::Text(s, row, col, static_cast<int>(text.size())) == text;
    };
    tk::PointerPress press{};
    if (shows(24, 29, "PRESS ANY KEY TO BEGIN")) {
      press = {12, 40};
      done.push_back("title");
    } else if (shows(23, 20, "Hit another key")) {
      press = {23, 30};
      done.push_back("computer chooses");
    } else if (shows(23, 23, "Hit F1") && run.game->round().guesses == 1 &&
               run.game->entry().empty() && done.size() == 2) {
      run.host.Type("CREAMS{Enter}");
      done.push_back("a guess typed");
      return;
    } else if (shows(23, 41, "Hit F10")) {
      press = {23, 45};
      done.push_back("F10");
    } else if (shows(22, 25, "Hit Y to see")) {
      press = {22, 27};
      done.push_back("see the word");
    } else if (shows(23, 19, "Hit Q to quit.")) {
      press = {23, 22};
      done.push_back("quit");
    } else {
      done.push_back("unexpected: " + test_support::Row(s, 22) + " / " + test_support::Row(s, 23));
      throw headless::ScriptEnded();
    }
    m.Input(press);
  };
  RunGame(run);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(done, (std::vector<std::string>{"title", "computer chooses", "a guess typed", "F10",
                                            "see the word", "quit"}));
  EXPECT_EQ(run.game->round().clues.size(), 1U);
  EXPECT_FALSE(run.Showing(22, 31, "The word is " + run.game->round().secret).empty());
}

}  // namespace
}  // namespace wordgame::testing
