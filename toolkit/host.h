// The seam between the emulated machine and the platform it runs on: the
// interface a frontend (terminal, headless, a window, a web page) implements
// to show the machine and feed it keys and time. Only tk::Machine calls it;
// nothing in the toolkit routines or a game knows which host runs.
//
// The contract, for anyone writing a host:
// - Every call comes from the one thread that runs the game, in order. A
//   host with its own threads (an audio callback) keeps them to itself.
// - The machine presents before each wait (a key, a pause, retrace pacing,
//   a tone queue) and when the program ends; between presents it writes
//   video memory freely. Present reads Machine::ActiveScreen(), CursorRow(),
//   CursorCol(), CursorVisible() and IsMono(), and must not block for long.
// - Input reaches the game only through Machine::Input (toolkit/input.h),
//   called by the host inside Wait, Poll or Sleep: keys as (character code,
//   scan code) pairs (see toolkit/scancodes.h), and pointer presses at a text
//   cell, which the game turns into keys. A full buffer drops the key, as a
//   PC's does.
// - Wait and Sleep block without using the processor (an event wait, a timed
//   sleep, or suspending the page); a host whose platform cannot block must
//   still give the game these calls' effect in order.
// - Time is the host's: Now() moves on by itself on a real clock, or only
//   when a wait or sleep lets it in a virtual one.
// - A host that must end the program from inside a wait (a quit signal, a
//   closed window, a script that ran out of keys), or that cannot start,
//   throws HostStop; it unwinds through the game to whoever runs it (the
//   launcher), which destroys the host and so restores the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "toolkit/exit_status.h"

namespace tk {

// How a host ends the program: the exit status (toolkit/exit_status.h), the
// signal to end by once the host is gone (0 for none; the status is then
// 128 + the signal), and a reason to print ("" when the way out says
// enough by itself, as a closed window does). what() is the reason.
class HostStop : public std::runtime_error {
 public:
  explicit HostStop(int status, const std::string& reason = {}, int signal = 0)
      : std::runtime_error(reason), status_(status), signal_(signal) {}
  // The stop of a quit signal: ends the program by that signal.
  static HostStop BySignal(int signal) { return HostStop(ExitBySignal(signal), {}, signal); }

  int status() const { return status_; }
  int signal() const { return signal_; }
  // For a game that is stopped where it cannot go on (a window saying it
  // cannot start): the status its program ends with, the stop rethrown.
  void SetStatus(int status) { status_ = status; }
  bool HasReason() const { return what()[0] != '\0'; }

 private:
  int status_;
  int signal_;
};

class Machine;

// Host time in microseconds from an arbitrary start; monotonic.
using Micros = std::int64_t;

class Host {
 public:
  virtual ~Host() = default;

  // The display adapter: true for a monochrome adapter (video mode 7). Asked
  // once, when the machine is built.
  virtual bool Monochrome() const = 0;

  // Show the machine's active video page and its hardware cursor.
  virtual void Present(const Machine& machine) = 0;

  // Block until a key is typed (put into the machine's keyboard buffer with
  // Machine::PushKey) or, with a deadline, until Now() >= deadline. Returns
  // as soon as a key is typed during the call; keys already in the buffer do
  // not end it, so a pause counts the clock whatever is buffered. Without a
  // deadline it must not return before a key is typed, unless it throws.
  // Never spins.
  virtual void Wait(Machine& machine, std::optional<Micros> deadline) = 0;

  // Move keys already typed into the machine's buffer without blocking.
  virtual void Poll(Machine& machine) = 0;

  // Let `duration` pass (retrace pacing, a tone queue). Keys typed meanwhile
  // may be buffered, but the call does not return early for them.
  virtual void Sleep(Machine& machine, Micros duration) = 0;

  // Current host time.
  virtual Micros Now() = 0;

  // Wall-clock seconds since local midnight, 0 <= s < 86400.
  virtual double SecondsSinceMidnight() = 0;

  // Start a square-wave tone now (frequency in Hz, 0 = silence) for `duration`.
  // The machine never overlaps tones: it calls this after the previous ended.
  // A host without sound may ring a bell or do nothing.
  virtual void Tone(int frequency, Micros duration) = 0;
};

}  // namespace tk
