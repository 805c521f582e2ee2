// Limits the terminal host puts on what the terminal and the environment
// tell it: the size it lays the screen out in, the notice shown when the
// terminal is too small, where the screen sits in a larger terminal and so
// which cell a pointer press lands on, and the wait that tells a lone Escape
// from a key's escape sequence. Pure functions, tested without a terminal.
#pragma once

#include <optional>
#include <string>

#include "toolkit/input.h"

namespace terminal {

struct TerminalSize {
  int rows = 0;
  int cols = 0;
};

// The terminal library keeps several cells of memory for every cell of the
// terminal, so the size it is told is held to these: the 80x25 screen is
// centred within them (a terminal larger still shows it off centre, nearer
// the top left) and the memory stays a few megabytes whatever size the
// terminal reports.
inline constexpr int kMaxLayoutRows = 256;
inline constexpr int kMaxLayoutCols = 768;

// The size to lay out in: the reported one held to the limits above, and
// never below 1x1.
TerminalSize LayoutSize(int rows, int cols);

// A terminal cell, 0-based from the top left.
struct TerminalCell {
  int row = 0;
  int col = 0;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// Where the screen's top-left cell is drawn in a layout of `rows` x `cols`
// at least 80x25: the screen centred, an odd cell to spare going below and
// to the right.
TerminalCell ScreenOrigin(int rows, int cols);

// The screen cell (1-based) of a pointer press at terminal cell `at`, in a
// layout of `rows` x `cols`: the centring offset taken off. Nothing for a
// press beside the screen, or while the layout is too small to show it (the
// notice is shown then, and the game cannot be seen).
std::optional<tk::PointerPress> ScreenCellAt(int rows, int cols, TerminalCell at);

// The notice for a terminal of `rows` x `cols` too small for the screen:
// "Need 80x25, have WxH", or as much of it as a whole word fits in `cols`
// ("Need 80x25", then "80x25"); empty when not even that fits.
std::string NoticeText(int rows, int cols);

// The Escape wait in milliseconds: ESCDELAY from the environment (`value`,
// null when unset) held to 0..kMaxEscapeDelay, or kDefaultEscapeDelay when it
// is unset or not a number. A huge ESCDELAY would freeze the game after
// every lone Escape.
inline constexpr int kDefaultEscapeDelay = 25;
inline constexpr int kMaxEscapeDelay = 500;
int EscapeDelayMillis(const char* value);

}  // namespace terminal
