/*
 * Keeps one result line for each day number in a text file that is read and rewritten as a whole.
 * Looking up a day parses the file into a map and takes the line from it. Keeping a day makes the
 * folder, takes a lock, parses the file again, sets that day's entry and writes the map out anew.
 * A file that fails to parse stops the keeping before anything is written.
 */
#include "apps/launcher/daily_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

namespace launcher {

namespace {

constexpr std::string_view kHeader = "textmode-games daily results 1";

struct Day {
  bool won = false;
  std::string line;
};
using Days = std::map<int, Day>;

std::string Reason() {
  return std::strerror(errno);
}

// The file's days; false when it exists but is not understood or cannot be
// read (`error` says which).
bool ReadDays(const std::string& path, Days& days, std::string& error) {
  days.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file counts as no days played, so the first day kept can create it. An empty file
    // does exist and fails the header check below.
    if (errno == ENOENT) return true;
    error = "cannot read " + path + ": " + Reason();
    return false;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + path + ": " + Reason();
      close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  std::istringstream in(bytes);
  std::string text;
  if (!std::getline(in, text) || text != kHeader) {
    error = path + " is not a file of daily results";
    return false;
  }
  while (std::getline(in, text)) {
    // "DAY won|lost LINE"
    int day = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, failure] = std::from_chars(first, last, day);
    // On failure from_chars still returns a pointer within the line, so this view is valid before
    // the failure is tested. For "12 won abc" the day is 12 and the rest is " won abc".
    const std::string_view rest(end, static_cast<std::size_t>(last - end));
    const bool won = rest.starts_with(" won ");
    // A day listed twice counts as damage, as does a number below 1 or too large for an int.
    if (failure != std::errc() || day < 1 || !(won || rest.starts_with(" lost ")) ||
        days.contains(day)) {
      error = path + " is damaged (a line reads '" + text + "')";
      return false;
    }
    // The prefixes " won " and " lost " are 5 and 6 characters long; what follows is kept
    // unchanged, even when empty.
    days[day] = Day{won, std::string(rest.substr(won ? 5 : 6))};
  }
  return true;
}

// One write may take only part of the bytes, so it goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Replaces the file by a new one holding `days`: written beside it, flushed
// to the disk, then renamed over it.
bool WriteDays(const std::string& path, const Days& days, std::string& error) {
  std::string bytes(kHeader);
  bytes += "\n";
  for (const auto& [day, kept] : days) {
    bytes += std::to_string(day) + (kept.won ? " won " : " lost ") + kept.line + "\n";
  }
  // Being in the same folder keeps the rename within one file system, and the process number keeps
  // two programs off each other's temporary file.
  const std::string temporary = path + ".new-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot write " + temporary + ": " + Reason();
    return false;
  }
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // The reason is taken before close, which may change errno.
  const std::string writeReason = written ? std::string() : Reason();
  // The rename comes last, so a failed write, flush or close leaves the old file in place.
  if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + (written ? Reason() : writeReason);
    unlink(temporary.c_str());
    return false;
  }
  // Flushing the folder makes the rename itself last through a crash. The new file is already in
  // place, so a failure here does not change the result.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

class DailyFile final : public DailyStore {
 public:
  explicit DailyFile(std::string path) : path_(std::move(path)) {}

  std::optional<std::string> Played(int day) override {
    Days days;
    std::string error;
    // No lock is needed to read: the rename swaps whole files, so a reader sees the old one or the
    // new one. An unreadable file gives the same answer as a day not played.
    if (!ReadDays(path_, days, error)) return std::nullopt;
    const auto found = days.find(day);
    if (found == days.end()) return std::nullopt;
    return found->second.line;
  }

  bool Keep(int day, const tk::DailyResult& result, const std::string& line,
            std::string& error) override {
    std::error_code made;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, made);
    if (made) {
      error = "cannot make " + folder.string() + ": " + made.message();
      return false;
    }
    // One program at a time reads, changes and replaces the file.
    const std::string lockPath = path_ + ".lock";
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
      error = "cannot lock " + lockPath + ": " + Reason();
      return false;
    }
    while (flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    Days days;
    bool kept = ReadDays(path_, days, error);
    if (kept) {
      // An entry already there for this day is replaced.
      days[day] = Day{result.won, line};
      kept = WriteDays(path_, days, error);
    }
    // Closing the descriptor releases the lock, after the new file is in place.
    close(lock);
    return kept;
  }

 private:
  std::string path_;
};

}  // namespace

std::string DailyFilePath(std::string_view program) {
  std::filesystem::path base;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is passed over in favour of HOME.
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else if (home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".local/share";
  } else {
    return "";
  }
  return (base / "textmode-games" / (std::string(program) + "-daily.txt")).string();
}

std::unique_ptr<DailyStore> OpenDailyFile(std::string path) {
  return std::make_unique<DailyFile>(std::move(path));
}

}  // namespace launcher
