#include "apps/records/records_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace records {

namespace {

// A file larger than this was not written by the games (100,000 games
// take some 15 MB).
constexpr off_t kMaxFileBytes = off_t{256} << 20;

std::string Reason(int error) {
  return std::strerror(error);
}

// A descriptor closed when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  // Closes it now, for the caller to see a failure of the close.
  int Close() {
    const int result = close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Renames `from` to `to` unless `to` exists.
bool RenameNew(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without the flag: the lock keeps the games' own writers
  // out between the look and the rename.
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

// Holds the lock of a records file while it lives. A folder where the lock
// file cannot be made (read only) leaves it unlocked: reading is still
// safe, as every writer replaces the file whole.
class Lock {
 public:
  explicit Lock(const std::string& path)
      : fd_(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_.get() < 0) {
      error_ = errno;
      return;
    }
    while (flock(fd_.get(), LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = errno;
        return;
      }
    }
    held_ = true;
  }
  bool held() const { return held_; }
  int error() const { return error_; }

 private:
  Fd fd_;
  bool held_ = false;
  int error_ = 0;
};

enum class FileRead { kText, kMissing, kFailed };

// The whole file, or why it could not be had. A folder, a device or a pipe
// in its place is refused without reading (a pipe would block).
FileRead ReadWhole(const std::string& path, std::string& text, std::string& problem) {
  Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    if (errno == ENOENT) return FileRead::kMissing;
    problem = "cannot read " + path + ": " + Reason(errno);
    return FileRead::kFailed;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) {
    problem = "cannot read " + path + ": " + Reason(errno);
    return FileRead::kFailed;
  }
  if (S_ISDIR(info.st_mode)) {
    problem = path + " is a folder, not a records file";
    return FileRead::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = path + " is not a plain file";
    return FileRead::kFailed;
  }
  if (info.st_size > kMaxFileBytes) {
    text.clear();
    problem = "it is larger than any records file";
    return FileRead::kText;
  }
  text.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem = "cannot read " + path + ": " + Reason(errno);
      return FileRead::kFailed;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    if (static_cast<off_t>(text.size()) > kMaxFileBytes) {
      text.clear();
      problem = "it is larger than any records file";
      return FileRead::kText;
    }
  }
  return FileRead::kText;
}

// A folder, a device or a pipe at the file's place is refused before
// anything is made beside it (a lock file beside /dev/null, say). ReadWhole
// checks again what it opens.
bool RefusedPlace(const std::string& path, std::vector<std::string>& notes) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  notes.push_back(
      path + (S_ISDIR(info.st_mode) ? " is a folder, not a records file" : " is not a plain file") +
      "; records are off");
  return true;
}

bool WriteAll(const WriteCalls& calls, int fd, const std::string& text, int& error) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = calls.write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

Place DefaultPlace(Game game, const char* xdgDataHome, const char* home) {
  Place place;
  std::string base;
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
    base = xdgDataHome;
  } else if (home != nullptr && home[0] == '/') {
    base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    base += "/.local/share";
  } else {
    place.problem = "no HOME to keep them in";
    return place;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  place.folder = base + "/textmode-games";
  place.path = place.folder + "/" + std::string(GameName(game)) + ".json";
  return place;
}

bool MakeFolders(const std::string& folder, std::string& problem) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    problem = "cannot make the folder " + part + ": " + Reason(errno);
    return false;
  }
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    problem = folder + " is not a folder";
    return false;
  }
  return true;
}

WriteCalls SystemCalls() {
  return {[](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
          [](int fd) { return ::fsync(fd); }};
}

namespace {

// A records file that is a link (into a folder of dotfiles, say) is
// replaced where the link leads, so the link stays.
std::string LinkTarget(std::string path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  if (char* resolved = realpath(path.c_str(), nullptr)) {
    std::string target = resolved;
    std::free(resolved);
    return target;
  }
  // A link to a file not made yet: where it leads, beside the link when
  // that is relative.
  std::string target(PATH_MAX, '\0');
  const ssize_t n = readlink(path.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return path;
  target.resize(static_cast<std::size_t>(n));
  return target.front() == '/' ? target : FolderOf(path) + "/" + target;
}

}  // namespace

RecordsFile::RecordsFile(std::string path, Game game, WriteCalls calls)
    : path_(LinkTarget(std::move(path))), game_(game), calls_(std::move(calls)) {}

RecordsFile::Got RecordsFile::ReadLocked(Book& book, std::vector<std::string>& notes) {
  std::string text;
  std::string problem;
  switch (ReadWhole(path_, text, problem)) {
    case FileRead::kMissing:
      book = Book{};
      book.game = game_;
      return Got::kBook;
    case FileRead::kFailed:
      notes.push_back(problem + "; records are off");
      return Got::kOff;
    case FileRead::kText:
      break;
  }
  ReadResult read;
  if (problem.empty()) {
    read = Parse(text, game_);
  } else {
    read.kind = ReadResult::Kind::kDamaged;
    read.why = problem;
  }
  switch (read.kind) {
    case ReadResult::Kind::kRead:
      book = std::move(read.book);
      return Got::kBook;
    case ReadResult::Kind::kNewer:
      notes.push_back(path_ + " is left as it is: " + read.why + "; records are off");
      return Got::kOff;
    case ReadResult::Kind::kDamaged:
      break;
  }
  // Moved aside, never written over: the player may want it back.
  const std::string base = path_ + ".damaged-" + Today();
  std::string aside = base;
  for (int n = 2; !RenameNew(path_, aside); ++n) {
    if (errno != EEXIST || n > 1000) {
      notes.push_back(path_ + " cannot be understood (" + read.why +
                      ") nor moved aside: " + Reason(errno) + "; records are off");
      return Got::kOff;
    }
    aside = base + "." + std::to_string(n);
  }
  notes.push_back(path_ + " could not be understood (" + read.why + "): moved to " + aside +
                  "; new records begin");
  book = Book{};
  book.game = game_;
  return Got::kBook;
}

std::optional<Book> RecordsFile::Load(std::vector<std::string>& notes) {
  // Reading makes nothing beside a file that is not there (no lock file).
  struct stat info {};
  if (stat(path_.c_str(), &info) != 0 && errno == ENOENT) {
    Book book;
    book.game = game_;
    return book;
  }
  if (RefusedPlace(path_, notes)) return std::nullopt;
  const Lock lock(path_);
  Book book;
  if (ReadLocked(book, notes) != Got::kBook) return std::nullopt;
  return book;
}

bool RecordsFile::WriteLocked(const Book& book, std::string& problem) {
  const std::string text = Serialize(book);
  const std::string temp = path_ + ".tmp";
  // The new file keeps the old one's permissions.
  mode_t mode = 0600;
  struct stat old {};
  if (stat(path_.c_str(), &old) == 0) mode = old.st_mode & 0777;
  // Whatever is at the temporary place (a file torn by a crash, a pipe that
  // would block the write, a link) goes first: under the lock it is no
  // writer's, and the new file is made afresh, never opened through it.
  if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
    problem = "cannot replace " + temp + ": " + Reason(errno);
    return false;
  }
  Fd fd(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
  if (fd.get() < 0) {
    problem = "cannot write in " + FolderOf(path_) + ": " + Reason(errno);
    return false;
  }
  int error = 0;
  if (!WriteAll(calls_, fd.get(), text, error) ||
      (calls_.fsync(fd.get()) != 0 && (error = errno)) || (fd.Close() != 0 && (error = errno))) {
    problem = "cannot write " + temp + ": " + Reason(error);
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path_.c_str()) != 0) {
    problem = "cannot replace " + path_ + ": " + Reason(errno);
    unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  Fd folder(open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) calls_.fsync(folder.get());
  return true;
}

bool RecordsFile::Update(const std::function<bool(Book&)>& change,
                         std::vector<std::string>& notes) {
  if (RefusedPlace(path_, notes)) return false;
  const Lock lock(path_);
  if (!lock.held()) {
    notes.push_back("the game was not recorded: cannot write in " + FolderOf(path_) + ": " +
                    Reason(lock.error()));
    return false;
  }
  Book book;
  if (ReadLocked(book, notes) != Got::kBook) return false;
  if (!change(book)) return false;
  std::string problem;
  if (!WriteLocked(book, problem)) {
    notes.push_back("the game was not recorded: " + problem + " (the records file is as it was)");
    return false;
  }
  return true;
}

namespace {

// Adds `entry` (a Deal or a Word) to the book, or says why a daily game is
// not added: another program recorded that day's game first.
template <typename Entry>
bool AddOrNote(Book& book, const Entry& entry, std::vector<std::string>& notes) {
  if (records::Add(book, entry)) return true;
  notes.push_back("day " + std::to_string(entry.daily->day) +
                  "'s daily game was recorded by a game that ended first: this one is not counted");
  return false;
}

}  // namespace

bool RecordsFile::Add(const Deal& deal, std::vector<std::string>& notes) {
  return Update([&](Book& book) { return AddOrNote(book, deal, notes); }, notes);
}

bool RecordsFile::Add(const Word& word, std::vector<std::string>& notes) {
  return Update([&](Book& book) { return AddOrNote(book, word, notes); }, notes);
}

Keeper::Keeper(Game game, std::string file, std::string offReason,
               std::optional<std::uint64_t> seed, WriteCalls calls)
    : game_(game), offReason_(std::move(offReason)), seed_(seed) {
  if (!file.empty()) file_.emplace(std::move(file), game, std::move(calls));
}

tk::ResultSink Keeper::Sink() {
  tk::ResultSink sink;
  if (game_ == Game::kValdor) {
    sink.deal = [this](const tk::DealResult& result) { Keep(result); };
    sink.resumed = [this](std::int64_t deal) { Resumed(deal); };
    sink.settled = [this](std::int64_t deal) { Settled(deal); };
  } else {
    sink.word = [this](const tk::WordResult& result) { Keep(result); };
  }
  return sink;
}

void Keeper::Note(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (std::find(notes_.begin(), notes_.end(), line) == notes_.end()) {
      notes_.push_back(std::move(line));
    }
  }
}

void Keeper::Keep(const tk::DealResult& result) {
  Finish();
  if (result.won) {
    Save(result);
  } else {
    pending_ = result;
  }
}

void Keeper::Resumed(std::int64_t deal) {
  if (pending_ && pending_->deal == deal) pending_.reset();
}

void Keeper::Settled(std::int64_t deal) {
  if (pending_ && pending_->deal == deal) Finish();
}

void Keeper::Finish() {
  if (!pending_) return;
  const tk::DealResult result = *pending_;
  pending_.reset();
  Save(result);
}

void Keeper::Save(const tk::DealResult& result) {
  if (!file_) {
    if (!offReason_.empty()) Note({"records are off: " + offReason_});
    return;
  }
  Deal deal = DealFrom(result, Today(), seed_);
  deal.daily = daily;
  std::vector<std::string> lines;
  if (file_->Add(deal, lines)) ++saved_;
  Note(std::move(lines));
}

void Keeper::Keep(const tk::WordResult& result) {
  if (!file_) {
    if (!offReason_.empty()) Note({"records are off: " + offReason_});
    return;
  }
  Word word = WordFrom(result, Today());
  if (daily) {
    word.daily = daily;
    word.daily->hits = result.hits;
  }
  std::vector<std::string> lines;
  if (file_->Add(word, lines)) ++saved_;
  Note(std::move(lines));
}

}  // namespace records
