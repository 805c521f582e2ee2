// The headless host as both games' tests use it: it records what the player
// was shown at every wait (and, when asked, at every present), and lets a
// test act while the game sleeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "toolkit/machine.h"
#include "toolkit/types.h"

namespace test_support {

// What the player saw at one moment.
struct Snapshot {
  tk::ScreenImage screen{};
  std::size_t tones = 0;  // tones started by then
  bool cursorVisible = false;
  int cursorRow = 0;  // 1-based
  int cursorCol = 0;
  tk::Micros micros = 0;  // virtual time when it was taken
  int keyWaits = 0;       // key waits before it, for screens presented
  // The host's stack frame when it was taken: equal at the same wait of two
  // games or words when the game's stack does not grow from one to the next.
  std::uintptr_t frame = 0;
};

class RecordingHost : public headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
  void Present(const tk::Machine& machine) override;
  void Sleep(tk::Machine& machine, tk::Micros duration) override;

  // What was shown at each wait for a key or a clock tick, when it differs
  // from the snapshot before (screen, cursor or tones).
  std::vector<Snapshot> snapshots;
  // Every different screen presented, also while a window is drawn (a
  // window growing from its centre shows its smaller frames), while set.
  bool recordPresents = false;
  std::vector<Snapshot> presented;
  // Called at each sleep of retrace pacing or a tone wait: lets a test type
  // a key while the game is busy drawing.
  std::function<void(tk::Machine&)> onSleep;
  // Called at a wait with no key in the buffer and none left in the script:
  // a test may press there (Machine::Input), or end the run by throwing.
  // A key it puts into the buffer ends the wait.
  std::function<void(tk::Machine&)> onIdle;
  int keyWaits = 0;  // waits for a key with no time limit so far

 private:
  Snapshot Take(const tk::Machine& machine) const;
};

}  // namespace test_support
