#include "frontends/terminal/colour_map.h"

#include <array>

namespace terminal {

namespace {

// Text-mode colours 0-7 (black, blue, green, cyan, red, magenta, brown,
// light grey) as the terminal's eight colours, which are numbered black, red,
// green, yellow, blue, magenta, cyan, white. Brown is the terminal's yellow.
constexpr std::array<int, 8> kBase = {0, 4, 2, 6, 1, 5, 3, 7};

// The nearest 256-colour entries to a colour display's 16 colours: brown is
// 130 (not dark yellow), dark grey 240, bright blue 63, yellow 227.
constexpr std::array<int, 16> kCga256 = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};

// Relative brightness of the 16 colours (luma of their RGB values), for the
// monochrome mapping: a background brighter than the text shows in reverse.
constexpr std::array<int, 16> kLuma = {0,  19,  100, 119, 51,  70,  101, 170,
                                       85, 104, 184, 197, 135, 154, 235, 255};

}  // namespace

ColourDepth DepthFor(int colours, bool monochrome) {
  if (monochrome || colours < 8) return ColourDepth::kMono;
  if (colours >= 256) return ColourDepth::kCga256;
  if (colours >= 16) return ColourDepth::kSixteen;
  return ColourDepth::kEight;
}

int TerminalColour(int cga, ColourDepth depth) {
  const int c = cga & 15;
  switch (depth) {
    case ColourDepth::kMono:
      return -1;
    case ColourDepth::kEight:
      return kBase[static_cast<std::size_t>(c & 7)];
    case ColourDepth::kSixteen:
      return kBase[static_cast<std::size_t>(c & 7)] + (c & 8);
    case ColourDepth::kCga256:
      return kCga256[static_cast<std::size_t>(c)];
  }
  return -1;
}

CellStyle StyleFor(std::uint8_t attr, ColourDepth depth) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  CellStyle style;
  style.blink = (attr & 0x80) != 0;
  if (depth == ColourDepth::kMono) {
    if (fg == bg) {  // nothing to see on a monochrome adapter
      style.blank = true;
      style.blink = false;
      return style;
    }
    style.reverse = kLuma[static_cast<std::size_t>(bg)] > kLuma[static_cast<std::size_t>(fg)];
    style.bold = (fg & 8) != 0;
    return style;
  }
  style.fg = TerminalColour(fg, depth);
  style.bg = TerminalColour(bg, depth);
  style.bold = depth == ColourDepth::kEight && (fg & 8) != 0;
  return style;
}

}  // namespace terminal
