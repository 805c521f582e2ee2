// Tones of the emulated PC speaker played through the computer's audio.
#pragma once

#include <memory>

#include "toolkit/host.h"

namespace sound {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Queue a square wave of `frequency` Hz (0 = silence) for `duration`; it
  // starts when the tone queued before it ends, or at once. Returns false
  // when no audio device could be opened (the caller then rings the bell).
  virtual bool Play(int frequency, tk::Micros duration) = 0;
};

// A player on the audio device, opened off the main path; null when the
// program was built without sound or sound is muted (`mute`, or the
// environment variable TEXTMODE_MUTE set to a non-empty value).
std::unique_ptr<TonePlayer> MakeTonePlayer(bool mute);

}  // namespace sound
