// Hints: only with the option, the next move of the solver's line on row
// 22 with the arrow over its card, and the end screen saying so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"
#include "solitaire/solver.h"
#include "support/screen_rows.h"

namespace {

using solitaire_test::Rig;
using solitaire_test::RigOptions;
using solitaire_test::Step;
using test_support::Row;

RigOptions WithHints(std::uint64_t seed = 1) {
  RigOptions options;
  options.seed = seed;
  options.hints = true;
  return options;
}

// What row 22 said while the game paused on it, from column 7.
std::string PromptRowMessage(const Rig& rig) {
  // Snapshots are searched from the first, so the earliest message wins, and an empty string means
  // none was found. A message starts exactly in column 7: the move prompt, indented nine blanks,
  // fails that test, while the draw prompt also starts in column 7 and has to be excluded by its
  // text.
  for (const auto& shot : rig.host.snapshots) {
    const std::string row = Row(shot.screen, 22);
    if (row.size() > 6 && row.starts_with("      ") && row[6] != ' ' &&
        !row.starts_with("      Enter a card")) {
      return row.substr(6);
    }
  }
  return "";
}

TEST(Hints, WithoutTheOptionAQuestionMarkIsNotTyped) {
  Rig asked;
  // The question mark is tried on an empty entry, after a letter and after a Backspace. Equal
  // screens, tone counts and elapsed time show that it costs neither a beep nor a delay.
  ASSERT_TRUE(asked.RunProgram("?{Enter}7?{Bksp}?"));
  Rig plain;
  ASSERT_TRUE(plain.RunProgram("{Enter}7{Bksp}"));
  EXPECT_EQ(headless::ScreenText(asked.machine), headless::ScreenText(plain.machine));
  EXPECT_EQ(asked.host.tones().size(), plain.host.tones().size());
  EXPECT_EQ(asked.host.elapsed(), plain.host.elapsed());
}

TEST(Hints, NameTheNextMoveOfAWinningLineAndMarkItsCard) {
  tk::Random random;
  // Seed 1 is also the default of WithHints, so this line is solved for the same deal the rig
  // plays below.
  const solitaire::Position deal = solitaire::DealFromSeed(1, random);
  const solitaire::SolveResult solved = solitaire::Solve(deal, random);
  ASSERT_EQ(solved.outcome, solitaire::SolveResult::Outcome::kWin);
  const std::string card = solitaire::CardName(solved.line.front().card);

  Rig rig(WithHints());
  ASSERT_TRUE(rig.RunProgram("?{Enter}"));
  EXPECT_EQ(PromptRowMessage(rig), "Try " + card);
  // Read after the run, this still holds the arrow's place although the screen cell itself is
  // blank again by then.
  const auto arrow = rig.game.arrow();
  ASSERT_TRUE(arrow.shown);
  bool marked = false;
  for (const auto& shot : rig.host.snapshots) {
    if (Row(shot.screen, 22).find("Try") == std::string::npos) continue;
    // The arrow above the card's rank letter, its suit below that.
    const auto at = [&](int r, int c) { return shot.screen[tk::CellOffset(r - 1, c - 1)]; };
    // Code 25 is the down arrow in code page 437. With several matching snapshots the last one
    // decides.
    marked = at(arrow.row, arrow.col) == 25 && at(arrow.row + 1, arrow.col) == card[0];
  }
  EXPECT_TRUE(marked);
  // Then the move prompt again, the arrow gone and nothing played.
  EXPECT_EQ(rig.CharAt(arrow.row, arrow.col), ' ');
  EXPECT_EQ(rig.game.position().cardsLeft, 52);
  EXPECT_EQ(Row(rig.machine.ActiveScreen(), 22), "         What is your move");
}

TEST(Hints, FollowedToTheEndTheyWinAndTheEndScreenSaysSo) {
  Rig rig(WithHints(7));
  ASSERT_TRUE(rig.RunProgram(""));
  int entries = 0;
  while (rig.game.position().cardsLeft > 0) {
    ASSERT_LT(++entries, 200) << "the hints go round in circles";
    // PromptRowMessage returns the first match, so snapshots kept from an earlier round would
    // repeat an old hint.
    rig.host.snapshots.clear();
    ASSERT_TRUE(rig.PlayFrom(Step::kReadMove, "?{Enter}"));
    const std::string hint = PromptRowMessage(rig);
    std::string keys;
    if (hint == "Reshuffle now") {
      keys = "S{Enter}";
    } else if (hint.starts_with("Try ") || hint.starts_with("Draw ")) {
      EXPECT_EQ(hint.starts_with("Draw "), rig.game.position().drawOpen) << hint;
      // The card name follows the first blank: "Draw AH" becomes "AH{Enter}".
      keys = hint.substr(hint.find(' ') + 1) + "{Enter}";
    } else {
      FAIL() << "hint '" << hint << "'";
    }
    ASSERT_TRUE(rig.PlayFrom(Step::kReadMove, keys)) << hint;
  }
  EXPECT_EQ(rig.game.statistics().gamesWon, 1);
  EXPECT_EQ(Row(rig.machine.ActiveScreen(), 16),
            "                          Hints were used in this game");
  // The next game starts without one.
  ASSERT_TRUE(rig.PlayFrom(Step::kEndOfGame, "NQ{Enter}"));
  // N left the end screen for a new game and Q ended that one, so this is the second game's end
  // screen, with no hint asked for.
  EXPECT_EQ(Row(rig.machine.ActiveScreen(), 16), "");
}

// Piles run from bottom to top, so the last card named is the one free to move.
struct HintCase {
  const char* what;
  solitaire_test::Piles piles;
  solitaire_test::Foundations foundations;
  int shufflesLeft;
  bool drawOpen;
  const char* hint;
  bool arrow;
};

TEST(Hints, SayWhatTheLineDoesNext) {
  // In the draw case, taking AH out from under 2H lets AH, 2H and 3H go up in turn. Without a
  // draw, AH under 2H needs the reshuffle.
  const std::vector<HintCase> cases = {
      {"a lost position: the 3H can never leave the 2H",
       {{"2H", "3H"}},
       {"AH"},
       0,
       false,
       "No win from here",
       false},
      {"no move, a reshuffle left", {{"AH", "2H"}}, {}, 1, false, "Reshuffle now", false},
      {"the draw from the middle of a pile", {{"3H", "AH", "2H"}}, {}, 0, true, "Draw AH", true},
  };
  for (const HintCase& c : cases) {
    Rig rig(WithHints());
    rig.StartAndDeal();
    rig.SetLayout(c.piles, c.foundations, c.shufflesLeft, c.drawOpen);
    // The starting step has to agree with drawOpen, since each prompt reads its own kind of entry.
    ASSERT_TRUE(rig.PlayFrom(c.drawOpen ? Step::kDrawPrompt : Step::kMovePrompt, "?{Enter}"))
        << c.what;
    EXPECT_EQ(PromptRowMessage(rig), c.hint) << c.what;
    EXPECT_EQ(rig.game.arrow().shown != 0, c.arrow) << c.what;
    EXPECT_EQ(rig.Layout(), c.piles) << c.what << ": a hint plays nothing";
    EXPECT_EQ(rig.game.position().drawOpen, c.drawOpen) << c.what;
  }
}

}  // namespace
