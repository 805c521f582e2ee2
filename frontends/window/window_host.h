// The host for a desktop window (SDL2 video): the active page drawn by the
// pixel renderer, scaled crisp to the window at 4:3 with black bars, keys
// from the desktop keyboard, presses of the left button and taps on the text
// cell under them, blinking from the host clock, tones through a
// TonePlayer. SDL is loaded when the window is opened, so the programs start
// and run on a terminal without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/raster/raster.h"
#include "frontends/sound/tone_player.h"
#include "toolkit/host.h"

namespace window {

// The stop of a window that cannot be opened: status 1, and one line saying
// why.
inline tk::HostStop NoWindow(const std::string& why) {
  return tk::HostStop(tk::kExitFailure, "no window: " + why);
}

struct WindowOptions {
  std::string title;        // the window's title
  bool monochrome = false;  // a monochrome adapter (video mode 7)
  // The first size of the window; 0 x 0: 1280 x 960 or what the desktop has
  // room for.
  int width = 0;
  int height = 0;
  // Tests: called whenever a wait finds no key and is about to block;
  // `keyWait` is true for a wait for a key with no time limit.
  std::function<void(bool keyWait)> onIdle;
};

// What the window shows, read back: w x h pixels, R, G, B each.
struct Shot {
  int w = 0;
  int h = 0;
  std::vector<std::uint8_t> rgb;
};

class WindowHost : public tk::Host {
 public:
  // Opens the window; when none can be opened (no SDL2 library, no display
  // that can be reached, a build without a window) it throws tk::HostStop
  // with status 1 and one line saying so. `player` may be null: no sound.
  // Once the window is closed (by the user, the desktop or another program)
  // the host's calls throw tk::HostStop with status 0: the program ends at
  // once.
  WindowHost(WindowOptions options, std::unique_ptr<sound::TonePlayer> player);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  bool Monochrome() const override;
  void Present(const tk::Machine& machine) override;
  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
  void Poll(tk::Machine& machine) override;
  void Sleep(tk::Machine& machine, tk::Micros duration) override;
  tk::Micros Now() override;
  double SecondsSinceMidnight() override;
  void Tone(int frequency, tk::Micros duration) override;

  // --- for tests and screenshots ---------------------------------------
  // The window's pixels as shown.
  Shot ReadBack();
  // Where the picture is in the window.
  raster::Rect Picture() const;
  // The phase the picture was last drawn at.
  raster::Phase DrawnPhase() const;
  // Puts a key press (SDL scancode and KMOD_ bits) and its text, if any,
  // into the window's event queue, as the desktop would.
  void SimulateKey(int scancode, std::uint16_t mod, const std::string& text);
  // Puts a press and release of the left button at window pixel (x, y) into
  // the event queue, as the desktop would.
  void SimulatePress(int x, int y);
  // Puts a finger touching the window at (x, y), as fractions of its width
  // and height, into the event queue.
  void SimulateTap(float x, float y);
  // Puts a request to close the window into its event queue.
  void SimulateClose();
  void SetFullscreen(bool on);
  // Gives the window a new size, as the user dragging its border would.
  void Resize(int w, int h);
  bool Fullscreen() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace window
