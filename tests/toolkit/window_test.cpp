/*
 * Checks how framed text windows are drawn, both into a 4000-byte cell buffer and onto a page of a
 * simulated machine's video memory. Tests set up a Rig, make a call through BufCall or a
 * WindowSpec, then compare characters, attributes, the returned number of frames and the arguments
 * written back. RecordingTarget takes the place of a screen where the intermediate frames of a
 * growing window matter, and FramesOf sorts its recorded writes into frames. Window coordinates
 * are 1-based and name the interior, so the frame lies one cell outside them. An earlier shadow
 * can influence a later call on the same Rig, which is why cases start with a new one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/common/cp437.h"
#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "toolkit/console.h"
#include "toolkit/dwindow.h"
#include "toolkit/machine.h"
#include "toolkit/screen.h"
#include "toolkit/window3.h"
#include "toolkit/window_frame.h"

namespace {

using headless::ImageRow;

using tk::WindowSpec;

// Code page 437 codes as the UTF-8 glyphs of a screen dump.
std::string G(std::uint8_t code, int times = 1) {
  std::string out;
  // Frame glyphs take several bytes in UTF-8, so they are repeated by appending whole strings; the
  // length of the result counts bytes, not screen cells.
  for (int i = 0; i < times; ++i) out += frontends::Cp437ToUtf8(code);
  return out;
}
std::string Sp(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

std::size_t At(int row, int col) {  // 1-based
  // This is the offset of the cell's character; its attribute is the byte after it, which the
  // tests read with + 1.
  return tk::CellOffset(row - 1, col - 1);
}

// Every cell '.' in attribute 7, so that what a window leaves alone shows.
tk::ScreenImage DottedImage() {
  return headless::FilledImage('.', 0x07);
}

// The order of the members matters: they are constructed from top to bottom, and each one is
// handed a reference to the one before it.
struct Rig {
  headless::HeadlessHost host;
  tk::Machine machine{host};
  tk::Console console{machine};
};

// The arguments of one DrawWindowBuf call, kept in variables the routine
// may write back to.
struct BufCall {
  BufCall() = default;
  BufCall(std::int16_t t, std::int16_t l, std::int16_t b, std::int16_t r)
      : top(t), left(l), bottom(b), right(r) {}

  // The default interior leaves exactly one cell on each side of an 80 x 25 screen, so the frame
  // runs along rows 1 and 25 and columns 1 and 80.
  std::int16_t top = 2, left = 2, bottom = 24, right = 79;
  // An attribute is back * 16 + fore, so these defaults give 1 * 16 + 15 = 0x1F for the window and
  // 0x1E for the title.
  std::int16_t frameType = 2, fore = 15, back = 1, explode = 0, shadow = 0, titleColor = 14;
  std::string title;

  // Returns the number of frames drawn. A second call on the same object need not repeat the
  // first, since explode, shadow and title have been reset by then.
  int Draw(tk::Console& console, tk::CellBuffer buf) {
    return tk::DrawWindowBuf(console, buf, top, left, bottom, right, frameType, fore, back, explode,
                             shadow, titleColor, title);
  }
};

TEST(DrawWindowBufTest, FullScreenHelpPageWithTitle) {
  struct Case {
    std::int16_t titleColor;
    std::uint8_t titleAttr;
  };
  // A titleColor of -1 gives the title the window's own foreground, hence 0x1F instead of 0x1E.
  for (const Case& c : {Case{14, 0x1E}, Case{-1, 0x1F}}) {
    Rig rig;
    tk::ScreenImage image = DottedImage();
    BufCall call;
    call.titleColor = c.titleColor;
    call.title = "How to play Valdorette";
    EXPECT_EQ(call.Draw(rig.console, image), 1);
    // The 22 characters of the title and two brackets take 24 of the 78 interior columns, which
    // leaves 54 horizontals.
    EXPECT_EQ(ImageRow(image, 1), G(201) + "[How to play Valdorette]" + G(205, 54) + G(187));
    for (int row = 2; row <= 24; ++row) {
      ASSERT_EQ(ImageRow(image, row), G(186) + Sp(78) + G(186)) << "row " << row;
    }
    EXPECT_EQ(ImageRow(image, 25), G(200) + G(205, 78) + G(188));
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        // The brackets in columns 2 and 25 are not title cells: they keep the colour of the frame.
        const bool titleCell = row == 1 && col >= 3 && col <= 24;
        ASSERT_EQ(image[At(row, col) + 1], titleCell ? c.titleAttr : 0x1F)
            << "titleColor " << c.titleColor << " at " << row << "," << col;
      }
    }
  }
}

TEST(DrawWindowBufTest, TitleShownOnlyWhenItLeavesRoomForOneHorizontal) {
  struct Case {
    std::string title;
    std::string topEdge;
  };
  // Interior (5, 10)-(7, 19): w = 10, so titles up to 7 characters fit.
  const Case cases[] = {
      {"ABCDEFG", G(218) + "[ABCDEFG]" + G(196) + G(191)},
      {"ABCDEFGH", G(218) + G(196, 10) + G(191)},
      {"", G(218) + G(196, 10) + G(191)},
  };
  for (const Case& c : cases) {
    Rig rig;
    tk::ScreenImage image = DottedImage();
    BufCall call{5, 10, 7, 19};
    call.frameType = 1;
    call.title = c.title;
    call.Draw(rig.console, image);
    // The frame covers columns 9 to 20, so a row is 8 dots, 12 cells of window and 60 dots.
    EXPECT_EQ(ImageRow(image, 4), std::string(8, '.') + c.topEdge + std::string(60, '.'))
        << '"' << c.title << '"';
  }
}

TEST(DrawWindowBufTest, FrameTypesAndOutOfRangeTypeGivesBlankFrame) {
  struct Case {
    std::int16_t frameType;
    std::uint8_t tl, h, tr, v, bl, br;
    std::int16_t after;
  };
  // Types outside 0 to 4 are drawn like type 0 and are also written back as 0, which the last
  // column expects.
  const Case cases[] = {
      {0, 32, 32, 32, 32, 32, 32, 0},       {1, 218, 196, 191, 179, 192, 217, 1},
      {2, 201, 205, 187, 186, 200, 188, 2}, {3, 214, 196, 183, 186, 211, 189, 3},
      {4, 213, 205, 184, 179, 212, 190, 4}, {5, 32, 32, 32, 32, 32, 32, 0},
      {-1, 32, 32, 32, 32, 32, 32, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    tk::ScreenImage image = DottedImage();
    BufCall call{3, 5, 3, 7};  // one row of three cells
    call.frameType = c.frameType;
    call.Draw(rig.console, image);
    const std::string left(3, '.');
    const std::string right(72, '.');
    EXPECT_EQ(ImageRow(image, 2), left + G(c.tl) + G(c.h, 3) + G(c.tr) + right)
        << "type " << c.frameType;
    EXPECT_EQ(ImageRow(image, 3), left + G(c.v) + Sp(3) + G(c.v) + right);
    EXPECT_EQ(ImageRow(image, 4), left + G(c.bl) + G(c.h, 3) + G(c.br) + right);
    EXPECT_EQ(call.frameType, c.after) << "type " << c.frameType;
    // The top left corner has the window's attribute for every type, so a blank frame is still
    // painted and not left out.
    EXPECT_EQ(image[At(2, 4) + 1], 0x1F);
  }
}

TEST(DrawWindowBufTest, GrowthFrameCounts) {
  struct Case {
    std::int16_t top, left, bottom, right, explode;
    int frames;
  };
  // A growing window starts 6 or 7 columns wide, by parity, and gains up to 6 a frame; rows gain
  // up to 2. The dimension that needs longer sets the count: 78 columns take 13 frames, while 61
  // go 7, 13, ..., 61 in 10. An explode of 0 or 1 draws at once.
  const Case cases[] = {
      {2, 2, 24, 79, -1, 13},   {23, 22, 23, 57, -1, 6}, {10, 40, 10, 40, -1, 1},
      {19, 10, 19, 70, -1, 10}, {5, 5, 6, 6, -1, 1},     {2, 2, 24, 79, 0, 1},
      {2, 2, 24, 79, 1, 1},
  };
  for (const Case& c : cases) {
    Rig rig;
    tk::ScreenImage grown = DottedImage();
    BufCall call{c.top, c.left, c.bottom, c.right};
    call.explode = c.explode;
    EXPECT_EQ(call.Draw(rig.console, grown), c.frames)
        << c.top << "," << c.left << "-" << c.bottom << "," << c.right;
    // The last frame is the full window, exactly as drawn at once.
    tk::ScreenImage direct = DottedImage();
    // A new BufCall has explode 0 and so draws in one go. The whole images are compared, so a cell
    // left behind outside the window by an earlier frame would show.
    BufCall once{c.top, c.left, c.bottom, c.right};
    once.Draw(rig.console, direct);
    EXPECT_EQ(grown, direct);
  }
}

// Records what the shared drawing code writes, in order.
class RecordingTarget final : public tk::window_frame::FrameTarget {
 public:
  struct Write {
    int row, col;
    std::string text;
  };
  struct Box {
    int top, left, bottom, right;
    // Needed by EXPECT_EQ, which compares single boxes as well as whole vectors of them.
    bool operator==(const Box&) const = default;
  };
  void Text(std::string_view text, int row, int col, int /*attr*/) override {
    writes.push_back({row, col, std::string(text)});
  }
  // Paint gets no characters, just an area and an attribute; the growth test expects it for
  // negative shadow values and not for the others.
  void Paint(int top, int left, int bottom, int right, int /*attr*/) override {
    paints.push_back({top, left, bottom, right});
  }
  std::int64_t Cells() const override { return 2000; }
  std::vector<Write> writes;
  std::vector<Box> paints;
};

// Lets a failed comparison print the coordinates of a box instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RecordingTarget::Box& b) {
  return out << "(" << b.top << "," << b.left << ")-(" << b.bottom << "," << b.right << ")";
}

// One frame of a single-line window as its texts show it: the interior
// from the top and bottom edges, and the shade texts of its shadow.
struct SeenFrame {
  // Top, left and right are known from the top edge; bottom stays 0 until the bottom edge has been
  // seen.
  RecordingTarget::Box interior{0, 0, 0, 0};
  std::vector<int> shadeStripRows;  // rows of the two-cell strips left of it
  std::vector<RecordingTarget::Box> shadeBottoms;
};

std::vector<SeenFrame> FramesOf(const RecordingTarget& target) {
  std::vector<SeenFrame> frames;
  // Splitting relies on the order of the writes and on frame type 1, whose corners 218 and 192
  // mark the top and bottom edges. Texts must not be empty, because the first character decides
  // what each one is.
  for (const auto& w : target.writes) {
    const auto first = static_cast<std::uint8_t>(w.text.front());
    // Here the texts hold one byte per cell, so their size is a width. A top edge of 8 cells from
    // column 36 ends at 43, which gives an interior from 37 to 42.
    const int last = w.col + static_cast<int>(w.text.size()) - 1;
    if (first == 218) {  // a top edge starts each frame
      frames.emplace_back();
      frames.back().interior = {w.row + 1, w.col + 1, 0, last - 1};
    } else if (frames.empty()) {
      continue;
    } else if (first == 192) {
      // Length tells the two shadow parts apart: a side strip is 2 cells wide, whereas a bottom is
      // the interior width plus 2 and so at least 3.
      frames.back().interior.bottom = w.row - 1;
    } else if (first == 176 && w.text.size() == 2) {
      frames.back().shadeStripRows.push_back(w.row);
    } else if (first == 176) {
      frames.back().shadeBottoms.push_back({w.row, w.col, w.row, last});
    }
  }
  return frames;
}

// Every frame of a growth: rows move 1 a frame and columns 3 a frame, from
// the centre out, and each frame brings its own shadow.
TEST(DrawWindowBufTest, EachFrameOfTheGrowthAndItsShadow) {
  using Box = RecordingTarget::Box;
  struct Case {
    Box window;
    std::int16_t shadow;
    std::vector<Box> frames;  // the interior of each frame
  };
  // A dimension that has reached its full size waits for the other: the window 6 columns wide
  // grows in rows alone. The last step is clipped to the window, as in the 51-column case, where
  // columns 11 to 59 become 10 to 60 instead of moving by 3.
  const Case cases[] = {
      {{23, 22, 23, 57},
       0,
       {{23, 37, 23, 42},
        {23, 34, 23, 45},
        {23, 31, 23, 48},
        {23, 28, 23, 51},
        {23, 25, 23, 54},
        {23, 22, 23, 57}}},
      {{10, 40, 14, 45}, 112, {{11, 40, 13, 45}, {10, 40, 14, 45}}},
      {{5, 30, 13, 35}, -2, {{8, 30, 10, 35}, {7, 30, 11, 35}, {6, 30, 12, 35}, {5, 30, 13, 35}}},
      {{3, 10, 20, 60},
       112,
       {{11, 32, 12, 38},
        {10, 29, 13, 41},
        {9, 26, 14, 44},
        {8, 23, 15, 47},
        {7, 20, 16, 50},
        {6, 17, 17, 53},
        {5, 14, 18, 56},
        {4, 11, 19, 59},
        {3, 10, 20, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window << " shadow " << c.shadow);
    Rig rig;
    RecordingTarget target;
    tk::window_frame::FrameState state;
    // Type 1 is required here, since FramesOf recognises the single-line corners; explode -1 asks
    // for the growth.
    std::int16_t frameType = 1, explode = -1, shadow = c.shadow;
    std::string title;
    const auto& w = c.window;
    const int count = tk::window_frame::DrawFramedWindow(
        rig.console, target, state,
        {static_cast<std::int16_t>(w.top), static_cast<std::int16_t>(w.left),
         static_cast<std::int16_t>(w.bottom), static_cast<std::int16_t>(w.right), 7, 0, -1},
        frameType, explode, shadow, title);
    EXPECT_EQ(count, static_cast<int>(c.frames.size()));
    const auto seen = FramesOf(target);
    // Has to stop the test on a mismatch, because the loop below indexes seen by the expected
    // frames. The assertion on paints guards its indexing in the same way.
    ASSERT_EQ(seen.size(), c.frames.size());
    if (c.shadow < 0) {
      ASSERT_EQ(target.paints.size(), 2 * c.frames.size()) << "two shadow boxes a frame";
    } else {
      EXPECT_TRUE(target.paints.empty());
    }
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
      const Box& f = c.frames[k];
      EXPECT_EQ(seen[k].interior, f) << "frame " << k + 1;
      std::vector<int> stripRows;
      std::vector<Box> bottoms;
      if (c.shadow > 0) {
        // The shadow falls to the lower left, one row down and two columns out. For the interior
        // (11,40)-(13,45) the strips are on rows 11 to 14 in columns 38 - 1 and 38, and the bottom
        // is on row 15 from column 37 to 44.
        for (int row = f.top; row <= f.bottom + 1; ++row) stripRows.push_back(row);
        bottoms.push_back({f.bottom + 2, f.left - 3, f.bottom + 2, f.right - 1});
      }
      EXPECT_EQ(seen[k].shadeStripRows, stripRows) << "frame " << k + 1;
      EXPECT_EQ(seen[k].shadeBottoms, bottoms) << "frame " << k + 1;
      if (c.shadow < 0) {
        // Same geometry as the shade characters, but as two painted boxes a frame: the strip
        // first, then the bottom.
        EXPECT_EQ(target.paints[2 * k], (Box{f.top, f.left - 3, f.bottom + 1, f.left - 2}))
            << "frame " << k + 1;
        EXPECT_EQ(target.paints[2 * k + 1],
                  (Box{f.bottom + 2, f.left - 3, f.bottom + 2, f.right - 1}))
            << "frame " << k + 1;
      }
    }
  }
}

TEST(DrawWindowBufTest, ResetsOneShotArgumentsAndHidesCursor) {
  struct Case {
    std::int16_t explode, shadow, frameType, frameTypeAfter;
  };
  // A positive explode is cleared as well, and an unknown frame type comes back as 0 while a valid
  // one is kept.
  for (const Case& c : {Case{-1, 112, 2, 2}, Case{0, -2, 9, 0}, Case{5, -1, 4, 4}}) {
    Rig rig;
    rig.console.Locate(3, 4, 1);
    tk::ScreenImage image = DottedImage();
    BufCall call{10, 20, 12, 40};
    call.explode = c.explode;
    call.shadow = c.shadow;
    call.frameType = c.frameType;
    call.title = "Help";
    call.Draw(rig.console, image);
    EXPECT_EQ(call.explode, 0);
    EXPECT_EQ(call.shadow, 0);
    EXPECT_EQ(call.title, "");
    EXPECT_EQ(call.frameType, c.frameTypeAfter);
    EXPECT_FALSE(rig.machine.CursorVisible());
    // Locate counts from 1 and the machine from 0, so row 3, column 4 reads back as 2 and 3:
    // drawing has hidden the cursor without moving it.
    EXPECT_EQ(rig.machine.CursorRow(), 2);
    EXPECT_EQ(rig.machine.CursorCol(), 3);
  }
}

TEST(DrawWindowBufTest, Shadows) {
  struct Case {
    const char* name;
    std::int16_t before;  // a shadow drawn by an earlier call, 0 for none
    std::int16_t shadow;
    bool shadeChars;
    std::uint8_t attr;
  };
  // A positive value writes shade characters with that attribute, whereas a negative one recolours
  // the cells and keeps their characters. Values other than -1 and -2 reuse the attribute of the
  // previous shadow: 0x08 after -2, and 112 after 112.
  const Case cases[] = {
      {"shade characters", 0, 112, true, 112},
      {"black", 0, -1, false, 0},
      {"dark grey", 0, -2, false, 0x08},
      {"other negative after -2", -2, -7, false, 0x08},
      {"other negative after 112", 112, -3, false, 112},
  };
  for (const Case& c : cases) {
    Rig rig;
    if (c.before != 0) {
      // The earlier window goes into a scratch image, so what reaches the second call is
      // remembered state and not cells.
      tk::ScreenImage scratch = DottedImage();
      BufCall earlier{10, 20, 12, 40};
      earlier.shadow = c.before;
      earlier.Draw(rig.console, scratch);
    }
    tk::ScreenImage image = DottedImage();
    BufCall call{10, 20, 12, 40};
    call.shadow = c.shadow;
    call.Draw(rig.console, image);
    for (int row = 8; row <= 16; ++row) {
      for (int col = 14; col <= 44; ++col) {
        // For the interior (10,20)-(12,40) the framed window covers rows 9 to 13 and columns 19 to
        // 41. The strip lies in the two columns left of it, and the bottom stops two columns short
        // of its right edge.
        const bool strip = row >= 10 && row <= 13 && (col == 17 || col == 18);
        const bool bottom = row == 14 && col >= 17 && col <= 39;
        const bool window = row >= 9 && row <= 13 && col >= 19 && col <= 41;
        const std::size_t at = At(row, col);
        if (strip || bottom) {
          ASSERT_EQ(image[at], c.shadeChars ? 176 : '.') << c.name << " " << row << "," << col;
          ASSERT_EQ(image[at + 1], c.attr) << c.name << " " << row << "," << col;
        } else if (!window) {
          ASSERT_EQ(image[at], '.') << c.name << " " << row << "," << col;
          ASSERT_EQ(image[at + 1], 0x07) << c.name << " " << row << "," << col;
        }
      }
    }
  }
}

TEST(DrawWindowBufTest, ReversedInteriorDrawsNothingAndStillResets) {
  struct Case {
    std::int16_t top, left, bottom, right, explode;
  };
  // The cases have bottom above top or right before left. A return of 0 means no frame was drawn,
  // but the one-shot arguments are still cleared, so a caller's variables do not carry them into
  // the next window.
  for (const Case& c : {Case{10, 10, 5, 20, -1}, Case{5, 30, 8, 20, -1}, Case{5, 30, 8, 10, 0}}) {
    Rig rig;
    tk::ScreenImage image = DottedImage();
    BufCall call{c.top, c.left, c.bottom, c.right};
    call.explode = c.explode;
    call.shadow = 112;
    call.title = "T";
    EXPECT_EQ(call.Draw(rig.console, image), 0);
    EXPECT_EQ(image, DottedImage());
    EXPECT_EQ(call.explode, 0);
    EXPECT_EQ(call.shadow, 0);
    EXPECT_EQ(call.title, "");
  }
}

TEST(DrawWindowBufTest, WindowsReachingPastTheBufferStayInsideIt) {
  struct Case {
    std::int16_t top, left, bottom, right, explode, shadow;
  };
  // The span from -32000 to 32000 is 64001 cells, more than a 16-bit integer can hold, so sizes
  // have to be worked out in a wider type. In the last case the interior fills the screen and the
  // whole frame falls outside it.
  const Case cases[] = {
      {20, 70, 30, 95, -1, 112},       {-5, -5, 3, 3, -1, -2},
      {-100, -100, 200, 300, -1, 112}, {-32000, -32000, 32000, 32000, 0, 112},
      {1, 1, 25, 80, 0, -1},
  };
  for (const Case& c : cases) {
    Rig rig;
    // The buffer handed over is the middle 4000 bytes; 64 marked bytes on either side reveal a
    // write just before or after it.
    std::vector<std::uint8_t> bytes(4000 + 2 * 64, 0xA5);
    tk::CellBuffer buf(bytes.data() + 64, 4000);
    BufCall call{c.top, c.left, c.bottom, c.right};
    call.explode = c.explode;
    call.shadow = c.shadow;
    call.title = "Title";
    call.Draw(rig.console, buf);
    const auto guard = [](std::uint8_t b) { return b == 0xA5; };
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 64, guard)) << c.top << "," << c.left;
    EXPECT_TRUE(std::all_of(bytes.end() - 64, bytes.end(), guard)) << c.top << "," << c.left;
  }
}

TEST(DrawWindowTest, FatalErrorBox) {
  Rig rig;
  WindowSpec spec{8, 10, 16, 70, 1, 15, 4, -1, 0, 14, 0, 0};
  std::string title = "FATAL ERROR!!";
  EXPECT_EQ(tk::DrawWindow(rig.console, spec, title), 10);
  // The title takes 13 + 2 of the 61 interior columns, leaving 46 horizontals.
  EXPECT_EQ(headless::ScreenRow(rig.machine, 7),
            Sp(8) + G(218) + "[FATAL ERROR!!]" + G(196, 46) + G(191) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 12), Sp(8) + G(179) + Sp(61) + G(179) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 17), Sp(8) + G(192) + G(196, 61) + G(217) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 6), Sp(80));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 18), Sp(80));
  for (int col = 9; col <= 71; ++col) {
    const bool titleCell = col >= 11 && col <= 23;
    EXPECT_EQ(headless::AttrAt(rig.machine, 7, col), titleCell ? 0x4E : 0x4F) << "col " << col;
  }
  EXPECT_EQ(spec.explode, 0);
  EXPECT_EQ(title, "");
}

TEST(DrawWindowTest, OneRowGrowthEndsOnRows18To20) {
  Rig rig;
  // An interior of one row cannot grow in height, so all ten frames use rows 18 to 20 and the rows
  // next to them must stay blank.
  WindowSpec spec{19, 10, 19, 70, 1, 7, 0, -1, 0, 7, 0, 0};
  std::string title;
  EXPECT_EQ(tk::DrawWindow(rig.console, spec, title), 10);
  EXPECT_EQ(headless::ScreenRow(rig.machine, 18), Sp(8) + G(218) + G(196, 61) + G(191) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 19), Sp(8) + G(179) + Sp(61) + G(179) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 20), Sp(8) + G(192) + G(196, 61) + G(217) + Sp(9));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 17), Sp(80));
  EXPECT_EQ(headless::ScreenRow(rig.machine, 21), Sp(80));
}

TEST(DrawWindowTest, RecordFieldsAfterACall) {
  struct Case {
    std::int16_t frameType, explode, shadow;
    std::int16_t frameTypeAfter;
    int frames;
  };
  // The interior is 11 columns wide: growth shows 7 and then the full 11, hence 2 frames in the
  // last case.
  const Case cases[] = {{5, 0, 0, 0, 1}, {6, 1, -2, 0, 1}, {2, -1, 112, 2, 2}};
  for (const Case& c : cases) {
    Rig rig;
    WindowSpec spec{10, 30, 12, 40, c.frameType, 15, 1, c.explode, c.shadow, 14, 0, 1};
    std::string title = "X";
    EXPECT_EQ(tk::DrawWindow(rig.console, spec, title), c.frames) << c.frameType;
    EXPECT_EQ(spec.frameType, c.frameTypeAfter);
    EXPECT_EQ(spec.explode, 0);
    EXPECT_EQ(spec.shadow, 0);
    EXPECT_EQ(title, "");
    // The fields checked from here on must survive the call, so a record can be used again once
    // the one-shot fields are set.
    EXPECT_EQ(spec.top, 10);
    EXPECT_EQ(spec.left, 30);
    EXPECT_EQ(spec.bottom, 12);
    EXPECT_EQ(spec.right, 40);
    EXPECT_EQ(spec.titleColor, 14);
    EXPECT_EQ(spec.noSync, 1);
    if (c.frameTypeAfter == 0) {
      EXPECT_EQ(headless::CharAt(rig.machine, 9, 29), ' ');
      EXPECT_EQ(headless::AttrAt(rig.machine, 9, 29), 0x1F);
    }
  }
}

TEST(DrawWindowTest, DrawsOnItsPageOnly) {
  Rig rig;
  const auto video = rig.machine.Video();
  // A copy is needed because video is read again after the drawing to find the bytes that changed.
  const std::vector<std::uint8_t> before(video.begin(), video.end());
  WindowSpec spec{22, 18, 23, 63, 2, 15, 1, -1, 112, 14, 1, 0};
  std::string title = "Question";
  tk::DrawWindow(rig.console, spec, title);
  const std::size_t page1 = rig.machine.PageStart(1);
  for (std::size_t i = 0; i < video.size(); ++i) {
    if (i >= page1 && i < page1 + tk::Machine::kPageSize) continue;
    ASSERT_EQ(video[i], before[i]) << "byte " << i;
  }
  const auto image = rig.machine.Page(1).first(tk::kScreenBytes);
  EXPECT_EQ(ImageRow(image, 21), Sp(16) + G(201) + "[Question]" + G(205, 36) + G(187) + Sp(16));
  // The shadow's bottom lies two rows below the interior and runs from column 15 to 62: 46
  // interior columns plus 2.
  EXPECT_EQ(ImageRow(image, 25), Sp(14) + G(176, 48) + Sp(18));
}

TEST(DrawWindowTest, CursorHiddenAndLeftWhereItWas) {
  Rig rig;
  // Row 5, column 7 is inside the window, so the cursor's own cell is drawn over and its position
  // must still hold.
  rig.console.Locate(5, 7, 1);
  WindowSpec spec{3, 3, 16, 78, 0, 7, 0, -1, 0, -1, 0, 0};
  std::string title;
  tk::DrawWindow(rig.console, spec, title);
  EXPECT_FALSE(rig.machine.CursorVisible());
  EXPECT_EQ(rig.machine.CursorRow(), 4);
  EXPECT_EQ(rig.machine.CursorCol(), 6);
}

// Time charged for retrace waits, one per cell drawn on a colour screen
// unless the record's noSync is set; a monochrome screen never waits, and
// neither does a window drawn into a memory buffer.
TEST(DrawWindowTest, RetraceWaitsForEveryCellOfEveryFrameAndShadow) {
  // Frames of width 6, 12, ..., 36 on one row: (8 + 14 + ... + 38) x 3 cells;
  // a shadow adds a strip of 2 x 2 cells and a bottom of width + 2 a frame.
  constexpr double kFrameCells = (8 + 14 + 20 + 26 + 32 + 38) * 3;
  // The first frame's shadow has a strip of 4 cells and a bottom of 8, together 12; the last has 4
  // + 38 = 42. The sum is 162, on top of 414 for the frames.
  constexpr double kShadowCells = (12 + 18 + 24 + 30 + 36 + 42);
  struct Case {
    const char* name;
    std::int16_t explode, shadow, noSync;
    bool mono, buffer;
    double cells;
  };
  const Case cases[] = {
      {"growth", -1, 0, 0, false, false, kFrameCells},
      {"growth, shade shadow", -1, 112, 0, false, false, kFrameCells + kShadowCells},
      {"growth, attribute shadow", -1, -1, 0, false, false, kFrameCells + kShadowCells},
      {"at once, attribute shadow", 0, -2, 0, false, false, 38 * 3 + 42},
      {"growth, noSync", -1, 0, 1, false, false, 0},
      {"growth, shade shadow, noSync", -1, 112, 1, false, false, 0},
      {"at once, attribute shadow, noSync", 0, -2, 1, false, false, 0},
      {"monochrome, attribute shadow", -1, -1, 0, true, false, 0},
      {"memory buffer, attribute shadow", -1, -1, 0, false, true, 0},
  };
  // Many calls make the 1/60 s pacing step small beside the total.
  constexpr int kCalls = 50;
  for (const Case& c : cases) {
    headless::HeadlessHost host(headless::HeadlessHost::Options{c.mono, 12 * 3600.0});
    tk::Machine machine(host);
    tk::Console console(machine);
    for (int i = 0; i < kCalls; ++i) {
      // Title and arguments are set up anew in every pass, because a call clears explode and
      // shadow and the next one would otherwise draw a single frame without a shadow.
      std::string title;
      if (c.buffer) {
        tk::ScreenImage image = DottedImage();
        BufCall call{23, 22, 23, 57};
        call.explode = c.explode;
        call.shadow = c.shadow;
        call.Draw(console, image);
      } else {
        WindowSpec spec{23, 22, 23, 57, 1, 7, 0, c.explode, c.shadow, -1, 0, c.noSync};
        tk::DrawWindow(console, spec, title);
      }
    }
    // Without waits the clock must not move at all, so this is an exact comparison, and the
    // division below is left to the cases that do wait.
    if (c.cells == 0) {
      EXPECT_EQ(host.elapsed(), 0) << c.name;
      continue;
    }
    const double cells =
        static_cast<double>(host.elapsed()) / tk::Machine::kMicrosPerSyncedCell / kCalls;
    // The tolerance is per call: 5 cells over 50 calls allow 250 cells in total for the pacing
    // step.
    EXPECT_NEAR(cells, c.cells, 5.0) << c.name;
  }
}

TEST(DrawWindowTest, WindowsReachingPastThePageStayInsideIt) {
  struct Case {
    std::int16_t top, left, bottom, right, explode, shadow, page;
  };
  // Negative coordinates on page 3 would reach into the memory before that page if they were not
  // clipped, and rows past the end would run beyond the page.
  const Case cases[] = {
      {24, 75, 40, 90, -1, 112, 7},
      {-10, -10, 2, 2, -1, -2, 3},
      {-32000, -32000, 32000, 32000, 0, 112, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    const auto video = rig.machine.Video();
    const std::vector<std::uint8_t> before(video.begin(), video.end());
    WindowSpec spec{c.top, c.left, c.bottom, c.right, 1, 7, 0, c.explode, c.shadow, 14, c.page, 1};
    std::string title = "Title";
    tk::DrawWindow(rig.console, spec, title);
    const std::size_t start = rig.machine.PageStart(c.page);
    for (std::size_t i = 0; i < video.size(); ++i) {
      // Bytes of the window's own page may change freely; all others must equal the copy taken
      // before the call.
      if (i >= start && i < start + tk::Machine::kPageSize) continue;
      ASSERT_EQ(video[i], before[i]) << "page " << c.page << " byte " << i;
    }
  }
}

}  // namespace
