// The daily game: one counted game, resumed as usual, and no new deal after
// it; the game counted told to the program.
#include "toolkit/daily.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rig.h"

namespace solitaire_test {
namespace {

struct Daily {
  std::vector<tk::DailyResult> results;

  tk::GameOptions Options(int day) {
    tk::GameOptions options;
    options.seed = 1;
    options.dailyDay = day;
    options.results.deal = [this](const tk::DealResult& deal) {
      results.push_back(tk::DailyResultOf(deal));
    };
    // A resume takes the game's end back: it counts when it ends again.
    options.results.resumed = [this](std::int64_t) { results.pop_back(); };
    return options;
  }
};

TEST(DailyDeal, TheEndOffersNoNewGameAndAnyKeyButResumeEndsTheProgram) {
  for (const char* key : {"x", "N", "Q", "{F1}", "{Enter}"}) {
    Daily daily;
    Rig rig(daily.Options(359));
    EXPECT_FALSE(rig.RunProgram(std::string("Q{Enter}") + key)) << key << " ended the program";
    ASSERT_EQ(daily.results.size(), 1U) << key;
    EXPECT_EQ(tk::ValdorDailyLine(359, daily.results[0]),
              "VALDOR day 359 - lost, score 0, 0 reshuffles, 52 cards left");
  }
  // The end screen: the game's own, less the line of a new game.
  Daily daily;
  Rig rig(daily.Options(359));
  ASSERT_TRUE(rig.RunProgram("Q{Enter}"));
  EXPECT_EQ(rig.Row(18), std::string(26, ' ') + "Hit R to resume last game");
  EXPECT_EQ(rig.Row(20), std::string(28, ' ') + "Hit Q to return to DOS");
  EXPECT_EQ(rig.Row(22), "");
}

TEST(DailyDeal, ResumedGameGoesOnAndTheEndItIsLeftAtIsTheResult) {
  Daily daily;
  Rig rig(daily.Options(7));
  // Given up, resumed, a reshuffle taken, given up again, and left.
  EXPECT_FALSE(rig.RunProgram("Q{Enter}RS{Enter}{wait 40}Q{Enter}x")) << "no new deal";
  ASSERT_EQ(daily.results.size(), 1U);
  EXPECT_EQ(daily.results[0].reshuffles, 1);
  EXPECT_EQ(rig.game.statistics().gamesLost, 1) << "the resumed game counts once";
}

TEST(DailyDeal, WonGameReportsItsScoreAndReshuffles) {
  Daily daily;
  Rig rig(daily.Options(359));
  rig.StartAndDeal();
  rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, 1);
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}"));
  ASSERT_EQ(daily.results.size(), 1U);
  EXPECT_EQ(tk::ValdorDailyLine(359, daily.results[0]),
            "VALDOR day 359 - won, score 90, 1 reshuffle");
  // R after a win does not resume: the program ends.
  EXPECT_FALSE(rig.PlayFrom(Step::kEndOfGame, "R"));
}

}  // namespace
}  // namespace solitaire_test
