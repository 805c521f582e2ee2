// Screens in tests written as what they show: rows of the 80x25 cells as
// UTF-8 text (code page 437 glyphs), so an expected screen reads like one.
//
//   EXPECT_EQ(Rows(run.screen(), 7, 8),
//             "        ┌[FATAL ERROR!!]──...─┐\n"
//             "        │\n");
//
// These are the one set of cell readers the tests use: rows and blocks as
// glyphs, a run of cells as glyphs or as their code page 437 codes, and a
// single cell's character or attribute. Rows and columns are 1-based; a cell
// off the screen reads as a blank (attribute 0).
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/types.h"

namespace test_support {

// `length` cells of a row from column `col`, as glyphs, blanks kept.
std::string Glyphs(tk::ConstCellBuffer screen, int row, int col, int length);
// `length` cells of a row from column `col`, as their character codes, so
// an expected text can name a code ("\xC9" for a double corner).
std::string Text(tk::ConstCellBuffer screen, int row, int col, int length);
// The codes of a whole row, blanks on the right removed.
std::string RowText(tk::ConstCellBuffer screen, int row);
// One cell's character code and attribute.
std::uint8_t CharAt(tk::ConstCellBuffer screen, int row, int col);
std::uint8_t AttrAt(tk::ConstCellBuffer screen, int row, int col);

// Row `row` (1-based) of a screen image, blanks at its end removed.
std::string Row(tk::ConstCellBuffer screen, int row);
// Rows first..last, each as Row gives it and ended by a line feed.
std::string Rows(tk::ConstCellBuffer screen, int first, int last);
// The rectangle top..bottom, left..right (1-based, inclusive), each row in
// full, blanks kept, ended by a line feed.
std::string Block(tk::ConstCellBuffer screen, int top, int left, int bottom, int right);

}  // namespace test_support
