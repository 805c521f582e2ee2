/*
 * Checks how a PC text attribute byte becomes a terminal style at four colour depths. The low four
 * bits are the foreground, bits 4 to 6 the background and bit 7 blink, so a table row pairs one
 * byte and a depth with the whole style expected. Small builders make those styles from the
 * defaults, and a parameterized suite runs each row as its own test. The remaining tests check the
 * colour numbers alone and the choice of depth from the terminal's colour count.
 */
#include "frontends/terminal/colour_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace terminal {
namespace {

struct Case {
  std::string name;
  std::uint8_t attr;
  ColourDepth depth;
  CellStyle style;
};

// fg and bg are terminal colour numbers, not the attribute's own: 0x1E at 256 colours has
// foreground 14 and background 1, which become 227 and 19.
CellStyle Colour(int fg, int bg, bool bold = false, bool blink = false) {
  CellStyle s;
  s.fg = fg;
  s.bg = bg;
  s.bold = bold;
  s.blink = blink;
  return s;
}

// fg and bg keep their defaults, as colours come through only as bold and reverse: 0x1F gives bold
// alone, 0x31 reverse alone.
CellStyle Mono(bool bold, bool reverse, bool blink = false) {
  CellStyle s;
  s.bold = bold;
  s.reverse = reverse;
  s.blink = blink;
  return s;
}

// Blink stays off too, so 0x80 must lose its blink bit when the cell is invisible.
CellStyle Blank() {
  CellStyle s;
  s.blank = true;
  return s;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class StyleForAttr : public ::testing::TestWithParam<Case> {};

TEST_P(StyleForAttr, ShowsTheColoursOfTheAttribute) {
  const Case& c = GetParam();
  EXPECT_EQ(StyleFor(c.attr, c.depth), c.style);
}

constexpr auto k256 = ColourDepth::kCga256;
constexpr auto k16 = ColourDepth::kSixteen;
constexpr auto k8 = ColourDepth::kEight;
constexpr auto kMono = ColourDepth::kMono;

INSTANTIATE_TEST_SUITE_P(
    Table, StyleForAttr,
    ::testing::Values(
        // 256 colours: the colour display's own colours, never bold for bright.
        Case{"Grey256", 0x07, k256, Colour(248, 16)}, Case{"Brown256", 0x06, k256, Colour(130, 16)},
        Case{"DarkGrey256", 0x08, k256, Colour(240, 16)},
        Case{"YellowOnBlue256", 0x1E, k256, Colour(227, 19)},
        Case{"BrightWhiteOnRed256", 0x4F, k256, Colour(231, 124)},
        Case{"BlinkYellow256", 0x8E, k256, Colour(227, 16, false, true)},
        Case{"BlackOnGrey256", 0x70, k256, Colour(16, 248)},
        // 16 colours: the terminal's colour order, bright = base + 8.
        Case{"Blue16", 0x01, k16, Colour(4, 0)}, Case{"Brown16", 0x06, k16, Colour(3, 0)},
        Case{"Cyan16", 0x03, k16, Colour(6, 0)}, Case{"BrightRed16", 0x0C, k16, Colour(9, 0)},
        Case{"WhiteOnMagenta16", 0x5F, k16, Colour(15, 5)},
        Case{"BlinkWhiteOnRed16", 0xCF, k16, Colour(15, 1, false, true)},
        // 8 colours: bright foreground as bold.
        Case{"Yellow8", 0x0E, k8, Colour(3, 0, true)},
        Case{"BrightBlue8", 0x09, k8, Colour(4, 0, true)},
        Case{"DarkGrey8", 0x08, k8, Colour(0, 0, true)},
        Case{"BlueOnGrey8", 0x71, k8, Colour(4, 7)}, Case{"GreenOnCyan8", 0x32, k8, Colour(2, 6)},
        // Monochrome: as the monochrome adapter shows the attribute.
        Case{"NormalMono", 0x07, kMono, Mono(false, false)},
        Case{"IntenseMono", 0x0F, kMono, Mono(true, false)},
        Case{"ReverseMono", 0x70, kMono, Mono(false, true)},
        Case{"BlinkReverseMono", 0xF0, kMono, Mono(false, true, true)},
        Case{"BlinkMono", 0x87, kMono, Mono(false, false, true)},
        Case{"WhiteOnBlueMono", 0x1F, kMono, Mono(true, false)},
        Case{"BlueOnCyanMono", 0x31, kMono, Mono(false, true)},
        Case{"DarkGreyMono", 0x08, kMono, Mono(true, false)},
        Case{"BlackOnBlackMono", 0x00, kMono, Blank()},
        Case{"GreyOnGreyMono", 0x77, kMono, Blank()},
        Case{"BlinkingInvisibleMono", 0x80, kMono, Blank()}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(TerminalColours, EachDepthKeepsTheSixteenColoursApart) {
  for (ColourDepth depth : {k256, k16}) {
    std::set<int> seen;
    for (int c = 0; c < 16; ++c) seen.insert(TerminalColour(c, depth));
    EXPECT_EQ(seen.size(), 16U);
  }
  // The set ignores order, so this proves only that the eight base colours fill 0 to 7; the table
  // above pins which goes where, such as blue to 4.
  std::set<int> base;
  for (int c = 0; c < 8; ++c) base.insert(TerminalColour(c, k8));
  EXPECT_EQ(base, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // Bright colours share the base colour on 8-colour terminals (bold does the rest).
  for (int c = 8; c < 16; ++c) EXPECT_EQ(TerminalColour(c, k8), TerminalColour(c - 8, k8));
}

struct DepthCase {
  int colours;
  bool monochrome;
  ColourDepth depth;
};

TEST(DepthFor, FollowsTheTerminalsColourCount) {
  // A count between two steps takes the lower depth, so 88 gets sixteen colours. The monochrome
  // flag wins over any count, as 256 with true shows.
  const DepthCase cases[] = {
      {256, false, k256}, {16777216, false, k256}, {88, false, k16},   {16, false, k16},
      {8, false, k8},     {2, false, kMono},       {-1, false, kMono}, {256, true, kMono},
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(DepthFor(c.colours, c.monochrome), c.depth)
        << c.colours << " colours, mono " << c.monochrome;
  }
}

}  // namespace
}  // namespace terminal
