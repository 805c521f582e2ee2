// Terminal input turned into keys as the PC keyboard BIOS reports them:
// (character code, scan code) pairs. A pure function over what one read of
// the terminal delivered, so it is tested without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontends/terminal/terminal_limits.h"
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
  kPointer,       // a press of the first pointer button at (row, col)
  kUnknown,       // any other recognised key: ignored
};

struct RawInput {
  Special special = Special::kNone;
  char32_t ch = 0;  // with kNone: the character typed
  int number = 0;   // with kFunction: the function key number
  TerminalCell at;  // with kPointer: the terminal cell pressed

  static constexpr RawInput Char(char32_t c) { return {Special::kNone, c, 0, {}}; }
  static constexpr RawInput Key(Special s) { return {s, 0, 0, {}}; }
  static constexpr RawInput Function(int n) { return {Special::kFunction, 0, n, {}}; }
  static constexpr RawInput Pointer(TerminalCell at) { return {Special::kPointer, 0, 0, at}; }
};

// A pointer press in the terminal, and how many of the batch's keys came
// before it (so keys and presses keep their order).
struct TerminalPress {
  TerminalCell at;
  std::size_t keysBefore = 0;
  friend bool operator==(const TerminalPress&, const TerminalPress&) = default;
};

struct Decoded {
  std::vector<tk::KeyCode> keys;
  std::vector<TerminalPress> presses;
  bool resized = false;  // the terminal size changed
  bool redraw = false;   // Ctrl+L: repaint the whole terminal
};

// Decodes one batch of input: everything that was ready at once, in order.
// Escape followed in the same batch by a digit 1..9 or 0 (which is what
// Alt+digit sends) gives F1..F10, for terminals that keep F1 or F10 for
// themselves; an escape sequence the terminal library did not recognise
// (ESC [ ... final, ESC O x) is dropped rather than typed as Escape and
// letters; an Escape at the end of the batch is the Escape key. A pointer
// report in the terminal's extended form (ESC [ < b ; x ; y M, which a
// terminal sends when its description leaves the library the older form) is
// a press when it is the first button going down, with or without Shift,
// Alt or Ctrl; releases, other buttons, motion and the wheel are dropped.
Decoded DecodeInput(std::span<const RawInput> batch);

// True when the batch ends part way into a pointer report in the extended
// form (ESC [, or ESC [ < and the numbers so far): the rest is on its way,
// and decoding the batch now would type the report's pieces as keys.
bool EndsInsidePointerReport(std::span<const RawInput> batch);

// Where the pointer report that the batch ends part way into begins (its
// ESC), or std::nullopt when it ends inside none.
std::optional<std::size_t> UnfinishedPointerReport(std::span<const RawInput> batch);

// True when the batch begins with a whole pointer report in the extended
// form (a press or not).
bool BeginsWithPointerReport(std::span<const RawInput> batch);

}  // namespace terminal
