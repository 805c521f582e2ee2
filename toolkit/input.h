// Input events as hosts deliver them: a PC key, or a pointer press (the left
// button, or a tap) at a text cell of the emulated screen. A host turns its
// platform's input into these and hands them to Machine::Input; the machine
// is the only place a game's reads come from.
#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "toolkit/types.h"

namespace tk {

// A press at a text cell, 1-based: row 1-25, column 1-80, after the host has
// taken off its own offset, scaling and black bars.
struct PointerPress {
  int row = 0;
  int col = 0;
  friend bool operator==(const PointerPress&, const PointerPress&) = default;
};

using InputEvent = std::variant<KeyCode, PointerPress>;

// What a press means is the game's to say: the keys a typist would press for
// the same effect (often none). The machine puts them in the keyboard buffer,
// so the game sees, echoes and times them exactly as if they were typed.
using PointerHandler = std::function<std::vector<KeyCode>(const PointerPress&)>;

// True for a cell on the 80 x 25 screen.
constexpr bool OnScreen(const PointerPress& press) {
  return press.row >= 1 && press.row <= kRows && press.col >= 1 && press.col <= kCols;
}

}  // namespace tk
