#include "frontends/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/machine.h"
#include "toolkit/pc_timer.h"

namespace headless {

namespace {

// A program that only pauses, with nothing left to type, is stopped after
// this much virtual time.
constexpr tk::Micros kIdleLimit = 3600LL * 1'000'000;

// a + b for b >= 0, held at the end of the clock instead of overflowing.
tk::Micros Later(tk::Micros a, tk::Micros b) {
  constexpr tk::Micros kLatest = std::numeric_limits<tk::Micros>::max();
  return a > kLatest - b ? kLatest : a + b;
}

}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(Options options) : options_(options) {}

void HeadlessHost::Type(std::string_view script) {
  for (const ScriptItem& item : ParseKeyScript(script)) script_.push_back(item);
}

void HeadlessHost::AddKey(tk::KeyCode key) {
  ScriptItem item;
  item.key = key;
  script_.push_back(item);
}

void HeadlessHost::AddPress(tk::PointerPress press) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::kPress;
  item.press = press;
  script_.push_back(item);
}

void HeadlessHost::Present(const tk::Machine& /*machine*/) {
  ++presents_;
}

void HeadlessHost::StartPendingTicks() {
  while (!script_.empty() && script_.front().kind == ScriptItem::Kind::kTicks) {
    // A wait is at most 2^31 ticks and the parser bounds what a script's
    // waits add up to; should they reach further, the clock stops at its end
    // rather than overflow.
    const double span = std::ceil(tk::kTickMicros * std::max(0, script_.front().ticks));
    nextKeyDue_ = Later(std::max(nextKeyDue_, now_), static_cast<tk::Micros>(span));
    script_.pop_front();
  }
}

bool HeadlessHost::DeliverDue(tk::Machine& machine, tk::Micros until) {
  for (;;) {
    StartPendingTicks();
    // The scripted player types a key only once the program has taken the
    // one before, so a script reads as the keys the program gets, in order.
    if (script_.empty() || machine.KeysBuffered() > 0) return false;
    if (nextKeyDue_ > until) return false;
    now_ = std::max(now_, nextKeyDue_);
    const ScriptItem item = script_.front();
    script_.pop_front();
    nextKeyDue_ = now_;
    idleSince_ = -1;
    if (item.kind != ScriptItem::Kind::kPress) {
      machine.Input(item.key);
      return true;
    }
    machine.Input(item.press);
    // A press the game gives no meaning to types nothing: the player goes
    // on with the script.
    if (machine.KeysBuffered() > 0) return true;
  }
}

void HeadlessHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  if (!deadline) {
    for (;;) {
      StartPendingTicks();
      if (script_.empty()) {
        now_ = std::max(now_, nextKeyDue_);
        throw headless::ScriptEnded();
      }
      // When a key is still buffered nothing is typed, and the program has
      // that one to take.
      if (machine.KeysBuffered() > 0) return;
      // Types the next key now (after a press that meant nothing, the item
      // after it).
      if (DeliverDue(machine, std::max(now_, nextKeyDue_))) return;
    }
  }
  if (DeliverDue(machine, *deadline)) return;
  now_ = std::max(now_, *deadline);
  // Nothing can be typed when the script is used up, nor while a program
  // that never reads keys leaves one in the buffer; either way a program
  // that only pauses would run for ever.
  if (script_.empty() || machine.KeysBuffered() > 0) {
    if (idleSince_ < 0) idleSince_ = now_;
    if (now_ - idleSince_ > kIdleLimit) throw headless::ScriptEnded();
  }
}

void HeadlessHost::Poll(tk::Machine& /*machine*/) {}

void HeadlessHost::Sleep(tk::Machine& /*machine*/, tk::Micros duration) {
  now_ = Later(now_, std::max<tk::Micros>(0, duration));
}

double HeadlessHost::SecondsSinceMidnight() {
  return std::fmod(options_.startSeconds + static_cast<double>(now_) / 1e6, 86400.0);
}

void HeadlessHost::Tone(int frequency, tk::Micros duration) {
  tones_.push_back(ToneRecord{frequency, now_, duration});
}

}  // namespace headless
