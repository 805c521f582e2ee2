// Whole games of ZEPHOR under the headless host: a key script in, the screens
// shown at every wait (key or pause), the tones and the way the game ended out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "support/recording_host.h"
#include "support/screen_rows.h"
#include "toolkit/machine.h"
#include "toolkit/types.h"
#include "wordgame/zephor.h"

namespace wordgame {

// The tests' one way into ZEPHOR's flow, which the game keeps private:
// start-up alone and one flow step. Only tests define and use it.
struct Zephor::TestAccess {
  static void StartUp(Zephor& game) { game.StartUp(); }
  static Step Dispatch(Zephor& game, Step step) { return game.Dispatch(step); }
};

}  // namespace wordgame

namespace wordgame::testing {

using test_support::RecordingHost;
using test_support::Snapshot;

// A test run with a fresh temporary folder of its own as the current folder,
// removed with everything in it afterwards; Write puts a word file there.
class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `bytes` as ZEPHOR.DAT in the folder.
  static void Write(const std::string& bytes);

  std::filesystem::path before_;
  std::filesystem::path folder_;
};

using test_support::AttrAt;
using test_support::RowText;
using test_support::Text;

struct PlayOptions {
  std::string keys;
  bool mono = false;
  std::optional<std::uint64_t> seed = 1;
  std::vector<std::string> wordFilePaths = {ZEPHOR_SOURCE_DAT};
  bool recordPresents = false;
  bool hints = false;           // ? at the guess entry shows a hint
  std::optional<int> dailyDay;  // the daily game of this day
  tk::ResultSink results;       // told of every word found or given up
};

struct GameRun {
  explicit GameRun(const PlayOptions& options);

  RecordingHost host;
  tk::Machine machine;
  std::unique_ptr<Zephor> game;
  std::optional<int> exitStatus;  // the status of a tk::ProgramExit
  bool scriptEnded = false;       // the game waited with no keys left

  tk::ConstCellBuffer screen() const { return machine.ActiveScreen(); }
  // The snapshots that show `text` at (row, col), oldest first.
  std::vector<const Snapshot*> Showing(int row, int col, std::string_view text) const;
  // Tones of one frequency, oldest first.
  std::vector<headless::ToneRecord> Tones(int frequency) const;
};

// Runs the game of a prepared GameRun until it ends or the script runs out.
void RunGame(GameRun& run);
std::unique_ptr<GameRun> Play(const PlayOptions& options);
std::unique_ptr<GameRun> Play(std::string keys);

// The keys from start-up to the first guess: any key at the title, then Y
// and the secret typed by the player.
std::string Begin(std::string_view secret);
// One guess: the letters and Enter.
std::string Guess(std::string_view word);
// `n` guesses of a word that is not in the dictionary and has no letter of
// the usual test secrets, the first of them guess number `first`. After each
// 15th guess the script lets the column-shift animation run out (80 ticks),
// since keys typed during it are thrown away.
std::string Misses(int n, int first = 1);

}  // namespace wordgame::testing
