/*
 * Tests the text-screen routines in two families: those that work on a plain cell buffer, and
 * those that reach a machine's video memory, where a colour adapter may charge a retrace wait for
 * each cell. A cell is two bytes, character then attribute, and the routines take 1-based rows and
 * columns, which `At` turns into byte offsets. Images with known contents go in and are compared
 * byte for byte, while the bounds tests look for changes in guard bytes and in video memory
 * outside the target page. Timing tests read the host's elapsed time, so each case needs a fresh
 * host.
 */
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "toolkit/machine.h"

namespace {

using headless::ImageRow;

using tk::Machine;

// Differs from the fills 0, 0xEE and 0x3C that the tests give their buffers, so guards and
// contents cannot be confused.
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 64;

// Gives the offset of a cell's character byte; its attribute is at `+ 1`. At(2, 1) is 160, one row
// of 80 two-byte cells, and At(25, 80) is 3998, the last cell of a 4000-byte screen.
std::size_t At(int row, int col) {  // 1-based
  return tk::CellOffset(row - 1, col - 1);
}

// A screen image of blanks in attribute 7, the state of a booted screen.
tk::ScreenImage BlankImage() {
  return headless::FilledImage(' ', 0x07);
}

// A screen image whose every byte is distinct from its neighbours.
tk::ScreenImage PatternImage() {
  tk::ScreenImage image{};
  // The value rises by 7 a byte and wraps at 256, so a copy shifted by a cell or by a row does not
  // match: one row, 160 bytes, changes it by 96. Characters sit at even `i` and so are odd
  // numbers, never the blank 32.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

// A cell buffer with guard bytes on both sides, to catch writes outside it.
struct GuardedBuffer {
  explicit GuardedBuffer(std::size_t size, std::uint8_t fill = 0)
      : bytes(size + 2 * kGuardBytes, kGuard) {
    // The vector starts out as guard bytes throughout; this overwrites the middle and leaves 64
    // guards at each end.
    std::fill_n(bytes.begin() + kGuardBytes, size, fill);
    length = size;
  }
  // The span points into `bytes`, so it is valid only while this object lives and the vector keeps
  // its storage.
  tk::CellBuffer span() { return tk::CellBuffer(bytes.data() + kGuardBytes, length); }
  // Looks at the two guard zones alone; what a call did between them is for the test to check.
  bool GuardsIntact() const {
    const auto intact = [](std::uint8_t b) { return b == kGuard; };
    return std::all_of(bytes.begin(), bytes.begin() + kGuardBytes, intact) &&
           std::all_of(bytes.end() - kGuardBytes, bytes.end(), intact);
  }
  std::vector<std::uint8_t> bytes;
  std::size_t length = 0;
};

// A host and a machine made for one test or one case, so the clock starts at zero and the screen
// is blank in attribute 7. `host` is declared first because the machine is constructed from it.
struct Rig {
  explicit Rig(bool mono = false)
      : host(headless::HeadlessHost::Options{mono, 12 * 3600.0}), machine(host) {}
  headless::HeadlessHost host;
  Machine machine;
};

TEST(MakeAttrTest, PacksColoursIntoAttributeByte) {
  struct Case {
    int fg, bg, attr;
  };
  // Bits 0-3 of the foreground go to the low half, the background is shifted up by four, and
  // foreground bit 4 becomes bit 7. So {30, 1} gives 14 + 16 + 128 = 158. A background of 8 also
  // reaches bit 7: 128 + 15 = 143. Anything above the low byte is lost, which makes negative and
  // extreme values legal.
  const Case cases[] = {
      {7, 0, 7},   {14, 1, 30},  {30, 1, 158}, {15, 8, 143},  {31, 7, 255},
      {15, 1, 31}, {16, 0, 128}, {0, 7, 112},  {-1, -1, 255}, {INT_MIN, INT_MAX, 240}};
  for (const Case& c : cases) {
    EXPECT_EQ(tk::MakeAttr(c.fg, c.bg), c.attr) << "fg " << c.fg << " bg " << c.bg;
  }
}

TEST(IsColorTest, FollowsAdapter) {
  struct Case {
    bool mono;
    std::int16_t flag;
  };
  // The flag is a 16-bit truth value, -1 for colour and 0 for monochrome, so a comparison with 1
  // would fail.
  for (const Case& c : {Case{false, -1}, Case{true, 0}}) {
    Rig rig(c.mono);
    EXPECT_EQ(tk::IsColor(rig.machine), c.flag) << "mono " << c.mono;
  }
}

TEST(WriteTextTest, RunsOnIntoNextRowAndLeavesOtherCells) {
  tk::ScreenImage image = BlankImage();
  // Columns 78 to 80 take "ABC" and the remaining "DE" goes on at column 1 of row 2, since the
  // text is laid out by offset and not cut at the row's end.
  tk::WriteText(image, "ABCDE", 1, 78, 0x1E);
  EXPECT_EQ(ImageRow(image, 1), std::string(77, ' ') + "ABC");
  EXPECT_EQ(ImageRow(image, 2), "DE" + std::string(78, ' '));
  EXPECT_EQ(image[At(1, 78) + 1], 0x1E);
  EXPECT_EQ(image[At(2, 2) + 1], 0x1E);
  // The cells on either side of the text keep attribute 7, which pins down both where the run
  // starts and where it ends.
  EXPECT_EQ(image[At(2, 3) + 1], 0x07);
  EXPECT_EQ(image[At(1, 77) + 1], 0x07);
}

TEST(WriteTextTest, EmptyTextWritesNothing) {
  // A patterned image, unlike a blank one, would also show a write of blanks or of attribute 7.
  tk::ScreenImage image = PatternImage();
  const tk::ScreenImage before = image;
  tk::WriteText(image, "", 5, 5, 0x70);
  tk::WriteTextW(image, "", 5, 5, 0x70, 40);
  EXPECT_EQ(image, before);
}

TEST(WriteTextTest, WidthSetsRowStrideAndOnlyLowAttrByteCounts) {
  tk::ScreenImage image = BlankImage();
  tk::WriteTextW(image, "XY", 3, 2, 0x1F4, 10);  // ((3-1)*10 + 1) cells in
  const std::size_t at = 21 * 2;
  EXPECT_EQ(image[at], 'X');
  EXPECT_EQ(image[at + 1], 0xF4);
  EXPECT_EQ(image[at + 2], 'Y');
  EXPECT_EQ(image[at + 3], 0xF4);
  EXPECT_EQ(image[at - 2], ' ');
}

TEST(PaintBufTest, OneCellChangesOneAttributeByteOnly) {
  tk::ScreenImage image = PatternImage();
  tk::ScreenImage expected = image;
  // Just the attribute byte is expected to change; painting leaves the character under it alone.
  expected[At(7, 33) + 1] = 0x4F;
  tk::PaintBuf(image, 7, 33, 7, 33, 0x4F);
  EXPECT_EQ(image, expected);
}

// The number of rows and of cells per row is the last minus the first plus one, kept to eight
// bits. Columns 5 to 261 are 257 cells and paint 1, while columns 5 to 4 are 0 and paint nothing.
// Rows 2 to 259 are 258 and paint 2, times three cells makes 6.
TEST(PaintBufTest, CountsRowsAndCellsInEightBits) {
  struct Case {
    const char* name;
    int top, left, bottom, right;
    int cellsPainted;  // all in row `top` from `left` onwards when one row
  };
  const Case cases[] = {
      {"257 cells wrap to 1", 2, 5, 2, 261, 1},
      {"256 cells wrap to 0", 2, 5, 2, 260, 0},
      {"reversed columns", 2, 5, 2, 4, 0},
      {"reversed rows", 3, 5, 2, 9, 0},
      {"258 rows wrap to 2, three cells", 2, 5, 259, 7, 6},
  };
  for (const Case& c : cases) {
    tk::ScreenImage image = BlankImage();
    tk::PaintBuf(image, c.top, c.left, c.bottom, c.right, 0x5A);
    // A blank image contains the bytes 0x20 and 0x07 alone, so each 0x5A found is one painted
    // attribute.
    const auto painted =
        std::count_if(image.begin(), image.end(), [](std::uint8_t b) { return b == 0x5A; });
    EXPECT_EQ(painted, c.cellsPainted) << c.name;
    if (c.cellsPainted > 0) {
      EXPECT_EQ(image[At(c.top, c.left) + 1], 0x5A) << c.name;
    }
  }
}

TEST(PaintBufTest, WidthSetsRowStride) {
  std::vector<std::uint8_t> cells(2 * 30, 0);
  tk::PaintBufW(cells, 1, 2, 3, 3, 9, 10);  // 3 rows of 10 cells, columns 2-3
  std::vector<std::uint8_t> expected(2 * 30, 0);
  for (int row : {0, 1, 2}) {
    // With ten cells to a row, the attribute of 0-based row 2, column 1 is at (2 * 10 + 1) * 2 + 1
    // = 43. A stride of 80 would put it outside the 60-byte buffer.
    for (int col : {1, 2}) expected[static_cast<std::size_t>(row * 10 + col) * 2 + 1] = 9;
  }
  EXPECT_EQ(cells, expected);
}

TEST(SwapAttrBufTest, ReplacesOnlyMatchingAttributes) {
  struct Case {
    int oldAttr, newAttr;
  };
  // The third case shows that the low byte of the old attribute is what counts: 0x107 matches the
  // cells that hold 0x07. The first replaces a value by itself and has to leave the image equal.
  for (const Case& c : {Case{0x07, 0x07}, Case{0x33, 0x44}, Case{0x107, 0x1F}}) {
    tk::ScreenImage image = BlankImage();
    image[At(4, 4)] = 0x07;  // a character byte equal to the attribute
    image[At(4, 5) + 1] = 0x33;
    tk::ScreenImage expected = image;
    // The expected image is built by visiting odd offsets only, so a routine that compared
    // character bytes as well would differ at cell (4, 4).
    for (std::size_t i = 1; i < expected.size(); i += 2) {
      if (expected[i] == (c.oldAttr & 0xFF)) expected[i] = static_cast<std::uint8_t>(c.newAttr);
    }
    tk::SwapAttrBuf(image, c.oldAttr, c.newAttr);
    EXPECT_EQ(image, expected) << c.oldAttr << " -> " << c.newAttr;
    EXPECT_EQ(image[At(4, 4)], 0x07);
  }
}

TEST(ClearBufTest, FillsCountedCellsWithBlanks) {
  struct Case {
    const char* name;
    std::function<void(tk::CellBuffer)> call;
    // Number of cells blanked from the start of the buffer, rows times width; a zero in either
    // means that nothing is touched.
    std::size_t cells;
  };
  const Case cases[] = {
      {"ClearBuf", [](tk::CellBuffer b) { tk::ClearBuf(b, 0x17); }, 2000},
      {"ClearBufW 3 x 10", [](tk::CellBuffer b) { tk::ClearBufW(b, 0x17, 3, 10); }, 30},
      {"ClearBufW rows 0", [](tk::CellBuffer b) { tk::ClearBufW(b, 0x17, 0, 80); }, 0},
      {"ClearBufW width 0", [](tk::CellBuffer b) { tk::ClearBufW(b, 0x17, 25, 0); }, 0},
  };
  for (const Case& c : cases) {
    // The 0xEE fill is neither a blank nor the new attribute, so a cell cleared by mistake past
    // the count can be told from an untouched one.
    GuardedBuffer buf(4000, 0xEE);
    c.call(buf.span());
    const auto span = buf.span();
    for (std::size_t i = 0; i < 2000; ++i) {
      const bool cleared = i < c.cells;
      ASSERT_EQ(span[2 * i], cleared ? ' ' : 0xEE) << c.name << " cell " << i;
      ASSERT_EQ(span[2 * i + 1], cleared ? 0x17 : 0xEE) << c.name << " cell " << i;
    }
    EXPECT_TRUE(buf.GuardsIntact()) << c.name;
  }
}

TEST(SaveRectTest, WholeScreenIsAScreenImage) {
  Rig rig;
  const tk::ScreenImage pattern = PatternImage();
  // The pattern is put straight into page 0, not through a restore routine, so that a failure here
  // points to `SaveRect` alone.
  std::copy(pattern.begin(), pattern.end(), rig.machine.Page(0).begin());
  GuardedBuffer buf(4000);
  // The last argument is the no-sync flag: 1 skips the retrace waits, which play no part in this
  // test.
  tk::SaveRect(rig.machine, buf.span(), 1, 1, 25, 80, 0, 1);
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), buf.span().begin()));
  EXPECT_TRUE(buf.GuardsIntact());
}

TEST(SaveRectTest, PacksRowsWithoutGaps) {
  Rig rig;
  const tk::ScreenImage pattern = PatternImage();
  std::copy(pattern.begin(), pattern.end(), rig.machine.Page(0).begin());
  // Three rows of ten cells at two bytes each are 60 bytes, exactly the buffer, so a gap between
  // the rows would run into the guards.
  GuardedBuffer buf(60);
  tk::SaveRect(rig.machine, buf.span(), 10, 20, 12, 29, 0, 1);
  std::vector<std::uint8_t> expected;
  for (int row = 10; row <= 12; ++row) {
    // At(row, 30) is the cell just after column 29, which makes it the open end of the range.
    expected.insert(expected.end(), pattern.begin() + static_cast<std::ptrdiff_t>(At(row, 20)),
                    pattern.begin() + static_cast<std::ptrdiff_t>(At(row, 30)));
  }
  ASSERT_EQ(expected.size(), 60U);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buf.span().begin()));
  EXPECT_TRUE(buf.GuardsIntact());
}

TEST(RestoreRectTest, WholeScreenMatchesRestoreScreen) {
  const tk::ScreenImage pattern = PatternImage();
  Rig byRect;
  Rig byScreen;
  tk::RestoreRect(byRect.machine, pattern, 1, 1, 25, 80, 0, 0);
  tk::RestoreScreen(byScreen.machine, pattern, 0, 0);
  const auto rect = byRect.machine.Video();
  const auto screen = byScreen.machine.Video();
  // All of video memory is compared, so a stray write to another page by one of the two routines
  // would show. The check after it rules out that both merely did nothing.
  EXPECT_TRUE(std::equal(rect.begin(), rect.end(), screen.begin(), screen.end()));
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), rect.begin()));
}

TEST(RestoreRectTest, PutsPackedCellsBackIntoTheRectangle) {
  Rig rig;
  std::vector<std::uint8_t> packed;
  for (char ch : std::string("abcdef")) {
    packed.push_back(static_cast<std::uint8_t>(ch));
    packed.push_back(0x2E);
  }
  tk::RestoreRect(rig.machine, packed, 4, 10, 5, 12, 0, 1);
  // The substring covers columns 9 to 13, one cell more on each side than the rectangle, so the
  // surrounding blanks are checked with the letters.
  EXPECT_EQ(headless::ScreenRow(rig.machine, 4).substr(8, 5), " abc ");
  EXPECT_EQ(headless::ScreenRow(rig.machine, 5).substr(8, 5), " def ");
  EXPECT_EQ(headless::AttrAt(rig.machine, 5, 12), 0x2E);
  EXPECT_EQ(headless::AttrAt(rig.machine, 5, 13), 0x07);
}

TEST(SaveScreenTest, RoundTripsAPage) {
  Rig rig;
  const tk::ScreenImage pattern = PatternImage();
  tk::RestoreScreen(rig.machine, pattern, 3, 1);
  tk::ScreenImage saved{};
  tk::SaveScreen(rig.machine, saved, 3, 1);
  EXPECT_EQ(saved, pattern);
  // A round trip alone would also succeed if both routines used the same wrong page, so the page
  // is read directly as well.
  const auto page3 = rig.machine.Page(3);
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), page3.begin()));
}

TEST(PrintAtTest, MonochromeIgnoresPageAndNeverWaits) {
  Rig rig(/*mono=*/true);
  const tk::Micros before = rig.host.elapsed();
  // Page 2 is asked for and syncing is on, yet the text appears on the monochrome adapter's only
  // page and the clock stands still. Eleven characters from column 29 end at column 39.
  tk::PrintAt(rig.machine, "HIT ANY KEY", 23, 29, 0x70, 2, 0);
  EXPECT_EQ(rig.host.elapsed(), before);
  EXPECT_EQ(headless::ScreenRow(rig.machine, 23).substr(28, 11), "HIT ANY KEY");
  EXPECT_EQ(headless::AttrAt(rig.machine, 23, 39), 0x70);
  EXPECT_EQ(headless::AttrAt(rig.machine, 23, 40), 0x07);
}

TEST(PrintAtTest, ColourWritesTheGivenPage) {
  Rig rig;
  tk::PrintAt(rig.machine, "ZZ", 1, 80, 0x1F, 1, 1);  // runs on into row 2
  const auto page1 = rig.machine.Page(1);
  EXPECT_EQ(page1[At(1, 80)], 'Z');
  EXPECT_EQ(page1[At(2, 1)], 'Z');
  EXPECT_EQ(page1[At(2, 1) + 1], 0x1F);
  EXPECT_EQ(headless::CharAt(rig.machine, 1, 80), ' ');  // page 0 untouched
}

// Time charged to the virtual clock by a synchronised transfer: one retrace
// wait per cell (about 83.4 us); the host sleeps it off in 1/60 s steps, so
// up to one step may still be owed when the call returns.
TEST(RetraceTest, ColourWaitsPerCellUnlessNoSync) {
  const tk::ScreenImage pattern = PatternImage();
  // Exactly one screen of characters, so that printing it charges the same 2000 waits as copying a
  // screen.
  const std::string line(2000, 'x');
  struct Case {
    const char* name;
    bool mono;
    std::function<void(Machine&)> call;
    int cells;
  };
  // The calls capture `pattern` and `line` by reference and run inside this test. A no-sync value
  // of -1 works like 1, since what matters is that it is not zero.
  const Case cases[] = {
      {"PrintAt synced", false, [&](Machine& m) { tk::PrintAt(m, line, 1, 1, 7, 0, 0); }, 2000},
      {"PrintAt noSync", false, [&](Machine& m) { tk::PrintAt(m, line, 1, 1, 7, 0, 1); }, 0},
      {"PrintAt mono", true, [&](Machine& m) { tk::PrintAt(m, line, 1, 1, 7, 0, 0); }, 0},
      {"RestoreScreen synced", false, [&](Machine& m) { tk::RestoreScreen(m, pattern, 0, 0); },
       2000},
      {"RestoreScreen noSync", false, [&](Machine& m) { tk::RestoreScreen(m, pattern, 0, -1); }, 0},
      {"SaveRect synced", false,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveRect(m, out, 1, 1, 25, 80, 0, 0);
       },
       2000},
      {"SaveRect noSync", false,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveRect(m, out, 1, 1, 25, 80, 0, 1);
       },
       0},
      {"SaveRect mono", true,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveRect(m, out, 1, 1, 25, 80, 0, 0);
       },
       0},
      {"SaveScreen synced", false,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveScreen(m, out, 0, 0);
       },
       2000},
      {"SaveScreen noSync", false,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveScreen(m, out, 0, 1);
       },
       0},
      {"SaveScreen mono", true,
       [&](Machine& m) {
         tk::ScreenImage out{};
         tk::SaveScreen(m, out, 0, 0);
       },
       0},
      {"RestoreRect noSync", false,
       [&](Machine& m) { tk::RestoreRect(m, pattern, 1, 1, 25, 80, 0, 1); }, 0},
      {"RestoreScreen mono", true, [&](Machine& m) { tk::RestoreScreen(m, pattern, 0, 0); }, 0},
      {"PaintBox synced", false, [&](Machine& m) { tk::PaintBox(m, 1, 1, 25, 80, 7, 0, 0); }, 2000},
      {"PaintBox noSync", false, [&](Machine& m) { tk::PaintBox(m, 1, 1, 25, 80, 7, 0, 1); }, 0},
      {"PaintBox mono", true, [&](Machine& m) { tk::PaintBox(m, 1, 1, 25, 80, 7, 0, 0); }, 0},
      // One wait per attribute read plus one per match: 2000 + 2000 on a
      // fresh screen of attribute 7, on every adapter.
      {"SwapAttr mono", true, [&](Machine& m) { tk::SwapAttr(m, 7, 0x70); }, 4000},
      {"SwapAttr no match", false, [&](Machine& m) { tk::SwapAttr(m, 0x55, 0x70); }, 2000},
      {"memory only", false,
       [&](Machine&) {
         tk::ScreenImage image{};
         tk::ClearBuf(image, 7);
         tk::WriteText(image, line, 1, 1, 7);
       },
       0},
  };
  for (const Case& c : cases) {
    // `SwapAttr` charges extra for matching cells, so its expected counts depend on the screen
    // being fresh for each case.
    Rig rig(c.mono);
    c.call(rig.machine);
    const double owed = c.cells * Machine::kMicrosPerSyncedCell;
    const auto elapsed = static_cast<double>(rig.host.elapsed());
    // A case without waits has to leave the clock at exactly zero. The others get a range, because
    // up to one sleep step may still be unpaid: 2000 cells owe about 166,800 us and may show up to
    // a step less.
    if (c.cells == 0) {
      EXPECT_EQ(rig.host.elapsed(), 0) << c.name;
    } else {
      EXPECT_LE(elapsed, owed) << c.name;
      EXPECT_GT(elapsed, owed - static_cast<double>(Machine::kPacingMicros)) << c.name;
    }
  }
}

// Each synchronised transfer waits first and writes after: when pacing lets
// the host show the screen during a wait, the cell being waited for is not
// written yet. The first showing comes inside the wait numbered
// ceil(pacing step / cell time), so one cell fewer is done by then.
TEST(RetraceTest, EachCellWaitsBeforeItIsWritten) {
  class PresentCounter : public headless::HeadlessHost {
   public:
    // Tells how many cells are done at a given moment. It has to be set before the first showing,
    // since calling an empty `std::function` throws.
    std::function<int(const Machine&)> count;
    // -1 means that nothing has been shown yet, and it also makes a case fail if its call never
    // leads to a showing.
    int atFirst = -1;
    void Present(const Machine& machine) override {
      HeadlessHost::Present(machine);
      // Later showings must not replace the first, because by then more cells have been written.
      if (atFirst < 0) atFirst = count(machine);
    }
  };
  // With a step of about 16,667 us and about 83.4 us a cell this is 199.8 rounded up, so the host
  // first shows the screen during wait 200, when 199 cells are written.
  const auto waitsBeforeShowing = static_cast<int>(
      std::ceil(static_cast<double>(Machine::kPacingMicros) / Machine::kMicrosPerSyncedCell));
  const tk::ScreenImage image = PatternImage();
  const auto cellsLike = [&](const Machine& m, bool attrOnly, std::uint8_t value) {
    const auto page = m.Page(0);
    int n = 0;
    // Characters are at even offsets and attributes at odd ones, so the start chooses the kind and
    // a step of 2 keeps to it.
    for (std::size_t at = attrOnly ? 1 : 0; at < tk::kScreenBytes; at += 2) n += page[at] == value;
    return n;
  };
  // Counts the cells copied so far as the run of matching characters from the top. The pattern has
  // no blank among its characters, so the first cell still unwritten ends the run.
  const auto cellsCopied = [&](const Machine& m) {
    const auto page = m.Page(0);
    int n = 0;
    while (n < 2000 &&
           page[static_cast<std::size_t>(n) * 2] == image[static_cast<std::size_t>(n) * 2])
      ++n;
    return n;
  };
  struct Case {
    const char* name;
    std::function<void(Machine&)> call;
    std::function<int(const Machine&)> done;
    int doneAtFirstShowing;
  };
  const Case cases[] = {
      {"PrintAt", [](Machine& m) { tk::PrintAt(m, std::string(2000, 'x'), 1, 1, 7, 0, 0); },
       [&](const Machine& m) { return cellsLike(m, false, 'x'); }, waitsBeforeShowing - 1},
      {"PaintBox", [](Machine& m) { tk::PaintBox(m, 1, 1, 25, 80, 0x5A, 0, 0); },
       [&](const Machine& m) { return cellsLike(m, true, 0x5A); }, waitsBeforeShowing - 1},
      {"RestoreScreen", [&](Machine& m) { tk::RestoreScreen(m, image, 0, 0); }, cellsCopied,
       waitsBeforeShowing - 1},
      {"RestoreRect", [&](Machine& m) { tk::RestoreRect(m, image, 1, 1, 25, 80, 0, 0); },
       cellsCopied, waitsBeforeShowing - 1},
      // Two waits for every matching cell: one to read, one to write.
      {"SwapAttr", [](Machine& m) { tk::SwapAttr(m, 7, 0x5A); },
       [&](const Machine& m) { return cellsLike(m, true, 0x5A); }, (waitsBeforeShowing - 1) / 2},
  };
  for (const Case& c : cases) {
    PresentCounter host;
    // Set before the machine is built, so that a showing cannot find `count` empty.
    host.count = c.done;
    Machine machine(host);
    c.call(machine);
    EXPECT_EQ(host.atFirst, c.doneAtFirstShowing) << c.name;
  }
}

TEST(RetraceTest, WholeSyncedScreenTakesAboutOneSixthSecond) {
  Rig rig;
  tk::RestoreScreen(rig.machine, PatternImage(), 0, 0);
  // The tolerance is a little over one sleep step, the most that can still be owed when the call
  // returns.
  EXPECT_NEAR(static_cast<double>(rig.host.elapsed()), 166'900.0, 17'000.0);
}

TEST(SwapAttrTest, ChangesMatchingAttributesOfPageZero) {
  Rig rig;
  tk::PrintAt(rig.machine, "AB", 3, 3, 0x1F, 0, 1);
  // The same attribute on page 1 is a control: `SwapAttr` works on page 0 and has to leave this
  // text alone.
  tk::PrintAt(rig.machine, "CD", 3, 3, 0x1F, 1, 1);
  tk::SwapAttr(rig.machine, 0x1F, 0x4E);
  EXPECT_EQ(headless::AttrAt(rig.machine, 3, 3), 0x4E);
  EXPECT_EQ(headless::AttrAt(rig.machine, 3, 4), 0x4E);
  EXPECT_EQ(headless::AttrAt(rig.machine, 3, 5), 0x07);
  EXPECT_EQ(headless::CharAt(rig.machine, 3, 3), 'A');
  EXPECT_EQ(rig.machine.Page(1)[At(3, 3) + 1], 0x1F);
}

// Cells of a figure drawn from the font: the fill where a bit is 1.
std::vector<std::pair<int, int>> DotsOf(std::uint8_t code, int row, int col) {
  std::vector<std::pair<int, int>> dots;
  const auto& shape = Machine::FontShape(code);
  for (int r = 0; r < 8; ++r) {
    for (int bit = 7; bit >= 0; --bit) {
      if ((shape[static_cast<std::size_t>(r)] >> bit) & 1)
        dots.emplace_back(row + r, col + 7 - bit);
    }
  }
  return dots;
}

TEST(BigTextTest, DrawsFigureKeepsZeroDotsAndUsesFullBlockForEmptyFill) {
  Rig rig;
  const tk::ScreenImage pattern = PatternImage();
  // The pattern underneath makes it visible whether the zero bits of the figure leave their cells
  // as they were; on a blank screen, painted blanks could pass unseen.
  tk::RestoreScreen(rig.machine, pattern, 0, 1);
  tk::BigText(rig.machine, "\x03", "", 9, 19, 0x4C);
  const auto dots = DotsOf(3, 9, 19);
  // Without this check an empty font shape would turn the test into one that nothing was drawn.
  ASSERT_FALSE(dots.empty());
  const auto screen = rig.machine.ActiveScreen();
  for (int row = 9; row <= 16; ++row) {
    for (int col = 19; col <= 26; ++col) {
      // The figure is 8 by 8 cells from (9, 19). A cell whose bit is set must hold 219 and the new
      // attribute, any other its old pair.
      const bool dot = std::find(dots.begin(), dots.end(), std::pair{row, col}) != dots.end();
      const std::size_t at = At(row, col);
      EXPECT_EQ(screen[at], dot ? 219 : pattern[at]) << row << "," << col;
      EXPECT_EQ(screen[at + 1], dot ? 0x4C : pattern[at + 1]) << row << "," << col;
    }
  }
  // Nothing outside the figure changed.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (row >= 9 && row <= 16 && col >= 19 && col <= 26) continue;
      ASSERT_EQ(screen[At(row, col)], pattern[At(row, col)]) << row << "," << col;
      ASSERT_EQ(screen[At(row, col) + 1], pattern[At(row, col) + 1]) << row << "," << col;
    }
  }
}

TEST(BigTextTest, CursorEndsOnLastDotOfTheLastGlyphRow) {
  // The figures are drawn glyph row by glyph row across the text, so the
  // last dot is the rightmost dot of the lowest row that has any, here the
  // descender of 'g' rather than the heart drawn after it.
  const auto gDots = DotsOf('g', 5, 11);
  const auto heartDots = DotsOf(3, 5, 19);
  // The test tells the two possible orders apart only if 'g' reaches lower than the heart. Should
  // the font change so that it does not, this stops the test before it draws a wrong conclusion.
  ASSERT_GT(gDots.back().first, heartDots.back().first);
  Rig rig;
  tk::BigText(rig.machine, "g\x03", "*", 5, 11, 0x0F);
  // The machine reports the cursor from 0 and the dots are counted from 1.
  EXPECT_EQ(rig.machine.CursorRow() + 1, gDots.back().first);
  EXPECT_EQ(rig.machine.CursorCol() + 1, gDots.back().second);
  EXPECT_EQ(headless::CharAt(rig.machine, heartDots.front().first, heartDots.front().second), '*');
}

TEST(BigTextTest, EmptyTextWritesNothingAndKeepsCursor) {
  Rig rig;
  // Any position other than the origin will do here, as it shows that the cursor was kept and not
  // reset.
  rig.machine.SetCursor(4, 6);
  tk::BigText(rig.machine, "", "#", 1, 1, 0x70);
  EXPECT_EQ(rig.machine.CursorRow(), 4);
  EXPECT_EQ(rig.machine.CursorCol(), 6);
  EXPECT_EQ(headless::ScreenText(rig.machine), headless::ImageText(BlankImage()));
}

TEST(BigTextBufTest, MatchesBigTextLeavesCursorAndFoldsHighCodes) {
  Rig rig;
  rig.machine.SetCursor(2, 3);
  // Only the first character of the fill is used, so "\x05xyz" has to draw the same as "\x05" does
  // below.
  tk::BigText(rig.machine, "A\x05", "\x05xyz", 3, 30, 0x0A);
  // `BigText` moves the cursor to its last dot, so it is put back before the buffer version runs.
  rig.machine.SetCursor(2, 3);
  tk::ScreenImage image = BlankImage();
  // Codes above 127 use the shape 128 lower: 0xC1 is drawn as 'A' and 0x85 as 5, the same two
  // figures as above.
  tk::BigTextBuf(image, "\xC1\x85", "\x05", 3, 30, 0x0A);  // 0xC1 = 'A' + 128
  EXPECT_EQ(rig.machine.CursorRow(), 2);
  EXPECT_EQ(rig.machine.CursorCol(), 3);
  const auto screen = rig.machine.ActiveScreen();
  EXPECT_TRUE(std::equal(image.begin(), image.end(), screen.begin()));
  // Guards against an equality that holds merely because neither routine drew anything.
  EXPECT_NE(headless::ImageText(image), headless::ImageText(BlankImage()));
}

// Calls with positions far outside the screen or rectangles far larger than
// it: every byte outside the buffer or page stays as it was.
TEST(BoundsTest, BufferRoutinesNeverWriteOutsideTheirBuffer) {
  struct Case {
    const char* name;
    std::size_t size;
    std::function<void(tk::CellBuffer)> call;
  };
  // Longer than the 2000 cells of a screen, so a text that starts well before the buffer still
  // reaches into it and one that starts inside runs past its end.
  const std::string longText(5000, 'L');
  // The odd sizes, such as 7 or 11 bytes, end in the middle of a cell. The cases at INT_MIN and
  // INT_MAX are there because products and differences of such positions do not fit an `int`.
  const Case cases[] = {
      {"WriteText before the start", 4000,
       [&](tk::CellBuffer b) { tk::WriteText(b, longText, -3, 5, 7); }},
      {"WriteText past the end", 4000,
       [&](tk::CellBuffer b) { tk::WriteText(b, longText, 25, 70, 7); }},
      {"WriteText far rows", 4000,
       [&](tk::CellBuffer b) { tk::WriteText(b, "abc", 1'000'000'000, -2'000'000'000, 7); }},
      {"WriteTextW negative width", 4000,
       [&](tk::CellBuffer b) { tk::WriteTextW(b, longText, 3, 1, 7, -80); }},
      {"WriteTextW huge width", 4000,
       [&](tk::CellBuffer b) { tk::WriteTextW(b, "ab", 2'000'000, 1, 7, 2'000'000'000); }},
      {"WriteText odd-sized buffer", 7,
       [&](tk::CellBuffer b) { tk::WriteText(b, "abcdef", 1, 1, 7); }},
      {"PaintBuf 255 x 255", 4000,
       [&](tk::CellBuffer b) { tk::PaintBuf(b, 1, 1, 255, 255, 0x70); }},
      {"PaintBuf from row -10", 4000,
       [&](tk::CellBuffer b) { tk::PaintBuf(b, -10, -10, 30, 90, 0x70); }},
      {"PaintBufW huge width", 4000,
       [&](tk::CellBuffer b) { tk::PaintBufW(b, 1, 1, 200, 200, 0x70, 30'000); }},
      {"PaintBuf small buffer", 10, [&](tk::CellBuffer b) { tk::PaintBuf(b, 1, 1, 5, 50, 0x70); }},
      {"SwapAttrBuf small buffer", 11, [&](tk::CellBuffer b) { tk::SwapAttrBuf(b, 0, 1); }},
      {"ClearBuf small buffer", 101, [&](tk::CellBuffer b) { tk::ClearBuf(b, 7); }},
      {"ClearBufW negative product", 4000, [&](tk::CellBuffer b) { tk::ClearBufW(b, 7, -1, 80); }},
      {"BigTextBuf bottom right", 4000,
       [&](tk::CellBuffer b) { tk::BigTextBuf(b, "WWWW", "", 24, 77, 7); }},
      {"BigTextBuf above the top", 4000,
       [&](tk::CellBuffer b) { tk::BigTextBuf(b, "\x08\x08", "", -4, -5, 7); }},
      {"WriteTextW all lowest", 4000,
       [&](tk::CellBuffer b) { tk::WriteTextW(b, longText, INT_MIN, INT_MIN, INT_MIN, INT_MIN); }},
      {"WriteTextW all highest", 4000,
       [&](tk::CellBuffer b) { tk::WriteTextW(b, longText, INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
      {"PaintBufW highest rows and width", 4000,
       [&](tk::CellBuffer b) {
         // From INT_MAX - 254 to INT_MAX there are 255 rows and columns, the most that an
         // eight-bit count can hold, so the loops run at full length at the far end of the range.
         tk::PaintBufW(b, INT_MAX - 254, INT_MAX - 254, INT_MAX, INT_MAX, 0x70, INT_MAX);
       }},
      {"PaintBufW lowest rows and width", 4000,
       [&](tk::CellBuffer b) {
         // The same 255 by 255 rectangle at the low end, where the row offsets and the width are
         // all negative.
         tk::PaintBufW(b, INT_MIN, INT_MIN, INT_MIN + 254, INT_MIN + 254, 0x70, INT_MIN);
       }},
      {"PaintBuf from lowest to highest", 4000,
       [&](tk::CellBuffer b) { tk::PaintBuf(b, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x70); }},
      {"ClearBufW highest product", 4000,
       [&](tk::CellBuffer b) { tk::ClearBufW(b, 7, INT_MAX, INT_MAX); }},
      {"BigTextBuf highest position", 4000,
       [&](tk::CellBuffer b) { tk::BigTextBuf(b, "WW", "", INT_MAX, INT_MAX, 7); }},
      {"BigTextBuf lowest position", 4000,
       [&](tk::CellBuffer b) { tk::BigTextBuf(b, "WW", "", INT_MIN, INT_MIN, 7); }},
  };
  for (const Case& c : cases) {
    // A new buffer for each case keeps damage done by one call from being reported under the next
    // name.
    GuardedBuffer buf(c.size);
    c.call(buf.span());
    EXPECT_TRUE(buf.GuardsIntact()) << c.name;
  }
}

TEST(BoundsTest, VideoRoutinesStayInsideTheirPage) {
  struct Case {
    const char* name;
    bool mono;
    // The page expected to take the writes, which may differ from the one in the call: on the
    // monochrome adapter a request for page 5 lands on page 0.
    int page;
    // Bytes in the cell buffer handed to the call, or 0 where it takes none. 255 * 255 * 2 is room
    // for the largest rectangle that eight-bit counts allow.
    std::size_t bufSize;
    std::function<void(Machine&, tk::CellBuffer)> call;
  };
  const std::string longText(9000, 'P');
  const Case cases[] = {
      {"PrintAt past the last page", false, 7, 0,
       [&](Machine& m, tk::CellBuffer) { tk::PrintAt(m, longText, 20, 1, 7, 7, 1); }},
      {"PrintAt before the page", false, 3, 0,
       [&](Machine& m, tk::CellBuffer) { tk::PrintAt(m, longText, -40, 1, 7, 3, 1); }},
      {"PrintAt mono far page", true, 0, 0,
       [&](Machine& m, tk::CellBuffer) { tk::PrintAt(m, longText, 2, 1, 7, 5, 1); }},
      {"PaintBox 255 x 255", false, 2, 0,
       [&](Machine& m, tk::CellBuffer) { tk::PaintBox(m, 1, 1, 255, 255, 0x70, 2, 1); }},
      {"PaintBox from row -30", false, 4, 0,
       [&](Machine& m, tk::CellBuffer) { tk::PaintBox(m, -30, -5, 40, 90, 0x70, 4, 1); }},
      {"RestoreRect 255 x 255", false, 6, 255 * 255 * 2,
       [&](Machine& m, tk::CellBuffer b) { tk::RestoreRect(m, b, 1, 1, 255, 255, 6, 1); }},
      {"RestoreRect short buffer", false, 1, 5,
       [&](Machine& m, tk::CellBuffer b) { tk::RestoreRect(m, b, 1, 1, 25, 80, 1, 1); }},
      {"RestoreScreen short buffer", false, 5, 7,
       [&](Machine& m, tk::CellBuffer b) { tk::RestoreScreen(m, b, 5, 1); }},
      {"SaveRect into short buffer", false, 0, 9,
       [&](Machine& m, tk::CellBuffer b) { tk::SaveRect(m, b, -3, -3, 25, 80, 0, 1); }},
      {"SaveScreen into short buffer", false, 0, 33,
       [&](Machine& m, tk::CellBuffer b) { tk::SaveScreen(m, b, 0, 1); }},
      {"BigText off the screen", false, 0, 0,
       [&](Machine& m, tk::CellBuffer) { tk::BigText(m, "MMMMMMMMMMMM", "", 22, 70, 7); }},
      {"BigText at the extremes", false, 0, 0,
       [&](Machine& m, tk::CellBuffer) {
         tk::BigText(m, "MM", "", INT_MAX, INT_MAX, 7);
         tk::BigText(m, "MM", "", INT_MIN, INT_MIN, 7);
       }},
      {"PrintAt lowest position and page", false, INT_MIN, 0,
       [&](Machine& m, tk::CellBuffer) {
         tk::PrintAt(m, longText, INT_MIN, INT_MIN, 7, INT_MIN, 1);
       }},
      {"PrintAt highest position and page", false, INT_MAX, 0,
       [&](Machine& m, tk::CellBuffer) {
         tk::PrintAt(m, longText, INT_MAX, INT_MAX, 7, INT_MAX, 0);
       }},
      {"PaintBox highest corner", false, 5, 0,
       [&](Machine& m, tk::CellBuffer) {
         tk::PaintBox(m, INT_MAX - 254, INT_MAX - 254, INT_MAX, INT_MAX, 0x70, 5, 0);
       }},
      {"PaintBox from lowest to highest", false, 2, 0,
       [&](Machine& m, tk::CellBuffer) {
         tk::PaintBox(m, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x70, 2, 1);
       }},
      {"SaveRect highest corner", false, 0, 255 * 255 * 2,
       [&](Machine& m, tk::CellBuffer b) {
         tk::SaveRect(m, b, INT_MAX - 254, INT_MAX - 254, INT_MAX, INT_MAX, 0, 1);
       }},
      {"RestoreRect lowest corner", false, 3, 255 * 255 * 2,
       [&](Machine& m, tk::CellBuffer b) {
         tk::RestoreRect(m, b, INT_MIN, INT_MIN, INT_MIN + 254, INT_MIN + 254, 3, 0);
       }},
  };
  for (const Case& c : cases) {
    Rig rig(c.mono);
    GuardedBuffer buf(c.bufSize, 0x3C);
    const auto video = rig.machine.Video();
    // Video memory outside the page is all blanks in attribute 7.
    std::vector<std::uint8_t> before(video.begin(), video.end());
    // The copy in `before` has to be complete by now, as the call changes video memory in place.
    c.call(rig.machine, buf.span());
    // `PageStart` folds the page number just as for ordinary pages, so INT_MIN leads to page 0 and
    // INT_MAX to page 7.
    const std::size_t start = rig.machine.PageStart(c.page);
    for (std::size_t i = 0; i < video.size(); ++i) {
      // The whole 4096-byte page may change, including the 96 bytes after the shown screen; all
      // other bytes must equal the copy.
      if (i >= start && i < start + Machine::kPageSize) continue;
      ASSERT_EQ(video[i], before[i]) << c.name << " byte " << i;
    }
    EXPECT_TRUE(buf.GuardsIntact()) << c.name;
  }
}

// The counterpart to the tests above: bounds checks must drop only the cells that do not fit, not
// the whole text.
TEST(BoundsTest, WritesThatFitAreStillMadeNearTheEdges) {
  Rig rig;
  // A page holds 96 bytes past its 4000 screen bytes: "D" lands there.
  tk::PrintAt(rig.machine, "END", 25, 79, 0x1E, 7, 1);
  const auto page7 = rig.machine.Page(7);
  EXPECT_EQ(page7[At(25, 79)], 'E');
  EXPECT_EQ(page7[At(25, 80)], 'N');
  EXPECT_EQ(page7[4000], 'D');
  GuardedBuffer buf(4000);  // a screen image has no spare bytes: "z" is dropped
  tk::WriteText(buf.span(), "xyz", 25, 79, 7);
  EXPECT_EQ(buf.span()[At(25, 79)], 'x');
  EXPECT_EQ(buf.span()[At(25, 80)], 'y');
  EXPECT_TRUE(buf.GuardsIntact());
}

}  // namespace
