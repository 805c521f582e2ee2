// The window host on SDL2's video. SDL is not linked in: its shared library
// is loaded when the window is opened, so the terminal programs never map
// it. The window is drawn in software into SDL's window surface (without
// the GL stack that an accelerated renderer loads), and only the cells that
// changed are scaled into it and sent to the display.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "frontends/common/host_clock.h"
#include "frontends/sdl/sdl_library.h"
#include "frontends/window/keys.h"
#include "frontends/window/layout.h"
#include "frontends/window/window_host.h"
#include "toolkit/machine.h"

namespace window {

namespace {

using frontends::MonotonicMicros;

// The longest single block in a key wait with nothing blinking.
constexpr tk::Micros kLongestBlock = 60'000'000;

// The SDL entry points the host calls, looked up in the shared library. The
// types come from SDL's own declarations, so a signature cannot drift.
struct SdlApi {
// clang-format off
#define WINDOW_SDL_FUNCTIONS(X) \
  X(SetHint) \
  X(InitSubSystem) \
  X(QuitSubSystem) \
  X(WasInit) \
  X(Quit) \
  X(GetError) \
  X(CreateWindow) \
  X(DestroyWindow) \
  X(GetWindowSurface) \
  X(UpdateWindowSurface) \
  X(UpdateWindowSurfaceRects) \
  X(LockSurface) \
  X(UnlockSurface) \
  X(FillRect) \
  X(WaitEventTimeout) \
  X(PollEvent) \
  X(PushEvent) \
  X(GetDisplayUsableBounds) \
  X(SetWindowFullscreen) \
  X(GetWindowFlags) \
  X(GetWindowID) \
  X(SetWindowMinimumSize) \
  X(SetWindowSize) \
  X(StartTextInput) \
  X(GetCurrentVideoDriver) \
  X(EventState) \
  X(GetWindowWMInfo)
// clang-format on
#define WINDOW_SDL_MEMBER(name) decltype(&SDL_##name) name = nullptr;
  WINDOW_SDL_FUNCTIONS(WINDOW_SDL_MEMBER)
#undef WINDOW_SDL_MEMBER

  // Loads the library and looks up every entry point; false if any is
  // missing. The library stays loaded (the sound player shares it).
  bool Load() {
    void* handle = sdl::OpenLibrary();
    if (handle == nullptr) return false;
    bool found = true;
#define WINDOW_SDL_FIND(name) found = found && sdl::Find(handle, "SDL_" #name, name);
    WINDOW_SDL_FUNCTIONS(WINDOW_SDL_FIND)
#undef WINDOW_SDL_FIND
    return found;
  }
};
#undef WINDOW_SDL_FUNCTIONS

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// SDL falls back to these when no display can be reached: a window on them
// exists only in memory. Only a user (or a test) who asks for one by name
// gets one.
bool ShowsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

std::string DisplayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string named;
  if (x != nullptr && *x != '\0') named = std::string("DISPLAY=") + x;
  if (wayland != nullptr && *wayland != '\0') {
    named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  }
  return named;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A window destroyed by another program (xdotool windowclose, a session
// manager): the next request that names it fails, and Xlib's own error
// handler prints the failed request and ends the process with status 1. The
// host's handler takes a failure on its own window as the window going away,
// as a close does, and hands every other failure to the handler before it.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSyncFn = int (*)(Display*, Bool);

// Only one window host runs at a time; these belong to it. Xlib calls the
// handler on the thread that made the request: the game's.
XErrorHandlerFn gPreviousXHandler = nullptr;
XID gOwnWindow = 0;
bool gOwnWindowGone = false;

int OnXError(Display* display, XErrorEvent* error) {
  if (gOwnWindow != 0 && error->resourceid == gOwnWindow) {
    gOwnWindowGone = true;
    return 0;
  }
  return gPreviousXHandler != nullptr ? gPreviousXHandler(display, error) : 0;
}
#endif

}  // namespace

struct WindowHost::Impl {
  WindowOptions options;
  std::unique_ptr<sound::TonePlayer> player;
  SdlApi sdl;
  SDL_Window* window = nullptr;
  bool videoUp = false;

  raster::Raster raster;
  raster::Phase drawnPhase;
  raster::Rect picture;  // where the frame is in the window
  int shownW = 0;        // the window's size when the picture was placed
  int shownH = 0;
  Packing packing;
  bool wholeWindow = true;  // the surface is new or was uncovered: draw it all
  bool closed = false;
  bool destroyed = false;           // another program destroyed the window
  std::uint64_t eventsHandled = 0;  // for the idle hook: did anything happen

  void* x11 = nullptr;           // libX11, held while the host's error handler is set
  std::uintptr_t x11Window = 0;  // the window's X id (0: not on X11)
  void* x11Display = nullptr;    // the display connection SDL opened

  std::deque<tk::InputEvent> pending;  // keys and presses not yet given to the machine
  std::uint8_t lastScan = 0;           // the PC scan code of the last key press
  bool dropText = false;               // the text of the last press was typed as a key

  void Open();
  void StartVideo();
  void CreateWindow();
  void WatchForDestruction();
  void SyncDisplay();
  void StopWatching();
  void Close();
  void Handle(const SDL_Event& event);
  void PollEvents();
  // Blocks for one event or until `micros` have passed.
  void WaitEvent(tk::Micros micros);
  // Hands what came in to the machine; true when a key was typed or a press
  // put keys in the buffer (a press that meant nothing is not input).
  bool Deliver(tk::Machine& machine);
  bool Destroyed() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (gOwnWindowGone) return true;
#endif
    return destroyed;
  }
  void ThrowIfClosed() const {
    if (closed || Destroyed()) throw tk::HostStop(tk::kExitSuccess);
  }
  void Draw(const raster::Screen& screen, raster::Phase phase);
  SDL_Surface* Surface();
};

void WindowHost::Impl::Open() {
  // Without a display there is nothing SDL could open: say so at once,
  // without loading it.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
    throw NoWindow("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  if (!sdl.Load()) {
    throw NoWindow(std::string("the SDL2 library (") + sdl::kLibrary +
                   ") is not installed or lacks its video functions");
  }
  StartVideo();
  CreateWindow();
  WatchForDestruction();
}

void WindowHost::Impl::StartVideo() {
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Software drawing into the window surface: with acceleration SDL would
  // load the GL stack (about 100 MB) to do the same work.
  sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int started = 0;
  {
    // The libraries SDL tries print their failures; the host says what went
    // wrong in a line of its own.
    sdl::QuietStderr quiet;
    quiet.Begin();
    started = sdl.InitSubSystem(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    throw NoWindow(std::string("cannot open a window: ") + sdl.GetError());
  }
  videoUp = true;
  const char* driver = sdl.GetCurrentVideoDriver();
  if (!Set("SDL_VIDEODRIVER") && driver != nullptr && ShowsNothing(driver)) {
    Close();
    throw NoWindow("the display could not be reached (" + DisplayNamed() + ")");
  }
}

void WindowHost::Impl::CreateWindow() {
  SDL_Rect usable{0, 0, kPreferredWidth, kPreferredHeight + 64};
  if (sdl.GetDisplayUsableBounds(0, &usable) != 0) {
    usable = SDL_Rect{0, 0, kPreferredWidth + 16, kPreferredHeight + 64};
  }
  auto [w, h] = FirstSize(usable.w, usable.h);
  if (options.width > 0 && options.height > 0) {
    w = options.width;
    h = options.height;
  }
  window = sdl.CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            w, h, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    const std::string why = sdl.GetError();
    Close();
    throw NoWindow("cannot open a window: " + why);
  }
  sdl.SetWindowMinimumSize(window, 160, 120);
  sdl.StartTextInput();
  if (Surface() == nullptr) {
    const std::string why = sdl.GetError();
    Close();
    throw NoWindow("cannot draw in the window: " + why);
  }
}

// On X11, a window that another program destroys ends the game as a close
// does: the server's notice of it comes as a window-system event, and a
// request that fails on the window meanwhile is taken by the host's error
// handler instead of Xlib's, which would end the process.
void WindowHost::Impl::WatchForDestruction() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info{};
  SDL_VERSION(&info.version);
  if (sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  // SDL has libX11 loaded already; this only holds it.
  x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto* setHandler = reinterpret_cast<XSetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
  if (setHandler == nullptr) {
    dlclose(x11);
    x11 = nullptr;
    return;
  }
  x11Window = info.info.x11.window;
  x11Display = info.info.x11.display;
  gOwnWindow = info.info.x11.window;
  gOwnWindowGone = false;
  gPreviousXHandler = setHandler(OnXError);
  sdl.EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

// The failures of requests made so far come back now, to the host's
// handler.
void WindowHost::Impl::SyncDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11 == nullptr || x11Display == nullptr) return;
  auto* sync = reinterpret_cast<XSyncFn>(dlsym(x11, "XSync"));
  if (sync != nullptr) sync(static_cast<Display*>(x11Display), False);
#endif
}

void WindowHost::Impl::StopWatching() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11 == nullptr) return;
  auto* setHandler = reinterpret_cast<XSetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
  if (setHandler != nullptr) {
    // SDL puts back the handler it found when it stops; only a handler that
    // is still the host's is replaced by the one before it.
    const XErrorHandlerFn current = setHandler(gPreviousXHandler);
    if (current != OnXError) setHandler(current);
  }
  gPreviousXHandler = nullptr;
  gOwnWindow = 0;
  gOwnWindowGone = false;
  x11Window = 0;
  x11Display = nullptr;
  dlclose(x11);
  x11 = nullptr;
#endif
}

void WindowHost::Impl::Close() {
  // A window another program destroyed is not closed again: SDL's requests
  // on it would fail, and SDL puts Xlib's own error handler back before it
  // closes its connections to the display, where those failures are read.
  // The program is ending; its video is left as it is, the host's handler
  // in place.
  if (Destroyed()) {
    window = nullptr;
    videoUp = false;
    return;
  }
  if (window != nullptr) sdl.DestroyWindow(window);
  window = nullptr;
  SyncDisplay();
  if (videoUp) {
    sdl.QuitSubSystem(SDL_INIT_VIDEO);
    if (sdl.WasInit(0) == 0) sdl.Quit();
  }
  videoUp = false;
  StopWatching();
}

SDL_Surface* WindowHost::Impl::Surface() {
  SDL_Surface* surface = sdl.GetWindowSurface(window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return nullptr;
  const SDL_PixelFormat& f = *surface->format;
  packing = Packing{f.Rshift, f.Gshift, f.Bshift, f.Amask};
  return surface;
}

void WindowHost::Impl::Handle(const SDL_Event& event) {
  ++eventsHandled;
  switch (event.type) {
    case SDL_QUIT:
      closed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed = true;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          wholeWindow = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Scancode scancode = event.key.keysym.scancode;
      const std::uint16_t mod = event.key.keysym.mod;
      const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
      if (enter && (mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) {
          const bool full = (sdl.GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
          sdl.SetWindowFullscreen(window, full ? 0U : Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
          wholeWindow = true;
        }
        dropText = true;
        break;
      }
      const KeyDown press = KeyForPress(scancode, mod);
      if (press.scan == 0 && press.kind == KeyDown::Kind::kIgnore) break;  // a modifier alone
      lastScan = press.scan;
      switch (press.kind) {
        case KeyDown::Kind::kKey:
          pending.push_back(press.key);
          dropText = true;
          break;
        case KeyDown::Kind::kText:
          dropText = false;
          break;
        case KeyDown::Kind::kIgnore:
          dropText = true;
          break;
      }
      break;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg* message = event.syswm.msg;
      if (message != nullptr && message->subsystem == SDL_SYSWM_X11 && x11Window != 0 &&
          message->msg.x11.event.type == DestroyNotify &&
          message->msg.x11.event.xdestroywindow.window == x11Window) {
        destroyed = true;
      }
      break;
    }
#endif
    case SDL_MOUSEBUTTONDOWN:
      // A touch screen's taps come as finger events; SDL's copies of them
      // as mouse presses are left out, so a tap counts once.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
      if (const auto cell = CellAtPixel(picture, event.button.x, event.button.y)) {
        pending.push_back(*cell);
      }
      break;
    case SDL_FINGERDOWN: {
      // The finger's place is given as a fraction of the window.
      if (const auto cell =
              CellAtFraction(picture, shownW, shownH, event.tfinger.x, event.tfinger.y)) {
        pending.push_back(*cell);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (dropText) {
        dropText = false;
        break;
      }
      for (const tk::KeyCode& key : KeysForText(event.text.text, lastScan)) pending.push_back(key);
      lastScan = 0;
      break;
    default:
      break;
  }
}

void WindowHost::Impl::PollEvents() {
  SDL_Event event;
  while (sdl.PollEvent(&event) != 0) Handle(event);
}

void WindowHost::Impl::WaitEvent(tk::Micros micros) {
  const tk::Micros capped = std::clamp<tk::Micros>(micros, 0, kLongestBlock);
  // Round up, so that a wait for a phase change wakes after it.
  const int ms = static_cast<int>((capped + 999) / 1000);
  SDL_Event event;
  if (sdl.WaitEventTimeout(&event, std::max(ms, 1)) != 0) {
    Handle(event);
    PollEvents();
  }
}

bool WindowHost::Impl::Deliver(tk::Machine& machine) {
  const std::size_t before = machine.KeysBuffered();
  bool keyTyped = false;
  // A full keyboard buffer drops what does not fit, as on the PC.
  for (const tk::InputEvent& event : pending) {
    keyTyped = keyTyped || std::holds_alternative<tk::KeyCode>(event);
    machine.Input(event);
  }
  pending.clear();
  return keyTyped || machine.KeysBuffered() > before;
}

void WindowHost::Impl::Draw(const raster::Screen& screen, raster::Phase phase) {
  drawnPhase = phase;
  if (wholeWindow) {
    SDL_Surface* surface = Surface();
    if (surface == nullptr) return;
    picture = PictureIn(surface->w, surface->h);
    shownW = surface->w;
    shownH = surface->h;
    raster.Update(screen, phase);
    if (SDL_MUSTLOCK(surface)) sdl.LockSurface(surface);
    sdl.FillRect(surface, nullptr, packing.extra);  // black bars
    ScaleInto(raster.Rgba(), raster::Rect{0, 0, raster::kWidth, raster::kHeight}, picture,
              static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch),
              packing);
    if (SDL_MUSTLOCK(surface)) sdl.UnlockSurface(surface);
    sdl.UpdateWindowSurface(window);
    wholeWindow = false;
    return;
  }
  const std::vector<raster::Rect>& changed = raster.Update(screen, phase);
  if (changed.empty()) return;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  std::vector<SDL_Rect> rects;
  rects.reserve(changed.size());
  if (SDL_MUSTLOCK(surface)) sdl.LockSurface(surface);
  for (const raster::Rect& part : changed) {
    const raster::Rect out =
        ScaleInto(raster.Rgba(), part, picture, static_cast<std::uint8_t*>(surface->pixels),
                  static_cast<std::size_t>(surface->pitch), packing);
    if (out.w > 0) rects.push_back(SDL_Rect{out.x, out.y, out.w, out.h});
  }
  if (SDL_MUSTLOCK(surface)) sdl.UnlockSurface(surface);
  if (!rects.empty()) {
    sdl.UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }
}

WindowHost::WindowHost(WindowOptions options, std::unique_ptr<sound::TonePlayer> player)
    : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  impl_->Open();
  impl_->player = std::move(player);
}

WindowHost::~WindowHost() {
  impl_->player.reset();  // its thread and device go before the video
  impl_->Close();
}

bool WindowHost::Monochrome() const {
  return impl_->options.monochrome;
}

void WindowHost::Present(const tk::Machine& machine) {
  Impl& im = *impl_;
  im.PollEvents();
  im.ThrowIfClosed();
  im.Draw(raster::ScreenOf(machine), raster::PhaseAt(Now()));
}

void WindowHost::Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) {
  Impl& im = *impl_;
  // The hook runs once before each block, and again when events came in
  // meanwhile (what it did may have changed the window).
  bool callHook = true;
  for (;;) {
    const std::uint64_t handled = im.eventsHandled;
    im.PollEvents();
    if (im.eventsHandled != handled) callHook = true;
    im.ThrowIfClosed();
    // Keys already buffered do not end the wait (a pause counts the clock);
    // only what is typed during it does.
    if (im.Deliver(machine)) return;
    const tk::Micros now = Now();
    if (deadline && now >= *deadline) return;
    // The cursor and blinking characters change with the clock while the
    // program waits; between changes nothing is drawn and the host sleeps.
    const raster::Screen screen = raster::ScreenOf(machine);
    im.Draw(screen, raster::PhaseAt(now));
    if (im.options.onIdle && callHook) {
      callHook = false;
      im.options.onIdle(!deadline.has_value());
      continue;  // what the test did may have ended the wait
    }
    tk::Micros until = deadline.value_or(now + kLongestBlock);
    if (raster::Blinks(screen)) until = std::min(until, raster::NextPhaseChange(now));
    im.WaitEvent(until - now);
    callHook = true;
  }
}

void WindowHost::Poll(tk::Machine& machine) {
  Impl& im = *impl_;
  im.PollEvents();
  im.ThrowIfClosed();
  im.Deliver(machine);
}

void WindowHost::Sleep(tk::Machine& machine, tk::Micros duration) {
  Impl& im = *impl_;
  const tk::Micros end = Now() + duration;
  for (;;) {
    im.PollEvents();
    im.ThrowIfClosed();
    im.Deliver(machine);
    const tk::Micros now = Now();
    if (now >= end) return;
    const raster::Screen screen = raster::ScreenOf(machine);
    im.Draw(screen, raster::PhaseAt(now));
    tk::Micros until = end;
    if (raster::Blinks(screen)) until = std::min(until, raster::NextPhaseChange(now));
    im.WaitEvent(until - now);
  }
}

tk::Micros WindowHost::Now() {
  return MonotonicMicros();
}

double WindowHost::SecondsSinceMidnight() {
  return frontends::LocalSecondsSinceMidnight();
}

void WindowHost::Tone(int frequency, tk::Micros duration) {
  if (impl_->player) impl_->player->Play(frequency, duration);
}

Shot WindowHost::ReadBack() {
  Impl& im = *impl_;
  Shot shot;
  SDL_Surface* surface = im.Surface();
  if (surface == nullptr) return shot;
  shot.w = surface->w;
  shot.h = surface->h;
  shot.rgb.resize(static_cast<std::size_t>(shot.w) * static_cast<std::size_t>(shot.h) * 3);
  if (SDL_MUSTLOCK(surface)) im.sdl.LockSurface(surface);
  std::size_t out = 0;
  for (int y = 0; y < shot.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
    for (int x = 0; x < shot.w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
      shot.rgb[out++] = static_cast<std::uint8_t>(pixel >> im.packing.redShift);
      shot.rgb[out++] = static_cast<std::uint8_t>(pixel >> im.packing.greenShift);
      shot.rgb[out++] = static_cast<std::uint8_t>(pixel >> im.packing.blueShift);
    }
  }
  if (SDL_MUSTLOCK(surface)) im.sdl.UnlockSurface(surface);
  return shot;
}

raster::Rect WindowHost::Picture() const {
  return impl_->picture;
}

raster::Phase WindowHost::DrawnPhase() const {
  return impl_->drawnPhase;
}

void WindowHost::SimulateKey(int scancode, std::uint16_t mod, const std::string& text) {
  Impl& im = *impl_;
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.windowID = im.sdl.GetWindowID(im.window);
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  down.key.keysym.mod = mod;
  im.sdl.PushEvent(&down);
  if (!text.empty()) {
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = down.key.windowID;
    std::strncpy(typed.text.text, text.c_str(), sizeof typed.text.text - 1);
    im.sdl.PushEvent(&typed);
  }
  SDL_Event up = down;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  im.sdl.PushEvent(&up);
}

void WindowHost::SimulatePress(int x, int y) {
  Impl& im = *impl_;
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.windowID = im.sdl.GetWindowID(im.window);
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.clicks = 1;
  down.button.x = x;
  down.button.y = y;
  im.sdl.PushEvent(&down);
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  im.sdl.PushEvent(&up);
}

void WindowHost::SimulateTap(float x, float y) {
  Impl& im = *impl_;
  SDL_Event down{};
  down.type = SDL_FINGERDOWN;
  down.tfinger.windowID = im.sdl.GetWindowID(im.window);
  down.tfinger.x = x;
  down.tfinger.y = y;
  down.tfinger.pressure = 1.0F;
  im.sdl.PushEvent(&down);
}

void WindowHost::SimulateClose() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  impl_->sdl.PushEvent(&quit);
}

void WindowHost::SetFullscreen(bool on) {
  Impl& im = *impl_;
  im.sdl.SetWindowFullscreen(im.window, on ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0U);
  im.wholeWindow = true;
}

void WindowHost::Resize(int w, int h) {
  impl_->sdl.SetWindowSize(impl_->window, w, h);
}

bool WindowHost::Fullscreen() const {
  return (impl_->sdl.GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace window
