// Screens in tests written as what they show: rows of the 80x25 cells as
// UTF-8 text (code page 437 glyphs), so an expected screen reads like one.
//
//   EXPECT_EQ(Rows(run.screen(), 7, 8),
//             "        ┌[FATAL ERROR!!]──...─┐\n"
//             "        │\n");
#pragma once

#include <string>

#include "toolkit/types.h"

namespace test_support {

// Row `row` (1-based) of a screen image, blanks at its end removed.
std::string Row(tk::ConstCellBuffer screen, int row);
// Rows first..last, each as Row gives it and ended by a line feed.
std::string Rows(tk::ConstCellBuffer screen, int first, int last);
// The rectangle top..bottom, left..right (1-based, inclusive), each row in
// full, blanks kept, ended by a line feed.
std::string Block(tk::ConstCellBuffer screen, int top, int left, int bottom, int right);

}  // namespace test_support
