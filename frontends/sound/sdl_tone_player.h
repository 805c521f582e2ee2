// The tone player on SDL2's audio device (built only with sound). Hosts get
// it from MakeTonePlayer; the calls beyond Play are for tests of the device.
#pragma once

#include <chrono>
#include <memory>

#include "frontends/sound/tone_player.h"

namespace sound {

class SdlTonePlayer final : public TonePlayer {
 public:
  // 16-bit mono at 48000 samples a second, handed to the device 256 samples
  // (5.3 ms) at a time, so a tone starts within about 25 ms of Play.
  static constexpr int kSampleRate = 48000;
  static constexpr int kBufferSamples = 256;
  // Silence before a tone that starts while nothing sounds (10.7 ms): longer
  // than a buffer, so the next tone of a row is queued before this one ends.
  static constexpr int kLeadSamples = 512;
  // About a fifth of full scale: a modest volume.
  static constexpr int kAmplitude = 6000;

  // Starts opening the device on a thread of its own and returns at once.
  SdlTonePlayer();
  ~SdlTonePlayer() override;
  SdlTonePlayer(const SdlTonePlayer&) = delete;
  SdlTonePlayer& operator=(const SdlTonePlayer&) = delete;

  bool Play(int frequency, tk::Micros duration) override;

  // Block until the device is open (true) or could not be opened (false).
  bool WaitUntilOpen();
  // Block until every tone queued so far has been handed to the device and a
  // few silent buffers have followed it (true), or the time is up or there is
  // no device (false).
  bool WaitUntilPlayed(std::chrono::milliseconds timeout);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sound
