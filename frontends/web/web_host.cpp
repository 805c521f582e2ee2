#include "frontends/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontends/common/cp437.h"
#include "frontends/headless/screen_dump.h"
#include "frontends/web/page_bridge.h"
#include "toolkit/machine.h"

namespace web {

namespace {

// The display's refresh: the cursor shows for 8 frames and hides for 8,
// blinking characters change every 16.
constexpr double kFrameHz = 59.92;
constexpr std::int64_t kCursorFrames = 8;

std::int64_t FrameAt(tk::Micros now) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(now) * kFrameHz / 1e6));
}

tk::Micros FrameStart(std::int64_t frame) {
  return static_cast<tk::Micros>(std::ceil(static_cast<double>(frame) * 1e6 / kFrameHz));
}

// A typed character as the PC key for it: ASCII as it is, anything else by
// its code page 437 code (scan code 0), or nothing when it has none.
std::optional<tk::KeyCode> PcKey(int packed) {
  const auto scan = static_cast<std::uint8_t>(packed & 0xFF);
  const auto codePoint = static_cast<char32_t>(packed >> 8);
  if (codePoint < 128) return tk::KeyCode{static_cast<std::uint8_t>(codePoint), scan};
  for (int code = 128; code < 256; ++code) {
    if (frontends::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == codePoint) {
      return tk::KeyCode{static_cast<std::uint8_t>(code), 0};
    }
  }
  return std::nullopt;
}

}  // namespace

void WebHost::DropTypedKeys() {
  while (web_take_key() >= 0) {
  }
}

bool WebHost::TakeTypedKeys(tk::Machine& machine) {
  bool any = false;
  // Keys the full PC buffer would drop stay queued on the page until the
  // program makes room, as a typist's keys wait for a slow program.
  while (machine.KeysBuffered() < tk::Machine::kKeyBufferSize) {
    const int packed = web_take_key();
    if (packed < 0) break;
    if (const auto key = PcKey(packed)) {
      machine.PushKey(*key);
      any = true;
    }
  }
  return any;
}

void WebHost::Present(const tk::Machine& machine) {
  const auto screen = machine.ActiveScreen();
  const bool changed = !presented_ || !std::equal(screen.begin(), screen.end(), screen_.begin());
  const bool cursorMoved = cursorRow_ != machine.CursorRow() || cursorCol_ != machine.CursorCol() ||
                           cursorVisible_ != machine.CursorVisible();
  if (changed) {
    std::copy(screen.begin(), screen.end(), screen_.begin());
    web_set_text(headless::ScreenText(machine).c_str());
  }
  cursorRow_ = machine.CursorRow();
  cursorCol_ = machine.CursorCol();
  cursorVisible_ = machine.CursorVisible();
  presented_ = true;
  if (changed || cursorMoved) drawnPhase_ = -1;
  Draw(Now());
}

std::optional<tk::Micros> WebHost::NextBlinkChange(tk::Micros now) const {
  bool blinking = cursorVisible_;
  for (std::size_t i = 1; i < screen_.size() && !blinking; i += 2) {
    blinking = (screen_[i] & 0x80) != 0;
  }
  if (!blinking) return std::nullopt;
  const std::int64_t frame = FrameAt(now);
  return FrameStart((frame / kCursorFrames + 1) * kCursorFrames);
}

void WebHost::Draw(tk::Micros now) {
  if (!presented_) return;
  const std::int64_t phase = FrameAt(now) / kCursorFrames;
  if (phase == drawnPhase_) return;
  drawnPhase_ = phase;
  // The pixel frame is drawn here once the renderer is linked in.
}

void WebHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  if (TakeTypedKeys(machine)) return;
  for (;;) {
    const tk::Micros now = Now();
    if (deadline && now >= *deadline) return;
    std::optional<tk::Micros> wake = deadline;
    if (const auto blink = NextBlinkChange(now)) wake = wake ? std::min(*wake, *blink) : *blink;
    int ms = -1;
    if (wake) ms = static_cast<int>(std::max<tk::Micros>(0, (*wake - now + 999) / 1000));
    web_wait_key(ms);
    if (TakeTypedKeys(machine)) return;
    Draw(Now());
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
  Draw(Now());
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
