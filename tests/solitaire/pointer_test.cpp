// Pointer presses: what a press at each cell of the screens the game drew
// means (the keys a typist would press), and a whole game played by
// presses alone through the machine's input.
#include "solitaire/pointer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "positions.h"
#include "solitaire/solver.h"
#include "solitaire/valdor.h"
#include "support/recording_host.h"
#include "support/screen_rows.h"
#include "test_access.h"
#include "toolkit/scancodes.h"

namespace {

using solitaire::PressView;
using solitaire::Valdor;
using solitaire_test::MakePosition;
using solitaire_test::Piles;
using Step = Valdor::Step;

// Keys as a script reads: "TD{Enter}", "{Bksp}", a blank for the space
// bar, and {?} for a key whose scan code is not the one its character's
// key has.
std::string Text(const std::vector<tk::KeyCode>& keys) {
  std::string out;
  for (const tk::KeyCode& key : keys) {
    if (key != tk::KeyForChar(key.ascii) || key.ascii == 0) {
      out += "{?}";
    } else if (key.ascii == '\r') {
      out += "{Enter}";
    } else if (key.ascii == '\b') {
      out += "{Bksp}";
    } else {
      out += static_cast<char>(key.ascii);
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
  return Text(keys);
}

tk::GameOptions SeedOnly(std::uint64_t seed) {
  tk::GameOptions options;
  options.seed = seed;
  return options;
}

struct Game {
  explicit Game(std::string tail = {}, std::uint64_t seed = 1)
      : machine(host, std::move(tail)), game(machine, SeedOnly(seed)) {}

  // Runs the program (from the title, when `first` is empty) or flow steps
  // from `first` with these keys, and calls `probe` at the first wait that
  // has nothing left to type; the run ends there.
  void ProbeAt(std::string_view keys, const std::function<void(tk::Machine&)>& probe,
               std::optional<Step> first = std::nullopt) {
    host.Type(keys);
    host.onIdle = [&](tk::Machine& m) {
      screen = test_support::Rows(m.ActiveScreen(), 1, 25);
      const auto shown = m.ActiveScreen();
      std::copy(shown.begin(), shown.end(), image.begin());
      probe(m);
      probed = true;
      throw headless::ScriptEnded();
    };
    try {
      if (first) {
        solitaire::Valdor::TestAccess::Play(game, *first);
      } else {
        game.Run();
      }
    } catch (const headless::ScriptEnded&) {
    }
    host.onIdle = nullptr;
  }

  // Start-up and a first deal; then the table holds `piles` (drawn).
  void DealThenLay(const Piles& piles, const solitaire_test::Foundations& foundations = {},
                   int shufflesLeft = 2, bool drawOpen = false) {
    host.Type("x{wait 10}");
    solitaire::Valdor::TestAccess::SolitaireStartUp(game);
    solitaire::Valdor::TestAccess::Dispatch(game, Step::kNewGame);
    solitaire::Valdor::TestAccess::LoadPosition(
        game, MakePosition(piles, foundations, shufflesLeft, drawOpen));
  }

  test_support::RecordingHost host;
  tk::Machine machine;
  Valdor game;
  std::string screen;
  tk::ScreenImage image{};
  bool probed = false;
};

// What a press on a cell of a board means, read from the screen alone as a
// player reads it: a pile is a block of grey-backed cells in the tableau
// (rows 6 to 20), its first row holding the fanned rank letters, its
// second their suit symbols; a press anywhere on it names its last fanned
// card, or at the draw the card whose letters are in that column. A menu
// word on row 24, "(X)...", types X. Then Enter.
std::string ExpectedFromScreen(const tk::ScreenImage& s, int row, int col, bool draw) {
  const auto ch = [&](int r, int c) { return test_support::CharAt(s, r, c); };
  const auto grey = [&](int r, int c) {
    return c >= 1 && c <= 80 && (test_support::AttrAt(s, r, c) & 0x70) == 0x70;
  };
  if (row == 24) {
    int start = col;
    while (start > 1 && ch(24, start - 1) != ' ') --start;
    if (ch(24, col) == ' ' || ch(24, start) != '(') return "";
    return std::string(1, static_cast<char>(ch(24, start + 1))) + "{Enter}";
  }
  if (row < 6 || row > 20 || !grey(row, col)) return "";
  int top = row;
  while (top > 6 && grey(top - 1, col)) --top;
  int left = col;
  while (grey(top, left - 1)) --left;
  int last = left;  // the column of the last fanned letter
  while (grey(top, last + 1) && ch(top, last + 1) != ' ') ++last;
  const int at = draw && col <= last ? col : last;
  const std::string suits = "HDCS";  // code page 437 has them at 3 to 6
  return std::string(1, static_cast<char>(ch(top, at))) + suits.at(ch(top + 1, at) - 3U) +
         "{Enter}";
}

// Every cell of the screen pressed, against what the screen shows there.
void ExpectEveryCellAsShown(Game& g, tk::Machine& m, bool draw) {
  int onPiles = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const std::string want = ExpectedFromScreen(g.image, r, c, draw);
      EXPECT_EQ(Press(m, r, c), want) << "row " << r << ", column " << c;
      if (!want.empty() && r != 24) ++onPiles;
    }
  }
  EXPECT_GT(onPiles, 0) << "the board had piles";
}

struct CellCase {
  int row;
  int col;
  const char* keys;
  const char* what;
};

void ExpectCells(tk::Machine& m, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    EXPECT_EQ(Press(m, c.row, c.col), c.keys) << c.what << " at " << c.row << "," << c.col;
  }
}

TEST(Pointer, AtTheMovePromptAPressOnAPileMeansItsTopCard) {
  Game g;
  g.ProbeAt("x{wait 10}", [&](tk::Machine& m) {
    ExpectCells(m, {
                       {6, 10, "TD{Enter}", "the bottom card's letter"},
                       {7, 11, "TD{Enter}", "a covered card's suit"},
                       {6, 12, "TD{Enter}", "the top card's letter"},
                       {6, 13, "TD{Enter}", "the top card's face"},
                       {8, 12, "TD{Enter}", "the gap inside the face"},
                       {9, 16, "TD{Enter}", "the face's corner"},
                       {6, 17, "", "the table between two piles"},
                       {6, 18, "6D{Enter}", "the next pile"},
                       {10, 12, "", "the table between two lines"},
                       {5, 10, "", "above a pile"},
                       {16, 18, "5D{Enter}", "a pile of one card"},
                       {19, 22, "5D{Enter}", "its corner"},
                       {19, 23, "", "right of the last pile"},
                       {2, 7, "", "the header"},
                       {3, 61, "", "the reshuffles counter"},
                       {1, 28, "", "an empty foundation"},
                       {22, 12, "", "the prompt"},
                       {24, 28, "Q{Enter}", "(Q)uit"},
                       {24, 33, "Q{Enter}", "(Q)uit's last letter"},
                       {24, 34, "", "between two menu words"},
                       {24, 35, "H{Enter}", "(H)elp"},
                       {24, 42, "S{Enter}", "(S)huffle"},
                       {24, 50, "S{Enter}", "(S)huffle's last letter"},
                       {24, 51, "", "after the menu"},
                       {25, 40, "", "the bottom row"},
                   });
    ExpectEveryCellAsShown(g, m, false);
  });
  ASSERT_TRUE(g.probed);
  EXPECT_EQ(test_support::Rows(g.image, 6, 9),
            "         K7T     2T6     JQ2     2A2     9A4     5A7     3Q7     A6J\n"
            "         ♣♦♦     ♥♠♦     ♦♠♦     ♠♦♣     ♠♣♦     ♠♠♣     ♦♦♠     ♥♠♣\n"
            "               ♦       ♦       ♦       ♣       ♦       ♣       ♠       ♣\n"
            "               T       6       2       2       4       7       7       J\n");
}

TEST(Pointer, PilesOfEveryShapeOnTheLinesTheyWrapTo) {
  // Piles of one to thirteen cards: the lines wrap where the game wraps
  // them, and the foundations hold cards a press leaves alone.
  Game g;
  g.DealThenLay({{"KH"},
                 {"QH", "JH"},
                 {"TH", "9H", "8H"},
                 {"7H", "6H", "5H", "4H"},
                 {"KD", "QD", "JD", "TD", "9D", "8D"},
                 {"7D", "6D", "5D", "4D", "3D", "2D", "KC", "QC", "JC"},
                 {"TC", "9C", "8C", "7C", "6C", "5C", "4C", "3C", "2C", "KS", "QS", "JS", "TS"},
                 {"9S", "8S"}},
                {"AD", "", "AH", ""});
  g.ProbeAt(
      "",
      [&](tk::Machine& m) {
        ExpectCells(m, {
                           {6, 10, "KH{Enter}", "a pile of one"},
                           {6, 16, "JH{Enter}", "a pile of two, its bottom card"},
                           {7, 32, "4H{Enter}", "a pile of four, a covered card"},
                           {9, 48, "8D{Enter}", "a pile of six, its corner"},
                           {11, 22, "TS{Enter}", "a pile of thirteen, its last letter"},
                           {11, 10, "TS{Enter}", "a pile of thirteen, its first letter"},
                           {1, 28, "", "a foundation's card"},
                           {4, 44, "", "a foundation's corner"},
                           {3, 9, "", "left of the foundations"},
                       });
        ExpectEveryCellAsShown(g, m, false);
      },
      Step::kMovePrompt);
  ASSERT_TRUE(g.probed);
  EXPECT_EQ(test_support::Rows(g.image, 1, 14),
            "                           A           A\n"
            "      Valdorette           ♦           ♥                  Deal    Cards\n"
            "                               ♦           ♥                2       40\n"
            "                               A           A\n"
            "\n"
            "         K     QJ     T98     7654     KQJT98     765432KQJ\n"
            "         ♥     ♥♥     ♥♥♥     ♥♥♥♥     ♦♦♦♦♦♦     ♦♦♦♦♦♦♣♣♣\n"
            "             ♥      ♥       ♥        ♥          ♦             ♣\n"
            "             K      J       8        4          8             J\n"
            "\n"
            "         T98765432KQJT     98\n"
            "         ♣♣♣♣♣♣♣♣♣♠♠♠♠     ♠♠\n"
            "                         ♠      ♠\n"
            "                         T      8\n");
}

TEST(Pointer, AtTheDrawPromptAPressPicksTheCardOfItsColumn) {
  Game g;
  g.DealThenLay({{"4D", "9S", "2C"}, {"QH"}, {"7H", "6H", "8S", "TC", "3D"}}, {}, 0, true);
  g.ProbeAt(
      "",
      [&](tk::Machine& m) {
        ExpectCells(m, {
                           {6, 10, "4D{Enter}", "a covered card's letter"},
                           {7, 11, "9S{Enter}", "a covered card's suit"},
                           {8, 11, "9S{Enter}", "the face below a covered card"},
                           {9, 10, "4D{Enter}", "the corner row below a covered card"},
                           {6, 12, "2C{Enter}", "the top card"},
                           {6, 13, "2C{Enter}", "the top card's face"},
                           {9, 15, "2C{Enter}", "its corner"},
                           {6, 18, "QH{Enter}", "a pile of one"},
                           {6, 24, "7H{Enter}", "the bottom of five"},
                           {7, 26, "8S{Enter}", "the middle of five"},
                           {24, 33, "Q{Enter}", "(Q)uit"},
                           {24, 40, "H{Enter}", "(H)elp"},
                           {24, 47, "", "where (S)huffle was"},
                           {22, 10, "", "the prompt"},
                       });
        ExpectEveryCellAsShown(g, m, true);
      },
      Step::kDrawPrompt);
  ASSERT_TRUE(g.probed);
  EXPECT_EQ(test_support::Row(g.image, 22), "      Enter a card to draw or move");
  EXPECT_EQ(test_support::Row(g.image, 24), "                                (Q)uit (H)elp");
}

TEST(Pointer, TheDrawPromptTheGameReachesAfterTwoReshuffles) {
  Game g;
  g.ProbeAt("x{wait 10}S{Enter}S{Enter}", [&](tk::Machine& m) {
    EXPECT_EQ(Press(m, 24, 47), "") << "no (S)huffle left";
    ExpectEveryCellAsShown(g, m, true);
  });
  ASSERT_TRUE(g.probed);
  EXPECT_TRUE(g.game.position().drawOpen);
}

struct TypedCase {
  const char* typed;
  const char* onPile;
  const char* onMenu;
};

TEST(Pointer, WhatWasTypedIsTakenBackFirst) {
  const std::vector<TypedCase> cases = {
      {"", "TD{Enter}", "Q{Enter}"},
      {"7", "{Bksp}TD{Enter}", "{Bksp}Q{Enter}"},
      {"7S", "{Bksp}{Bksp}TD{Enter}", "{Bksp}{Bksp}Q{Enter}"},
      {"7{Bksp}", "TD{Enter}", "Q{Enter}"},
      {"x1{F1}", "TD{Enter}", "Q{Enter}"},  // keys the prompt ignores are not typed
  };
  for (const TypedCase& c : cases) {
    Game g;
    g.ProbeAt(std::string("x{wait 10}") + c.typed, [&](tk::Machine& m) {
      EXPECT_EQ(Press(m, 6, 10), c.onPile) << "after '" << c.typed << "'";
      EXPECT_EQ(Press(m, 24, 28), c.onMenu) << "after '" << c.typed << "'";
    });
    ASSERT_TRUE(g.probed) << c.typed;
  }
}

// Keys typed so fast that they still wait in the keyboard buffer when a
// press comes (a terminal hands both over in one read): the game has not
// shown them yet, but the press must take them back all the same.
TEST(Pointer, KeysStillInTheBufferAreTakenBackToo) {
  struct BufferCase {
    const char* script;    // typed and read before the press
    const char* buffered;  // typed, still in the buffer ("\b" Backspace, "\r" Enter)
    const char* keys;      // all the keys in the buffer after the press
  };
  const std::vector<BufferCase> cases = {
      {"", "7", "7{Bksp}TD{Enter}"},
      {"7", "S", "S{Bksp}{Bksp}TD{Enter}"},
      {"", "7S\b", "7S{Bksp}{Bksp}TD{Enter}"},
      {"", "7SD", "7SDTD{Enter}"},  // a third letter sends the entry
      {"", "7\r", "7{Enter}TD{Enter}"},
      {"", "x1", "x1TD{Enter}"},               // keys the prompt ignores
      {"KD{Enter}", "7", "7{Bksp}TD{Enter}"},  // typed ahead while a message shows
  };
  for (const BufferCase& c : cases) {
    Game g;
    g.ProbeAt(std::string("x{wait 10}") + c.script, [&](tk::Machine& m) {
      for (const char* k = c.buffered; *k != '\0'; ++k) {
        m.Input(tk::KeyForChar(static_cast<std::uint8_t>(*k)));
      }
      EXPECT_EQ(Press(m, 6, 10), c.keys) << "after '" << c.script << "', '" << c.buffered << "'";
    });
    ASSERT_TRUE(g.probed) << c.script;
  }
}

// The first column of a word on a row of a screen, or 0.
int FindWord(tk::ConstCellBuffer screen, int row, std::string_view word) {
  const int n = static_cast<int>(word.size());
  for (int c = 1; c + n - 1 <= 80; ++c) {
    if (test_support::Text(screen, row, c, n) == word) return c;
  }
  return 0;
}
int FindWord(const tk::Machine& m, int row, std::string_view word) {
  return FindWord(m.ActiveScreen(), row, word);
}

// A few cells all over the screen, for the screens that take any key.
void ExpectAnyKeyEverywhere(tk::Machine& m, const char* what) {
  for (const auto& [r, c] :
       std::vector<std::pair<int, int>>{{1, 1}, {12, 35}, {24, 40}, {25, 80}}) {
    EXPECT_EQ(Press(m, r, c), " ") << what << " at " << r << "," << c;
  }
}

TEST(Pointer, TheTitleAndTheRulesTakeAPressAsAKey) {
  Game colour;
  colour.ProbeAt("", [&](tk::Machine& m) { ExpectAnyKeyEverywhere(m, "the animated title"); });
  ASSERT_TRUE(colour.probed);
  EXPECT_EQ(FindWord(colour.image, 12, "Valdorette"), 33);

  Game mono("/B");
  mono.ProbeAt("", [&](tk::Machine& m) { ExpectAnyKeyEverywhere(m, "the title without colour"); });
  ASSERT_TRUE(mono.probed);
  EXPECT_EQ(test_support::Row(mono.image, 24),
            "                            Press any key to begin");

  Game rules;
  rules.ProbeAt("x{wait 10}H{Enter}",
                [&](tk::Machine& m) { ExpectAnyKeyEverywhere(m, "the rules page"); });
  ASSERT_TRUE(rules.probed);
  EXPECT_NE(rules.screen.find("<Hit any key to continue>"), std::string::npos);
}

TEST(Pointer, APressWhileTheRulesPageComesAndGoesCountsAsAKeyWould) {
  // The rules page is copied onto the screen cell by cell, and the board
  // back again: a player presses once the words are there, before the last
  // cells are. A key typed then would be kept, and so are the press's keys.
  struct Case {
    const char* what;
    const char* keys;  // typed before
    // Shown part way through the copy: the first row's text and the last's.
    int upper;
    const char* upperText;
    int lower;
    const char* lowerText;
    tk::PointerPress press;
    const char* given;  // the keys the press gives
  };
  const Case cases[] = {
      {"the page coming", "x{wait 10}H{Enter}", 1, "How to play", 24, "", {10, 10}, " "},
      {"the board coming back",
       "x{wait 10}H{Enter}z",
       2,
       "Valdorette",
       24,
       "<Hit any key",
       {8, 12},
       "TD{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.host.Type(c.keys);
    std::optional<std::string> given;
    std::int16_t entered = 0;
    g.host.onSleep = [&](tk::Machine& m) {
      const auto shows = [&](int row, const char* text) {
        return test_support::Row(m.ActiveScreen(), row).find(text) != std::string::npos;
      };
      if (given || !shows(c.upper, c.upperText) || !shows(c.lower, c.lowerText)) return;
      given = Text(m.KeysForPress(c.press));
      m.Input(c.press);
    };
    g.host.onIdle = [&](tk::Machine& m) {
      static_cast<void>(m);
      entered = g.game.moveCard();
      throw headless::ScriptEnded();
    };
    try {
      g.game.Run();
    } catch (const headless::ScriptEnded&) {
    }
    EXPECT_TRUE(given.has_value()) << "the copy was seen part way";
    EXPECT_EQ(given.value_or("(no press)"), c.given);
    if (std::string(c.given) != " ") {
      EXPECT_EQ(entered, solitaire::CardNamed(std::string_view(c.given).substr(0, 2)))
          << "the prompt read the press's entry";
    } else {
      // The press put the page away: the board is back, waiting.
      EXPECT_EQ(test_support::Row(g.machine.ActiveScreen(), 22), "         What is your move");
    }
  }
}

TEST(Pointer, WhileAnErrorIsShownAPressIsTypedAheadForThePrompt) {
  // The message is a timed pause that no key ends: what a press types is
  // read by the prompt that follows, on the same board.
  Game g;
  g.ProbeAt("x{wait 10}KD{Enter}", [&](tk::Machine& m) {
    EXPECT_EQ(Press(m, 6, 10), "TD{Enter}");
    EXPECT_EQ(Press(m, 24, 35), "H{Enter}");
    EXPECT_EQ(Press(m, 22, 10), "") << "the message itself";
  });
  ASSERT_TRUE(g.probed);
  EXPECT_EQ(test_support::Row(g.image, 22), "      That card can't be moved.");
}

TEST(Pointer, AtTheEndOfAGameThePressesOnItsChoicesGiveTheirKeys) {
  Game lost;
  lost.ProbeAt("x{wait 10}Q{Enter}", [&](tk::Machine& m) {
    ExpectCells(m, {
                       {18, 27, "R", "Hit R to resume last game"},
                       {18, 51, "R", "its last letter"},
                       {18, 52, "", "after it"},
                       {18, 26, "", "before it"},
                       {20, 29, "Q", "Hit Q to return to DOS"},
                       {20, 50, "Q", "its last letter"},
                       {20, 51, "", "after it"},
                       {22, 24, " ", "Hit any other key for a new game"},
                       {22, 55, " ", "its last letter"},
                       {22, 56, "", "after it"},
                       {8, 30, "", "the score"},
                       {10, 30, "", "the games won and lost"},
                       {21, 30, "", "between the choices"},
                       {2, 7, "", "the header"},
                   });
  });
  ASSERT_TRUE(lost.probed);
  EXPECT_EQ(test_support::Rows(lost.image, 18, 22),
            "                          Hit R to resume last game\n"
            "\n"
            "                            Hit Q to return to DOS\n"
            "\n"
            "                       Hit any other key for a new game\n");

  // A won game has no resuming.
  Game won;
  won.DealThenLay({{"KS"}}, {"KH", "KD", "KC", "QS"});
  won.ProbeAt(
      "KS{Enter}",
      [&](tk::Machine& m) {
        ExpectCells(m, {
                           {18, 27, "", "where the resume line would be"},
                           {20, 29, "Q", "Hit Q to return to DOS"},
                           {22, 30, " ", "Hit any other key for a new game"},
                       });
      },
      Step::kMovePrompt);
  ASSERT_TRUE(won.probed);
  EXPECT_EQ(won.game.statistics().gamesWon, 1);
  EXPECT_EQ(test_support::Row(won.image, 18), "");
}

// Where a card's rank letter and suit symbol stand on the tableau, read
// from the screen: {row, column}, or {0, 0}.
std::pair<int, int> FindCard(const tk::Machine& m, std::int16_t card) {
  const std::string name = solitaire::CardName(card);
  const auto suit = static_cast<std::uint8_t>(solitaire::SuitOf(card) + 3);
  const tk::ConstCellBuffer s = m.ActiveScreen();
  for (int r = 6; r <= 20; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (test_support::CharAt(s, r, c) == static_cast<std::uint8_t>(name[0]) &&
          test_support::CharAt(s, r + 1, c) == suit &&
          (test_support::AttrAt(s, r, c) & 0x70) == 0x70) {
        return {r, c};
      }
    }
  }
  return {0, 0};
}

TEST(Pointer, AWholeGameFromTheTitleToTheEndByPressesAlone) {
  // The solver's winning line for the deal, each entry made by a press on
  // what the screen shows: a card's big face for a move (on its corner, 4
  // columns right of its letter, 3 rows down), its own letters for the
  // draw, the menu for a reshuffle; the rules page on the way, the title
  // and the end screen by presses too.
  tk::Random random;
  const solitaire::Position deal = solitaire::DealFromSeed(1, random);
  const solitaire::SolveResult solved = solitaire::Solve(deal, random);
  ASSERT_EQ(solved.outcome, solitaire::SolveResult::Outcome::kWin);
  bool drew = false;
  for (const auto& step : solved.line) drew |= step.kind == solitaire::LineStep::Kind::kDraw;
  ASSERT_TRUE(drew) << "the line takes the draw";

  Game g;
  std::size_t next = 0;
  bool helpSeen = false;
  int presses = 0;
  std::vector<std::string> failures;
  g.host.onIdle = [&](tk::Machine& m) {
    std::optional<tk::PointerPress> press;
    const std::string prompt = test_support::Row(m.ActiveScreen(), 22);
    if (FindWord(m, 12, "Valdorette") == 33) {
      press = tk::PointerPress{12, 40};
    } else if (FindWord(m, 24, "<Hit any key to continue>") != 0) {
      press = tk::PointerPress{10, 10};
    } else if (FindWord(m, 20, "Hit Q to return to DOS") != 0) {
      press = tk::PointerPress{20, FindWord(m, 20, "Hit Q") + 4};
    } else if (prompt.find("What is your move") != std::string::npos ||
               prompt.find("Enter a card to draw") != std::string::npos) {
      if (!helpSeen && next == 5) {
        helpSeen = true;
        press = tk::PointerPress{24, FindWord(m, 24, "(H)elp") + 1};
      } else if (next < solved.line.size()) {
        const solitaire::LineStep& step = solved.line[next++];
        if (step.kind == solitaire::LineStep::Kind::kReshuffle) {
          press = tk::PointerPress{24, FindWord(m, 24, "(S)huffle") + 5};
        } else {
          const auto [r, c] = FindCard(m, step.card);
          if (r == 0) failures.push_back("not on the screen: " + solitaire::CardName(step.card));
          press = step.kind == solitaire::LineStep::Kind::kDraw ? tk::PointerPress{r + 2, c}
                                                                : tk::PointerPress{r + 3, c + 4};
        }
      }
    }
    if (!press) return;
    ++presses;
    m.Input(*press);
    if (m.KeysBuffered() == 0) {
      failures.push_back("a press that gave no key at " + std::to_string(press->row) + "," +
                         std::to_string(press->col));
      throw headless::ScriptEnded();
    }
  };
  bool ended = false;
  try {
    g.game.Run();
  } catch (const tk::ProgramExit&) {
    ended = true;
  } catch (const headless::ScriptEnded&) {
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
  ASSERT_TRUE(ended) << "the program ended by the press on Q";
  EXPECT_TRUE(helpSeen);
  EXPECT_EQ(next, solved.line.size());
  EXPECT_EQ(presses, static_cast<int>(solved.line.size()) + 4);  // title, help twice, Q
  EXPECT_EQ(g.game.statistics().gamesWon, 1);
  EXPECT_EQ(g.game.statistics().gameScore, solved.score);
}

}  // namespace
