// The tone player on SDL2's audio device (built only with sound). Hosts get
// it from MakeTonePlayer; the calls beyond Play are for tests of the device.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "frontends/sdl/sdl_library.h"
#include "frontends/sound/tone_player.h"

namespace sound {

// Whether this machine may have a sound output at all: a sound card
// (/dev/snd), a sound server's socket in the user's runtime folder
// (PulseAudio, PipeWire), a sound server named in PULSE_SERVER, or an audio
// driver asked for in SDL_AUDIODRIVER. Without any of them (a server, a
// container, a remote shell) loading SDL and the libraries it pulls in would
// only cost time and memory before failing, so the player fails at once.
// `env` reads a variable (null when unset), `exists` tests a path.
bool AudioMayExist(const std::function<const char*(const char*)>& env,
                   const std::function<bool(const std::string&)>& exists);

class SdlTonePlayer final : public TonePlayer {
 public:
  // 16-bit mono at 48000 samples a second, handed to the device 256 samples
  // (5.3 ms) at a time, so once the device is open a tone starts within about
  // 25 ms of Play.
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferSamples = 256;
  // Silence before a tone that starts while nothing sounds (10.7 ms): longer
  // than a buffer, so the next tone of a row is queued before this one ends.
  static constexpr int kLeadSamples = 512;
  // About a fifth of full scale: a modest volume.
  static constexpr int kAmplitude = 6000;
  // The shared library SDL2 is loaded from.
  static constexpr const char* kLibrary = sdl::kLibrary;

  enum class State {
    kIdle,     // nothing loaded yet: no tone has been asked for
    kOpening,  // loading SDL and opening the device on a thread of its own
    kOpen,     // the device plays
    kFailed,   // no library, no symbol or no device: Play returns false
  };

  // Returns at once and loads nothing: the first Play starts loading
  // `library` and opening the device on a thread of its own.
  explicit SdlTonePlayer(std::string library = kLibrary);
  ~SdlTonePlayer() override;
  SdlTonePlayer(const SdlTonePlayer&) = delete;
  SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

  // While the device opens, tones are queued and later played in full, in
  // order; Play never waits for the opening.
  bool Play(int frequency, tk::Micros duration) override;
  void SetLostHandler(std::function<void()> handler) override;
  bool TakeLost() override;
  // A device still opening is left to its thread, which closes it should it
  // ever open; the destructor then has nothing to wait for.
  bool Stop() override;

  State GetState() const;
  // Start the opening if no tone has yet, and block until the device is open
  // (true) or could not be opened (false).
  bool WaitUntilOpen();
  // Block until every tone queued so far has been handed to the device and a
  // few silent buffers have followed it (true), or the time is up or there is
  // no device (false).
  bool WaitUntilPlayed(std::chrono::milliseconds timeout);

 private:
  struct Impl;
  // Shared with the opening thread, which may outlive the player.
  std::shared_ptr<Impl> impl_;
};

}  // namespace sound
