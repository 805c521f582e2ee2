/*
 * Checks reading the screen back as characters, attributes and rows of UTF-8 text. Rows and
 * columns count from 1 in these reads, while the page is filled through offsets that count from 0.
 */
#include "frontends/headless/screen_dump.h"

#include <gtest/gtest.h>

#include "frontends/headless/headless_host.h"

namespace {

struct Cell {
  int row;
  int col;
};

class ScreenDumpTest : public ::testing::TestWithParam<Cell> {
 protected:
  headless::HeadlessHost host;
  tk::Machine machine{host};
};

// Positions off the 80 x 25 screen read as a blank in attribute 0 instead
// of reading past the page.
TEST_P(ScreenDumpTest, OffScreenCellsReadAsBlank) {
  auto page = machine.Page(0);
  // The fill is neither a blank nor 0, so a read that strays into the page shows.
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = 0xEE;
  const Cell c = GetParam();
  EXPECT_EQ(headless::CharAt(machine, c.row, c.col), ' ');
  EXPECT_EQ(headless::AttrAt(machine, c.row, c.col), 0);
  // Cells such as (1, 0) and (25, 81) lie on a valid row, which would show the fill.
  if (c.row < 1 || c.row > 25) {
    EXPECT_EQ(headless::ScreenRow(machine, c.row), std::string(80, ' '))
        << "an off-screen row shows no cell of the page";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenDumpTest,
                         ::testing::Values(Cell{0, 1}, Cell{26, 1}, Cell{1, 0}, Cell{25, 81},
                                           Cell{-5, -5}, Cell{1000, 1000}));

TEST(ScreenDump, RowsReadAsTheirGlyphs) {
  headless::HeadlessHost host;
  tk::Machine machine(host);
  auto page = machine.Page(0);
  page[0] = 3;                        // heart at row 1, column 1
  page[tk::CellOffset(24, 79)] = 25;  // down arrow at row 25, column 80
  // The heart takes one column but three bytes in UTF-8, so this row is 82 bytes long.
  EXPECT_EQ(headless::ScreenRow(machine, 1), "\xE2\x99\xA5" + std::string(79, ' '));
  EXPECT_EQ(headless::ScreenRow(machine, 25), std::string(79, ' ') + "\xE2\x86\x93");
}

}  // namespace
