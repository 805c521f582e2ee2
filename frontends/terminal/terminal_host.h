// The host for real terminals, on ncursesw: the active video page drawn as
// code page 437 glyphs in the 16 text colours (or as a monochrome adapter),
// centred in a larger terminal, keys decoded to (character, scan) pairs,
// time from a monotonic clock, tones through a TonePlayer or the bell.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontends/sound/tone_player.h"
#include "toolkit/host.h"

namespace terminal {

struct TerminalOptions {
  bool forceMono = false;    // show a monochrome adapter whatever the terminal
  bool colorAlways = false;  // colour even when NO_COLOR is set
  bool noBell = false;       // no terminal bell in place of missing sound
  // Ask the terminal to report presses of the first pointer button (which
  // takes the terminal's own text selection, but for Shift+drag in most
  // terminals); off leaves the pointer to the terminal.
  bool pointer = true;
};

// The terminal cannot be used (not a tty, no UTF-8 locale, unknown TERM ...);
// what() says what is needed. Nothing has been changed on the terminal.
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown out of a wait when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrived. The
// launcher destroys the host (restoring the terminal) and re-raises it.
class QuitSignal : public std::exception {
 public:
  explicit QuitSignal(int signal) : signal_(signal) {}
  int signal() const { return signal_; }
  const char* what() const noexcept override { return "quit signal"; }

 private:
  int signal_;
};

class TerminalHost : public tk::Host {
 public:
  // Starts the terminal (throws TerminalError). `player` may be null: then a
  // tone rings the bell, at most once per burst of tones.
  TerminalHost(const TerminalOptions& options, std::unique_ptr<sound::TonePlayer> player);
  ~TerminalHost() override;  // restores the terminal
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Restore the terminal now (idempotent; the destructor calls it too).
  void Restore();

  bool Monochrome() const override;
  void Present(const tk::Machine& machine) override;
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
  void Poll(tk::Machine& machine) override;
  void Sleep(tk::Machine& machine, tk::Micros duration) override;
  tk::Micros Now() override;
  double SecondsSinceMidnight() override;
  void Tone(int frequency, tk::Micros duration) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace terminal
