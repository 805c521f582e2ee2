// Terminal input turned into keys as the PC keyboard BIOS reports them:
// (character code, scan code) pairs. A pure function over what one read of
// the terminal delivered, so it is tested without a terminal.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/types.h"

namespace terminal {

// Keys the terminal library recognised from their escape sequences.
enum class Special : std::uint8_t {
  kNone,   // an ordinary character (RawInput::ch)
  kEnter,  // keypad Enter
  kBackspace,
  kBackTab,  // Shift+Tab
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kKeypadCentre,  // keypad 5 without Num Lock
  kFunction,      // function key number RawInput::number (1-based)
  kResize,        // the terminal changed size: not a key
  kUnknown,       // any other recognised key: ignored
};

struct RawInput {
  Special special = Special::kNone;
  char32_t ch = 0;  // with kNone: the character typed
  int number = 0;   // with kFunction: the function key number

  static constexpr RawInput Char(char32_t c) { return {Special::kNone, c, 0}; }
  static constexpr RawInput Key(Special s) { return {s, 0, 0}; }
  static constexpr RawInput Function(int n) { return {Special::kFunction, 0, n}; }
};

struct Decoded {
  std::vector<tk::KeyCode> keys;
  bool resized = false;  // the terminal size changed
  bool redraw = false;   // Ctrl+L: repaint the whole terminal
};

// Decodes one batch of input: everything that was ready at once, in order.
// Escape followed in the same batch by a digit 1..9 or 0 (which is what
// Alt+digit sends) gives F1..F10, for terminals that keep F1 or F10 for
// themselves; an escape sequence the terminal library did not recognise
// (ESC [ ... final, ESC O x) is dropped rather than typed as Escape and
// letters; an Escape at the end of the batch is the Escape key.
Decoded DecodeInput(std::span<const RawInput> batch);

}  // namespace terminal
