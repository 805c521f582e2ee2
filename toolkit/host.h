// The interface a frontend implements to show the emulated machine and feed
// it keys and time. Nothing in the toolkit or a game knows which host runs.
#pragma once

#include <cstdint>
#include <optional>

namespace tk {

class Machine;

// Host time in microseconds from an arbitrary start; monotonic.
using Micros = std::int64_t;

class Host {
 public:
  virtual ~Host() = default;

  // The display adapter: true for a monochrome adapter (video mode 7).
  virtual bool Monochrome() const = 0;

  // Show the machine's active video page and its hardware cursor.
  virtual void Present(const Machine& machine) = 0;

  // Block until a key has been put into the machine's keyboard buffer
  // (Machine::PushKey) or, with a deadline, until Now() >= deadline. Returns
  // early on a key. Never spins. A headless host with no keys left throws
  // ScriptEnded when there is no deadline.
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
  virtual void Tone(int frequency, Micros duration) = 0;
};

}  // namespace tk
