// The flow steps: each does its part of a word and names the step that
// follows; the round of a word starts afresh when its secret is chosen.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace wordgame::testing {
namespace {

using Step = Zephor::Step;
using Access = Zephor::TestAccess;

TEST(FlowSteps, EachStepNamesTheNext) {
  GameRun run{PlayOptions{}};
  Zephor& game = *run.game;
  run.host.Type("x");  // past the title
  Access::StartUp(game);
  struct Case {
    const char* what;
    Step step;
    const char* keys;  // typed before the step runs
    Step next;
  };
  const Case cases[] = {
      {"the player sets the secret", Step::kChooseSecret, "YSCREAM{Enter}", Step::kStartWord},
      {"the board", Step::kStartWord, "", Step::kNextGuess},
      {"guess 1", Step::kNextGuess, "", Step::kAskGuess},
      {"a short entry is asked again", Step::kAskGuess, "ABC{Enter}", Step::kAskGuess},
      {"six letters are scored", Step::kAskGuess, "QQQQQQ{Enter}", Step::kScoreGuess},
      {"a miss asks the next guess", Step::kScoreGuess, "", Step::kNextGuess},
      {"guess 2", Step::kNextGuess, "", Step::kAskGuess},
      {"F10 gives the word up", Step::kAskGuess, "{F10}", Step::kStopWord},
      {"and asks for the next secret", Step::kStopWord, "nx", Step::kChooseSecret},
      {"the player sets it again", Step::kChooseSecret, "YABACUS{Enter}", Step::kStartWord},
      {"its board", Step::kStartWord, "", Step::kNextGuess},
      {"its guess 1", Step::kNextGuess, "", Step::kAskGuess},
      {"the secret typed", Step::kAskGuess, "ABACUS{Enter}", Step::kScoreGuess},
      {"six hits win", Step::kScoreGuess, "", Step::kShowWin},
      {"the result line", Step::kShowWin, "x", Step::kShowTopWords},
      {"today's top words", Step::kShowTopWords, "", Step::kPlayAgain},
      {"another word", Step::kPlayAgain, "n", Step::kChooseSecret},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.host.Type(c.keys);
    ASSERT_EQ(Access::Dispatch(game, c.step), c.next);
    EXPECT_TRUE(run.host.ScriptEmpty());
    if (c.step == Step::kScoreGuess && c.next == Step::kNextGuess) {
      EXPECT_EQ(game.round().value, 97.0F);
      EXPECT_EQ(game.round().clues.size(), 1U);
    }
    if (c.step == Step::kChooseSecret && c.next == Step::kStartWord) {
      // A fresh round for the new secret: nothing of the word before.
      EXPECT_EQ(game.round().guesses, 0);
      EXPECT_TRUE(game.round().clues.empty());
      EXPECT_EQ(game.round().value, 100.0F);
      EXPECT_EQ(game.playerChose(), tk::kTrue);
    }
  }
  EXPECT_EQ(game.round().secret, "ABACUS");
  EXPECT_EQ(game.round().guesses, 1);
  EXPECT_EQ(game.topWords()[0].word,
            "\xF9"
            "ABACUS");
}

}  // namespace
}  // namespace wordgame::testing
