// The word file: one rule for every reader, and reads that stay bounded
// whatever has the word file's name. The game and the solver reports must
// take and refuse the same files.
#include "wordgame/word_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "game_harness.h"
#include "wordgame/solve_command.h"

namespace wordgame::testing {
namespace {

std::string CommittedBytes() {
  std::ifstream in(ZEPHOR_SOURCE_DAT, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Words i and j (1-based) of the file's bytes swapped.
std::string Swapped(std::string bytes, int i, int j) {
  std::swap_ranges(bytes.begin() + (i - 1) * 6, bytes.begin() + i * 6, bytes.begin() + (j - 1) * 6);
  return bytes;
}

std::string Replaced(std::string bytes, std::size_t at, std::string_view with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

// Runs the work of --solve-all on the calling thread.
void Inline(const std::function<void()>& work) {
  work();
}

// Runs none of the work of --solve-all: its report comes at once.
void Idle(const std::function<void()>&) {}

TEST(WordFileRule, TheFirstWordsDecideAndNothingAfterThem) {
  const std::string good = CommittedBytes();
  ASSERT_EQ(good.size(), kWordFileBytes);
  struct Case {
    const char* what;
    std::string bytes;
    bool good;
  };
  const Case cases[] = {
      {"the committed file", good, true},
      {"bytes after the words", good + "\x1B[2J and more", true},
      {"words 100 and 101 swapped", Swapped(good, 100, 101), true},
      {"a word repeated", Replaced(good, 6 * 10, good.substr(6 * 11, 6)), true},
      {"empty", "", false},
      {"a byte short", good.substr(0, good.size() - 1), false},
      {"a word short", good.substr(6), false},
      {"first word not ABACUS", Replaced(good, 0, "ABACUT"), false},
      {"last word not ZYGOTE", Replaced(good, good.size() - 6, "ZYGOTA"), false},
      {"a lower-case letter", Replaced(good, 6, "b"), false},
      {"a zero byte", Replaced(good, 6 * 3000, std::string(1, '\0')), false},
      {"a letter past Z", Replaced(good, 6 * 3000, "["), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWordFile(BytesOf(c.bytes)), c.good) << c.what;
  }
}

TEST(WordFileRule, TheSolverGetsEachWordOnceInOrder) {
  const std::string good = CommittedBytes();
  const Dictionary dictionary = Dictionary::FromWords(BytesOf(Swapped(good, 100, 101)));
  // The game keeps the file's order...
  EXPECT_EQ(dictionary.Word(100), good.substr(6 * 100, 6));
  EXPECT_EQ(dictionary.Word(0), std::string(6, '\0'));
  EXPECT_EQ(dictionary.Word(kWordCount + 1), "");
  // ...and the solver gets the words sorted.
  const std::vector<std::string> words = dictionary.SortedWords();
  ASSERT_EQ(words.size(), static_cast<std::size_t>(kWordCount));
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()));
  EXPECT_EQ(words[99], good.substr(6 * 99, 6));

  const Dictionary repeated =
      Dictionary::FromWords(BytesOf(Replaced(good, 6 * 10, good.substr(6 * 11, 6))));
  EXPECT_EQ(repeated.SortedWords().size(), static_cast<std::size_t>(kWordCount - 1));
  // Bytes that are no word file give a blank dictionary, not half of one.
  EXPECT_EQ(Dictionary::FromWords(BytesOf(good.substr(0, 9000))).Word(1), std::string(6, '\0'));
}

// Each case runs in a fresh temporary folder as the current folder.
using WordFilePlaces = wordgame::testing::InScratchFolder;

TEST_F(WordFilePlaces, OnlyARegularFileIsReadAndOnlyItsWords) {
  const std::string good = CommittedBytes();
  const std::vector<std::string> places = {"ZEPHOR.DAT", ZEPHOR_SOURCE_DAT};
  struct Case {
    const char* what;
    std::function<void()> make;
    bool read;
    std::string path;  // the place read
  };
  const Case cases[] = {
      {"missing: the next place", [] {}, true, ZEPHOR_SOURCE_DAT},
      {"good", [&] { Write(good); }, true, "ZEPHOR.DAT"},
      // A FIFO would wait for a writer for ever, if it were opened.
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("ZEPHOR.DAT", 0600), 0); }, false, "ZEPHOR.DAT"},
      // /dev/zero never ends.
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "ZEPHOR.DAT"); },
       false, "ZEPHOR.DAT"},
      {"a folder", [] { std::filesystem::create_directory("ZEPHOR.DAT"); }, false, "ZEPHOR.DAT"},
      {"a link to nothing", [] { std::filesystem::create_symlink("nowhere", "ZEPHOR.DAT"); }, true,
       ZEPHOR_SOURCE_DAT},
      {"80 MB of words and more", [&] { Write(good + std::string(80'000'000, 'Q')); }, true,
       "ZEPHOR.DAT"},
      {"short", [&] { Write(good.substr(0, 20000)); }, false, "ZEPHOR.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("ZEPHOR.DAT");
    c.make();
    const WordFileRead read = ReadWordFile(places);
    EXPECT_EQ(read.path, c.path);
    ASSERT_EQ(read.dictionary.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(read.dictionary->Word(1), "ABACUS");
      EXPECT_EQ(read.dictionary->Word(kWordCount), "ZYGOTE");
    }
  }
  std::filesystem::remove_all("ZEPHOR.DAT");
  EXPECT_EQ(ReadWordFile(std::vector<std::string>{}).path, "ZEPHOR.DAT");
}

TEST_F(WordFilePlaces, TheGameAndTheSolverTakeTheSameFiles) {
  const std::string good = CommittedBytes();
  struct Case {
    const char* what;
    std::string bytes;
    bool good;
  };
  const Case cases[] = {
      {"words 100 and 101 swapped", Swapped(good, 100, 101), true},
      {"bytes after the words", good + "trailing", true},
      {"a word short", good.substr(6), false},
      {"a digit in a word", Replaced(good, 6 * 4000, "7"), false},
  };
  const std::vector<std::string> places = {"ZEPHOR.DAT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.bytes);
    PlayOptions options;
    options.keys = "x";
    options.wordFilePaths = places;
    const auto run = Play(options);
    const bool played = run->Showing(24, 29, "PRESS ANY KEY TO BEGIN").size() == 1;
    EXPECT_EQ(played, c.good);
    EXPECT_EQ(run->exitStatus.has_value(), !c.good);

    // The solver's side: its report of every word, with workers that solve
    // none (what matters here is whether the file is taken).
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<SolveRequest> requests = {{SolveRequest::Kind::kAll, ""}};
    const int status = SolveCommand(requests, places, Idle, 1, out, err);
    EXPECT_EQ(status, c.good ? kSolveDone : kSolveFailed);
    if (c.good) {
      EXPECT_TRUE(out.str().starts_with("Words solved       5608\n")) << out.str();
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(out.str(), "");
      EXPECT_NE(err.str().find("missing or damaged"), std::string::npos) << err.str();
    }
  }
}

// A stream buffer that takes nothing, as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// The report of `request` written to a full disk: a failure, said so.
void ExpectLostOutput(const SolveRequest& request) {
  const std::vector<std::string> places = {ZEPHOR_SOURCE_DAT};
  const std::vector<SolveRequest> requests = {request};
  FullDisk full;
  std::ostream out(&full);
  std::ostringstream err;
  EXPECT_EQ(SolveCommand(requests, places, Idle, 1, out, err), kSolveFailed);
  EXPECT_EQ(err.str(), "zephor: cannot write the report to standard output\n");
}

TEST(SolveCommand, ALostReportOfOneWordIsAFailure) {
  ExpectLostOutput({SolveRequest::Kind::kWord, "SEATED"});
}

TEST(SolveCommand, ALostReportOfEveryWordIsAFailure) {
  ExpectLostOutput({SolveRequest::Kind::kAll, ""});
}

TEST(SolveCommand, RefusesAWordBeforeReadingTheFile) {
  const std::vector<std::string> nowhere = {"no-such-folder/ZEPHOR.DAT"};
  for (const char* bad : {"SCREA", "SCREAMS", "SCRE4M", "", "SCR AM"}) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<SolveRequest> requests = {{SolveRequest::Kind::kWord, "SCREAM"},
                                                {SolveRequest::Kind::kWord, bad}};
    EXPECT_EQ(SolveCommand(requests, nowhere, Inline, 1, out, err), kSolveUsage) << bad;
    EXPECT_EQ(out.str(), "") << bad;
    EXPECT_EQ(err.str(),
              "zephor: --solve needs a word of six letters, not '" + std::string(bad) + "'\n");
  }
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<SolveRequest> requests = {{SolveRequest::Kind::kWord, "SCREAM"}};
  EXPECT_EQ(SolveCommand(requests, nowhere, Inline, 1, out, err), kSolveFailed);
  EXPECT_EQ(err.str(),
            "zephor: the word file ZEPHOR.DAT is missing or damaged (no-such-folder/ZEPHOR.DAT)\n");
}

}  // namespace
}  // namespace wordgame::testing
