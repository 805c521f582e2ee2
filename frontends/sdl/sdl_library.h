// The SDL2 shared library, loaded at run time for the window and the sound
// alike: SDL is compiled against but not linked, so a program that opens no
// window and sounds no tone never maps it (nor the fifty or so libraries it
// pulls in). Each entry point is looked up by the name SDL declares it under,
// into a pointer whose type is taken from that declaration
// (decltype(&SDL_Name)), so a signature cannot drift.
#pragma once

namespace sdl {

// The library's file name, as the system's loader finds it.
inline constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// Opens the library at `path` (a file name the loader searches for, or a
// path); null when it cannot be opened. It is never closed: the window and
// the sound share it, and some of the sound-server libraries beneath it
// cannot be unloaded.
void* OpenLibrary(const char* path = kLibrary);

// The address of `name` in `library`, or null.
void* Symbol(void* library, const char* name);

// Looks `name` up in `library` into `out` (a function pointer); false, with
// `out` left as it was, when the library lacks it.
template <typename Function>
bool Find(void* library, const char* name, Function& out) {
  void* symbol = Symbol(library, name);
  if (symbol == nullptr) return false;
  // POSIX guarantees that a function's address survives the trip through
  // void*.
  out = reinterpret_cast<Function>(symbol);
  return true;
}

// Standard error sent to /dev/null from Begin to End (or the end of its
// life): SDL and the libraries beneath it print notices there while they look
// for a display or a sound device (ALSA lists every card it cannot find, a
// Wayland library complains of XDG_RUNTIME_DIR), which would land on the game
// screen or beside the host's own one-line report.
class QuietStderr {
 public:
  enum class When { kAlways, kOnlyOnATerminal };
  QuietStderr() = default;
  ~QuietStderr() { End(); }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

  // Does nothing while already begun, or for kOnlyOnATerminal when stderr is
  // not a terminal.
  void Begin(When when = When::kAlways);
  // Puts stderr back; does nothing when it was not redirected.
  void End();

 private:
  int saved_ = -1;
};

}  // namespace sdl
