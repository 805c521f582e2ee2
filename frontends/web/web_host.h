// The host of a web page: the program runs in WebAssembly with ASYNCIFY, so
// a key wait or a pause suspends it and hands the browser back its event
// loop until a key is typed or the time has come; nothing spins. Keys come
// from the page's KeyboardEvent handler, tones go to Web Audio, the screen
// goes to the canvas and, as text, to the page's screenText().
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontends/raster/raster.h"
#include "toolkit/host.h"
#include "toolkit/input.h"
#include "toolkit/types.h"

namespace web {

// Gives the browser a turn now: what the program does next runs in a task
// of its own.
void YieldToBrowser();

class WebHost : public tk::Host {
 public:
  explicit WebHost(bool monochrome) : monochrome_(monochrome) {}

  // Drops the keys typed and presses made so far (before a "press any key").
  void DropTypedKeys();

  // Gives the browser a turn (a task of its own for what comes next) when
  // the program has run for kTurnMicros since it last had one, so that a
  // stretch of work with no wait in it (the start-up) does not hold the
  // page's main thread in one long task.
  void TakeTurn();

  // tk::Host
  bool Monochrome() const override { return monochrome_; }
  void Present(const tk::Machine& machine) override;
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
  void Poll(tk::Machine& machine) override;
  void Sleep(tk::Machine& machine, tk::Micros duration) override;
  tk::Micros Now() override;
  double SecondsSinceMidnight() override;
  void Tone(int frequency, tk::Micros duration) override;

 private:
  // Moves the keys typed and the presses made on the page into the machine,
  // in their order; true if the keyboard buffer gained a key.
  bool TakeTypedKeys(tk::Machine& machine);
  // For a finger's press at `press`, which may have meant any cell up to
  // `reach` columns and a row away: opens the page's picker and returns
  // true when those cells mean different things.
  static bool PickNeeded(const tk::Machine& machine, const tk::PointerPress& press, int reach);
  // Brings the canvas up to date with the machine's screen at the blink
  // phase `phase`; sends the frame only when a dot changed.
  void Draw(const tk::Machine& machine, raster::Phase phase);
  void Draw(const tk::Machine& machine) { Draw(machine, raster::PhaseAt(Now())); }
  // When the screen blinks (the cursor or a blinking character) and the wait
  // lasts past the next phase change: draws the screen at `now`, then hands
  // the page the blinking rectangle in each phase of a cycle, so that the
  // page blinks it while the program sleeps. The frame is left as drawn.
  void HandOverBlink(const tk::Machine& machine, tk::Micros now,
                     std::optional<tk::Micros> deadline);

  // The longest run the program makes before TakeTurn lets the browser in:
  // well under the 50 ms a task may take before it counts as long, also on
  // a processor several times slower.
  static constexpr tk::Micros kTurnMicros = 8'000;

  // Suspends the program for `ms` milliseconds (0: to the end of the
  // browser's queue), and notes when it came back.
  void Suspend(unsigned ms);

  bool monochrome_;
  bool presented_ = false;
  // When the program last came back from the browser.
  tk::Micros resumed_ = 0;
  // The screen last given to the page as text.
  tk::ScreenImage screen_{};
  raster::Raster raster_;
  // The patches of the last blink handed over, phase after phase.
  std::vector<std::uint8_t> patches_;
};

}  // namespace web
