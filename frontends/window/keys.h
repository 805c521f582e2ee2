// A desktop keyboard's events as PC keys: SDL's physical keys (scancodes)
// and modifiers give the scan code and the keys that type no text (function
// keys, cursor keys, Ctrl and Alt combinations); SDL's text events give the
// character of the keys that type one, in the user's own layout. Pure: only
// SDL's key numbering is used, not the library.
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/types.h"

namespace window {

// What a key press means.
struct KeyDown {
  enum class Kind {
    kIgnore,  // a modifier alone, or nothing a PC keyboard has
    kText,    // the character comes with the text event that follows
    kKey,     // `key` is typed now (and the text event that may follow is not)
  };
  Kind kind = Kind::kIgnore;
  tk::KeyCode key{};
  std::uint8_t scan = 0;  // the PC scan code of the physical key (0: none)
};

// The PC scan code of a physical key, 0 for keys a PC keyboard lacks.
std::uint8_t PcScan(SDL_Scancode scancode);

// A press of `scancode` with the modifiers `mod` (SDL's KMOD_ bits). Alt
// means the left Alt key (the right one is AltGr on many layouts, which
// types text). Alt+1 ... Alt+0 are F1 ... F10, as in the terminal.
KeyDown KeyForPress(SDL_Scancode scancode, std::uint16_t mod);

// The keys of a text event (UTF-8): ASCII characters with the scan code of
// the key just pressed (or, without one, the US layout's key for them),
// other characters as their code page 437 code with scan code 0; characters
// that code page lacks are dropped.
std::vector<tk::KeyCode> KeysForText(std::string_view utf8, std::uint8_t scan);

}  // namespace window
