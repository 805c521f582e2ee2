// What the game reports to the program's records: each word found or given
// up, once, as it ends, with what the result line shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game_harness.h"

namespace wordgame::testing {
namespace {

struct Reports {
  std::vector<tk::WordResult> words;
  tk::ResultSink Sink() {
    tk::ResultSink sink;
    sink.word = [this](const tk::WordResult& result) { words.push_back(result); };
    return sink;
  }
};

std::unique_ptr<GameRun> PlayReporting(std::string keys, Reports& reports) {
  PlayOptions options;
  options.keys = std::move(keys);
  options.results = reports.Sink();
  auto run = std::make_unique<GameRun>(options);
  RunGame(*run);
  return run;
}

TEST(Results, AFoundWordIsReportedAsItsResultLineShowsIt) {
  Reports reports;
  // The keys end at YOU GUESSED IT: the word is already reported.
  const auto run = PlayReporting(Begin("ABACUS") + Misses(11) + Guess("ABACUS"), reports);
  ASSERT_TRUE(run->scriptEnded);
  ASSERT_FALSE(run->Showing(22, 34, "YOU GUESSED IT!").empty());
  ASSERT_EQ(reports.words.size(), 1u);
  const tk::WordResult& w = reports.words[0];
  EXPECT_EQ(w.word, "ABACUS");
  EXPECT_TRUE(w.playerSet);
  EXPECT_TRUE(w.found);
  EXPECT_EQ(w.guesses, 12);
  EXPECT_EQ(w.score, 67);
  EXPECT_NEAR(w.total, 80.40F, 0.005F);
  EXPECT_FALSE(w.hintsUsed);
  std::vector<int> hits(11, 0);
  hits.push_back(6);
  EXPECT_EQ(w.hits, hits);
}

TEST(Results, AGivenUpWordIsReportedAtF10AndTheNextWordToo) {
  Reports reports;
  // Three misses, F10, the secret not shown, any key for a new word, then a
  // secret of the player's found at the first guess.
  const auto run = PlayReporting(
      Begin("SCREAM") + Misses(3) + "{F10}nx" + "Y" + "PLANET{Enter}" + Guess("PLANET") + "x",
      reports);
  ASSERT_TRUE(run->scriptEnded);
  ASSERT_EQ(reports.words.size(), 2u);
  const tk::WordResult& given = reports.words[0];
  EXPECT_EQ(given.word, "SCREAM");
  EXPECT_FALSE(given.found);
  EXPECT_EQ(given.guesses, 3);
  EXPECT_EQ(given.score, 0);
  EXPECT_EQ(given.total, 0.0F);
  EXPECT_EQ(given.hits, (std::vector<int>{0, 0, 0}));
  const tk::WordResult& found = reports.words[1];
  EXPECT_EQ(found.word, "PLANET");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.guesses, 1);
  EXPECT_EQ(found.score, 100);
}

TEST(Results, AComputerWordIsNotPlayerSet) {
  const auto chosen = Play("xn");
  const std::string secret = chosen->game->round().secret;
  Reports reports;
  PlayReporting("xn" + Guess(secret) + "x", reports);
  ASSERT_EQ(reports.words.size(), 1u);
  EXPECT_EQ(reports.words[0].word, secret);
  EXPECT_FALSE(reports.words[0].playerSet);
}

}  // namespace
}  // namespace wordgame::testing
