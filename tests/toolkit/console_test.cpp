// The console layer on a headless machine: the cursor with its pending wrap,
// the fit rule, line ends and the row-24 scroll, tabs, colours and the other
// services.
#include "toolkit/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "frontends/headless/headless_host.h"
#include "frontends/headless/screen_dump.h"
#include "toolkit/datalist.h"
#include "toolkit/text.h"

namespace {

// A fresh machine with its console. Rows are read back without their
// trailing blanks, so expected rows read like the screen.
class ConsoleTest : public ::testing::Test {
 protected:
  std::string Row(int row) const {
    std::string text = headless::ScreenRow(machine, row);
    // With nothing but blanks the search returns npos; adding 1 wraps to 0, so the row becomes an
    // empty string.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The cursor as 1-based row and column.
  std::pair<int, int> Cursor() const { return {machine.CursorRow() + 1, machine.CursorCol() + 1}; }
  // Puts a marker text at the start of every row, straight into video memory.
  void MarkRows() {
    // Only character bytes are written, so attributes, cursor and any pending wrap stay as they
    // were. The marks R1 to R25 then show which row a scroll moved where.
    auto page = machine.Page(0);
    for (int row = 0; row < tk::kRows; ++row) {
      std::string mark = std::to_string(row + 1);
      mark.insert(0, 1, 'R');
      for (std::size_t i = 0; i < mark.size(); ++i) {
        page[tk::CellOffset(row, static_cast<int>(i))] = static_cast<std::uint8_t>(mark[i]);
      }
    }
  }

  // The declaration order matters: the machine is built on the host and the console on the
  // machine, and they are destroyed in reverse.
  headless::HeadlessHost host;
  tk::Machine machine{host};
  tk::Console console{machine};
};

TEST_F(ConsoleTest, PrintTextKeepsAnItemThatFitsOnOneRow) {
  // Text is printed at row 5 in the given column; rows5to7 holds what the three rows from there
  // must read afterwards.
  struct Case {
    int col;
    std::string text;
    std::vector<std::string> rows5to7;
    std::pair<int, int> cursor;
    bool pending;
  };
  const std::string ten = "ABCDEFGHIJ";
  const std::string eightyFive = std::string(80, 'x') + "12345";
  // The last column needed is col + length - 1: 75 + 10 - 1 = 84 is past 80 and moves the item
  // down, while 71 + 10 - 1 = 80 still fits.
  const std::vector<Case> cases = {
      // Would run past column 80: a line end first, then row 6.
      {75, ten, {"", ten, ""}, {6, 11}, false},
      // Ends exactly in column 80: stays, and the wrap is pending.
      {71, ten, {std::string(70, ' ') + ten, "", ""}, {5, 80}, true},
      // From column 1 a long text wraps row by row.
      {1, eightyFive, {std::string(80, 'x'), "12345", ""}, {6, 6}, false},
      // Exactly 80 from column 1 fills the row.
      {1, std::string(80, 'y'), {std::string(80, 'y'), "", ""}, {5, 80}, true},
      // An empty item never causes a line end.
      {79, "", {"", "", ""}, {5, 79}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("col " + std::to_string(c.col) + " text " + c.text);
    console.ClearScreen();
    // Locate also drops a wrap left pending by the case before, which would otherwise push this
    // text one row down.
    console.Locate(5, c.col);
    console.PrintText(c.text);
    EXPECT_EQ(Row(5), c.rows5to7[0]);
    EXPECT_EQ(Row(6), c.rows5to7[1]);
    EXPECT_EQ(Row(7), c.rows5to7[2]);
    EXPECT_EQ(Cursor(), c.cursor);
    EXPECT_EQ(console.PendingWrap(), c.pending);
  }
}

TEST_F(ConsoleTest, PendingWrapIsClearedByLocate) {
  console.Locate(3, 80);
  console.PrintText("A");
  ASSERT_TRUE(console.PendingWrap());
  // The cursor is already shown in column 80, yet locating it there again must cancel the wrap. B
  // then replaces A; with the wrap still pending it would land in row 4.
  console.Locate(std::nullopt, 80);
  console.PrintText("B");
  EXPECT_EQ(Row(3), std::string(79, ' ') + "B");
  EXPECT_EQ(Row(4), "");
}

// Row 25 lies outside the scrolling area. Output that wraps from it scrolls rows 1 to 24 and
// continues on row 24.
TEST_F(ConsoleTest, ColumnEightyOfRowTwentyFiveScrollsOnlyOnTheNextOutput) {
  struct Case {
    const char* name;
    std::function<void(tk::Console&)> next;
    std::string row24;
  };
  const std::vector<Case> cases = {
      {"a character", [](tk::Console& c) { c.PrintText("Y"); }, "Y"},
      {"a line end", [](tk::Console& c) { c.LineEnd(); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.ClearScreen();
    // The marks must follow ClearScreen, which would wipe them.
    MarkRows();
    console.Locate(25, 80);
    console.PrintText("X");
    // Nothing has moved yet; the cursor is still shown in column 80.
    EXPECT_EQ(Row(1), "R1");
    EXPECT_EQ(Row(24), "R24");
    EXPECT_EQ(Row(25), "R25" + std::string(76, ' ') + "X");
    EXPECT_EQ(Cursor(), std::make_pair(25, 80));

    // Either output causes exactly one scroll. In particular, a line end uses up the pending wrap
    // instead of adding a second scroll, which would bring R3 to row 1.
    c.next(console);
    EXPECT_EQ(Row(1), "R2");
    EXPECT_EQ(Row(23), "R24");
    EXPECT_EQ(Row(24), c.row24);
    EXPECT_EQ(Row(25), "R25" + std::string(76, ' ') + "X");
    // Y takes column 1 of row 24 and leaves the cursor in column 2; the line end prints nothing
    // and leaves it in column 1.
    EXPECT_EQ(Cursor(), std::make_pair(24, c.row24.empty() ? 1 : 2));
  }
}

TEST_F(ConsoleTest, LineEndMovesDownOrScrollsTheTextArea) {
  struct Case {
    int row;
    bool scrolls;
    std::pair<int, int> cursor;
  };
  const std::vector<Case> cases = {
      {1, false, {2, 1}},
      {23, false, {24, 1}},
      {24, true, {24, 1}},
      {25, true, {24, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    // The screen is cleared in 0x07 and the colour changed only afterwards, so a row filled by the
    // scroll stands out as 4 * 16 + 14 = 0x4E.
    console.SetColor(7, 0);
    console.ClearScreen();
    MarkRows();
    console.SetColor(14, 4);
    console.Locate(c.row, 40);
    console.LineEnd();
    EXPECT_EQ(Cursor(), c.cursor);
    // Row 25 keeps its text and attribute in every case, even when the line end starts there.
    EXPECT_EQ(Row(25), "R25");
    EXPECT_EQ(headless::AttrAt(machine, 25, 1), 0x07);
    if (c.scrolls) {
      EXPECT_EQ(Row(1), "R2");
      EXPECT_EQ(Row(23), "R24");
      EXPECT_EQ(Row(24), "");
      // The row brought in takes the current attribute, every cell of it.
      std::string attrs;
      // AttrRow gives two hex digits for a cell, so a full row is 160 characters.
      for (int col = 0; col < tk::kCols; ++col) attrs += "4E";
      EXPECT_EQ(headless::AttrRow(machine, 24), attrs);
      // Row 23 holds the old row 24 with its old attribute; only the new row is recoloured.
      EXPECT_EQ(headless::AttrAt(machine, 23, 1), 0x07);
    } else {
      EXPECT_EQ(Row(1), "R1");
      EXPECT_EQ(Row(24), "R24");
    }
  }
}

TEST_F(ConsoleTest, PrintTabMovesWithBlanksAndLineEndsWhenPastTheColumn) {
  struct Case {
    int startCol;
    int n;
    std::pair<int, int> cursor;
  };
  // The target column is ((n - 1) mod 80) + 1, so 85 gives (84 mod 80) + 1 = 5.
  const std::vector<Case> cases = {
      {60, 60, {10, 60}},      // already there: nothing printed
      {61, 60, {11, 60}},      // past it: a line end, then 59 blanks
      {1, 60, {10, 60}},       // 59 blanks on the same row
      {5, 0, {11, 1}},         // n below 1 means column 1
      {1, 85, {10, 5}},        // columns count modulo 80
      {1, 160, {10, 80}},      // ((160 - 1) mod 80) + 1 = 80
      {1, INT_MAX, {10, 47}},  // ((2147483647 - 1) mod 80) + 1 = 47
      {5, INT_MIN, {11, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.startCol) + " tab " + std::to_string(c.n));
    console.SetColor(7, 0);
    console.ClearScreen();
    MarkRows();
    // Blanks look the same as untouched cells, so they are printed in 0x02 on a screen cleared in
    // 0x07; the attribute tells which cells PrintTab wrote.
    console.SetColor(2, 0);
    console.Locate(10, c.startCol);
    console.PrintTab(c.n);
    EXPECT_EQ(Cursor(), c.cursor);
    // Even a tab to column 80 prints only 79 blanks, up to column 79, so no wrap is left pending.
    EXPECT_FALSE(console.PendingWrap());
    // Only blanks were printed, and only from the start point up to the tab.
    const int printedRow = c.cursor.first;
    // After a line end the blanks start in column 1 of row 11, not at the start column. When the
    // cursor is already at the target, the range is empty.
    const int from = printedRow == 10 ? c.startCol : 1;
    for (int col = from; col < c.cursor.second; ++col) {
      EXPECT_EQ(headless::AttrAt(machine, printedRow, col), 0x02) << "col " << col;
    }
    // The target cell itself must stay unwritten, which catches one blank too many.
    EXPECT_EQ(headless::AttrAt(machine, printedRow, c.cursor.second), 0x07);
    // The mark R10 fills columns 1 to 3, so it survives only when the tab starts to the right of
    // it; from column 1 the blanks overwrite it.
    if (c.startCol > 3) {
      EXPECT_EQ(Row(10).substr(0, 3), "R10");
    }
  }
}

TEST_F(ConsoleTest, PrintNumberAddsATrailingBlankThatWipesAnOldDigit) {
  console.Locate(2, 10);
  console.PrintNumber(0);
  EXPECT_EQ(Row(2), std::string(9, ' ') + " 0");
  // Three cells are printed from column 10: a blank in the sign's place, the digit and the
  // trailing blank, leaving the cursor in column 13.
  EXPECT_EQ(Cursor(), std::make_pair(2, 13));

  console.Locate(3, 10);
  console.PrintNumber(12);
  console.Locate(3, 10);
  console.PrintNumber(7);
  // 12 puts its digits in columns 11 and 12. 7 goes to column 11 and its trailing blank clears
  // column 12; without that blank the row would read 72.
  EXPECT_EQ(Row(3), std::string(9, ' ') + " 7");

  console.Locate(4, 1);
  console.PrintNumber(-7);
  console.PrintNumber(-32768, true);
  // A minus sign takes the place of the leading blank, so the single gap is the trailing blank of
  // -7. The true argument adds the line end that puts the cursor on row 5.
  EXPECT_EQ(Row(4), "-7 -32768");
  EXPECT_EQ(Cursor(), std::make_pair(5, 1));
  // The number with its blank is one item under the fit rule.
  console.Locate(6, 77);
  console.PrintNumber(123);
  // With both blanks the item is five cells, and 77 + 5 - 1 = 81 does not fit. Without the
  // trailing blank it would end in column 80 and stay on row 6.
  EXPECT_EQ(Row(7), " 123");
}

TEST_F(ConsoleTest, PrintSpacesPrintsCountModuloEighty) {
  struct Case {
    int n;
    int col;
  };
  // From column 1 the cursor ends at n mod 80 + 1: 85 leaves 5 blanks and column 6, INT_MAX leaves
  // 47 and column 48. Negative counts print nothing.
  const std::vector<Case> cases = {{0, 1},  {-3, 1}, {5, 6},        {79, 80},
                                   {80, 1}, {85, 6}, {INT_MAX, 48}, {INT_MIN, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    console.ClearScreen();
    console.Locate(1, 1);
    console.PrintSpaces(c.n);
    EXPECT_EQ(Cursor(), std::make_pair(1, c.col));
  }
  // Blanks are ordinary characters: they wrap without the fit rule.
  console.Locate(1, 78);
  console.PrintSpaces(5);
  // Three blanks fill columns 78 to 80 and two go to row 2. Under the fit rule all five would move
  // down and the cursor would end in column 6.
  EXPECT_EQ(Cursor(), std::make_pair(2, 3));
}

TEST_F(ConsoleTest, PrintUsingWritesTheFieldWithoutTheFitRule) {
  console.SetColor(3, 1);
  console.Locate(1, 78);
  console.PrintUsing("###.##", 1.5F);
  // The field is six cells, two blanks and 1.50, and it splits after column 80. The fit rule would
  // have moved it to row 2 whole.
  EXPECT_EQ(Row(1), std::string(77, ' ') + "  1");
  EXPECT_EQ(Row(2), ".50");
  console.Locate(5, 1);
  console.PrintUsing("###", std::int16_t{-7}, true);
  // The sign takes one of the three places, so -7 gets one blank in front.
  EXPECT_EQ(Row(5), " -7");
  EXPECT_EQ(headless::AttrAt(machine, 5, 1), 0x13);
  EXPECT_EQ(Cursor(), std::make_pair(6, 1));
}

TEST_F(ConsoleTest, SetColorGivesTheAttributeAndTheMonochromeRule) {
  struct Case {
    int fore;
    int back;
    std::uint8_t colourAttr;
    std::uint8_t monoAttr;
  };
  // The attribute is (back mod 8) * 16 + fore mod 16, plus 0x80 when fore is 16 or more: 20 on 3
  // gives 0x30 + 4 + 0x80 = 0xB4. In monochrome the background survives only as 7 under a
  // foreground with fore mod 8 = 0, and otherwise becomes 0, so the same pair gives 0x84.
  const std::vector<Case> cases = {
      {7, 0, 0x07, 0x07},  {15, 1, 0x1F, 0x0F}, {14, 4, 0x4E, 0x0E},
      {0, 7, 0x70, 0x70},  {8, 15, 0x78, 0x78},  // fore mod 8 = 0, back mod 8 = 7
      {16, 7, 0xF0, 0xF0}, {7, 7, 0x77, 0x07},  {31, 9, 0x9F, 0x8F},
      {1, 15, 0x71, 0x01}, {20, 3, 0xB4, 0x84},
  };
  // The fixture's machine is a colour one, so a second, monochrome machine runs beside it and each
  // case is checked on both.
  headless::HeadlessHost monoHost(headless::HeadlessHost::Options{.monochrome = true});
  tk::Machine monoMachine(monoHost);
  tk::Console mono(monoMachine);
  ASSERT_TRUE(monoMachine.IsMono());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fore) + "," + std::to_string(c.back));
    console.SetColor(c.fore, c.back);
    EXPECT_EQ(console.CurrentAttr(), c.colourAttr);
    mono.SetColor(c.fore, c.back);
    EXPECT_EQ(mono.CurrentAttr(), c.monoAttr);
    // What is printed carries that attribute.
    mono.Locate(1, 1);
    mono.PrintText("M");
    EXPECT_EQ(headless::AttrAt(monoMachine, 1, 1), c.monoAttr);
  }
}

TEST_F(ConsoleTest, SetColorKeepsAnOmittedColour) {
  console.SetColor(4, 2);
  console.SetColor(std::nullopt, 6);
  // The background becomes 6 while foreground 4 stays, giving 0x64; the next call changes only the
  // foreground, giving 0x6C.
  EXPECT_EQ(console.CurrentAttr(), 0x64);
  console.SetColor(12);
  EXPECT_EQ(console.CurrentAttr(), 0x6C);
}

TEST_F(ConsoleTest, ClearScreenBlanksAllRowsInTheCurrentAttribute) {
  // Row 25 gets text because scrolling never touches it, while ClearScreen must blank it too.
  console.Locate(25, 10);
  console.PrintText("row 25 text");
  console.Locate(3, 3);
  console.PrintText("text");
  console.SetColor(15, 1);
  console.ClearScreen();
  for (int row = 1; row <= tk::kRows; ++row) {
    for (int col = 1; col <= tk::kCols; ++col) {
      // ASSERT ends the test at the first wrong cell; EXPECT could report all 2000.
      ASSERT_EQ(headless::CharAt(machine, row, col), ' ') << row << "," << col;
      ASSERT_EQ(headless::AttrAt(machine, row, col), 31) << row << "," << col;
    }
  }
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(ConsoleTest, LocateKeepsOmittedValuesAndSetsVisibility) {
  // The third argument is the cursor's visibility, 0 for hidden and 1 for shown. When it is
  // omitted, as in the next call, a hidden cursor stays hidden.
  console.Locate(7, 20, 0);
  EXPECT_EQ(Cursor(), std::make_pair(7, 20));
  EXPECT_FALSE(machine.CursorVisible());
  console.Locate(std::nullopt, 30);
  EXPECT_EQ(Cursor(), std::make_pair(7, 30));
  EXPECT_FALSE(machine.CursorVisible());
  console.Locate(9, std::nullopt, 1);
  EXPECT_EQ(Cursor(), std::make_pair(9, 30));
  EXPECT_TRUE(machine.CursorVisible());
}

TEST_F(ConsoleTest, EveryCodeIsPrintedAsOneGlyphCell) {
  // Suit symbols, the down arrow, and the codes that other systems treat as
  // bell, tab, line feed and carriage return.
  const std::string codes = {'\x03', '\x04', '\x05', '\x06', '\x19', '\x07',
                             '\x09', '\x0A', '\x0D', '\x1C', '\xFA', '\0'};
  console.Locate(4, 1);
  console.PrintText(codes);
  // The string is built from a character list, so the final zero byte counts as one of its 12
  // characters, and the cursor ends in column 13.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(headless::CharAt(machine, 4, static_cast<int>(i) + 1),
              static_cast<std::uint8_t>(codes[i]))
        << i;
  }
  EXPECT_EQ(Cursor(), std::make_pair(4, 13));
  // Each of these five glyphs takes three bytes in UTF-8, hence 15 bytes.
  EXPECT_EQ(headless::ScreenRow(machine, 4).substr(0, 15), "♥♦♣♠↓");
}

TEST_F(ConsoleTest, ScreenCharReadsCodeOrAttribute) {
  console.SetColor(10, 5);
  console.Locate(12, 40);
  console.PrintText("Q");
  machine.Page(0)[tk::CellOffset(11, 40)] = 0;  // a stored 0 in the next cell
  EXPECT_EQ(console.ScreenChar(12, 40, 0), 'Q');
  EXPECT_EQ(console.ScreenChar(12, 40, 1), 0x5A);
  // A stored 0 is reported as a blank, 32.
  EXPECT_EQ(console.ScreenChar(12, 41, 0), 32);
  // Reading cells leaves the cursor where printing Q put it.
  EXPECT_EQ(Cursor(), std::make_pair(12, 41));
}

TEST_F(ConsoleTest, PlayToneConvertsTicksAndQueuesTones) {
  console.PlayTone(5000, 0.5F);
  console.PlayTone(800, 1.0F);
  console.PlayTone(0, 0.0F);
  // Even a tone of frequency 0 and length 0 gets its own entry.
  ASSERT_EQ(host.tones().size(), 3U);
  // One tick is 65536 / 1193182 s = 54925.4 us.
  EXPECT_EQ(host.tones()[0].frequency, 5000);
  // Half a tick is 27462.7 microseconds, rounded to the nearest whole one.
  EXPECT_EQ(host.tones()[0].duration, 27463);
  EXPECT_EQ(host.tones()[1].frequency, 800);
  EXPECT_EQ(host.tones()[1].duration, 54925);
  // The second waits for the first to end.
  EXPECT_EQ(host.tones()[1].start, host.tones()[0].start + 27463);
  EXPECT_EQ(host.tones()[2].start, host.tones()[1].start + 54925);
}

TEST(ConsoleClockTest, TimerSecondsHasHundredthsBelowOneDay) {
  struct Case {
    double wall;
    float expected;
  };
  // Hundredths are cut, not rounded: .567 becomes .56. Rounding 86399.999 would give 86400, which
  // is outside the range checked below.
  const std::vector<Case> cases = {
      {43200.567, 43200.56F},
      {0.004, 0.0F},
      {86399.999, 86399.99F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    headless::HeadlessHost host(headless::HeadlessHost::Options{.startSeconds = c.wall});
    tk::Machine machine(host);
    tk::Console console(machine);
    const float t = console.TimerSeconds();
    EXPECT_EQ(t, c.expected);
    EXPECT_LT(t, 86400.0F);
    EXPECT_GE(t, 0.0F);
  }
}

TEST(ConsoleProgramTest, CommandTailLosesLeadingBlanksAndIsUpperCase) {
  struct Case {
    std::string raw;
    std::string tail;
  };
  // Only leading blanks go; the one after the last word stays. Upper-casing changes ASCII letters
  // only, so the byte E9 is kept.
  const std::vector<Case> cases = {
      {"  /b", "/B"}, {"", ""}, {"   ", ""}, {"b x\xE9y ", "B X\xE9Y "}};
  for (const Case& c : cases) {
    headless::HeadlessHost host;
    tk::Machine machine(host, c.raw);
    tk::Console console(machine);
    EXPECT_EQ(console.CommandTail(), c.tail) << c.raw;
  }
}

TEST_F(ConsoleTest, EndProgramShowsTheScreenAndExitsWithZero) {
  console.PrintText("bye");
  const int before = host.presents();
  try {
    // The program ends by an exception rather than a return, so code after this call must not run.
    console.EndProgram();
    FAIL() << "EndProgram returned";
  } catch (const tk::ProgramExit& exit) {
    EXPECT_EQ(exit.status(), 0);
  }
  // Exactly one present is made on the way out, so text printed just before the end is still
  // shown.
  EXPECT_EQ(host.presents(), before + 1);
  EXPECT_EQ(Row(1), "bye");
}

// Every programming error of the layer, with its number and the routine named
// in the report.
TEST_F(ConsoleTest, ProgrammingErrorsAreNumberedReports) {
  struct Case {
    const char* routine;
    int number;
    std::function<void()> call;
  };
  std::string s = "ABC";
  tk::DataList data("one");
  std::string item;
  // The list holds a single item. Reading it here leaves the list used up, so the ReadData case
  // below runs out of data.
  data.ReadData(item);
  // The calls run in order on one shared console and one string of three characters, so position 4
  // is already outside for SetMid. RoundToInt is bounded by the 16-bit range: 32767.5 would become
  // 32768.
  const std::vector<Case> cases = {
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(0); }},
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(26); }},
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(1, 81); }},
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(1, 0); }},
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(1, 1, 2); }},
      {"Locate", tk::kErrIllegalCall, [&] { console.Locate(INT_MIN, INT_MAX, INT_MIN); }},
      {"SetColor", tk::kErrIllegalCall, [&] { console.SetColor(32); }},
      {"SetColor", tk::kErrIllegalCall, [&] { console.SetColor(-1); }},
      {"SetColor", tk::kErrIllegalCall, [&] { console.SetColor(7, 16); }},
      {"SetColor", tk::kErrIllegalCall, [&] { console.SetColor(INT_MIN, INT_MAX); }},
      {"ScreenChar", tk::kErrIllegalCall, [&] { console.ScreenChar(26, 1, 0); }},
      {"ScreenChar", tk::kErrIllegalCall, [&] { console.ScreenChar(1, 81, 1); }},
      {"ScreenChar", tk::kErrIllegalCall, [&] { console.ScreenChar(INT_MAX, INT_MIN, 0); }},
      {"PlayTone", tk::kErrIllegalCall, [&] { console.PlayTone(500, -0.5F); }},
      {"PlayTone", tk::kErrIllegalCall, [&] { console.PlayTone(500, 65536.0F); }},
      {"PlayTone", tk::kErrIllegalCall, [&] { console.PlayTone(-1, 1.0F); }},
      {"PlayTone", tk::kErrIllegalCall, [&] { console.PlayTone(INT_MIN, 1.0F); }},
      {"PrintUsing", tk::kErrBadFormat, [&] { console.PrintUsing("...", 1.0F); }},
      {"PrintUsing", tk::kErrBadFormat, [&] { console.PrintUsing("", std::int16_t{1}); }},
      {"CharOf", tk::kErrIllegalCall, [] { tk::CharOf(256); }},
      {"CharOf", tk::kErrIllegalCall, [] { tk::CharOf(-1); }},
      {"CharOf", tk::kErrIllegalCall, [] { tk::CharOf(INT_MIN); }},
      {"CharCode", tk::kErrIllegalCall, [] { tk::CharCode(""); }},
      {"LeftOf", tk::kErrIllegalCall, [] { tk::LeftOf("AB", -1); }},
      {"MidOf", tk::kErrIllegalCall, [] { tk::MidOf("AB", 0, 1); }},
      {"MidOf", tk::kErrIllegalCall, [] { tk::MidOf("AB", 1, -1); }},
      {"MidOf", tk::kErrIllegalCall, [] { tk::MidOf("AB", INT_MIN, INT_MIN); }},
      {"SetMid", tk::kErrIllegalCall, [&] { tk::SetMid(s, 4, "X"); }},
      {"SetMid", tk::kErrIllegalCall, [&] { tk::SetMid(s, 0, "X"); }},
      {"SetMid", tk::kErrIllegalCall, [&] { tk::SetMid(s, INT_MIN, "X"); }},
      {"SetMid", tk::kErrIllegalCall, [&] { tk::SetMid(s, INT_MAX, "X"); }},
      {"Spaces", tk::kErrIllegalCall, [] { tk::Spaces(-1); }},
      {"RepeatChar", tk::kErrIllegalCall, [] { tk::RepeatChar(-1, 65); }},
      {"RepeatChar", tk::kErrIllegalCall, [] { tk::RepeatChar(2, 256); }},
      {"RepeatChar", tk::kErrIllegalCall, [] { tk::RepeatChar(2, INT_MIN); }},
      {"ReadData", tk::kErrOutOfData, [&] { data.ReadData(item); }},
      {"RoundToInt", tk::kErrOverflow, [] { tk::RoundToInt(32767.5); }},
      {"RoundToInt", tk::kErrOverflow, [] { tk::RoundToInt(-32768.51); }},
      {"Remainder", tk::kErrDivisionByZero, [] { tk::Remainder(5, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    try {
      c.call();
      // ADD_FAILURE does not leave the test, so the remaining cases still run. An exception of
      // another type is not caught here and ends the test.
      ADD_FAILURE() << "no error reported";
    } catch (const tk::ProgramError& error) {
      EXPECT_EQ(error.number(), c.number);
      EXPECT_NE(std::string(error.what()).find(c.routine), std::string::npos) << error.what();
    }
  }
  // A refused call changes nothing.
  EXPECT_EQ(s, "ABC");
  // These are the values of a fresh console. Nothing resets it between cases, so a refused call
  // that had set a colour, moved the cursor or queued a tone before failing would show up here.
  EXPECT_EQ(console.CurrentAttr(), 0x07);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  EXPECT_TRUE(host.tones().empty());
}

}  // namespace
