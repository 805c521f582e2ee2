/*
 * Builds a game on the headless host from a set of options, plays a key script through it and
 * keeps the outcome for a test to query. Play constructs a GameRun, which queues the keys, and
 * RunGame then runs the game until an exception ends it. Showing and Tones filter what the host
 * recorded on the way. The key helpers return script pieces that tests join in playing order.
 */
#include "game_harness.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace wordgame::testing {

void InScratchFolder::SetUp() {
  before_ = std::filesystem::current_path();
  // Process id and test name keep tests running at the same time out of each other's folders.
  folder_ = std::filesystem::temp_directory_path() /
            ("zephor-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
  std::filesystem::current_path(folder_);
}

void InScratchFolder::TearDown() {
  // Step out first, so the folder being removed is no longer the current one.
  std::filesystem::current_path(before_);
  std::filesystem::remove_all(folder_);
}

void InScratchFolder::Write(const std::string& bytes) {
  std::ofstream out("ZEPHOR.DAT", std::ios::binary);
  out << bytes;
}

namespace {

headless::HeadlessHost::Options HostOptions(const PlayOptions& options) {
  headless::HeadlessHost::Options host;
  host.monochrome = options.mono;
  return host;
}

}  // namespace

GameRun::GameRun(const PlayOptions& options) : host(HostOptions(options)), machine(host) {
  tk::GameOptions gameOptions;
  gameOptions.seed = options.seed;
  gameOptions.dataFilePaths = options.wordFilePaths;
  gameOptions.hints = options.hints;
  gameOptions.results = options.results;
  gameOptions.dailyDay = options.dailyDay;
  game = std::make_unique<Zephor>(machine, gameOptions);
  host.recordPresents = options.recordPresents;
  host.Type(options.keys);
}

// The pointers lead into host.snapshots, so they hold only while this GameRun lives and records no
// more.
std::vector<const Snapshot*> GameRun::Showing(int row, int col, std::string_view text) const {
  std::vector<const Snapshot*> found;
  for (const Snapshot& shot : host.snapshots) {
    if (Text(shot.screen, row, col, static_cast<int>(text.size())) == text) {
      found.push_back(&shot);
    }
  }
  return found;
}

std::vector<headless::ToneRecord> GameRun::Tones(int frequency) const {
  std::vector<headless::ToneRecord> found;
  for (const auto& tone : host.tones()) {
    if (tone.frequency == frequency) found.push_back(tone);
  }
  return found;
}

// Either ending arrives as an exception and sets its own field; other exceptions pass through to
// the test.
void RunGame(GameRun& run) {
  try {
    run.game->Run();
  } catch (const tk::ProgramExit& exit) {
    run.exitStatus = exit.status();
  } catch (const headless::ScriptEnded&) {
    run.scriptEnded = true;
  }
}

std::unique_ptr<GameRun> Play(const PlayOptions& options) {
  auto run = std::make_unique<GameRun>(options);
  RunGame(*run);
  return run;
}

std::unique_ptr<GameRun> Play(std::string keys) {
  PlayOptions options;
  options.keys = std::move(keys);
  return Play(options);
}

std::string Begin(std::string_view secret) {
  return "xY" + std::string(secret) + "{Enter}";
}

std::string Guess(std::string_view word) {
  return std::string(word) + "{Enter}";
}

std::string Misses(int n, int first) {
  std::string keys;
  for (int i = 0; i < n; ++i) {
    keys += Guess("QQQQQQ");
    // The guess number counts, not i: Misses(29, 17) waits after i = 13 and i = 28, guesses 30 and
    // 45.
    if ((first + i) % 15 == 0) keys += "{wait 80}";
  }
  return keys;
}

}  // namespace wordgame::testing
