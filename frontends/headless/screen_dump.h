// Text dumps of the 80x25 cells: characters as UTF-8 glyphs, attributes as
// two hex digits a cell.
#pragma once

#include <string>
#include <vector>

#include "toolkit/machine.h"

namespace headless {

// One row (1-based) of the active page as 80 UTF-8 glyphs.
std::string ScreenRow(const tk::Machine& machine, int row);
// All 25 rows, each ended by a line feed.
std::string ScreenText(const tk::Machine& machine);
// One row of attributes: 80 x 2 hex digits.
std::string AttrRow(const tk::Machine& machine, int row);
// The character code and attribute of a 1-based cell of the active page.
std::uint8_t CharAt(const tk::Machine& machine, int row, int col);
std::uint8_t AttrAt(const tk::Machine& machine, int row, int col);
// Any 4000-byte image (a saved screen, a help page) as 25 lines of text,
// and one row (1-based) of it as 80 glyphs.
std::string ImageText(tk::ConstCellBuffer image);
std::string ImageRow(tk::ConstCellBuffer image, int row);
// An image with every cell holding `ch` in attribute `attr`.
tk::ScreenImage FilledImage(std::uint8_t ch, std::uint8_t attr);

}  // namespace headless
