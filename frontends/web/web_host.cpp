#include "frontends/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontends/headless/screen_dump.h"
#include "frontends/web/page_bridge.h"
#include "frontends/web/web_keys.h"
#include "toolkit/input.h"
#include "toolkit/machine.h"

namespace web {

void WebHost::DropTypedKeys() {
  while (web_take_press() >= 0 || web_take_key() >= 0) {
  }
}

bool WebHost::TakeTypedKeys(tk::Machine& machine) {
  const std::size_t before = machine.KeysBuffered();
  // Keys the full PC buffer would drop stay queued on the page until the
  // program makes room, as a typist's keys wait for a slow program.
  while (machine.KeysBuffered() < tk::Machine::kKeyBufferSize) {
    // A press goes to the game's pointer handler, which may give keys or
    // none; the page has already dropped presses off the picture. A
    // finger's press among cells of different meanings is settled by the
    // player in the page's picker first.
    if (const int packed = web_take_press(); packed >= 0) {
      const tk::PointerPress press{(packed >> 8) & 0xFF, packed & 0xFF};
      const int reach = packed >> 16;
      if (reach > 0 && PickNeeded(machine, press, reach)) continue;
      machine.Input(press);
      continue;
    }
    const int packed = web_take_key();
    if (packed < 0) break;
    if (const auto key = PcKeyOf(packed)) machine.Input(*key);
  }
  // True only when keys reached the buffer: an input that typed nothing
  // does not end a wait.
  return machine.KeysBuffered() > before;
}

bool WebHost::PickNeeded(const tk::Machine& machine, const tk::PointerPress& press, int reach) {
  const std::vector<tk::KeyCode> here = machine.KeysForPress(press);
  std::string meaning;
  bool differs = false;
  bool any = false;
  for (int row = press.row - 1; row <= press.row + 1; ++row) {
    for (int col = press.col - reach; col <= press.col + reach; ++col) {
      const tk::PointerPress near{row, col};
      if (!tk::OnScreen(near)) continue;
      const std::vector<tk::KeyCode> keys = machine.KeysForPress(near);
      meaning += keys.empty() ? '0' : '1';
      any = any || !keys.empty();
      // A cell that means nothing beside one that means something does not
      // make the press doubtful; two different meanings do, and so does a
      // press on nothing beside something.
      if (!keys.empty() && keys != here) differs = true;
    }
  }
  if (!any || !differs) return false;
  web_pick(press.row, press.col, reach, meaning.c_str());
  return true;
}

void YieldToBrowser() {
  emscripten_sleep(0);
}

void WebHost::TakeTurn() {
  if (Now() - resumed_ >= kTurnMicros) Suspend(0);
}

void WebHost::Suspend(unsigned ms) {
  emscripten_sleep(ms);
  resumed_ = Now();
}

void WebHost::Present(const tk::Machine& machine) {
  // A present comes just before a wait or at the end of a stretch of
  // drawing: the browser may have its turn before the frame is made.
  TakeTurn();
  const auto screen = machine.ActiveScreen();
  if (!presented_ || !std::equal(screen.begin(), screen.end(), screen_.begin())) {
    std::copy(screen.begin(), screen.end(), screen_.begin());
    web_set_text(headless::ScreenText(machine).c_str());
    presented_ = true;
  }
  Draw(machine);
}

namespace {

// One rectangle around every change: a blinking cursor is one cell.
raster::Rect Around(const std::vector<raster::Rect>& changes) {
  int left = raster::kWidth;
  int top = raster::kHeight;
  int right = 0;
  int bottom = 0;
  for (const raster::Rect& r : changes) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  return {left, top, right - left, bottom - top};
}

}  // namespace

void WebHost::Draw(const tk::Machine& machine, raster::Phase phase) {
  const auto& changed = raster_.Update(raster::ScreenOf(machine), phase);
  if (changed.empty()) return;
  const raster::Rect box = Around(changed);
  web_draw(raster_.Rgba().data(), raster::kWidth, raster::kHeight, box.x, box.y, box.w, box.h);
}

void WebHost::HandOverBlink(const tk::Machine& machine, tk::Micros now,
                            std::optional<tk::Micros> deadline) {
  const raster::Screen screen = raster::ScreenOf(machine);
  const tk::Micros firstChange = raster::NextPhaseChange(now);
  std::array<raster::Phase, raster::kPhaseCycle> phases{};
  phases[0] = raster::PhaseAt(now);
  Draw(machine, phases[0]);
  if (!raster::Blinks(screen) || (deadline && *deadline <= firstChange)) return;
  tk::Micros at = firstChange;
  for (std::size_t k = 1; k < phases.size(); ++k) {
    phases[k] = raster::PhaseAt(at);
    at = raster::NextPhaseChange(at);
  }
  // The dots that any phase changes: the changes from each phase to the
  // next, round the cycle, which leaves the frame at the phase of now.
  std::vector<raster::Rect> changes;
  for (std::size_t n = 1; n <= phases.size(); ++n) {
    const auto& changed = raster_.Update(screen, phases[n % phases.size()]);
    changes.insert(changes.end(), changed.begin(), changed.end());
  }
  if (changes.empty()) return;  // blinking characters that show nothing
  const raster::Rect box = Around(changes);
  const auto rowBytes = static_cast<std::size_t>(box.w) * 4;
  const std::size_t patchBytes = rowBytes * static_cast<std::size_t>(box.h);
  patches_.resize(patchBytes * phases.size());
  // Each phase drawn in turn and its rectangle copied out; the last one
  // drawn is the phase of now again.
  for (std::size_t n = 1; n <= phases.size(); ++n) {
    const std::size_t k = n % phases.size();
    raster_.Update(screen, phases[k]);
    const auto rgba = raster_.Rgba();
    for (int row = 0; row < box.h; ++row) {
      const std::size_t from = (static_cast<std::size_t>(box.y + row) * raster::kWidth +
                                static_cast<std::size_t>(box.x)) *
                               4;
      const std::size_t to = k * patchBytes + static_cast<std::size_t>(row) * rowBytes;
      std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                  patches_.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  web_blink(patches_.data(), box.x, box.y, box.w, box.h, static_cast<int>(phases.size()),
            static_cast<double>(firstChange) / 1000.0, raster::PhaseMicros() / 1000.0);
}

void WebHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  if (TakeTypedKeys(machine)) return;
  for (;;) {
    const tk::Micros now = Now();
    if (deadline && now >= *deadline) return;
    // The page blinks the screen by itself while the program sleeps, which
    // wakes only for a key or at its deadline.
    HandOverBlink(machine, now, deadline);
    int ms = -1;
    if (deadline) ms = static_cast<int>(std::max<tk::Micros>(0, (*deadline - now + 999) / 1000));
    web_wait_key(ms);
    resumed_ = Now();
    if (TakeTypedKeys(machine)) return;
  }
}

void WebHost::Poll(tk::Machine& machine) {
  TakeTypedKeys(machine);
}

void WebHost::Sleep(tk::Machine& machine, tk::Micros duration) {
  const tk::Micros until = Now() + std::max<tk::Micros>(0, duration);
  for (tk::Micros now = Now(); now < until; now = Now()) {
    Suspend(static_cast<unsigned>((until - now + 999) / 1000));
  }
  Draw(machine);
  TakeTypedKeys(machine);
}

tk::Micros WebHost::Now() {
  return static_cast<tk::Micros>(emscripten_get_now() * 1000.0);
}

double WebHost::SecondsSinceMidnight() {
  return web_seconds_since_midnight();
}

void WebHost::Tone(int frequency, tk::Micros duration) {
  web_tone(frequency, static_cast<double>(duration) / 1000.0);
}

}  // namespace web
