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

void WebHost::Present(const tk::Machine& machine) {
  const auto screen = machine.ActiveScreen();
  if (!presented_ || !std::equal(screen.begin(), screen.end(), screen_.begin())) {
    std::copy(screen.begin(), screen.end(), screen_.begin());
    web_set_text(headless::ScreenText(machine).c_str());
    presented_ = true;
  }
  Draw(machine);
}

std::optional<tk::Micros> WebHost::NextBlinkChange(const tk::Machine& machine,
                                                   tk::Micros now) const {
  if (!raster::Blinks(raster::ScreenOf(machine))) return std::nullopt;
  return raster::NextPhaseChange(now);
}

void WebHost::Draw(const tk::Machine& machine) {
  const auto& changed = raster_.Update(raster::ScreenOf(machine), raster::PhaseAt(Now()));
  if (changed.empty()) return;
  // One rectangle around every change: a blinking cursor sends one cell.
  int left = raster::kWidth;
  int top = raster::kHeight;
  int right = 0;
  int bottom = 0;
  for (const raster::Rect& r : changed) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  web_draw(raster_.Rgba().data(), raster::kWidth, raster::kHeight, left, top, right - left,
           bottom - top);
}

void WebHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  if (TakeTypedKeys(machine)) return;
  for (;;) {
    const tk::Micros now = Now();
    if (deadline && now >= *deadline) return;
    std::optional<tk::Micros> wake = deadline;
    if (const auto blink = NextBlinkChange(machine, now)) {
      wake = wake ? std::min(*wake, *blink) : *blink;
    }
    int ms = -1;
    if (wake) ms = static_cast<int>(std::max<tk::Micros>(0, (*wake - now + 999) / 1000));
    web_wait_key(ms);
    if (TakeTypedKeys(machine)) return;
    Draw(machine);
  }
}

void WebHost::Poll(tk::Machine& machine) {
  TakeTypedKeys(machine);
}

void WebHost::Sleep(tk::Machine& machine, tk::Micros duration) {
  const tk::Micros until = Now() + std::max<tk::Micros>(0, duration);
  for (tk::Micros now = Now(); now < until; now = Now()) {
    emscripten_sleep(static_cast<unsigned>((until - now + 999) / 1000));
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
