// The host for real terminals, on ncursesw: the active video page drawn as
// code page 437 glyphs in the 16 text colours (or as a monochrome adapter),
// centred in a larger terminal, keys decoded to (character, scan) pairs,
// time from a monotonic clock, tones through a TonePlayer or the bell.
#pragma once

#include <memory>
#include <optional>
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

class TerminalHost : public tk::Host {
 public:
  // Starts the terminal. When it cannot be used (not a tty, no UTF-8 locale,
  // an unknown TERM ...) it throws tk::HostStop with status 1 saying what is
  // needed, and nothing of the terminal has been changed. `player` may be
  // null: then a tone rings the bell, at most once per burst of tones.
  //
  // A wait throws tk::HostStop::BySignal when SIGINT, SIGTERM, SIGHUP or
  // SIGQUIT arrived, or the terminal went away (as SIGHUP): whoever runs the
  // game destroys the host, restoring the terminal, and raises the signal.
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
