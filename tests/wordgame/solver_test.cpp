// The solver: the candidates left by the clues, its choices, its whole
// games replayed through the real game, and the reports.
#include "wordgame/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game_harness.h"
#include "support/screen_rows.h"
#include "toolkit/console.h"
#include "wordgame/rules.h"
#include "wordgame/solver_opening.h"
#include "wordgame/word_file.h"

namespace wordgame::testing {
namespace {

std::vector<std::string> FileWords() {
  const std::vector<std::string> places = {ZEPHOR_SOURCE_DAT};
  const WordFileRead read = ReadWordFile(places);
  EXPECT_TRUE(read.dictionary.has_value());
  return read.dictionary ? read.dictionary->SortedWords() : std::vector<std::string>{};
}

// One solver for the whole suite, made once as the game makes its own.
const Solver& TheSolver() {
  static const Solver solver(FileWords());
  return solver;
}

// A solver that looks one guess ahead over fewer guesses: the same rules and
// the same games' bookkeeping at a fraction of the time, for the tests that
// play many games (the sanitizer build is slow).
const Solver& QuickSolver() {
  static const Solver solver(FileWords(), Solver::Tuning{1, 4, 1, 0});
  return solver;
}

// The filter as the rules define it: every word whose hits for each guess
// are that guess's count.
std::vector<int> BruteForce(const std::vector<std::string>& words, const Clues& clues) {
  std::vector<int> left;
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const LetterCodes code = CodesOf(words[static_cast<std::size_t>(i)]);
    if (std::all_of(clues.begin(), clues.end(),
                    [&](const Clue& c) { return CountHits(c.guess, code) == c.hits; })) {
      left.push_back(i);
    }
  }
  return left;
}

TEST(SolverCandidates, AgreeWithTheBruteForceFilterOnRandomHistories) {
  const Solver& solver = TheSolver();
  const std::vector<std::string> words = FileWords();
  ASSERT_EQ(solver.WordCount(), 5608);
  std::mt19937 random(20261223);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int history = 0; history < 200; ++history) {
    SCOPED_TRACE(history);
    const std::string& secret = words[pick(words.size())];
    Clues clues;
    const auto length = 1 + pick(6);
    for (std::size_t g = 0; g < length; ++g) {
      std::string guess;
      if (pick(2) == 0) {
        guess = words[pick(words.size())];  // a dictionary word
      } else {
        for (int i = 0; i < 6; ++i) guess.push_back(static_cast<char>('A' + pick(26)));
      }
      std::int16_t hits = CountHits(guess, CodesOf(secret));
      // One history in four has a count no secret gives: a player's typo.
      if (history % 4 == 3 && g + 1 == length) hits = static_cast<std::int16_t>((hits + 1) % 7);
      clues.push_back({guess, hits});
    }
    const std::vector<int> expected = BruteForce(words, clues);
    EXPECT_EQ(solver.Candidates(clues), expected);
    if (history % 4 != 3) {
      EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), solver.IndexOf(secret)));
    }
  }
  // The pair table agrees with the rules everywhere it is read.
  for (int k = 0; k < 2000; ++k) {
    const int a = static_cast<int>(pick(words.size()));
    const int b = static_cast<int>(pick(words.size()));
    ASSERT_EQ(solver.PairHits(a, b), CountHits(solver.Word(a), CodesOf(solver.Word(b))));
  }
}

TEST(SolverChoices, FirstGuessIsAsGoodAsTheSearchFinds) {
  const Solver& solver = QuickSolver();
  std::vector<int> all(static_cast<std::size_t>(solver.WordCount()));
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  const Solver::Choice searched = solver.Best(all);
  const double first = solver.ExpectedCost(all, solver.FirstGuess());
  // Within a hundredth of what the search over the whole list finds (the
  // word list may change; the first guess need not be recomputed for it).
  EXPECT_LE(first, solver.ExpectedCost(all, searched) * 1.01) << "search picks " << searched.guess;
  EXPECT_EQ(solver.Next({}).guess, std::string(kFirstGuess));
}

TEST(SolverChoices, SmallSetsAndDeterminism) {
  const Solver& solver = TheSolver();
  struct Case {
    std::vector<std::string> candidates;
    const char* guess;  // "" for any of the candidates
  };
  const Case cases[] = {
      {{"SCREAM"}, "SCREAM"},
      // Of two, the one of higher difficulty: finding it costs nothing.
      {{"SCREAM", "ZYGOTE"}, "ZYGOTE"},
      {{"ZYGOTE", "SCREAM"}, "ZYGOTE"},
  };
  for (const Case& c : cases) {
    std::vector<int> set;
    for (const std::string& w : c.candidates) set.push_back(solver.IndexOf(w));
    std::sort(set.begin(), set.end());
    EXPECT_EQ(solver.Best(set).guess, c.guess);
  }
  // The same clues give the same guess, from this solver and a new one.
  const Clues clues = {{"SEATED", 1}, {"PARSES", 1}, {"STEELS", 2}};
  const Solver again(FileWords());
  EXPECT_EQ(solver.Next(clues).guess, again.Next(clues).guess);
  EXPECT_EQ(solver.Next(clues).guess, solver.Next(clues).guess);
}

// After a first guess of the player's own the opening table holds nothing
// and the hint is searched then. These are the choices the search made when
// it weighed every shortlisted guess in full: the bounds that now cut a
// guess short once it cannot be the best, and the bit planes that count the
// hit counts, must not change one. The positions take each way of counting
// (a few words, a set of one word of lanes, many words), a best guess that
// is not the first one weighed, and one that breaks the bound on guesses so
// that the next one weighed is taken.
TEST(SolverChoices, AfterAFirstGuessOfThePlayersOwnAsTheFullSearchMadeThem) {
  const Solver& solver = TheSolver();
  struct Case {
    const char* first;
    std::int16_t hits;
    std::size_t left;
    const char* guess;
  };
  const Case cases[] = {
      {"ACROSS", 4, 5, "ARROWS"},    {"ABACUS", 3, 47, "CLACKS"},  {"ADOBES", 3, 77, "SHORED"},
      {"AFLAME", 2, 195, "SENATE"},  {"ALBINO", 2, 398, "CAKING"}, {"ETAOIN", 1, 1225, "STARES"},
      {"QQQQQQ", 0, 5545, "SEATED"},
  };
  for (const Case& c : cases) {
    const Clues clues = {{c.first, c.hits}};
    const std::vector<int> left = solver.Candidates(clues);
    EXPECT_EQ(left.size(), c.left) << c.first << " " << c.hits;
    EXPECT_EQ(solver.Next(clues, left).guess, c.guess) << c.first << " " << c.hits;
  }
}

// Runs `work` on four threads: the suite's other tests keep most of the
// processor.
void FourWorkers(const std::function<void()>& work) {
  std::vector<std::thread> pool;
  for (int t = 0; t < 4; ++t) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();
}

// The built-in opening table holds for the word file and the solver's
// tuning (a stale one is left unused, and fails here). The test
// zephor_opening_table_current makes it again and compares the bytes.
// Along the solver's own line its choices are the table's; off that line
// they are the ones worked out without it; a table for other words or
// another tuning, or a damaged one, is not used.
TEST(SolverOpening, UsedOnlyWhereItHolds) {
  const Solver& solver = TheSolver();
  ASSERT_TRUE(solver.UsesOpening())
      << "wordgame/solver_opening.h is stale: make it again with "
         "make_zephor_opening data/ZEPHOR.DAT wordgame/solver_opening.h";
  Solver::Tuning fresh;
  fresh.opening = false;
  const Solver without(FileWords(), fresh);
  ASSERT_FALSE(without.UsesOpening());

  // The table's line: each choice is the next guess of the one before.
  const std::string_view table = kOpeningTable;
  struct Entry {
    Clues clues;
    std::string guess;
  };
  std::vector<Entry> line;
  std::map<std::string, std::string> choices;
  for (std::size_t at = table.find("\nfirst ") + 1; at < table.size();) {
    const std::size_t end = table.find('\n', at);
    const std::string_view text = table.substr(at, end - at);
    at = end + 1;
    if (text.starts_with("first ")) continue;
    const auto space = text.find(' ');
    const std::string path(text.substr(0, space));
    choices[path] = std::string(text.substr(space + 1));
    Entry entry{{}, choices[path]};
    for (std::size_t k = 0; k < path.size(); ++k) {
      const std::string guess = k == 0 ? std::string(kFirstGuess) : choices[path.substr(0, k)];
      entry.clues.push_back({guess, static_cast<std::int16_t>(path[k] - '0')});
    }
    line.push_back(std::move(entry));
  }
  ASSERT_GT(line.size(), 100U);
  for (const Entry& entry : line) EXPECT_EQ(solver.Next(entry.clues).guess, entry.guess);
  // A game of the solver's follows it: FOXING's first guesses.
  const SolvedGame foxing = SolveWord(solver, "FOXING");
  ASSERT_GE(foxing.steps.size(), 4U);
  EXPECT_EQ(foxing.steps[1].guess, choices[std::to_string(foxing.steps[0].hits)]);

  // Off the line: a guess of the player's own, then the solver's choices.
  const std::vector<Clues> off = {
      {{"SEATED", 0}, {"PRINTS", 1}, {"COMELY", 1}},
      {{"SEATED", 0}, {"MARINE", 0}, {"PRINTS", 0}, {"ZZZZZZ", 0}},
      {{"SEATED", 1}, {"CLOTHS", 2}, {"BANNER", 1}},
      {{"SEALED", 0}, {"MARINE", 0}, {"PRINTS", 0}, {"COMELY", 1}},
  };
  for (const Clues& clues : off) {
    std::string trace;
    for (const Clue& c : clues) trace += c.guess + " " + std::to_string(c.hits) + ", ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(solver.Next(clues).guess, without.Next(clues).guess);
  }

  std::vector<std::string> fewer = FileWords();
  fewer.erase(fewer.begin() + 100);
  EXPECT_FALSE(Solver(fewer).UsesOpening()) << "a word list it was not made for";
  std::vector<std::string> other = FileWords();
  other[100] = "ZZZZZZ";
  std::sort(other.begin(), other.end());
  EXPECT_FALSE(Solver(other).UsesOpening()) << "one word changed";
  EXPECT_FALSE(Solver(FileWords(), Solver::Tuning{1, 4, 1, 0}).UsesOpening()) << "another tuning";
  std::string damaged(table);
  damaged.replace(damaged.find("\n0 ") + 3, 6, "MARIN");
  EXPECT_FALSE(Solver(FileWords(), Solver::Tuning{}, damaged).UsesOpening()) << "a guess cut short";
}

// The cautious player's worst case, which bounds the solver's: a family of
// words alike but for one place takes a guess for each of its words (a
// guess tells apart one of them at most), the least any player can do.
TEST(SolverWorstCase, FamiliesTakeAGuessAWord) {
  const Solver& solver = TheSolver();
  struct Case {
    std::vector<const char*> words;
    int worst;
  };
  const Case cases[] = {
      {{"SCREAM"}, 1},
      {{"BAILED", "FAILED"}, 2},
      {{"BAILED", "FAILED", "HAILED"}, 3},
      {{"BAILED", "FAILED", "HAILED", "JAILED", "MAILED", "NAILED", "RAILED", "SAILED", "TAILED",
        "WAILED"},
       10},
      // Three words each differing from the others in every place: one
      // guess of any of them tells the other two apart.
      {{"ABACUS", "ZYGOTE", "FRIGHT"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<int> set;
    for (const char* w : c.words) {
      set.push_back(solver.IndexOf(w));
      ASSERT_GE(set.back(), 0) << w;
    }
    std::sort(set.begin(), set.end());
    EXPECT_EQ(solver.CautiousWorst(set), c.worst) << c.words.front();
  }
}

// The words that took the longest before the bound on guesses (FOXING 13,
// the ??ING family around it) are all found within 12, and so is the
// family of ten that makes 10 the least possible.
TEST(SolverWorstCase, TheLongestGamesStayWithinTwelveGuesses) {
  const Solver& solver = TheSolver();
  for (const char* secret : {"FOXING", "POLING", "AIMING", "EASING", "WOOING", "LACING", "GAPING",
                             "CANING", "BALING", "JOYING", "ZONING", "WAILED", "RASHES"}) {
    const SolvedGame game = SolveWord(solver, secret);
    EXPECT_TRUE(game.won) << secret;
    EXPECT_LE(game.guesses, 12) << secret;
  }
  // Without the bound FOXING takes 13 again: the bound does the work.
  Solver::Tuning unbounded;
  unbounded.mostGuesses = 0;
  unbounded.opening = false;
  const Solver free(FileWords(), unbounded);
  EXPECT_GT(SolveWord(free, "FOXING").guesses, 12);
}

TEST(SolverGames, SecretsOutsideTheDictionaryAreFoundByProbes) {
  const Solver& solver = QuickSolver();
  for (const char* secret : {"ZEPHYR"}) {
    SCOPED_TRACE(secret);
    const SolvedGame game = SolveWord(solver, secret);
    ASSERT_TRUE(game.won);
    EXPECT_EQ(game.steps.back().guess, secret);
    EXPECT_EQ(game.steps.back().left, 0U);
    // Each guess after the dictionary ran out fits every clue before it,
    // or tells something: no guess is repeated.
    for (std::size_t i = 0; i < game.steps.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) EXPECT_NE(game.steps[i].guess, game.steps[j].guess);
    }
  }
}

// Every game of the solver, played in the real game with the same guesses:
// the same hit counts line by line, found on the solver's last guess, with
// the solver's score and total.
TEST(SolverGames, ReplayedInTheGameGiveTheSameHitsAndScore) {
  const Solver& solver = QuickSolver();
  std::vector<std::string> secrets;
  for (int i = 0; i < solver.WordCount(); i += 97) secrets.push_back(solver.Word(i));
  for (const char* hard : {"AIMING", "EASING", "EIGHTS", "POLING", "ZYGOTE"}) {
    secrets.emplace_back(hard);
  }
  // Four workers: the decisions are shared between games on threads.
  const SolvedAll all = SolveAll(solver, FourWorkers, secrets);
  ASSERT_EQ(all.games.size(), secrets.size());
  // The games in runs of twenty words each, one word after the other (and
  // the word list's own order kept within each run).
  for (std::size_t from = 0; from < secrets.size(); from += 20) {
    std::string keys = "x";
    const std::size_t to = std::min(secrets.size(), from + 20);
    for (std::size_t k = from; k < to; ++k) {
      keys += "Y" + secrets[k] + "{Enter}";
      for (const SolvedStep& step : all.games[k].steps) keys += Guess(step.guess);
      keys += "xx";
    }
    const auto run = Play(keys);
    ASSERT_TRUE(run->scriptEnded);
    const auto found = run->Showing(22, 34, "YOU GUESSED IT!");
    ASSERT_EQ(found.size(), to - from);
    for (std::size_t k = from; k < to; ++k) {
      const SolvedGame& game = all.games[k];
      SCOPED_TRACE(secrets[k]);
      ASSERT_TRUE(game.won);
      ASSERT_LE(game.guesses, 15) << "one column of guess lines";
      const auto& screen = found[k - from]->screen;
      for (std::size_t g = 0; g < game.steps.size(); ++g) {
        const SolvedStep& step = game.steps[g];
        const std::string number = std::to_string(g + 1);
        const std::string line = "Guess" + std::string(3 - number.size(), ' ') + number + "  " +
                                 step.guess + "  " + std::to_string(step.hits) + " " +
                                 (step.isWord ? "\xF9" : " ");
        EXPECT_EQ(Text(screen, 3 + static_cast<int>(g), 4, 21), line);
      }
      EXPECT_EQ(Text(screen, 19, 26, 3), tk::FormatUsing("###", game.guesses));
      EXPECT_EQ(Text(screen, 19, 39, 3), tk::FormatUsing("###", game.score));
      EXPECT_EQ(Text(screen, 19, 61, 6), tk::FormatUsing("###.##", game.total));
    }
  }
}

TEST(SolverReports, Texts) {
  SolvedGame game;
  game.steps = {{"SEATED", 1, true, 1799}, {"SCRXAM", 5, false, 1}, {"SCREAM", 6, true, 1}};
  game.won = true;
  game.guesses = 3;
  game.score = 95;
  game.total = 95;
  EXPECT_EQ(SolvedGameText(game),
            "Guess  Word    Hits  Words left\n"
            "    1  SEATED     1        1799\n"
            "    2  SCRXAM     5           1  (not a word: costs 3)\n"
            "    3  SCREAM     6           1\n"
            "Found in 3 guesses: score  95, total  95.00\n");
  // One guess is a guess.
  SolvedGame once;
  once.steps = {{"SEATED", 6, true, 1}};
  once.won = true;
  once.guesses = 1;
  once.score = 100;
  once.total = 100;
  const std::string text = SolvedGameText(once);
  EXPECT_EQ(text.substr(text.rfind("Found")), "Found in 1 guess: score 100, total 100.00\n");
}

}  // namespace
}  // namespace wordgame::testing
