// A build without SDL2: --window says so and the program ends.
#include "frontends/window/window_host.h"

namespace window {

struct WindowHost::Impl {};

WindowHost::WindowHost(WindowOptions /*options*/, std::unique_ptr<sound::TonePlayer> /*player*/) {
  throw NoWindow("this build has no window: SDL2 was not found when it was built");
}
WindowHost::~WindowHost() = default;
bool WindowHost::Monochrome() const {
  return false;
}
void WindowHost::Present(const tk::Machine& /*machine*/) {}
void WindowHost::Wait(tk::Machine& /*machine*/, std::optional<tk::Micros> /*deadline*/) {}
void WindowHost::Poll(tk::Machine& /*machine*/) {}
void WindowHost::Sleep(tk::Machine& /*machine*/, tk::Micros /*duration*/) {}
tk::Micros WindowHost::Now() {
  return 0;
}
double WindowHost::SecondsSinceMidnight() {
  return 0.0;
}
void WindowHost::Tone(int /*frequency*/, tk::Micros /*duration*/) {}
Shot WindowHost::ReadBack() {
  return {};
}
raster::Rect WindowHost::Picture() const {
  return {};
}
raster::Phase WindowHost::DrawnPhase() const {
  return {};
}
void WindowHost::SimulateKey(int /*scancode*/, std::uint16_t /*mod*/, const std::string& /*text*/) {
}
void WindowHost::SimulatePress(int /*x*/, int /*y*/) {}
void WindowHost::SimulateTap(float /*x*/, float /*y*/) {}
void WindowHost::SimulateClose() {}
void WindowHost::SetFullscreen(bool /*on*/) {}
void WindowHost::Resize(int /*w*/, int /*h*/) {}
bool WindowHost::Fullscreen() const {
  return false;
}

}  // namespace window
