/*
 * Records what the game shows and passes each present, sleep and wait on to the headless base,
 * except a wait that the idle callback ended with a key. A new snapshot is compared only with the
 * last one kept, so a screen that returns after a different one is recorded again.
 */
#include "recording_host.h"

#include <algorithm>

namespace test_support {

Snapshot RecordingHost::Take(const tk::Machine& machine) const {
  Snapshot shot;
  const auto shown = machine.ActiveScreen();
  std::copy(shown.begin(), shown.end(), shot.screen.begin());
  shot.tones = tones().size();
  shot.cursorVisible = machine.CursorVisible();
  shot.cursorRow = machine.CursorRow() + 1;
  shot.cursorCol = machine.CursorCol() + 1;
  shot.micros = elapsed();
  shot.keyWaits = keyWaits;
  shot.frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return shot;
}

void RecordingHost::Present(const tk::Machine& machine) {
  if (recordPresents) {
    const auto shown = machine.ActiveScreen();
    if (presented.empty() ||
        !std::equal(shown.begin(), shown.end(), presented.back().screen.begin())) {
      presented.push_back(Take(machine));
    }
  }
  HeadlessHost::Present(machine);
}

void RecordingHost::Sleep(tk::Machine& machine, tk::Micros duration) {
  if (onSleep) onSleep(machine);
  HeadlessHost::Sleep(machine, duration);
}

void RecordingHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  const Snapshot shot = Take(machine);
  // Time and key-wait count are left out of the comparison, so repeated waits on an unchanged
  // display add nothing.
  const bool same = !snapshots.empty() && snapshots.back().screen == shot.screen &&
                    snapshots.back().tones == shot.tones &&
                    snapshots.back().cursorVisible == shot.cursorVisible &&
                    snapshots.back().cursorRow == shot.cursorRow &&
                    snapshots.back().cursorCol == shot.cursorCol;
  if (!same) snapshots.push_back(shot);
  // Counted after the snapshot, so the first key wait is recorded with keyWaits 0.
  if (!deadline) ++keyWaits;
  if (onIdle && ScriptEmpty() && machine.KeysBuffered() == 0) {
    onIdle(machine);
    // The new key already satisfies this wait, so the base wait is skipped.
    if (machine.KeysBuffered() > 0) return;
  }
  HeadlessHost::Wait(machine, deadline);
}

}  // namespace test_support
