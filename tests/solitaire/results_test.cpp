// What the game reports to the program's records: each game that counts in
// the session statistics, once, with its figures; a resumed game not at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rig.h"
#include "solitaire/solver.h"

namespace {

using solitaire_test::Rig;
using solitaire_test::RigOptions;
using solitaire_test::Step;

// What the game told, in order: "lost 1" for deal 1 lost, "won 2",
// "resumed 1", "settled 1".
struct Reports {
  // Holds each report in full, including a loss that a later resume takes back, so one deal number
  // can occur here twice.
  std::vector<tk::DealResult> deals;
  std::vector<std::string> events;
  // The three callbacks capture `this`, so a Reports must stay where it is and outlive the game
  // that holds the sink. The tests declare it before their Rig, which therefore goes first at the
  // end of the scope.
  tk::ResultSink Sink() {
    tk::ResultSink sink;
    sink.deal = [this](const tk::DealResult& result) {
      deals.push_back(result);
      events.push_back((result.won ? "won " : "lost ") + std::to_string(result.deal));
    };
    sink.resumed = [this](std::int64_t deal) {
      events.push_back("resumed " + std::to_string(deal));
    };
    sink.settled = [this](std::int64_t deal) {
      events.push_back("settled " + std::to_string(deal));
    };
    return sink;
  }
};

struct ReportCase {
  const char* keys;
  std::vector<std::string> events;
};

TEST(Results, AGameCountsAtItsEndAndAResumeTakesItBack) {
  // Q with Enter gives up the deal, and the next key leaves the end screen. N and Q there settle
  // the result; R brings the deal back, so giving up again after R reports "lost 1" a second time.
  const ReportCase cases[] = {
      // At the end screen: counted, as the session statistics count it.
      {"Q{Enter}", {"lost 1"}},
      {"Q{Enter}N", {"lost 1", "settled 1"}},
      {"Q{Enter}Q", {"lost 1", "settled 1"}},
      {"Q{Enter}R", {"lost 1", "resumed 1"}},
      {"Q{Enter}RQ{Enter}N", {"lost 1", "resumed 1", "lost 1", "settled 1"}},
      {"Q{Enter}NQ{Enter}N", {"lost 1", "settled 1", "lost 2", "settled 2"}},
      {"Q{Enter}RQ{Enter}NQ{Enter}RQ{Enter}N",
       {"lost 1", "resumed 1", "lost 1", "settled 1", "lost 2", "resumed 2", "lost 2",
        "settled 2"}},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Reports reports;
    // A fresh game for each case makes the deal numbers start at 1 again.
    Rig rig(RigOptions{}, reports.Sink());
    rig.RunProgram(c.keys);
    EXPECT_EQ(reports.events, c.events);
    // No case plays a card, so the figures are those of an untouched deal, after a resume as well.
    // Deal 2 reports seed 1 too.
    for (const tk::DealResult& d : reports.deals) {
      EXPECT_EQ(d.seed, std::optional<std::uint64_t>(1));
      EXPECT_EQ(d.cardsLeft, 52);
      EXPECT_EQ(d.score, 0);
      EXPECT_EQ(d.reshufflesUsed, 0);
      EXPECT_FALSE(d.hintsUsed);
      EXPECT_FALSE(d.undoUsed);
    }
  }
}

TEST(Results, AWonGameCountsAtOnceWithItsScore) {
  struct WinCase {
    std::int16_t shufflesLeft;
    int score;
  };
  // A win scores 80 plus 10 for each reshuffle left, so one left gives 90.
  for (const WinCase c : {WinCase{2, 100}, WinCase{1, 90}, WinCase{0, 80}}) {
    Reports reports;
    Rig rig(RigOptions{}, reports.Sink());
    rig.StartAndDeal();
    // One move from a win: KS is the last card and fits on QS at the second foundation.
    // StartAndDeal has already begun deal 1, and loading a position does not start another.
    rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, c.shufflesLeft);
    // The keys end at the end screen: the win is already reported.
    ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}"));
    ASSERT_EQ(reports.deals.size(), 1u);
    const tk::DealResult& d = reports.deals[0];
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.score, c.score);
    EXPECT_EQ(d.cardsLeft, 0);
    // A game starts with two reshuffles, so one left means one used.
    EXPECT_EQ(d.reshufflesUsed, 2 - c.shufflesLeft);
    EXPECT_EQ(d.deal, 1);
    // Leaving the end screen for a new game adds nothing.
    Reports left;
    // The first rig has run out of keys at its end screen, so the same win is played again with N
    // typed after it.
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
  // The wait lets time pass after the hint before Q is typed. Two games are given up in the one
  // run, so the second shows whether the hint mark was cleared.
  rig.RunProgram("?{Enter}{wait 60}Q{Enter}NQ{Enter}N");
  ASSERT_EQ(reports.deals.size(), 2u);
  EXPECT_TRUE(reports.deals[0].hintsUsed);
  EXPECT_FALSE(reports.deals[1].hintsUsed) << "a new game starts without hints";
}

TEST(Results, AGameWithAMoveUndoneSaysSo) {
  tk::Random random;
  // Seed 1 is also the rig's default, so this is the deal the rig will show first and the solver's
  // first step can be played there.
  const solitaire::Position deal = solitaire::DealFromSeed(1, random);
  const std::vector<solitaire::LineStep> line = solitaire::Solve(deal, random).line;
  ASSERT_FALSE(line.empty());
  Reports reports;
  RigOptions options;
  options.undo = true;
  Rig rig(options, reports.Sink());
  // Plays the first step of the solution, takes it back with U, gives up, then gives up a second
  // deal without touching it.
  rig.RunProgram(solitaire::LineKeys({line.front()}) + "U{Enter}Q{Enter}NQ{Enter}N");
  ASSERT_EQ(reports.deals.size(), 2u);
  EXPECT_TRUE(reports.deals[0].undoUsed);
  EXPECT_FALSE(reports.deals[1].undoUsed) << "a new game starts without undo";
}

}  // namespace
