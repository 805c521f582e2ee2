/*
 * Checks the drawing of an 80 x 25 text screen into RGBA dots, 8 x 8 to a cell. The first tests
 * draw single cells with a made-up font and compare them with pictures of '#' and '.', then check
 * palette and phosphor colours. The next ones follow the blink phases from frame numbers to host
 * time. The last groups check that a kept frame, updated cell by cell, reports the right
 * rectangles and stays equal to a full redraw, and that a machine's state reaches the screen
 * description.
 */
#include "frontends/raster/raster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "toolkit/machine.h"

namespace raster {
namespace {

// Six digits and the closing null take 7 of the 8 bytes.
std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// The casts drop the higher bits, so 0xAA5500 splits into AA, 55 and 00.
Rgb FromHex(unsigned v) {
  return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
             static_cast<std::uint8_t>(v)};
}

// A font where code 0x41 is a shape with dots in every column and row, so
// that every dot of a cell tells glyph from background; every other code is
// blank.
Font TestFont() {
  Font font{};
  font[0x41] = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};
  return font;
}
// The same shape as code 0x41 of TestFont, with the high bit of a byte as the leftmost dot: 0x81
// is "#......#" and 0xF0 is "####....". Change both together.
const std::vector<std::string> kShape = {"#......#", ".#....#.", "..#..#..", "...##...",
                                         "####....", "....####", "#.#.#.#.", ".#.#.#.#"};
const std::vector<std::string> kBlank(8, "........");
const std::vector<std::string> kFull(8, "########");

// Takes the rows by value, so the shared pictures stay as they are and calls can be nested to
// replace two rows.
std::vector<std::string> With(std::vector<std::string> rows, int row, const std::string& text) {
  rows[static_cast<std::size_t>(row)] = text;
  return rows;
}

// A screen of blank cells (code 0, grey on black) with one cell set.
struct Page {
  // Two bytes a cell, the character code at the even offset and its attribute at the odd one after
  // it; the constructor therefore starts at 1 and steps by 2.
  std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(kCellBytes, 0);
  Page() {
    for (std::size_t i = 1; i < cells.size(); i += 2) cells[i] = 0x07;
  }
  void Set(int row, int col, std::uint8_t code, std::uint8_t attr) {
    const std::size_t at = tk::CellOffset(row, col);
    cells[at] = code;
    cells[at + 1] = attr;
  }
};

// Four bytes a dot, row after row; the fourth, the alpha, is left out here and checked apart. With
// 640 dots to a row, dot (328, 96) starts at byte (96 * 640 + 328) * 4 = 247072.
Rgb DotOf(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
  return Rgb{rgba[at], rgba[at + 1], rgba[at + 2]};
}

// The first flag is for blinking characters, the second for the cursor.
constexpr Phase kBothOn{true, true};
constexpr Phase kCharsOff{false, true};
constexpr Phase kCursorOff{true, false};
constexpr Phase kBothOff{false, false};

struct CellCase {
  std::string name;
  std::uint8_t code;
  std::uint8_t attr;
  bool mono;
  Phase phase;
  bool cursor;
  unsigned fg;  // what '#' must be
  unsigned bg;  // what '.' must be
  std::vector<std::string> rows;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name with a
// failure instead of the raw contents of the struct.
void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.name;
}

class CellPixels : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellPixels, DrawsTheCellAsItsAttributeAndPhaseSay) {
  const CellCase& c = GetParam();
  constexpr int kRow = 12;
  constexpr int kCol = 41;
  Page page;
  page.Set(kRow, kCol, c.code, c.attr);
  Screen screen;
  screen.cells = page.cells;
  screen.monochrome = c.mono;
  screen.cursorVisible = true;
  // The cursor stays visible in each case. Where the cell should not have it, it sits in the top
  // left corner, so these cases also show that a cursor elsewhere leaves this cell alone.
  screen.cursorRow = c.cursor ? kRow : 0;
  screen.cursorCol = c.cursor ? kCol : 0;
  // 0x11 is in none of the expected colours, so a dot that Render leaves unwritten shows up as
  // '?', and its alpha fails the opacity check.
  std::vector<std::uint8_t> rgba(kFrameBytes, 0x11);
  Render(screen, c.phase, TestFont(), rgba);
  for (int line = 0; line < 8; ++line) {
    std::string seen;
    for (int dot = 0; dot < 8; ++dot) {
      const Rgb got = DotOf(rgba, kCol * 8 + dot, kRow * 8 + line);
      // Foreground is tried first, so a case needs two different colours; with equal ones the
      // whole cell would read as '#'.
      if (got == FromHex(c.fg)) {
        seen += '#';
      } else if (got == FromHex(c.bg)) {
        seen += '.';
      } else {
        seen += '?';
        ADD_FAILURE() << "dot " << dot << " of line " << line << " is " << Hex(got);
      }
    }
    EXPECT_EQ(seen, c.rows[static_cast<std::size_t>(line)]) << "line " << line;
  }
  // Every dot is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 0xFF) << "byte " << i;
}

// An attribute holds the foreground in its low four bits and the background in bits 4-6: 0x1E is
// colour 14 on colour 1. In monochrome the expected looks are fewer: 0x70 and 0xF0 are reversed,
// 00, 08, 80 and 88 show nothing, a foreground whose low three bits are 1 is underlined (0x31
// too), and the others listed are plain on black. Bit 3 makes the foreground bright. Names must be
// unique and made of characters GoogleTest accepts, as they become test names.
INSTANTIATE_TEST_SUITE_P(
    Table, CellPixels,
    ::testing::Values(
        CellCase{"YellowOnBlue", 0x41, 0x1E, false, kBothOn, false, 0xFFFF55, 0x0000AA, kShape},
        CellCase{"BlackOnGrey", 0x41, 0x70, false, kBothOn, false, 0x000000, 0xAAAAAA, kShape},
        CellCase{"BrownIsNotDarkYellow", 0x41, 0x06, false, kBothOn, false, 0xAA5500, 0x000000,
                 kShape},
        // Bit 7 blinks: the background is bits 4-6 only (red, not light red).
        CellCase{"BlinkShown", 0x41, 0xCF, false, kBothOn, false, 0xFFFFFF, 0xAA0000, kShape},
        CellCase{"BlinkHidden", 0x41, 0xCF, false, kCharsOff, false, 0xFFFFFF, 0xAA0000, kBlank},
        CellCase{"NoBlinkBitStaysInTheOffPhase", 0x41, 0x4F, false, kBothOff, false, 0xFFFFFF,
                 0xAA0000, kShape},
        // The cursor: scan lines 6 and 7 in the foreground colour.
        CellCase{"CursorOn", 0x41, 0x1E, false, kBothOn, true, 0xFFFF55, 0x0000AA,
                 With(With(kShape, 6, "########"), 7, "########")},
        CellCase{"CursorOffPhase", 0x41, 0x1E, false, kCursorOff, true, 0xFFFF55, 0x0000AA, kShape},
        CellCase{"CursorOverAHiddenBlink", 0x41, 0x9A, false, kCharsOff, true, 0x55FF55, 0x0000AA,
                 With(With(kBlank, 6, "########"), 7, "########")},
        CellCase{"CursorOnABlankCell", 0x20, 0x07, false, kBothOn, true, 0xAAAAAA, 0x000000,
                 With(With(kBlank, 6, "########"), 7, "########")},
        // Monochrome.
        CellCase{"MonoNormal", 0x41, 0x07, true, kBothOn, false, 0xAAAAAA, 0x000000, kShape},
        CellCase{"MonoBright", 0x41, 0x0F, true, kBothOn, false, 0xFFFFFF, 0x000000, kShape},
        CellCase{"MonoUnderline", 0x41, 0x01, true, kBothOn, false, 0xAAAAAA, 0x000000,
                 With(kShape, 7, "########")},
        CellCase{"MonoBrightUnderline", 0x41, 0x09, true, kBothOn, false, 0xFFFFFF, 0x000000,
                 With(kShape, 7, "########")},
        CellCase{"MonoUnderlineWithABackground", 0x41, 0x31, true, kBothOn, false, 0xAAAAAA,
                 0x000000, With(kShape, 7, "########")},
        CellCase{"MonoUnderlineBlinksAway", 0x41, 0x81, true, kCharsOff, false, 0xAAAAAA, 0x000000,
                 kBlank},
        CellCase{"MonoReverse", 0x41, 0x70, true, kBothOn, false, 0x000000, 0xAAAAAA, kShape},
        CellCase{"MonoReverseBlinkHidden", 0x41, 0xF0, true, kCharsOff, false, 0x000000, 0xAAAAAA,
                 kBlank},
        CellCase{"MonoInvisible00", 0x41, 0x00, true, kBothOn, false, 0xAAAAAA, 0x000000, kBlank},
        CellCase{"MonoInvisible08", 0x41, 0x08, true, kBothOn, false, 0xFFFFFF, 0x000000, kBlank},
        CellCase{"MonoInvisible80", 0x41, 0x80, true, kBothOn, false, 0xAAAAAA, 0x000000, kBlank},
        CellCase{"MonoInvisible88", 0x41, 0x88, true, kBothOn, false, 0xFFFFFF, 0x000000, kBlank},
        CellCase{"MonoOtherColoursAreNormalOnBlack", 0x41, 0x1E, true, kBothOn, false, 0xFFFFFF,
                 0x000000, kShape},
        CellCase{"MonoGreyOnBlueIsNormal", 0x41, 0x17, true, kBothOn, false, 0xAAAAAA, 0x000000,
                 kShape},
        CellCase{"MonoCursor", 0x41, 0x07, true, kBothOn, true, 0xAAAAAA, 0x000000,
                 With(With(kShape, 6, "########"), 7, "########")}),
    [](const ::testing::TestParamInfo<CellCase>& p) { return p.param.name; });

TEST(Palette, IsTheColourDisplaysSixteenColours) {
  const std::vector<std::string> expected = {
      "000000", "0000AA", "00AA00", "00AAAA", "AA0000", "AA00AA", "AA5500", "AAAAAA",
      "555555", "5555FF", "55FF55", "55FFFF", "FF5555", "FF55FF", "FFFF55", "FFFFFF"};
  for (std::size_t n = 0; n < 16; ++n) {
    // Drawn as a foreground and, for 0-7, as a background.
    const CellLook fg = LookOf(static_cast<std::uint8_t>(n), false, {}, kBothOn, false);
    EXPECT_EQ(Hex(fg.fg), expected[n]) << "colour " << n;
    // The shift puts bit 3 of n into the blink bit, so 8-15 give the same backgrounds as 0-7: n =
    // 12 makes 0xC0, whose background is colour 4, AA0000.
    const CellLook bg = LookOf(static_cast<std::uint8_t>(n << 4), false, {}, kBothOn, false);
    EXPECT_EQ(Hex(bg.bg), expected[n & 7]) << "background " << n;
  }
}

// The first colour of a phosphor is the normal shade and the second the bright one. Reverse video
// takes its background from the normal shade.
TEST(Phosphor, AGivenPhosphorColoursTheMonochromeDisplay) {
  const Phosphor green{{0x00, 0xAA, 0x00}, {0x55, 0xFF, 0x55}};
  EXPECT_EQ(Hex(LookOf(0x07, true, green, kBothOn, false).fg), "00AA00");
  EXPECT_EQ(Hex(LookOf(0x0F, true, green, kBothOn, false).fg), "55FF55");
  EXPECT_EQ(Hex(LookOf(0x70, true, green, kBothOn, false).bg), "00AA00");
}

// --- time -------------------------------------------------------------------

struct PhaseCase {
  std::int64_t frame;
  Phase phase;
};

// The cursor flag flips every 8 frames and the character flag every 16, so the cycle is 32 frames
// long: 6416 = 200 * 32 + 16 is like frame 16. Frames before 0 continue the same cycle backwards,
// -1 like 31 and -9 like 23, which a plain % would not give, since its result is negative there.
TEST(BlinkPhase, FollowsTheFrameCounter) {
  const std::vector<PhaseCase> table = {
      {0, {true, true}},    {7, {true, true}},    {8, {true, false}},   {15, {true, false}},
      {16, {false, true}},  {23, {false, true}},  {24, {false, false}}, {31, {false, false}},
      {32, {true, true}},   {-1, {false, false}}, {-8, {false, false}}, {-9, {false, true}},
      {6400, {true, true}}, {6416, {false, true}}};
  for (const PhaseCase& c : table) {
    EXPECT_EQ(PhaseOfFrame(c.frame), c.phase) << "frame " << c.frame;
    EXPECT_EQ(PhaseAt(FrameStart(c.frame)), c.phase) << "frame " << c.frame;
  }
}

TEST(BlinkPhase, FramesLastOneSixtiethOfASecondAtTheDisplaysRate) {
  for (std::int64_t frame : {std::int64_t{-5000}, std::int64_t{-1}, std::int64_t{0},
                             std::int64_t{1}, std::int64_t{599}, std::int64_t{1'000'000'007}}) {
    const std::int64_t start = FrameStart(frame);
    // FrameStart must give the first whole microsecond of a frame: that time belongs to the frame
    // and the one before it to the previous frame. Negative and very large frame numbers test the
    // rounding on both sides of 0 and far from it.
    EXPECT_EQ(FrameAt(start), frame) << frame;
    EXPECT_EQ(FrameAt(start - 1), frame - 1) << frame;
  }
  // 59.92 frames a second: 599 frames begin within the first 10 s, the
  // 600th just after.
  EXPECT_LT(FrameStart(599), 10'000'000);
  EXPECT_GT(FrameStart(600), 10'000'000);
}

TEST(BlinkPhase, ChangesAtTheDisplaysRates) {
  // Over 10 s of host time from an arbitrary start: the cursor changes 7.49
  // times a second, blinking characters 3.745 times.
  std::int64_t t = 123'456'789;
  const std::int64_t end = t + 10'000'000;
  int cursorChanges = 0;
  int charChanges = 0;
  Phase phase = PhaseAt(t);
  while (true) {
    // The result must lie strictly after t, or this loop would not move on. The checks around it
    // pin the change from both sides: the old phase still holds one microsecond earlier, and a
    // different one holds at the time returned.
    const std::int64_t next = NextPhaseChange(t);
    ASSERT_GT(next, t);
    EXPECT_EQ(PhaseAt(next - 1), phase) << "the phase changed before " << next;
    if (next > end) break;
    const Phase now = PhaseAt(next);
    ASSERT_NE(now, phase) << "nothing changed at " << next;
    cursorChanges += now.cursorOn != phase.cursorOn ? 1 : 0;
    charChanges += now.charsOn != phase.charsOn ? 1 : 0;
    phase = now;
    t = next;
  }
  // 10 s at 7.49 changes a second is 74.9, and at 3.745 it is 37.45. Where the window starts
  // within the cycle decides between the two whole numbers next to each.
  EXPECT_GE(cursorChanges, 74);
  EXPECT_LE(cursorChanges, 75);
  EXPECT_GE(charChanges, 37);
  EXPECT_LE(charChanges, 38);
}

// The first and last cells mark the ends of the scan for blink bits: the attribute of the last
// cell is at byte (24 * 80 + 79) * 2 + 1 = 3999, the end of the page. Reverse video, 0x70, has bit
// 7 clear and so must not count.
TEST(BlinkPhase, OnlyACursorOrABlinkBitMakesTheScreenBlink) {
  struct Case {
    const char* name;
    bool cursor;
    int row;  // the cell given attribute `attr`
    int col;
    std::uint8_t attr;
    bool blinks;
  };
  const Case cases[] = {
      {"still text", false, 12, 5, 0x4F, false},
      {"reverse video", false, 12, 5, 0x70, false},
      {"shown cursor", true, 12, 5, 0x07, true},
      {"blink bit in the first cell", false, 0, 0, 0x87, true},
      {"blink bit in the last cell", false, kRows - 1, kCols - 1, 0x8F, true},
  };
  for (const Case& c : cases) {
    Page page;
    page.Set(c.row, c.col, 'A', c.attr);
    Screen screen;
    screen.cells = page.cells;
    screen.cursorVisible = c.cursor;
    EXPECT_EQ(Blinks(screen), c.blinks) << c.name;
  }
}

// --- the kept frame ---------------------------------------------------------

TEST(KeptFrame, FirstUpdateDrawsEverythingAndARepeatNothing) {
  Page page;
  Screen screen;
  screen.cells = page.cells;
  Raster raster;
  const std::vector<Rect> first = raster.Update(screen, kBothOn);
  ASSERT_EQ(first.size(), 25U);
  for (int row = 0; row < 25; ++row) {
    // A full redraw comes as one rectangle a row, from the top down, not as a single large one.
    EXPECT_EQ(first[static_cast<std::size_t>(row)], (Rect{0, row * 8, 640, 8}));
  }
  EXPECT_TRUE(raster.Update(screen, kBothOn).empty());
  // Nothing on the screen has changed, so without this call the next update would again report no
  // rectangles.
  raster.Invalidate();
  EXPECT_EQ(raster.Update(screen, kBothOn).size(), 25U);
}

TEST(KeptFrame, ReportsOnlyTheCellsThatChanged) {
  Page page;
  page.Set(3, 10, 'A', 0x8E);  // blinks
  Screen screen;
  screen.cells = page.cells;
  screen.cursorVisible = true;
  screen.cursorRow = 20;
  screen.cursorCol = 79;
  Raster raster;
  raster.Update(screen, kBothOn);

  // The cursor phase: only the cursor's cell.
  EXPECT_EQ(raster.Update(screen, kCursorOff), (std::vector<Rect>{{632, 160, 8, 8}}));
  // The character phase: only the blinking cell.
  EXPECT_EQ(raster.Update(screen, kBothOff), (std::vector<Rect>{{80, 24, 8, 8}}));
  // Two cells of one row and one of another: one rectangle a row, spanning.
  page.Set(5, 2, 'x', 0x07);
  // The screen's cells are a view of the page: later edits reach Update without assigning them
  // again, and the page must outlive the screen's use.
  page.Set(5, 6, 'y', 0x07);
  page.Set(9, 0, 'z', 0x07);
  // A rectangle is x, y, width and height in dots. Columns 2 to 6 of row 5 start at x = 16 and are
  // 5 * 8 = 40 wide, including the unchanged cells between the two edits.
  EXPECT_EQ(raster.Update(screen, kBothOff), (std::vector<Rect>{{16, 40, 40, 8}, {0, 72, 8, 8}}));
  // A changed attribute alone is a change; a new code under a hidden blink
  // is not (only the background shows).
  page.Set(9, 0, 'z', 0x17);
  page.Set(3, 10, 'B', 0x8E);
  EXPECT_EQ(raster.Update(screen, kBothOff), (std::vector<Rect>{{0, 72, 8, 8}}));
  // Both flags come back on, so the blinking cell, now showing 'B', and the cursor's cell are
  // redrawn, the upper row first.
  EXPECT_EQ(raster.Update(screen, kBothOn), (std::vector<Rect>{{80, 24, 8, 8}, {632, 160, 8, 8}}));
  // The cursor moving: its old cell and its new one, in one row's span.
  screen.cursorCol = 0;
  // The move from column 79 to column 0 touches both ends of row 20, so the span covers the whole
  // row.
  EXPECT_EQ(raster.Update(screen, kBothOn), (std::vector<Rect>{{0, 160, 640, 8}}));
  screen.cursorRow = 0;
  // With the old and new cells on different rows there are two rectangles of one cell each; the
  // old cell must be redrawn to wipe the cursor.
  EXPECT_EQ(raster.Update(screen, kBothOn), (std::vector<Rect>{{0, 0, 8, 8}, {0, 160, 8, 8}}));
}

TEST(KeptFrame, AlwaysEqualsAWholeRedraw) {
  // Random edits, cursor moves and phases: the kept frame, updated piece by
  // piece, stays equal to the screen drawn whole.
  for (unsigned seed : {1U, 2U, 3U}) {
    // A fixed seed repeats the same steps on the next run, so a failure can be found again from
    // the seed and step in its message.
    std::mt19937 random(seed);
    Page page;
    Screen screen;
    screen.cells = page.cells;
    screen.cursorVisible = true;
    Raster raster;
    std::vector<std::uint8_t> whole(kFrameBytes);
    for (int step = 0; step < 200; ++step) {
      const int edits = static_cast<int>(random() % 6);
      for (int e = 0; e < edits; ++e) {
        page.Set(static_cast<int>(random() % 25), static_cast<int>(random() % 80),
                 static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()));
      }
      if (random() % 4 == 0) {
        screen.cursorRow = static_cast<int>(random() % 25);
        screen.cursorCol = static_cast<int>(random() % 80);
      }
      if (random() % 10 == 0) screen.cursorVisible = !screen.cursorVisible;
      // A change of mode can alter the colours of cells whose bytes stayed the same, so the kept
      // frame must notice it too.
      if (random() % 15 == 0) screen.monochrome = !screen.monochrome;
      // 32 frames are one full blink cycle, so the four phases can all turn up.
      const Phase phase = PhaseOfFrame(static_cast<std::int64_t>(random() % 32));
      raster.Update(screen, phase);
      // Raster is given no font in this test, so the comparison also requires that it draws with
      // DisplayFont.
      Render(screen, phase, DisplayFont(), whole);
      ASSERT_TRUE(std::equal(whole.begin(), whole.end(), raster.Rgba().begin()))
          << "seed " << seed << " step " << step;
    }
  }
}

TEST(ScreenOfMachine, ShowsTheActivePageCursorAndMode) {
  for (bool mono : {false, true}) {
    headless::HeadlessHost::Options options;
    options.monochrome = mono;
    headless::HeadlessHost host(options);
    tk::Machine machine(host);
    machine.Page(0)[tk::CellOffset(4, 7)] = 'Q';
    // Page 1 is written in the colour round only, so the check on the first cell below tells the
    // pages apart there and not in monochrome.
    if (!mono) machine.Page(1)[0] = 'P';  // not the active page
    machine.SetCursor(4, 7);
    const Screen screen = ScreenOf(machine);
    ASSERT_EQ(screen.cells.size(), kCellBytes);
    EXPECT_EQ(screen.cells[tk::CellOffset(4, 7)], 'Q');
    EXPECT_NE(screen.cells[0], 'P');
    EXPECT_EQ(screen.monochrome, mono);
    EXPECT_EQ(screen.cursorRow, 4);
    EXPECT_EQ(screen.cursorCol, 7);
    EXPECT_TRUE(screen.cursorVisible);
    machine.SetCursorVisible(false);
    // The description is taken afresh, because the earlier one holds the cursor state from when it
    // was made.
    EXPECT_FALSE(ScreenOf(machine).cursorVisible);
  }
}

// Covers codes 0-127, where the two tables must agree dot for dot; the upper half is not compared
// here.
TEST(DisplayFontTable, HoldsTheMachinesShapesForTheLowerHalf) {
  for (int code = 0; code < 128; ++code) {
    EXPECT_EQ(DisplayFont()[static_cast<std::size_t>(code)],
              tk::Machine::FontShape(static_cast<std::uint8_t>(code)))
        << code;
  }
}

}  // namespace
}  // namespace raster
