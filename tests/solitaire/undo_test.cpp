// Undo: only with the option, U then Enter takes back moves, reshuffles
// and the draw one at a time back to the deal, the generator with them,
// and the end screen says it was used.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"
#include "solitaire/solver.h"
#include "support/screen_rows.h"

namespace {

using solitaire::LineStep;
using solitaire_test::Rig;
using solitaire_test::RigOptions;
using test_support::Row;
using test_support::Rows;

constexpr std::uint64_t kSeed = 1;

RigOptions WithUndo(bool hints = false) {
  RigOptions options;
  options.seed = kSeed;
  options.undo = true;
  options.hints = hints;
  return options;
}

// The solver's winning line for the deal of kSeed: two reshuffles, the
// draw, and the cards to play, in order.
const std::vector<LineStep>& Line() {
  static const std::vector<LineStep> line = [] {
    tk::Random random;
    const solitaire::Position deal = solitaire::DealFromSeed(kSeed, random);
    return solitaire::Solve(deal, random).line;
  }();
  return line;
}

int WinningScore() {
  tk::Random random;
  const solitaire::Position deal = solitaire::DealFromSeed(kSeed, random);
  return solitaire::Solve(deal, random).score;
}

// Entries first..last-1 of the line as keys.
std::string Entries(std::size_t first, std::size_t last) {
  const auto& line = Line();
  return solitaire::LineKeys(std::vector<LineStep>(line.begin() + static_cast<long>(first),
                                                   line.begin() + static_cast<long>(last)));
}

std::string Undos(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "U{Enter}";
  return keys;
}

// The index of the n-th entry of a kind in the line (n from 1).
std::size_t IndexOf(LineStep::Kind kind, int n) {
  const auto& line = Line();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i].kind == kind && --n == 0) return i;
  }
  return line.size();
}

struct UndoCase {
  const char* what;
  std::size_t played;  // entries of the line played
  int undos;
};

TEST(Undo, TakesBackToThePositionBeforeTheMovesAndPlaysOnTheSame) {
  const std::size_t first = IndexOf(LineStep::Kind::kReshuffle, 1);
  const std::size_t second = IndexOf(LineStep::Kind::kReshuffle, 2);
  const std::size_t draw = IndexOf(LineStep::Kind::kDraw, 1);
  ASSERT_LT(draw, Line().size());
  ASSERT_EQ(draw, second + 1) << "the line draws right after the last reshuffle";
  const std::vector<UndoCase> cases = {
      {"one move", 1, 1},
      {"two of three moves", 3, 2},
      {"the first reshuffle", first + 1, 1},
      {"the first reshuffle and the two moves before it", first + 1, 3},
      {"the second reshuffle: the move prompt again", second + 1, 1},
      {"the draw: the draw prompt again", draw + 1, 1},
      {"the draw and both reshuffles", draw + 1, static_cast<int>(draw - first + 1)},
      {"everything but the last move, back to the deal", Line().size() - 1,
       static_cast<int>(Line().size() - 1)},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t kept = c.played - static_cast<std::size_t>(c.undos);
    Rig undone(WithUndo());
    ASSERT_TRUE(undone.RunProgram(Entries(0, c.played) + Undos(c.undos)));
    Rig straight(WithUndo());
    ASSERT_TRUE(straight.RunProgram(Entries(0, kept)));
    EXPECT_EQ(undone.game.position(), straight.game.position());
    EXPECT_EQ(Rows(undone.machine.ActiveScreen(), 1, 25),
              Rows(straight.machine.ActiveScreen(), 1, 25));
    EXPECT_TRUE(std::equal(undone.machine.ActiveScreen().begin(),
                           undone.machine.ActiveScreen().end(),
                           straight.machine.ActiveScreen().begin()))
        << "the colours too";

    // Played on from there, the rest of the line wins as it did: the
    // generator came back with the position, so the reshuffles that follow
    // deal the same layouts.
    Rig replayed(WithUndo());
    ASSERT_TRUE(
        replayed.RunProgram(Entries(0, c.played) + Undos(c.undos) + Entries(kept, Line().size())));
    EXPECT_EQ(replayed.game.statistics().gamesWon, 1);
    EXPECT_EQ(replayed.game.statistics().gameScore, WinningScore());
    EXPECT_EQ(Row(replayed.machine.ActiveScreen(), 16),
              "                           Undo was used in this game");
  }
}

TEST(Undo, AReshuffleUndoneAndRedoneDealsTheSameLayout) {
  const std::size_t first = IndexOf(LineStep::Kind::kReshuffle, 1);
  Rig once(WithUndo());
  ASSERT_TRUE(once.RunProgram(Entries(0, first + 1)));
  Rig again(WithUndo());
  ASSERT_TRUE(again.RunProgram(Entries(0, first + 1) + "U{Enter}S{Enter}U{Enter}S{Enter}"));
  EXPECT_EQ(again.Layout(), once.Layout());
  EXPECT_EQ(again.game.position(), once.game.position());
  EXPECT_EQ(Rows(again.machine.ActiveScreen(), 1, 25), Rows(once.machine.ActiveScreen(), 1, 25));
}

TEST(Undo, AtTheDealThereIsNothingToUndo) {
  Rig rig(WithUndo());
  rig.host.recordPresents = true;
  ASSERT_TRUE(rig.RunProgram("U{Enter}"));
  Rig dealt(WithUndo());
  ASSERT_TRUE(dealt.RunProgram(""));
  EXPECT_EQ(rig.game.position(), dealt.game.position());
  bool said = false;
  for (const auto& shot : rig.host.presented) {
    said |= Row(shot.screen, 22) == "      Nothing to undo.";
  }
  EXPECT_TRUE(said);
  EXPECT_EQ(Row(rig.machine.ActiveScreen(), 22), "         What is your move");
  // Nothing was taken back: the end screen says nothing of undo.
  Rig ended(WithUndo());
  ASSERT_TRUE(ended.RunProgram("U{Enter}Q{Enter}"));
  EXPECT_EQ(Row(ended.machine.ActiveScreen(), 16), "");
}

TEST(Undo, WithoutTheOptionUIsNotTyped) {
  RigOptions plainOptions;
  plainOptions.seed = kSeed;
  Rig asked(plainOptions);
  ASSERT_TRUE(asked.RunProgram(Entries(0, 2) + "U{Enter}7U{Bksp}U"));
  Rig plain(plainOptions);
  ASSERT_TRUE(plain.RunProgram(Entries(0, 2) + "{Enter}7{Bksp}"));
  EXPECT_EQ(asked.game.position(), plain.game.position());
  EXPECT_EQ(Rows(asked.machine.ActiveScreen(), 1, 25), Rows(plain.machine.ActiveScreen(), 1, 25));
  EXPECT_EQ(asked.host.tones().size(), plain.host.tones().size());
  EXPECT_EQ(asked.host.elapsed(), plain.host.elapsed());
}

TEST(Undo, TheEndScreenSaysItWasUsedUntilTheNextGame) {
  // Undo and a hint in one game: both lines, the hints' first.
  Rig both(WithUndo(true));
  ASSERT_TRUE(both.RunProgram(Entries(0, 1) + "U{Enter}?{Enter}Q{Enter}"));
  EXPECT_EQ(Rows(both.machine.ActiveScreen(), 16, 18),
            "                          Hints were used in this game\n"
            "                           Undo was used in this game\n"
            "                          Hit R to resume last game\n");
  // Resumed, the game still had undo used; a new game has not.
  Rig resumed(WithUndo());
  ASSERT_TRUE(resumed.RunProgram(Entries(0, 1) + "U{Enter}Q{Enter}RQ{Enter}"));
  EXPECT_EQ(Row(resumed.machine.ActiveScreen(), 16),
            "                           Undo was used in this game");
  Rig next(WithUndo());
  ASSERT_TRUE(next.RunProgram(Entries(0, 1) + "U{Enter}Q{Enter}xQ{Enter}"));
  EXPECT_EQ(Row(next.machine.ActiveScreen(), 16), "");
  EXPECT_EQ(next.game.statistics().gamesLost, 2);
  // The games counted say so too: the first, not the second.
  std::vector<tk::DealResult> counted;
  tk::ResultSink sink;
  sink.deal = [&](const tk::DealResult& result) { counted.push_back(result); };
  Rig counting(WithUndo(), sink);
  EXPECT_FALSE(counting.RunProgram(Entries(0, 1) + "U{Enter}Q{Enter}xQ{Enter}Q"));
  ASSERT_EQ(counted.size(), 2U);
  EXPECT_TRUE(counted[0].undoUsed);
  EXPECT_FALSE(counted[1].undoUsed);
}

}  // namespace
