// A host for tests and scripting: a virtual clock that only moves when the
// program waits, keys from a script, recorded tones and screen dumps.
//
// Keys: a script key is typed when the program next blocks, in a key wait
// or a pause (not in retrace pacing or a tone wait), and only once the
// program has taken the key before it (the keyboard buffer is empty), so a
// key a program flushes away costs the script that one key. A {wait N} item
// lets N ticks pass after the previous key before the next one is typed.
// A {click R C} item is a pointer press at that cell, handed to the machine
// like a key: when the game gives it keys they are typed at once, and when it
// means nothing the scripted player goes on to the next item.
// When the program waits for a key and the script is used up, Wait throws
// ScriptEnded; a program that only pauses with nothing left to type (or
// with a key left in the buffer) is stopped the same way after an hour of
// virtual time.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/headless/key_script.h"
#include "toolkit/host.h"

namespace headless {

// The host's stop when a routine waits for a key and the key script has run
// out, so a scripted run always ends: status 0, as the script's end is the
// run's own way out. It passes through the toolkit and the game to whoever
// runs them (the launcher, a test), and tests can tell it by its type.
class ScriptEnded : public tk::HostStop {
 public:
  ScriptEnded() : tk::HostStop(tk::kExitSuccess) {}
};

struct ToneRecord {
  int frequency = 0;
  tk::Micros start = 0;
  tk::Micros duration = 0;
};

class HeadlessHost : public tk::Host {
 public:
  struct Options {
    bool monochrome = false;
    // The wall clock at start, seconds since midnight.
    double startSeconds = 12 * 3600.0;
  };

  HeadlessHost();
  explicit HeadlessHost(Options options);

  // Queue keys in the key-script text form; throws std::invalid_argument.
  void Type(std::string_view script);
  void AddKey(tk::KeyCode key);
  // Queue a pointer press, as {click R C} does.
  void AddPress(tk::PointerPress press);
  bool ScriptEmpty() const { return script_.empty(); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  int presents() const { return presents_; }
  // Micros of virtual time since start.
  tk::Micros elapsed() const { return now_; }

  // tk::Host
  bool Monochrome() const override { return options_.monochrome; }
  void Present(const tk::Machine& machine) override;
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
  void Poll(tk::Machine& machine) override;
  void Sleep(tk::Machine& machine, tk::Micros duration) override;
  tk::Micros Now() override { return now_; }
  double SecondsSinceMidnight() override;
  void Tone(int frequency, tk::Micros duration) override;

 private:
  // Type every script key that is due by `until`; returns true if one was.
  bool DeliverDue(tk::Machine& machine, tk::Micros until);
  void StartPendingTicks();

  Options options_;
  std::deque<ScriptItem> script_;
  std::vector<ToneRecord> tones_;
  tk::Micros now_ = 0;
  // When the next key may be typed (set by a {wait N} item).
  tk::Micros nextKeyDue_ = 0;
  tk::Micros idleSince_ = -1;
  int presents_ = 0;
};

}  // namespace headless
