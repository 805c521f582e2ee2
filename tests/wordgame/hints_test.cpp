// Hints: ? at the guess entry with --hints, and nothing new without it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game_harness.h"
#include "support/screen_rows.h"
#include "wordgame/solver.h"
#include "wordgame/word_file.h"

namespace wordgame::testing {
namespace {

using test_support::Block;
using test_support::Rows;

std::unique_ptr<GameRun> PlayWithHints(std::string keys, bool hints = true) {
  PlayOptions options;
  options.keys = std::move(keys);
  options.hints = hints;
  return Play(options);
}

const Solver& TheSolver() {
  static const Solver solver = [] {
    const std::vector<std::string> places = {ZEPHOR_SOURCE_DAT};
    return Solver(ReadWordFile(places).dictionary.value().SortedWords());
  }();
  return solver;
}

// The hint box: its frame around row 23, columns 22 to 57.
std::string HintBox(tk::ConstCellBuffer screen) {
  return Block(screen, 22, 21, 24, 58);
}

std::string BoxWith(const std::string& text) {
  const std::size_t before = (36 - text.size()) / 2;
  return "┌────────────────────────────────────┐\n│" + std::string(before, ' ') + text +
         std::string(36 - before - text.size(), ' ') + "│\n" +
         "└────────────────────────────────────┘\n";
}

TEST(Hints, WithoutTheOptionTheKeyChangesNothing) {
  struct Case {
    const char* keys;
    const char* same;  // the same keys without the ?
  };
  const Case cases[] = {
      {"?", ""},
      {"CR?EA?MS", "CREAMS"},
      // After six letters ? beeps as any key that is not a letter does.
      {"CREAMS?", "CREAMSX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const auto with = PlayWithHints(Begin("SCREAM") + c.keys, false);
    const auto without = PlayWithHints(Begin("SCREAM") + c.same, false);
    EXPECT_EQ(Rows(with->screen(), 1, 25), Rows(without->screen(), 1, 25));
    EXPECT_EQ(with->host.tones().size(), without->host.tones().size());
    EXPECT_EQ(with->game->entry(), without->game->entry());
    EXPECT_FALSE(with->game->round().hinted);
  }
}

TEST(Hints, SuggestAGuessAndCountTheWordsLeft) {
  const auto run = PlayWithHints(Begin("SCREAM") + "CR?");
  ASSERT_TRUE(run->scriptEnded);
  EXPECT_EQ(HintBox(run->screen()), BoxWith("Try SEATED - 5608 words left"));
  // Not typed for the player: the entry and its cursor stay.
  EXPECT_EQ(Text(run->screen(), 3, 4, 14), "Guess  1  CR  ");
  EXPECT_EQ(run->game->entry(), "CR");
  EXPECT_EQ(run->machine.CursorRow() + 1, 3);
  EXPECT_EQ(run->machine.CursorCol() + 1, 16);
  EXPECT_TRUE(run->machine.CursorVisible());
  EXPECT_TRUE(run->host.tones().size() == 1U) << "only the beep of Y";

  // After guesses the hint is the solver's for the clues so far, and once
  // the next guess is entered the box shows the keys again.
  const auto later = PlayWithHints(Begin("SCREAM") + Guess("SEATED") + Guess("PARSES") +
                                   Guess("STEELS") + "?" + Guess("STROKE"));
  ASSERT_TRUE(later->scriptEnded);
  const Clues clues = {{"SEATED", 1}, {"PARSES", 1}, {"STEELS", 2}};
  const std::string expected = "Try " + TheSolver().Next(clues).guess + " - " +
                               std::to_string(TheSolver().Candidates(clues).size()) + " words left";
  bool shown = false;
  for (const Snapshot& shot : later->host.snapshots) {
    shown = shown || HintBox(shot.screen) == BoxWith(expected);
  }
  EXPECT_TRUE(shown) << expected;
  EXPECT_EQ(HintBox(later->screen()), BoxWith("Hit F1 for Help.  Hit F10 to Stop."));
  EXPECT_EQ(Text(later->screen(), 7, 4, 10), "Guess  5  ");
}

TEST(Hints, NoDictionaryWordFitsASecretTypedOutsideIt) {
  // No dictionary word has none of SEATED's letters in place, and all of
  // QQQQQQ's: QQQQQQ as the secret leaves none after two guesses.
  const auto run = PlayWithHints(Begin("QQQQQQ") + Guess("SEATED") + Guess("QQQQQA") + "?");
  ASSERT_TRUE(run->scriptEnded);
  const Clues clues = {{"SEATED", 0}, {"QQQQQA", 5}};
  ASSERT_TRUE(TheSolver().Candidates(clues).empty());
  EXPECT_EQ(HintBox(run->screen()), BoxWith("No word fits - try " + TheSolver().Probe(clues)));
}

TEST(Hints, AWordFoundWithHintsIsMarkedInTheTopWords) {
  // SCREAM found with a hint, then CREAMS without one.
  const auto run = PlayWithHints(Begin("SCREAM") + "?" + Guess("SCREAM") + "xxYCREAMS{Enter}" +
                                 Guess("CREAMS") + "x");
  ASSERT_TRUE(run->scriptEnded);
  const auto found = run->Showing(22, 34, "YOU GUESSED IT!");
  ASSERT_EQ(found.size(), 2U);
  EXPECT_EQ(Block(found[0]->screen, 19, 13, 19, 28), "∙SCREAM?       1\n");
  EXPECT_EQ(Block(found[1]->screen, 19, 13, 19, 28), "∙CREAMS        1\n");
  EXPECT_EQ(Block(run->screen(), 8, 13, 9, 66),
            "∙SCREAM?       1         100         1.0        100.00\n"
            "∙CREAMS        1         100         1.0        100.00\n");
}

}  // namespace
}  // namespace wordgame::testing
