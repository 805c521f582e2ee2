// Tones of the emulated PC speaker played through the computer's audio.
#pragma once

#include <functional>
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

  // A player that opens its device when the first tone is asked for accepts
  // the tones asked for meanwhile; should the device then fail to open, they
  // are lost and the caller must ring the bell for them after all. The player
  // calls `handler` on a thread of its own when that happens (it should only
  // wake the caller, who then asks TakeLost). A null handler stops the calls;
  // once SetLostHandler has returned, the old handler is not running.
  virtual void SetLostHandler(std::function<void()> /*handler*/) {}
  // True, once, after accepted tones were lost.
  virtual bool TakeLost() { return false; }
  // Plays nothing more and gives up a device still being opened, without
  // waiting for it. Returns true when tones it accepted are lost (now, or
  // earlier and not yet taken): the caller rings the bell for them.
  virtual bool Stop() { return TakeLost(); }
};

// A player on the audio device, opened off the main path; null when the
// program was built without sound or sound is muted (`mute`, or the
// environment variable TEXTMODE_MUTE set to a non-empty value).
std::unique_ptr<TonePlayer> MakeTonePlayer(bool mute);

}  // namespace sound
