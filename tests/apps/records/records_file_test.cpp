// The records file: what a bad file turns into, a full disk, kills in the
// middle of a write and two programs writing at once. Nothing may be lost
// and nothing not understood may be written over.
#include "apps/records/records_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using records::Book;
using records::Game;
using records::RecordsFile;

class Folder {
 public:
  Folder() {
    std::string pattern = ::testing::TempDir() + "records-XXXXXX";
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path_.c_str())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
      }
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string path_;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

records::Deal Deal(int score) {
  records::Deal d;
  d.date = "2026-04-05";
  d.deal = 1;
  d.won = score % 2 == 0;
  d.score = score;
  return d;
}

// The deals in a file that must read.
std::vector<records::Deal> DealsIn(const std::string& path) {
  const records::ReadResult read = records::Parse(ReadText(path), Game::kValdor);
  EXPECT_EQ(read.kind, records::ReadResult::Kind::kRead) << read.why;
  return read.book.deals;
}

std::string Joined(const std::vector<std::string>& notes) {
  std::string all;
  for (const std::string& n : notes) all += n + "\n";
  return all;
}

// --- what is found at the file's place -------------------------------------------

struct PlaceCase {
  const char* what;
  std::string content;  // written at the file's place
  bool asFolder;
  bool moved;        // renamed aside, and the new game saved
  const char* note;  // a piece of the line the player is told ("" for none)
};

TEST(RecordsFile, WhatIsFoundDecidesBetweenReadingMovingAsideAndRecordsOff) {
  Book real;
  real.game = Game::kValdor;
  real.deals = {Deal(10), Deal(12)};
  const std::string current = records::Serialize(real);
  const PlaceCase cases[] = {
      {"the current format", current, false, false, ""},
      {"empty", "", false, false, ""},
      {"truncated", current.substr(0, current.size() / 2), false, true,
       "could not be understood (it is not whole, valid JSON): moved to "},
      {"not JSON", "hello\n", false, true, "could not be understood"},
      {"a wrong type", Replace(current, "\"won\":true", "\"won\":1"), false, true,
       "game 1: \"won\" is not true or false"},
      {"a later version", Replace(current, "\"version\":1", "\"version\":9"), false, false,
       "is left as it is: it was written by a later version (format 9); records are off"},
      {"a folder", "", true, false, "is a folder, not a records file; records are off"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string path = folder / "valdor.json";
    if (c.asFolder) {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
      WriteText(path + "/inside", "kept");
    } else {
      WriteText(path, c.content);
    }
    RecordsFile file(path, Game::kValdor);
    std::vector<std::string> notes;
    const bool saved = file.Add(Deal(40), notes);
    const std::string told = Joined(notes);
    if (*c.note == '\0') {
      EXPECT_TRUE(notes.empty()) << told;
    } else {
      ASSERT_EQ(notes.size(), 1u) << told;
      EXPECT_NE(told.find(c.note), std::string::npos) << told;
      EXPECT_EQ(told.find('\n'), told.size() - 1) << "one line";
    }
    const std::string aside = "valdor.json.damaged-" + records::Today();
    if (c.moved) {
      // The damaged file is kept byte for byte; the new records begin.
      EXPECT_EQ(ReadText(folder / aside), c.content);
      EXPECT_NE(told.find(aside), std::string::npos);
      EXPECT_TRUE(saved);
      EXPECT_EQ(DealsIn(path), std::vector<records::Deal>{Deal(40)});
    } else if (c.asFolder) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(ReadText(path + "/inside"), "kept");
    } else if (*c.note != '\0') {
      // Not understood, not moved: not written over either.
      EXPECT_FALSE(saved);
      EXPECT_EQ(ReadText(path), c.content);
    } else {
      EXPECT_TRUE(saved);
      std::vector<records::Deal> expected = records::Parse(c.content, Game::kValdor).book.deals;
      expected.push_back(Deal(40));
      EXPECT_EQ(DealsIn(path), expected);
    }
    // No temporary file is left behind.
    for (const std::string& name : folder.Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos);
  }
}

// A pipe or a folder where the file should be (--records-file /dev/null, a
// mistyped name) is refused, and nothing is made beside it: no lock file in
// /dev, say, for a player running as root.
TEST(RecordsFile, NothingIsMadeBesideAPlaceThatIsNoPlainFile) {
  struct Case {
    const char* what;
    std::function<int(const std::string&)> make;
    const char* note;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0600); },
       "is not a plain file; records are off"},
      {"a folder", [](const std::string& p) { return mkdir(p.c_str(), 0700); },
       "is a folder, not a records file; records are off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string path = folder / "valdor.json";
    ASSERT_EQ(c.make(path), 0);
    RecordsFile file(path, Game::kValdor);
    std::vector<std::string> notes;
    EXPECT_FALSE(file.Load(notes).has_value());
    EXPECT_FALSE(file.Add(Deal(4), notes));
    ASSERT_EQ(notes.size(), 2u) << Joined(notes);
    for (const std::string& note : notes) EXPECT_NE(note.find(c.note), std::string::npos) << note;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"valdor.json"});
  }
  // Reading a file not made yet (--records) makes nothing either.
  Folder folder;
  std::vector<std::string> notes;
  const std::optional<Book> book = RecordsFile(folder / "valdor.json", Game::kValdor).Load(notes);
  ASSERT_TRUE(book.has_value());
  EXPECT_TRUE(book->deals.empty());
  EXPECT_TRUE(notes.empty()) << Joined(notes);
  EXPECT_TRUE(folder.Names().empty());
}

TEST(RecordsFile, AFileThatIsALinkIsWrittenWhereTheLinkLeads) {
  Folder folder;
  ASSERT_EQ(mkdir((folder / "dotfiles").c_str(), 0700), 0);
  const std::string target = folder / "dotfiles/valdor.json";
  const std::string link = folder / "valdor.json";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  std::vector<std::string> notes;
  RecordsFile file(link, Game::kValdor);
  ASSERT_TRUE(file.Add(Deal(2), notes));
  ASSERT_TRUE(RecordsFile(link, Game::kValdor).Add(Deal(4), notes));
  struct stat info {};
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
  EXPECT_EQ(DealsIn(target), (std::vector<records::Deal>{Deal(2), Deal(4)}));
}

// What a crash or another program left at FILE.tmp is no file of the games'
// to write into: a pipe there would block the write for ever (the lock
// held, so every other game waiting too), a link would send the new text
// elsewhere or fail each save. The temporary file is made afresh.
TEST(RecordsFile, WhatIsLeftAtTheTemporaryPlaceIsMadeAfresh) {
  struct Case {
    const char* what;
    std::function<void(const std::string& temp, const std::string& outside)> leave;
  };
  const Case cases[] = {
      {"a pipe", [](const std::string& temp,
                    const std::string&) { ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0); }},
      {"a link to nowhere",
       [](const std::string& temp, const std::string&) {
         ASSERT_EQ(symlink("/nonexistent/records.tmp", temp.c_str()), 0);
       }},
      {"a link to a file elsewhere",
       [](const std::string& temp, const std::string& outside) {
         ASSERT_EQ(symlink(outside.c_str(), temp.c_str()), 0);
       }},
      {"a torn file",
       [](const std::string& temp, const std::string&) { WriteText(temp, "{\"format\":\"textm"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string path = folder / "valdor.json";
    const std::string outside = folder / "outside.txt";
    WriteText(outside, "not the records");
    c.leave(path + ".tmp", outside);
    // In a child that a hang cannot hold: it is ended after 10 s.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(10);
      std::vector<std::string> notes;
      _exit(RecordsFile(path, Game::kValdor).Add(Deal(2), notes) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the save hung (ended by signal " << WTERMSIG(status) << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game was not saved";
    EXPECT_EQ(DealsIn(path), std::vector<records::Deal>{Deal(2)});
    EXPECT_EQ(ReadText(outside), "not the records");
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"outside.txt", "valdor.json", "valdor.json.lock"}));
  }
}

TEST(RecordsFile, ASecondDamagedFileOnTheSameDayIsMovedBesideTheFirst) {
  Folder folder;
  const std::string path = folder / "zephor.json";
  RecordsFile file(path, Game::kZephor);
  std::vector<std::string> notes;
  WriteText(path, "first");
  EXPECT_TRUE(file.Load(notes).has_value());
  WriteText(path, "second");
  EXPECT_TRUE(file.Load(notes).has_value());
  const std::string aside = path + ".damaged-" + records::Today();
  EXPECT_EQ(ReadText(aside), "first");
  EXPECT_EQ(ReadText(aside + ".2"), "second");
  EXPECT_EQ(notes.size(), 2u);
}

// Runs `check` as a user who is not root when the test runs as root (root
// reads every file whatever its permissions), directly otherwise.
void AsOrdinaryUser(const std::function<void()>& check) {
  if (geteuid() != 0) return check();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    check();
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as an ordinary user";
}

TEST(RecordsFile, AFileThatCannotBeReadIsLeftAloneAndRecordsAreOff) {
  Folder folder;
  chmod(folder.path().c_str(), 0777);
  const std::string path = folder / "valdor.json";
  Book book;
  book.game = Game::kValdor;
  book.deals = {Deal(2)};
  const std::string text = records::Serialize(book);
  WriteText(path, text);
  chmod(path.c_str(), 0);
  AsOrdinaryUser([&] {
    RecordsFile file(path, Game::kValdor);
    std::vector<std::string> notes;
    EXPECT_FALSE(file.Load(notes).has_value());
    EXPECT_FALSE(file.Add(Deal(4), notes));
    const std::string told = Joined(notes);
    EXPECT_NE(told.find("cannot read " + path + ": Permission denied; records are off"),
              std::string::npos)
        << told;
  });
  chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadText(path), text);
}

TEST(RecordsFile, AReadOnlyFolderKeepsTheOldFileAndSaysSo) {
  Folder folder;
  const std::string path = folder / "valdor.json";
  Book book;
  book.game = Game::kValdor;
  book.deals = {Deal(2)};
  const std::string text = records::Serialize(book);
  WriteText(path, text);
  chmod(path.c_str(), 0644);
  chmod(folder.path().c_str(), 0755);
  AsOrdinaryUser([&] {
    // Not ours to write in (as root: the folder belongs to root, 0755).
    if (geteuid() != 0) chmod(folder.path().c_str(), 0555);
    RecordsFile file(path, Game::kValdor);
    std::vector<std::string> notes;
    const std::optional<Book> read = file.Load(notes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->deals.size(), 1u);
    EXPECT_FALSE(file.Add(Deal(4), notes));
    EXPECT_EQ(Joined(notes), "the game was not recorded: cannot write in " + folder.path() +
                                 ": Permission denied\n");
    chmod(folder.path().c_str(), 0755);
  });
  EXPECT_EQ(ReadText(path), text);
}

// --- a full disk ----------------------------------------------------------------

struct FailCase {
  const char* what;
  int failWriteAfter;  // bytes written before a write fails; -1: none fails
  int writeError;
  int fsyncError;  // 0: fsync succeeds
  const char* told;
};

TEST(RecordsFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const FailCase cases[] = {
      {"no space at once", 0, ENOSPC, 0, "No space left on device"},
      {"no space midway", 100, ENOSPC, 0, "No space left on device"},
      {"a write that puts nothing", 50, 0, 0, "No space left on device"},
      {"a quota", 10, EDQUOT, 0, "quota exceeded"},
      {"the flush fails", -1, 0, EIO, "Input/output error"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    Folder folder;
    const std::string path = folder / "valdor.json";
    RecordsFile good(path, Game::kValdor);
    std::vector<std::string> notes;
    ASSERT_TRUE(good.Add(Deal(2), notes));
    const std::string before = ReadText(path);
    auto written = std::make_shared<long>(0);
    records::WriteCalls calls;
    calls.write = [c, written](int fd, const void* data, std::size_t size) -> ssize_t {
      if (c.failWriteAfter >= 0 && *written + static_cast<long>(size) > c.failWriteAfter) {
        const long room = c.failWriteAfter - *written;
        if (room > 0) {
          *written += room;
          return ::write(fd, data, static_cast<std::size_t>(room));
        }
        errno = c.writeError;
        return c.writeError == 0 ? 0 : -1;
      }
      *written += static_cast<long>(size);
      return ::write(fd, data, size);
    };
    calls.fsync = [c](int fd) -> int {
      if (c.fsyncError == 0) return ::fsync(fd);
      errno = c.fsyncError;
      return -1;
    };
    RecordsFile full(path, Game::kValdor, calls);
    EXPECT_FALSE(full.Add(Deal(4), notes));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("the game was not recorded"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(c.told), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("(the records file is as it was)"), std::string::npos);
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"valdor.json", "valdor.json.lock"}));
  }
}

TEST(RecordsFile, ARealFullDiskKeepsTheOldFile) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  Folder folder;
  const std::string disk = folder / "disk";
  ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
  if (mount("records-test", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{disk};
  const std::string path = disk + "/valdor.json";
  RecordsFile file(path, Game::kValdor);
  std::vector<std::string> notes;
  ASSERT_TRUE(file.Add(Deal(2), notes));
  // Fill the disk but for a few bytes: the old file stays, the new one
  // cannot be written beside it.
  {
    std::ofstream filler(disk + "/filler", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
  }
  const std::string before = ReadText(path);
  bool failed = false;
  for (int i = 0; i < 200 && !failed; ++i) failed = !file.Add(Deal(4 + 2 * i), notes);
  const std::string after = ReadText(path);
  ASSERT_TRUE(failed) << "the disk never filled";
  EXPECT_NE(Joined(notes).find("No space left on device (the records file is as it was)"),
            std::string::npos)
      << Joined(notes);
  // What is there is a whole file, the games saved before it filled.
  const records::ReadResult read = records::Parse(after, Game::kValdor);
  EXPECT_EQ(read.kind, records::ReadResult::Kind::kRead) << read.why;
  EXPECT_GE(read.book.deals.size(), 1u);
}

// --- kills and two writers ----------------------------------------------------------

// A child adding games one after another, writing a byte to `report` after
// each one saved.
[[noreturn]] void AddForever(const std::string& path, int report, int first) {
  RecordsFile file(path, Game::kValdor);
  for (int i = first;; ++i) {
    std::vector<std::string> notes;
    if (!file.Add(Deal(i), notes)) _exit(2);
    const char byte = 1;
    if (write(report, &byte, 1) != 1) _exit(3);
  }
}

TEST(RecordsFile, AKillAtAnyMomentLeavesAWholeFileWithEveryGameSaved) {
  Folder folder;
  const std::string path = folder / "valdor.json";
  std::mt19937 random(11);
  std::size_t reported = 0;
  for (int round = 0; round < 300; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      AddForever(path, pipeFds[1], round * 1000);
    }
    close(pipeFds[1]);
    // Every tenth round first waits for a game to be saved, so that kills
    // after real saves are among those tried however slow the machine.
    if (round % 10 == 0) {
      char first = 0;
      if (read(pipeFds[0], &first, 1) == 1) ++reported;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    char bytes[4096];
    for (ssize_t got; (got = read(pipeFds[0], bytes, sizeof bytes)) > 0;) {
      reported += static_cast<std::size_t>(got);
    }
    close(pipeFds[0]);
    const std::vector<records::Deal> deals = DealsIn(path);
    // Every game reported saved is there; the one being written when the
    // kill came may be too.
    ASSERT_GE(deals.size(), reported) << "round " << round;
    ASSERT_LE(deals.size(), reported + 1) << "round " << round;
    reported = deals.size();
  }
  EXPECT_GT(reported, 0u);
}

TEST(RecordsFile, TwoProgramsEndingGamesAtOnceLoseNone) {
  Folder folder;
  const std::string path = folder / "valdor.json";
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kRounds = 40;  // a sanitized program forks and ends slowly
#else
  constexpr int kRounds = 200;
#endif
  constexpr int kGamesEach = 3;
  for (int round = 0; round < kRounds; ++round) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
      children[k] = fork();
      ASSERT_GE(children[k], 0);
      if (children[k] == 0) {
        close(go[1]);
        char byte = 0;
        // Both start when the pipe is closed.
        if (read(go[0], &byte, 1) != 0) _exit(4);
        RecordsFile file(path, Game::kValdor);
        for (int i = 0; i < kGamesEach; ++i) {
          std::vector<std::string> notes;
          if (!file.Add(Deal(round * 100 + k * 10 + i), notes)) _exit(2);
        }
        _exit(0);
      }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  }
  const std::vector<records::Deal> deals = DealsIn(path);
  ASSERT_EQ(deals.size(), static_cast<std::size_t>(kRounds * 2 * kGamesEach));
  // Each game once.
  std::vector<int> scores;
  for (const records::Deal& d : deals) scores.push_back(d.score);
  std::sort(scores.begin(), scores.end());
  EXPECT_EQ(std::adjacent_find(scores.begin(), scores.end()), scores.end());
}

// --- where the file is, and the keeper ---------------------------------------------

TEST(RecordsPlace, UnderTheDataHomeOrTheHomeFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;  // "" when there is none
  };
  const Case cases[] = {
      {"/data", "/home/a", "/data/textmode-games/zephor.json"},
      {"/data/", "/home/a", "/data/textmode-games/zephor.json"},
      {"", "/home/a", "/home/a/.local/share/textmode-games/zephor.json"},
      {"relative/dir", "/home/a", "/home/a/.local/share/textmode-games/zephor.json"},
      {nullptr, "/home/a/", "/home/a/.local/share/textmode-games/zephor.json"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"relative", "relative", ""},
  };
  for (const Case& c : cases) {
    const records::Place place = records::DefaultPlace(Game::kZephor, c.xdg, c.home);
    EXPECT_EQ(place.path, c.path);
    EXPECT_EQ(place.problem.empty(), *c.path != '\0');
  }
}

TEST(RecordsKeeper, SaysOnceThatRecordsAreOff) {
  records::Keeper keeper(Game::kValdor, "", "no HOME to keep them in", std::nullopt);
  const tk::ResultSink sink = keeper.Sink();
  ASSERT_TRUE(sink.deal);
  EXPECT_FALSE(sink.word);
  tk::DealResult won;
  won.won = true;
  sink.deal(won);
  sink.deal(won);
  keeper.Finish();
  EXPECT_EQ(keeper.Notes(), std::vector<std::string>{"records are off: no HOME to keep them in"});
  EXPECT_EQ(keeper.saved(), 0u);
}

// The games in the file after each step of a run: a lost game waits at
// its end screen, since a resume takes it back.
TEST(RecordsKeeper, ALostGameIsSavedOnceItsEndScreenIsLeftOrTheRunEnds) {
  struct Step {
    const char* what;                 // "lost N", "won N", "resumed N", "finish"
    std::vector<std::int64_t> saved;  // the deals in the file after it
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"lost then the end of the run", {{"lost 1", {}}, {"finish", {1}}}},
      {"lost then left", {{"lost 1", {}}, {"settled 1", {1}}, {"finish", {1}}}},
      {"won, then left", {{"won 1", {1}}, {"settled 1", {1}}, {"finish", {1}}}},
      {"won at once", {{"won 1", {1}}, {"finish", {1}}}},
      {"resumed, then lost again",
       {{"lost 1", {}}, {"resumed 1", {}}, {"lost 1", {}}, {"finish", {1}}}},
      {"resumed, then won", {{"lost 1", {}}, {"resumed 1", {}}, {"won 1", {1}}, {"finish", {1}}}},
      {"lost, then the next game",
       {{"lost 1", {}}, {"lost 2", {1}}, {"won 3", {1, 2, 3}}, {"finish", {1, 2, 3}}}},
      {"resumed and never ended", {{"lost 1", {}}, {"resumed 1", {}}, {"finish", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string path = folder / "valdor.json";
    records::Keeper keeper(Game::kValdor, path, "", std::nullopt);
    const tk::ResultSink sink = keeper.Sink();
    for (const Step& step : c.steps) {
      const std::string what = step.what;
      const std::size_t space = what.find(' ');
      const std::string verb = what.substr(0, space);
      const std::int64_t deal = space == std::string::npos ? 0 : std::stoll(what.substr(space));
      if (verb == "finish") {
        keeper.Finish();
      } else if (verb == "resumed") {
        sink.resumed(deal);
      } else if (verb == "settled") {
        sink.settled(deal);
      } else {
        tk::DealResult result;
        result.deal = deal;
        result.won = verb == "won";
        sink.deal(result);
      }
      std::vector<std::int64_t> saved;
      if (!step.saved.empty() || ReadText(path) != "") {
        for (const records::Deal& d : DealsIn(path)) saved.push_back(d.deal);
      }
      EXPECT_EQ(saved, step.saved) << "after " << step.what;
    }
    EXPECT_TRUE(keeper.Notes().empty()) << Joined(keeper.Notes());
  }
}

TEST(RecordsKeeper, KeepsWhatTheGameReportsWithTheDayOfADailyGame) {
  Folder folder;
  const std::string path = folder / "zephor.json";
  records::Keeper keeper(Game::kZephor, path, "", std::nullopt);
  keeper.daily = records::Daily{359, "2026-12-25", {}};
  tk::WordResult result;
  result.word = "PLANET";
  result.found = true;
  result.guesses = 3;
  result.score = 96;
  result.total = 101.5F;
  result.hits = {1, 4, 6};
  keeper.Sink().word(result);
  EXPECT_TRUE(keeper.Notes().empty()) << Joined(keeper.Notes());
  EXPECT_EQ(keeper.saved(), 1u);
  const records::ReadResult read = records::Parse(ReadText(path), Game::kZephor);
  ASSERT_EQ(read.kind, records::ReadResult::Kind::kRead) << read.why;
  const records::Word* daily = records::DailyWord(read.book, 359);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->totalCents, 10150);
  EXPECT_EQ(daily->date, records::Today());
  EXPECT_EQ(daily->daily->hits, (std::vector<int>{1, 4, 6}));
}

// Two runs of one day's daily game at once: the first to end is recorded
// and the other says, after its game, that it is not counted.
TEST(RecordsKeeper, TheSecondDailyGameOfADayIsNotCounted) {
  Folder folder;
  const std::string path = folder / "valdor.json";
  records::Keeper first(Game::kValdor, path, "", std::nullopt);
  records::Keeper second(Game::kValdor, path, "", std::nullopt);
  first.daily = second.daily = records::Daily{359, "2026-12-25", {}};
  tk::DealResult lost;
  lost.deal = 1;
  tk::DealResult won = lost;
  won.won = true;
  won.score = 104;
  first.Sink().deal(lost);
  second.Sink().deal(won);  // a won game is saved at once
  first.Finish();           // the lost one when its run ends
  EXPECT_EQ(second.saved(), 1u);
  EXPECT_TRUE(second.Notes().empty()) << Joined(second.Notes());
  EXPECT_EQ(first.saved(), 0u);
  EXPECT_EQ(first.Notes(),
            std::vector<std::string>{"day 359's daily game was recorded by a game that ended "
                                     "first: this one is not counted"});
  const std::vector<records::Deal> deals = DealsIn(path);
  ASSERT_EQ(deals.size(), 1u);
  EXPECT_TRUE(deals[0].won);
  EXPECT_EQ(deals[0].score, 104);
}

}  // namespace
