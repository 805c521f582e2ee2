// Start-up: the title screen, the colours, the help pages ready, the word
// file (found, loaded, searched, or refused) and the secret picked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game_harness.h"
#include "toolkit/machine.h"
#include "toolkit/random.h"

namespace wordgame::testing {
namespace {

// Reads the word file without the game's loader, so that the expected words do not depend on the
// code under test. A file that cannot be opened gives an empty string.
std::string WordFileBytes() {
  // Words are found by byte offset, so no byte may be translated on the way in.
  std::ifstream in(ZEPHOR_SOURCE_DAT, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Words are numbered from 1 and stand six bytes apart with nothing between them: word 1 is at
// offset 0, word 5608 at 33642.
std::string FileWord(const std::string& bytes, int i) {
  return bytes.substr(static_cast<std::size_t>(i - 1) * 6, 6);
}

TEST(TitleScreen, ShowsTheFirstAndLastNineteenWords) {
  const auto run = Play("x");
  const auto title = run->Showing(24, 29, "PRESS ANY KEY TO BEGIN");
  // Exactly one match is needed before front() is used, and it also shows that the title came up
  // once.
  ASSERT_EQ(title.size(), 1U);
  const auto& screen = title.front()->screen;
  const std::string bytes = WordFileBytes();
  // The two end words are written out, so a wrong word file cannot agree with itself unnoticed.
  EXPECT_EQ(Text(screen, 3, 4, 6), "ABACUS");
  EXPECT_EQ(Text(screen, 21, 71, 6), "ZYGOTE");
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(Text(screen, i + 2, 4, 6), FileWord(bytes, i)) << "left, row " << i + 2;
    // The right column ends with the last word: i = 1 gives word 5590 on row 3, i = 19 gives word
    // 5608 on row 21.
    EXPECT_EQ(Text(screen, i + 2, 71, 6), FileWord(bytes, 5608 - 19 + i)) << "right, row " << i + 2;
  }
  // The left column must stop after nineteen words.
  EXPECT_EQ(Text(screen, 22, 4, 6), "      ");
  EXPECT_EQ(Text(screen, 3, 28, 21), "THE ZEPHORA WORD GAME");
  EXPECT_EQ(Text(screen, 7, 35, 11), "Release 3.0");
  // The title window: a single frame around rows 3-21, columns 14-66.
  EXPECT_EQ(Text(screen, 2, 13, 1), "\xDA");
  EXPECT_EQ(Text(screen, 22, 67, 1), "\xD9");
}

TEST(TitleScreen, ColoursByDisplayKind) {
  struct Case {
    bool mono;
    std::uint8_t attr;
  };
  // 0x1F is bright white on blue and 0x0F bright white on black.
  for (const Case c : {Case{false, 0x1F}, Case{true, 0x0F}}) {
    PlayOptions options;
    options.keys = "x";
    options.mono = c.mono;
    const auto run = Play(options);
    const auto title = run->Showing(24, 29, "PRESS ANY KEY TO BEGIN");
    ASSERT_EQ(title.size(), 1U);
    // One point each from the heading, the frame, a listed word, the window's inside and the
    // prompt: all share one attribute.
    for (const auto& [row, col] : {std::pair{3, 28}, {2, 13}, {3, 4}, {12, 40}, {24, 29}}) {
      EXPECT_EQ(AttrAt(title.front()->screen, row, col), c.attr)
          << (c.mono ? "mono" : "colour") << " at " << row << "," << col;
    }
    // The game's current attribute must match too, since later text is written with it.
    EXPECT_EQ(run->game->textAttr(), c.attr);
  }
}

// An early "n" would answer the question by letting the computer choose, so the prompt for a
// secret appears only if that key was dropped and the scripted "Y" was read.
TEST(TitleScreen, KeysTypedBeforeThePromptOrWhileHelpPageOneComesUpAreThrownAway) {
  struct Case {
    const char* name;
    bool atStart;  // else typed during the copy of help page 1 after the title
  };
  for (const Case c : {Case{"waiting before the title prompt", true},
                       Case{"typed while help page 1 is copied", false}}) {
    SCOPED_TRACE(c.name);
    PlayOptions options;
    options.keys = "xY";
    // Built by hand instead of through Play, because the early key and the sleep hook must be in
    // place before RunGame starts.
    GameRun run(options);
    const tk::KeyCode n{'n', 0x31};
    if (c.atStart) run.machine.PushKey(n);
    bool typed = false;
    // The hook runs inside the game's own sleeps, which is how a key can arrive in the middle of
    // the copy. The flag limits it to one key.
    run.host.onSleep = [&](tk::Machine& machine) {
      // The first sleep after the title's key wait is the paced copy.
      if (!c.atStart && !typed && run.host.keyWaits == 1) {
        machine.PushKey(n);
        typed = true;
      }
    };
    RunGame(run);
    ASSERT_TRUE(run.scriptEnded);
    // Without this the second case would pass even if the hook never found its moment and no key
    // was typed.
    EXPECT_TRUE(c.atStart || typed);
    // Neither the title nor the question took the "n": the title took the
    // "x" and the question the "Y".
    EXPECT_EQ(run.Showing(22, 24, "Enter the secret ZEPHORA word").size(), 1U);
  }
}

TEST(TitleScreen, LeadsToTheFirstHelpPageAndTheQuestion) {
  const auto run = Play("x");
  ASSERT_TRUE(run->scriptEnded);
  // The script ends at the question, so this is the screen the player would be looking at while
  // deciding.
  const auto& screen = run->machine.ActiveScreen();
  EXPECT_EQ(Text(screen, 1, 1, 31), "\xC9[How to Play the ZEPHORA Game]");
  EXPECT_EQ(Text(screen, 22, 22, 39), "Hit Y to choose the next word yourself.");
  EXPECT_EQ(Text(screen, 23, 20, 43), "Hit another key to let the computer choose.");
  // The help text above the question box is still there.
  EXPECT_EQ(Text(screen, 3, 10, 6), "First ");
}

TEST(HelpPages, LinesAndParagraphsInTheirRows) {
  const std::string side = "\xBA" + std::string(27, ' ');
  // Each prompt row adds up to the full 80 columns: 1 + 27 + 23 + 28 + 1 for the first, 1 + 27 +
  // 21 + 30 + 1 for the second.
  const std::string kContinueRow = side + "HIT ANY KEY TO CONTINUE" + std::string(28, ' ') + "\xBA";
  const std::string kReturnRow = side + "HIT ANY KEY TO RETURN" + std::string(30, ' ') + "\xBA";
  // These point into the two strings above, which must outlive the cases.
  const char* kContinue = kContinueRow.c_str();
  const char* kReturn = kReturnRow.c_str();
  struct Case {
    const char* title;
    int firstRow;
    int lastRow;
    // Blank rows between paragraphs, inside the range from firstRow to lastRow.
    std::set<int> emptyRows;
    const char* prompt;  // row 23
  };
  const Case cases[] = {
      {"[How to Play the ZEPHORA Game]", 3, 19, {7, 12, 16}, kContinue},
      {"[Strategy for the ZEPHORA Game]", 3, 21, {9, 17}, kContinue},
      {"[Scoring for the ZEPHORA Game]", 3, 18, {4, 13}, kReturn},
  };
  // The pages as F1 shows them, each with its prompt on row 23.
  const auto run = Play(Begin("SCREAM") + "{F1}aa");
  for (const Case& c : cases) {
    const std::string title = c.title;
    const auto shown = run->Showing(1, 2, title);
    ASSERT_FALSE(shown.empty()) << title;
    // The last match is taken because the first help page also comes up after the title, with the
    // question box over row 23 where the prompt is expected.
    const tk::ScreenImage& page = shown.back()->screen;
    EXPECT_EQ(Text(page, 1, 2, static_cast<int>(title.size())), title);
    EXPECT_EQ(Text(page, 1, 1, 1), "\xC9");
    EXPECT_EQ(Text(page, 25, 80, 1), "\xBC");
    EXPECT_EQ(RowText(page, 23), std::string(c.prompt)) << title;
    for (int row = 2; row <= 24; ++row) {
      if (row == 23) continue;
      const std::string text = RowText(page, row);
      // On the first page row 6 is written, row 7 is a paragraph gap, and row 20 lies past the
      // text.
      const bool written = row >= c.firstRow && row <= c.lastRow && c.emptyRows.count(row) == 0;
      // Drops the frame at both ends. The size check keeps the unsigned subtraction from wrapping
      // on a very short row.
      const std::string inside = text.substr(1, text.size() > 2 ? text.size() - 2 : 0);
      // Text starts at column 10 and stays inside the double frame.
      EXPECT_EQ(inside.find_first_not_of(' ') == std::string::npos, !written)
          << title << " row " << row;
      if (written) {
        EXPECT_EQ(Text(page, row, 2, 8), std::string(8, ' ')) << title << " row " << row;
        EXPECT_EQ(Text(page, row, 79, 1), " ") << title << " row " << row;
        EXPECT_EQ(AttrAt(page, row, 10), 0x1F);
      }
    }
  }
}

// Each case runs with the current folder set to a fresh temporary folder.
using WordFileTest = wordgame::testing::InScratchFolder;

// Only a missing file sends the search on to the next place. A folder or a damaged file of that
// name ends the program at once, even when a good file is next in line.
TEST_F(WordFileTest, DamagedFilesEndWithTheFatalWindowAndStatusOne) {
  const std::string good = WordFileBytes();
  // 5608 words of six bytes; the offsets in the cases below rest on this size.
  ASSERT_EQ(good.size(), 33648U);
  struct Case {
    const char* name;
    std::function<void()> make;
    bool fallback;  // a good word file is the second place to look
    bool accepted;
  };
  // Overwrites bytes in a copy and keeps the length, so a refusal can only come from the content.
  const auto replaced = [&](std::size_t at, std::string_view with) {
    std::string bytes = good;
    bytes.replace(at, with.size(), with);
    return bytes;
  };
  // The end words must be the expected ones, but a word in between need only be capital letters:
  // QQQQQQ at offset 12000 passes, while an escape byte or a line end does not. Bytes after the
  // first 33648 do no harm, but one byte fewer is refused, and so are 9000 bytes, although they
  // hold 1500 whole words.
  const Case cases[] = {
      {"missing", [] {}, false, false},
      {"missing, found in the next place", [] {}, true, true},
      {"a folder", [] { std::filesystem::create_directory("ZEPHOR.DAT"); }, false, false},
      {"a folder, not passed over", [] { std::filesystem::create_directory("ZEPHOR.DAT"); }, true,
       false},
      {"empty", [] { Write(""); }, false, false},
      {"short by one byte", [&] { Write(good.substr(0, good.size() - 1)); }, false, false},
      {"short, not passed over", [&] { Write(good.substr(0, 9000)); }, true, false},
      {"wrong first word", [&] { Write(replaced(0, "ABACUT")); }, false, false},
      {"wrong last word", [&] { Write(replaced(good.size() - 6, "ZYGOTA")); }, false, false},
      {"lower-case first word", [&] { Write(replaced(0, "abacus")); }, false, false},
      {"an escape byte in a word", [&] { Write(replaced(60, "\x1B[2J")); }, false, false},
      {"a line end in a word", [&] { Write(replaced(6 * 3000, "\r\n")); }, false, false},
      {"huge with the right ends", [&] { Write(good + std::string(2'000'000, '\x1B')); }, false,
       true},
      {"other words changed, still letters", [&] { Write(replaced(6 * 2000, "QQQQQQ")); }, false,
       true},
      {"good", [&] { Write(good); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left, be it a file, a folder or nothing.
    std::filesystem::remove_all("ZEPHOR.DAT");
    c.make();
    PlayOptions options;
    options.keys = "x";
    options.wordFilePaths = {"ZEPHOR.DAT"};
    if (c.fallback) options.wordFilePaths.push_back(ZEPHOR_SOURCE_DAT);
    const auto run = Play(options);
    const auto fatal = run->Showing(10, 20, "The data file (ZEPHOR.DAT) required for");
    if (c.accepted) {
      EXPECT_TRUE(fatal.empty());
      EXPECT_TRUE(run->scriptEnded);
      EXPECT_EQ(run->Showing(24, 29, "PRESS ANY KEY TO BEGIN").size(), 1U);
      continue;
    }
    ASSERT_EQ(fatal.size(), 1U);
    const auto& screen = fatal.front()->screen;
    EXPECT_EQ(Text(screen, 7, 9, 16), "\xDA[FATAL ERROR!!]");
    EXPECT_EQ(Text(screen, 7, 71, 1), "\xBF");
    EXPECT_EQ(Text(screen, 17, 9, 1), "\xC0");
    EXPECT_EQ(Text(screen, 12, 20, 42), "this program is either missing or damaged.");
    EXPECT_EQ(Text(screen, 14, 30, 20), "Hit any key to quit.");
    const auto tone = run->Tones(3000);
    ASSERT_EQ(tone.size(), 1U);
    EXPECT_NEAR(static_cast<double>(tone.front().duration), 54925.4, 2.0);
    // A refused file must stop the game before the title is drawn.
    EXPECT_EQ(run->Showing(24, 29, "PRESS ANY KEY TO BEGIN").size(), 0U);
    // The status is empty unless the program ended itself, so it is checked before it is read.
    ASSERT_TRUE(run->exitStatus.has_value());
    EXPECT_EQ(*run->exitStatus, 1);
    // After the key the screen is cleared.
    EXPECT_EQ(RowText(run->screen(), 10), "");
  }
}

TEST_F(WordFileTest, PathLongerThanTheFileRoutinesTakeIsOpenedByItsShortForm) {
  // The file routines keep 79 characters of a name; the word file beside a
  // deeply installed program can have a longer path.
  const std::filesystem::path deep =
      std::filesystem::current_path() / std::string(30, 'd') / std::string(30, 'e');
  // The folders lie below the current one, so the same file also has a relative name of 30 + 1 +
  // 30 + 1 + 10 = 72 characters, which fits in 79.
  std::filesystem::create_directories(deep);
  std::filesystem::copy_file(ZEPHOR_SOURCE_DAT, deep / "ZEPHOR.DAT");
  const std::string path = (deep / "ZEPHOR.DAT").string();
  // With a shorter full path the test would prove nothing.
  ASSERT_GT(path.size(), 79U);
  PlayOptions options;
  options.keys = "x";
  // The first place is empty in the fresh folder, so the search has to go on to the long path.
  options.wordFilePaths = {"ZEPHOR.DAT", path};
  const auto run = Play(options);
  EXPECT_TRUE(run->scriptEnded);
  EXPECT_TRUE(run->Showing(10, 20, "The data file (ZEPHOR.DAT) required for").empty());
  EXPECT_EQ(run->game->wordFilePath(),
            std::string(30, 'd') + "/" + std::string(30, 'e') + "/ZEPHOR.DAT");
}

// The game with its word file loaded, waiting at the title screen.
std::unique_ptr<GameRun> AtTitle() {
  // With no keys at all, the script runs out at the first key wait, which is the title's.
  auto run = Play("");
  EXPECT_TRUE(run->scriptEnded);
  EXPECT_EQ(run->game->dictionary().Count(), 5608);
  return run;
}

// The game's array has an element 0 before the first word, so word i starts at i * 6 here but at
// (i - 1) * 6 in the file. The view is valid only while the game lives.
std::string_view WordOf(const Zephor& view, int i) {
  return std::string_view(reinterpret_cast<const char*>(view.dictionary().Elements().data()) +
                              static_cast<std::size_t>(i) * 6,
                          6);
}

TEST(Dictionary, FindWordFindsEveryWordOfTheFileAndNothingElse) {
  const auto run = AtTitle();
  const Zephor& game = *run->game;
  // One element more than there are words, for element 0.
  ASSERT_EQ(game.dictionary().Elements().size(), 5609U * 6);
  // The search answers -1 for a word it finds and 0 for one it does not.
  const auto find = [&](std::string_view guess) {
    return SearchWords(game.dictionary().Elements(), game.dictionary().Count(), guess);
  };
  const std::string bytes = WordFileBytes();
  int between = 0;
  for (int i = 1; i <= 5608; ++i) {
    const std::string word = FileWord(bytes, i);
    ASSERT_EQ(WordOf(game, i), word);
    ASSERT_EQ(find(word), -1) << word;
    // A word that sorts strictly between this word and the next.
    std::string next = word;
    // Raising the last letter gives a near miss, such as ABACUT from ABACUS. It is used only if it
    // is still a letter and sorts before the next word, so it cannot be in the list.
    next.back() = static_cast<char>(next.back() + 1);
    if (i < 5608 && next.back() <= 'Z' && next < FileWord(bytes, i + 1)) {
      ASSERT_EQ(find(next), 0) << next;
      ++between;
    }
  }
  // Makes sure the near misses were really tried, not nearly all skipped.
  EXPECT_GT(between, 1000);
  // Guesses beyond both ends of the list, and ZYGOTD just before its last word.
  for (const char* outside : {"AAAAAA", "ABACUR", "ABACUA", "ZYGOTF", "ZZZZZZ", "ZYGOTD"}) {
    EXPECT_EQ(find(outside), 0) << outside;
  }
}

TEST(Dictionary, RandomPicksAreWordsAndFollowTheSeed) {
  // Starts a whole new game for each call, so equal seeds can agree only through the seed.
  const auto picks = [&](std::uint64_t seed) {
    PlayOptions options;
    options.keys = "xn";  // the computer chooses
    options.seed = seed;
    const auto run = Play(options);
    const Zephor& view = *run->game;
    EXPECT_EQ(
        SearchWords(view.dictionary().Elements(), view.dictionary().Count(), view.round().secret),
        -1)
        << view.round().secret;
    return view.round().secret;
  };
  EXPECT_EQ(picks(7), picks(7));
  std::set<std::string> seen;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) seen.insert(picks(seed));
  // Eight seeds may share a word by chance, so fewer than eight different ones are accepted.
  EXPECT_GT(seen.size(), 4U);

  // The pick from the game's generator: never element 0, never past the last.
  const auto run = AtTitle();
  const Zephor& game = *run->game;
  tk::Random random;
  // A fixed seed makes the draws the same on every run, so the count below cannot fail by luck.
  random.SeedFixed(3);
  std::set<int> drawn;
  for (int i = 0; i < 20000; ++i) {
    const int index = PickWordIndex(random.RandomNumber(), game.dictionary().Count());
    ASSERT_GE(index, 1);
    ASSERT_LE(index, 5608);
    drawn.insert(index);
  }
  EXPECT_GT(drawn.size(), 4000U);
  struct Case {
    float r;
    int index;
  };
  // The index is the fraction times the count, cut to a whole number, plus 1: 0.5 gives 2804 + 1 =
  // 2805. A draw of 1.0 would give 5609 and is held at 5608; a negative one is held at 1.
  const Case edges[] = {{0.0F, 1}, {0.5F, 2805}, {0.99999994F, 5608}, {1.0F, 5608}, {-0.5F, 1}};
  for (const Case& c : edges) EXPECT_EQ(PickWordIndex(c.r, 5608), c.index) << c.r;
}

}  // namespace
}  // namespace wordgame::testing
