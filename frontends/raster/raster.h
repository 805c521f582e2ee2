// The display as pixels: the 80 x 25 text cells of the active page drawn
// with the 8 x 8 font into a 640 x 200 RGBA frame, one pixel per dot, with
// the colour display's 16 colours (or the monochrome display's attribute
// rules), blinking characters and the hardware cursor. Pure code: no
// platform library, no threads, no clock of its own; the host says what time
// it is and shows the frame (a window scales it to 4:3, a dot 1.2 times as
// tall as it is wide).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/types.h"

namespace tk {
class Machine;
}

namespace raster {

// The text screen's size is the machine's.
using tk::kCols;
using tk::kRows;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 8;
inline constexpr int kWidth = kCols * kCellWidth;    // 640 dots
inline constexpr int kHeight = kRows * kCellHeight;  // 200 lines
// Bytes of a frame: R, G, B, A for each dot, left to right, top row first.
inline constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;
// Bytes of the cells shown: a character code then its attribute, 2000 times.
inline constexpr std::size_t kCellBytes = tk::kScreenBytes;

// A glyph: 8 rows, top first, bit 7 the leftmost dot.
using Glyph = std::array<std::uint8_t, 8>;
using Font = std::array<Glyph, 256>;

// The display's whole font: the machine's shapes for codes 0-127 and the
// upper half of code page 437 (accented letters, box drawing, shades, block
// elements, Greek letters and signs) for 128-255.
const Font& DisplayFont();

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The monochrome display's phosphor: normal and bright intensities.
struct Phosphor {
  Rgb normal{0xAA, 0xAA, 0xAA};
  Rgb bright{0xFF, 0xFF, 0xFF};
};

// What the display shows at one moment.
struct Screen {
  std::span<const std::uint8_t> cells;  // kCellBytes: the active page
  bool monochrome = false;              // video mode 7
  bool cursorVisible = false;
  int cursorRow = 0;  // 0-based, on the active page
  int cursorCol = 0;
  Phosphor phosphor{};  // used when monochrome
};

// The machine's active page, video mode and cursor. The span points into the
// machine's video memory: use it before the machine changes.
Screen ScreenOf(const tk::Machine& machine);

// Whether any part of the screen changes with the blink phase: a shown
// cursor or a cell with the blink bit.
bool Blinks(const Screen& screen);

// --- time -------------------------------------------------------------------
// The display refreshes 59.92 times a second. Blinking characters show for 16
// frames and then only their background for 16; the cursor is on for 8
// frames and off for 8. Both count from the same frame counter, which a host
// drives from its clock (microseconds), not from how often it draws.
struct Phase {
  bool charsOn = true;   // blinking characters are drawn
  bool cursorOn = true;  // the cursor is drawn (when visible)
  friend bool operator==(const Phase&, const Phase&) = default;
};
std::int64_t FrameAt(std::int64_t micros);
// The first host time at which frame number `frame` is shown.
std::int64_t FrameStart(std::int64_t frame);
Phase PhaseOfFrame(std::int64_t frame);
Phase PhaseAt(std::int64_t micros);
// The earliest host time after `micros` at which the phase changes (every
// 8 frames, about 133.5 ms).
std::int64_t NextPhaseChange(std::int64_t micros);
// The time between two phase changes in microseconds (8 frames, not a whole
// number); after kPhaseCycle changes the phase is what it was.
double PhaseMicros();
inline constexpr int kPhaseCycle = 4;

// --- drawing ----------------------------------------------------------------
// How one cell looks: its colours and whether the glyph, an underline and
// the cursor are drawn. Exposed for hosts and tests.
struct CellLook {
  Rgb fg;
  Rgb bg;
  bool glyph = true;       // false: background only (blink off, invisible)
  bool underline = false;  // the bottom line in the foreground colour
  bool cursor = false;     // lines 6 and 7 in the foreground colour
  friend bool operator==(const CellLook&, const CellLook&) = default;
};
CellLook LookOf(std::uint8_t attr, bool monochrome, const Phosphor& phosphor, Phase phase,
                bool cursorHere);

// Draws the whole screen into `rgba` (at least kFrameBytes).
void Render(const Screen& screen, Phase phase, const Font& font, std::span<std::uint8_t> rgba);

// A rectangle of dots in the 640 x 200 frame.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A frame kept between updates, so that a host redraws, scales and sends only
// the cells that changed (a blinking cursor is one cell, 7.5 times a second).
class Raster {
 public:
  explicit Raster(const Font& font = DisplayFont());

  // Brings the frame up to date with `screen` at `phase`. Returns the
  // rectangles that changed: at most one per text row, left to right across
  // the changed cells of that row; empty when nothing changed. The first
  // update draws everything.
  const std::vector<Rect>& Update(const Screen& screen, Phase phase);
  // Every cell is drawn again at the next update.
  void Invalidate() { valid_ = false; }

  std::span<const std::uint8_t> Rgba() const { return rgba_; }

 private:
  struct Drawn {
    std::uint8_t code = 0;
    CellLook look{};
    friend bool operator==(const Drawn&, const Drawn&) = default;
  };

  const Font& font_;
  std::vector<std::uint8_t> rgba_;
  std::array<Drawn, std::size_t{kCols} * kRows> drawn_{};
  std::vector<Rect> changed_;
  bool valid_ = false;
};

}  // namespace raster
