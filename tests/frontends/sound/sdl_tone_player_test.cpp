// The player on a real SDL audio device: SDL's file-writing driver stands in
// for a sound card, and the samples it wrote are read back and measured.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frontends/sound/tone_generator.h"
#include "frontends/sound/tone_player.h"
#include "tone_analysis.h"
#ifdef GAMES_SOUND_SDL
#include "frontends/sound/sdl_tone_player.h"
#endif

namespace sound {
namespace {

// Environment variables a test sets, put back as they were when it ends,
// however it ends (a failed ASSERT returns from the body early).
class EnvironmentTest : public ::testing::Test {
 protected:
  // Sets `name` to `value`, or unsets it for nullptr.
  void SetEnv(const char* name, const char* value) {
    if (saved_.find(name) == saved_.end()) {
      const char* old = std::getenv(name);
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    saved_.clear();
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

#ifdef GAMES_SOUND_SDL

tk::Micros TicksToMicros(double ticks) {
  return std::llround(ticks * 65536.0 * 1e6 / 1193182.0);
}

// Sets the environment for SDL's disk driver, and puts it back afterwards.
class DiskAudioTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    file_ = ::testing::TempDir() + "tone_" + info->name() + "_" + std::to_string(getpid()) + ".raw";
    std::remove(file_.c_str());
    SetEnv("TEXTMODE_MUTE", nullptr);
    SetEnv("SDL_AUDIODRIVER", "disk");
    SetEnv("SDL_DISKAUDIOFILE", file_.c_str());
    SetEnv("SDL_DISKAUDIODELAY", "2");  // ms a buffer: faster than real time
  }
  void TearDown() override {
    if (!file_.empty()) std::remove(file_.c_str());
    EnvironmentTest::TearDown();
  }

  std::vector<std::int16_t> ReadSamples() const {
    std::ifstream in(file_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
    return samples;
  }

  // Plays the tones through a player from MakeTonePlayer once its device is
  // open (so none is queued while it opens), and returns what the device
  // wrote.
  std::vector<std::int16_t> PlayThroughDevice(const std::vector<ToneRequest>& tones) {
    std::unique_ptr<TonePlayer> player = MakeTonePlayer(false);
    auto* sdl = dynamic_cast<SdlTonePlayer*>(player.get());
    if (sdl == nullptr) {
      ADD_FAILURE() << "no SDL player";
      return {};
    }
    if (!sdl->WaitUntilOpen()) {
      ADD_FAILURE() << "the disk audio device did not open";
      return {};
    }
    for (const auto& tone : tones) EXPECT_TRUE(player->Play(tone.frequency, tone.duration));
    EXPECT_TRUE(sdl->WaitUntilPlayed(std::chrono::seconds(10)));
    player.reset();
    return ReadSamples();
  }

  // Checks that the samples hold exactly the tones, in order and in one
  // stretch of sound: each within 1% of its frequency, its length within one
  // device buffer.
  void ExpectTones(const std::vector<std::int16_t>& samples,
                   const std::vector<ToneRequest>& tones) const {
    constexpr int kRate = SdlTonePlayer::kSampleRate;
    const auto stretches = sound_test::SoundStretches(samples);
    ASSERT_EQ(stretches.size(), 1U) << "sound in " << stretches.size() << " pieces";
    const auto found = sound_test::SplitTones(samples, stretches[0], kRate);
    ASSERT_EQ(found.size(), tones.size());
    for (std::size_t i = 0; i < tones.size(); ++i) {
      EXPECT_NEAR(found[i].frequency, tones[i].frequency, tones[i].frequency * 0.01)
          << "tone " << i;
      EXPECT_NEAR(found[i].Length(), static_cast<double>(DurationSamples(tones[i].duration, kRate)),
                  SdlTonePlayer::kBufferSamples)
          << "tone " << i;
    }
  }

  std::string file_;
};

TEST_F(DiskAudioTest, ErrorBeep) {
  const std::vector<ToneRequest> beep = {{5000, TicksToMicros(0.5)}};
  ExpectTones(PlayThroughDevice(beep), beep);
}

TEST_F(DiskAudioTest, WinFanfareThreeTimes) {
  std::vector<ToneRequest> fanfare;
  for (int round = 0; round < 3; ++round) {
    for (int frequency : {500, 1000, 1500, 2000, 2500}) {
      fanfare.push_back({frequency, TicksToMicros(0.6)});
    }
  }
  ExpectTones(PlayThroughDevice(fanfare), fanfare);
}

TEST_F(DiskAudioTest, FirstBurstAskedForWhileOpeningPlaysInFullAndInOrder) {
  const std::vector<std::vector<ToneRequest>> bursts = {
      {{5000, TicksToMicros(0.5)}},
      {{500, TicksToMicros(0.6)},
       {1000, TicksToMicros(0.6)},
       {1500, TicksToMicros(0.6)},
       {2000, TicksToMicros(0.6)},
       {2500, TicksToMicros(0.6)}},
  };
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.size());
    {
      SdlTonePlayer player;
      EXPECT_EQ(player.GetState(), SdlTonePlayer::State::kIdle);
      for (const auto& tone : burst) EXPECT_TRUE(player.Play(tone.frequency, tone.duration));
      // Loading SDL takes milliseconds, the calls above microseconds: every
      // tone was queued before the device was there.
      ASSERT_EQ(player.GetState(), SdlTonePlayer::State::kOpening);
      ASSERT_TRUE(player.WaitUntilPlayed(std::chrono::seconds(10)));
      EXPECT_FALSE(player.TakeLost());
    }
    // The device writes its file until it is closed: read it only once the
    // player, and with it the device, is gone.
    ExpectTones(ReadSamples(), burst);
  }
}

// Run in a process of its own, where nothing has loaded SDL before.
TEST_F(DiskAudioTest, NothingIsLoadedBeforeTheFirstTone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mapped = [] {
    void* handle = dlopen(SdlTonePlayer::kLibrary, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
  };
  const auto check = [](bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(1);
  };
  EXPECT_EXIT(
      {
        check(!mapped(), "SDL mapped before any player");
        auto player = MakeTonePlayer(false);
        check(player != nullptr, "no player");
        auto& sdl = dynamic_cast<SdlTonePlayer&>(*player);
        check(sdl.GetState() == SdlTonePlayer::State::kIdle, "not idle after construction");
        check(!mapped(), "SDL mapped by making the player");
        check(player->Play(5000, TicksToMicros(0.5)), "first Play failed");
        check(sdl.WaitUntilOpen(), "the disk audio device did not open");
        check(mapped(), "SDL not mapped once the device is open");
        check(sdl.WaitUntilPlayed(std::chrono::seconds(10)), "the tone was not played");
        player.reset();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DiskAudioTest, NoLibraryOrNoDeviceMeansPlayFails) {
  struct Case {
    const char* name;
    const char* library;
    const char* driver;  // SDL_AUDIODRIVER
  };
  const Case cases[] = {
      {"no such library file", "/nonexistent/libSDL2-2.0.so.0", "disk"},
      {"a library without SDL in it", "libm.so.6", "disk"},
      {"no such audio driver", SdlTonePlayer::kLibrary, "no-such-driver"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetEnv("SDL_AUDIODRIVER", c.driver);
    {
      SdlTonePlayer player(c.library);
      std::atomic<int> wakes = 0;
      player.SetLostHandler([&wakes] { ++wakes; });
      // Queued while the opening runs, then lost, and the caller told so;
      // nothing is taken once it has failed.
      EXPECT_TRUE(player.Play(5000, TicksToMicros(0.5)));
      EXPECT_FALSE(player.WaitUntilOpen());
      EXPECT_EQ(player.GetState(), SdlTonePlayer::State::kFailed);
      EXPECT_EQ(wakes, 1);
      EXPECT_TRUE(player.TakeLost());
      EXPECT_FALSE(player.TakeLost());
      EXPECT_FALSE(player.Play(5000, TicksToMicros(0.5)));
      EXPECT_FALSE(player.Play(0, 1000));
      EXPECT_FALSE(player.WaitUntilPlayed(std::chrono::milliseconds(100)));
    }
    {
      // Destroyed while its opening thread may still run: it is joined.
      SdlTonePlayer player(c.library);
      EXPECT_TRUE(player.Play(5000, TicksToMicros(0.5)));
    }
  }
}

TEST(AudioMayExistTest, LooksForACardASoundServerOrAnAskedForDriver) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> paths;  // the paths that exist
    bool expected;
  };
  const Case cases[] = {
      {"nothing: a server or a container", {}, {}, false},
      {"a sound card", {}, {"/dev/snd"}, true},
      {"a PulseAudio socket",
       {{"XDG_RUNTIME_DIR", "/run/user/7"}},
       {"/run/user/7/pulse/native"},
       true},
      {"a PipeWire socket", {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/pipewire-0"}, true},
      {"a runtime folder without a sound server", {{"XDG_RUNTIME_DIR", "/run/user/7"}}, {}, false},
      {"a socket in another user's folder",
       {{"XDG_RUNTIME_DIR", "/run/user/7"}},
       {"/run/user/8/pulse/native"},
       false},
      {"a remote sound server", {{"PULSE_SERVER", "tcp:host"}}, {}, true},
      {"a driver asked for", {{"SDL_AUDIODRIVER", "disk"}}, {}, true},
      {"empty variables count as unset",
       {{"SDL_AUDIODRIVER", ""}, {"PULSE_SERVER", ""}, {"XDG_RUNTIME_DIR", ""}},
       {"/pulse/native"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto env = [&c](const char* name) -> const char* {
      for (const auto& [key, value] : c.env) {
        if (key == name) return value.c_str();
      }
      return nullptr;
    };
    const auto exists = [&c](const std::string& path) {
      return std::find(c.paths.begin(), c.paths.end(), path) != c.paths.end();
    };
    EXPECT_EQ(AudioMayExist(env, exists), c.expected);
  }
}

// A sound server that takes connections and never answers: the device
// opening then hangs in the sound library's connect for many seconds.
class StalledServer {
 public:
  StalledServer() {
    path_ = ::testing::TempDir() + "stalled_pulse_" + std::to_string(getpid()) + ".sock";
    ::unlink(path_.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    ok_ = listener_ >= 0 &&
          ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
          ::listen(listener_, 8) == 0;
    if (!ok_) return;
    acceptor_ = std::thread([this] {
      for (;;) {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;  // the listener was shut down
        std::lock_guard lock(mutex_);
        clients_.push_back(client);
      }
    });
  }
  ~StalledServer() {
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable()) acceptor_.join();
    if (listener_ >= 0) ::close(listener_);
    for (int client : clients_) ::close(client);
    ::unlink(path_.c_str());
  }
  StalledServer(const StalledServer&) = delete;
  StalledServer& operator=(const StalledServer&) = delete;

  bool ok() const { return ok_; }
  std::string address() const { return "unix:" + path_; }
  std::size_t clients() {
    std::lock_guard lock(mutex_);
    return clients_.size();
  }

 private:
  std::string path_;
  int listener_ = -1;
  bool ok_ = false;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<int> clients_;
};

// A sound server that never answers, in the environment of one test.
using StalledServerTest = EnvironmentTest;

TEST_F(StalledServerTest, StoppingDoesNotWaitForTheOpeningAndReportsTheToneLost) {
  StalledServer server;
  ASSERT_TRUE(server.ok());
  SetEnv("TEXTMODE_MUTE", nullptr);
  SetEnv("SDL_AUDIODRIVER", "pulseaudio");
  SetEnv("PULSE_SERVER", server.address().c_str());
  auto player = std::make_unique<SdlTonePlayer>();
  EXPECT_TRUE(player->Play(5000, TicksToMicros(0.5)));
  // The opening has reached the server and hangs there.
  const auto connected = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.clients() == 0 && std::chrono::steady_clock::now() < connected) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(server.clients(), 0U) << "the sound library never connected";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(player->GetState(), SdlTonePlayer::State::kOpening);

  const auto started = std::chrono::steady_clock::now();
  // The tone was accepted and will never play: the caller rings the bell.
  EXPECT_TRUE(player->Stop());
  EXPECT_FALSE(player->Play(5000, TicksToMicros(0.5)));
  player.reset();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::milliseconds(500))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST_F(StalledServerTest, DestroyingAnOpeningPlayerDoesNotWait) {
  StalledServer server;
  ASSERT_TRUE(server.ok());
  SetEnv("TEXTMODE_MUTE", nullptr);
  SetEnv("SDL_AUDIODRIVER", "pulseaudio");
  SetEnv("PULSE_SERVER", server.address().c_str());
  auto player = std::make_unique<SdlTonePlayer>();
  EXPECT_TRUE(player->Play(5000, TicksToMicros(0.5)));
  const auto connected = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.clients() == 0 && std::chrono::steady_clock::now() < connected) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(server.clients(), 0U) << "the sound library never connected";
  const auto started = std::chrono::steady_clock::now();
  player.reset();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_LT(took, std::chrono::milliseconds(500))
      << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

#else

TEST(DiskAudioTest, NeedsSdl) {
  GTEST_SKIP() << "built without SDL sound";
}

#endif

using MuteTest = EnvironmentTest;

TEST_F(MuteTest, MutedPlayerIsNull) {
  struct Case {
    bool mute;
    const char* variable;  // TEXTMODE_MUTE; null: unset
    bool player;           // in a build with sound
  };
  const Case cases[] = {
      {true, nullptr, false}, {false, "1", false},    {true, "1", false},
      {false, "0", false},    {false, nullptr, true}, {false, "", true},
  };
#ifdef GAMES_SOUND_SDL
  constexpr bool kWithSound = true;
#else
  constexpr bool kWithSound = false;
#endif
  // A player that is made loads nothing until a tone is asked for; should it
  // open a device, it finds the disk driver.
  const std::string file = ::testing::TempDir() + "tone_mute_" + std::to_string(getpid()) + ".raw";
  SetEnv("SDL_AUDIODRIVER", "disk");
  SetEnv("SDL_DISKAUDIOFILE", file.c_str());
  for (const auto& c : cases) {
    SetEnv("TEXTMODE_MUTE", c.variable);
    const auto player = MakeTonePlayer(c.mute);
    EXPECT_EQ(player != nullptr, c.player && kWithSound)
        << "mute " << c.mute << ", TEXTMODE_MUTE " << (c.variable ? c.variable : "unset");
  }
  std::remove(file.c_str());
}

}  // namespace
}  // namespace sound
