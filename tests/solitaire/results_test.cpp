// What the game reports to the program's records: each game that counts in
// the session statistics, once, with its figures; a resumed game not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"

namespace {

using solitaire_test::Rig;
using solitaire_test::RigOptions;
using solitaire_test::Step;

struct Reports {
  std::vector<tk::DealResult> deals;
  tk::ResultSink Sink() {
    tk::ResultSink sink;
    sink.deal = [this](const tk::DealResult& result) { deals.push_back(result); };
    return sink;
  }
};

struct ReportCase {
  const char* keys;
  std::vector<std::int64_t> deals;  // the numbers of the games reported, in order
};

TEST(Results, ALostGameCountsWhenLeftAndNotWhenResumed) {
  const ReportCase cases[] = {
      // At the end screen: not yet, the player may still resume it.
      {"Q{Enter}", {}},
      {"Q{Enter}N", {1}},
      {"Q{Enter}Q", {1}},
      {"Q{Enter}R", {}},
      {"Q{Enter}RQ{Enter}N", {1}},
      {"Q{Enter}NQ{Enter}N", {1, 2}},
      {"Q{Enter}RQ{Enter}NQ{Enter}RQ{Enter}N", {1, 2}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Reports reports;
    Rig rig(RigOptions{}, reports.Sink());
    rig.RunProgram(c.keys);
    std::vector<std::int64_t> deals;
    for (const tk::DealResult& d : reports.deals) {
      deals.push_back(d.deal);
      EXPECT_FALSE(d.won);
      EXPECT_EQ(d.cardsLeft, 52);
      EXPECT_EQ(d.score, 0);
      EXPECT_EQ(d.reshufflesUsed, 0);
      EXPECT_FALSE(d.hintsUsed);
    }
    EXPECT_EQ(deals, c.deals);
  }
}

TEST(Results, AWonGameCountsAtOnceWithItsScore) {
  struct WinCase {
    std::int16_t shufflesLeft;
    int score;
  };
  for (const WinCase c : {WinCase{2, 100}, WinCase{1, 90}, WinCase{0, 80}}) {
    Reports reports;
    Rig rig(RigOptions{}, reports.Sink());
    rig.StartAndDeal();
    rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, c.shufflesLeft);
    // The keys end at the end screen: the win is already reported.
    ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}"));
    ASSERT_EQ(reports.deals.size(), 1u);
    const tk::DealResult& d = reports.deals[0];
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.score, c.score);
    EXPECT_EQ(d.cardsLeft, 0);
    EXPECT_EQ(d.reshufflesUsed, 2 - c.shufflesLeft);
    EXPECT_EQ(d.deal, 1);
    // Leaving the end screen for a new game adds nothing.
    Reports left;
    Rig again(RigOptions{}, left.Sink());
    again.StartAndDeal();
    again.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, c.shufflesLeft);
    ASSERT_TRUE(again.PlayFrom(Step::kMovePrompt, "KS{Enter}N"));
    EXPECT_EQ(left.deals.size(), 1u);
  }
}

TEST(Results, AGameWithAHintSaysSo) {
  Reports reports;
  RigOptions options;
  options.hints = true;
  Rig rig(options, reports.Sink());
  rig.RunProgram("?{Enter}{wait 60}Q{Enter}NQ{Enter}N");
  ASSERT_EQ(reports.deals.size(), 2u);
  EXPECT_TRUE(reports.deals[0].hintsUsed);
  EXPECT_FALSE(reports.deals[1].hintsUsed) << "a new game starts without hints";
}

}  // namespace
