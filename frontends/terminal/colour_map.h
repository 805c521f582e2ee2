// How a text-mode attribute byte is shown on a terminal: pure functions from
// the attribute and what the terminal can do to colours and attributes.
#pragma once

#include <cstdint>

namespace terminal {

enum class ColourDepth : std::uint8_t {
  kMono,     // no colours: a monochrome adapter's mapping
  kEight,    // 8 colours: bright foreground as bold
  kSixteen,  // 16 colours: bright = base + 8
  kCga256,   // 256 colours: the exact colours of a colour display of the time
};

// The colour depth for a terminal with `colours` colours (0 or less: none).
ColourDepth DepthFor(int colours, bool monochrome);

struct CellStyle {
  int fg = -1;  // terminal colour numbers; -1 with kMono
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // show a space whatever the character is
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
CellStyle StyleFor(std::uint8_t attr, ColourDepth depth);

// The terminal colour of text-mode colour `cga` (0-15) at a depth.
int TerminalColour(int cga, ColourDepth depth);

}  // namespace terminal
