// The records file of the native programs: where it is, reading it, and
// adding a game to it so that nothing is ever lost. Every change is made
// under an advisory lock (flock on FILE.lock), re-reading the file first,
// and written to FILE.tmp, flushed to the disk, renamed over FILE and the
// folder flushed: a kill or a full disk at any moment leaves the old file
// or the new one. A file that cannot be understood is renamed aside
// (FILE.damaged-DATE) and never written over.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/records/records.h"
#include "toolkit/game_kit.h"

namespace records {

// The file a game's records go to by default, or why there is none.
struct Place {
  std::string path;
  std::string folder;
  std::string problem;  // "" when `path` is set
};
// $XDG_DATA_HOME/textmode-games/<game>.json; XDG_DATA_HOME unset, empty or
// relative means ~/.local/share. Either variable may be null.
Place DefaultPlace(Game game, const char* xdgDataHome, const char* home);
// Makes `folder` and the folders above it that are missing (mode 0700);
// false with the reason in `problem`.
bool MakeFolders(const std::string& folder, std::string& problem);

// The calls the file is written through: the system's, or a test's that
// fails them (a full disk).
struct WriteCalls {
  std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
  std::function<int(int fd)> fsync;
};
WriteCalls SystemCalls();

class RecordsFile {
 public:
  RecordsFile(std::string path, Game game, WriteCalls calls = SystemCalls());

  const std::string& path() const { return path_; }

  // The book in the file: none yet when there is no file. A damaged file is
  // renamed aside and an empty book begins. Nothing when the file cannot be
  // read at all. Each thing the player should know is added to `notes` as
  // one line.
  std::optional<Book> Load(std::vector<std::string>& notes);

  // Adds a game: true once it is safely in the file. A daily game of a day
  // the file already has is not added (a note says so): another program
  // played that day's game and ended first.
  bool Add(const Deal& deal, std::vector<std::string>& notes);
  bool Add(const Word& word, std::vector<std::string>& notes);

 private:
  enum class Got { kBook, kOff };
  Got ReadLocked(Book& book, std::vector<std::string>& notes);
  bool Update(const std::function<bool(Book&)>& change, std::vector<std::string>& notes);
  bool WriteLocked(const Book& book, std::string& problem);

  std::string path_;
  Game game_;
  WriteCalls calls_;
};

// What a run of a program keeps: its results go to the file (or nowhere),
// and what the player should be told waits in `Notes()` until the game
// ends.
class Keeper {
 public:
  // `file` empty keeps nothing; then `offReason`, when not empty, is said
  // once if a game was to be kept.
  Keeper(Game game, std::string file, std::string offReason, std::optional<std::uint64_t> seed,
         WriteCalls calls = SystemCalls());

  // The sink to hand the game; it refers to this keeper.
  tk::ResultSink Sink();

  // Set for a daily game: every result kept then carries it (a ZEPHOR
  // word's hit counts added).
  std::optional<Daily> daily;

  // A won game is saved at once. A lost one waits until its end screen is
  // left without a resume (Settled), the next game ends or the run does
  // (Finish), since a resume takes it back.
  void Keep(const tk::DealResult& result);
  void Resumed(std::int64_t deal);
  void Settled(std::int64_t deal);
  void Keep(const tk::WordResult& result);
  // Saves the lost game still waiting; call once the game has ended, by
  // any way out, before printing the notes.
  void Finish();

  // The lines to print after the game, each once, in order.
  const std::vector<std::string>& Notes() const { return notes_; }
  // The games saved in this run.
  std::size_t saved() const { return saved_; }

 private:
  void Note(std::vector<std::string> lines);
  void Save(const tk::DealResult& result);

  Game game_;
  std::optional<RecordsFile> file_;
  std::string offReason_;
  std::optional<std::uint64_t> seed_;
  std::optional<tk::DealResult> pending_;
  std::vector<std::string> notes_;
  std::size_t saved_ = 0;
};

}  // namespace records
