// The daily game: the day's word as the secret without the question of who
// sets it, the game's own screens to the end of that word, and no other word.
#include "toolkit/daily.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_harness.h"

namespace wordgame::testing {
namespace {

std::string FileWord(int i) {
  std::ifstream in(ZEPHOR_SOURCE_DAT, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes.substr(static_cast<std::size_t>(i - 1) * 6, 6);
}

struct Daily {
  std::vector<tk::DailyResult> results;

  PlayOptions Options(int day, std::string keys) {
    PlayOptions options;
    options.keys = std::move(keys);
    options.dailyDay = day;
    options.results.word = [this](const tk::WordResult& word) {
      results.push_back(tk::DailyResultOf(word));
    };
    return options;
  }
};

TEST(DailyWord, IsTheDaysWordWithNoQuestionAsked) {
  for (const int day : {1, 2, 359, 5608, 5609}) {
    Daily daily;
    const auto run = Play(daily.Options(day, "x"));
    ASSERT_TRUE(run->scriptEnded);
    EXPECT_EQ(run->game->round().secret, FileWord(tk::DailyWordIndex(day, 5608))) << "day " << day;
    EXPECT_EQ(run->game->playerChose(), 0);
    EXPECT_TRUE(run->Showing(22, 22, "Hit Y to choose").empty()) << "day " << day;
    // The title key leads straight to the board, waiting for guess 1.
    EXPECT_EQ(Text(run->screen(), 3, 4, 8), "Guess  1");
    EXPECT_TRUE(daily.results.empty());
  }
  // The order wraps: day 5609 plays day 1's word.
  Daily first;
  Daily again;
  EXPECT_EQ(Play(first.Options(1, "x"))->game->round().secret,
            Play(again.Options(5609, "x"))->game->round().secret);
}

TEST(DailyWord, FoundShowsTheGamesOwnScreensThenEndsWithoutAnotherWord) {
  const std::string word = FileWord(tk::DailyWordIndex(359, 5608));
  Daily daily;
  // A miss, the word, a key past YOU GUESSED IT!, a key at the last box.
  const auto run =
      Play(daily.Options(359, std::string("x") + Guess("QQQQQQ") + Guess(word) + "xN"));
  ASSERT_EQ(run->exitStatus, 0);
  EXPECT_FALSE(run->Showing(22, 34, "YOU GUESSED IT!").empty());
  EXPECT_FALSE(run->Showing(4, 32, "TODAY'S TOP WORDS").empty());
  const auto last = run->Showing(22, 28, "A NEW WORD COMES TOMORROW");
  ASSERT_EQ(last.size(), 1U);
  EXPECT_EQ(Text(last.front()->screen, 23, 31, 20), "Hit any key to quit.");
  // The top words as ever: the word, 2 guesses.
  EXPECT_EQ(Text(last.front()->screen, 8, 13, 7), " " + word);
  EXPECT_EQ(Text(last.front()->screen, 8, 26, 3), "  2");
  EXPECT_TRUE(run->Showing(22, 32, "CARE TO PLAY AGAIN?").empty());
  ASSERT_EQ(daily.results.size(), 1U);
  EXPECT_TRUE(daily.results[0].won);
  EXPECT_FALSE(daily.results[0].hints);
  EXPECT_EQ(daily.results[0].hits, (std::vector<int>{CountHits("QQQQQQ", CodesOf(word)), 6}));
}

TEST(DailyWord, GivenUpShowsTheWordOnYAndEndsAtTheNextKey) {
  struct Case {
    const char* answer;  // to "Hit Y to see the secret word."
    bool shown;
  };
  const std::string word = FileWord(tk::DailyWordIndex(2, 5608));
  for (const Case c : {Case{"Y", true}, Case{"n", false}}) {
    Daily daily;
    const auto run = Play(daily.Options(
        2, std::string("x") + Guess("QQQQQQ") + Guess("ZZZZZZ") + "{F10}" + c.answer + "x"));
    ASSERT_EQ(run->exitStatus, 0) << c.answer;
    const auto end = run->Showing(23, 31, "Hit any key to quit.");
    ASSERT_EQ(end.size(), 1U) << c.answer;
    EXPECT_EQ(Text(end.front()->screen, 22, 31, 18),
              c.shown ? "The word is " + word : std::string("YOU'LL NEVER KNOW!"));
    // Nothing else on the box's second row, and no offer of a new word.
    EXPECT_EQ(Text(end.front()->screen, 23, 18, 46),
              std::string(13, ' ') + "Hit any key to quit." + std::string(13, ' '));
    EXPECT_TRUE(run->Showing(23, 19, "Hit Q to quit.").empty());
    ASSERT_EQ(daily.results.size(), 1U);
    EXPECT_FALSE(daily.results[0].won);
    EXPECT_EQ(daily.results[0].hits.size(), 2U);
  }
}

TEST(DailyWord, GivenUpBeforeAnyGuessHasNoHits) {
  Daily daily;
  const auto run = Play(daily.Options(3, "x{F10}nx"));
  ASSERT_EQ(run->exitStatus, 0);
  ASSERT_EQ(daily.results.size(), 1U);
  EXPECT_EQ(tk::ZephorDailyLine(3, daily.results[0]), "ZEPHOR day 3 - given up after 0 guesses");
}

}  // namespace
}  // namespace wordgame::testing
