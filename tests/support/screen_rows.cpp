#include "screen_rows.h"

#include <cstddef>

#include "frontends/common/cp437.h"

namespace test_support {

namespace {

// The glyphs of columns left..right of a row; a cell off the image is a blank.
std::string Glyphs(tk::ConstCellBuffer screen, int row, int left, int right) {
  std::string out;
  for (int col = left; col <= right; ++col) {
    std::uint8_t ch = ' ';
    if (row >= 1 && row <= tk::kRows && col >= 1 && col <= tk::kCols) {
      const auto at = static_cast<std::size_t>((row - 1) * tk::kCols + (col - 1)) * 2;
      if (at < screen.size()) ch = screen[at];
    }
    out += frontends::Cp437ToUtf8(ch);
  }
  return out;
}

}  // namespace

std::string Row(tk::ConstCellBuffer screen, int row) {
  std::string text = Glyphs(screen, row, 1, tk::kCols);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Rows(tk::ConstCellBuffer screen, int first, int last) {
  std::string out;
  for (int row = first; row <= last; ++row) out += Row(screen, row) + "\n";
  return out;
}

std::string Block(tk::ConstCellBuffer screen, int top, int left, int bottom, int right) {
  std::string out;
  for (int row = top; row <= bottom; ++row) out += Glyphs(screen, row, left, right) + "\n";
  return out;
}

}  // namespace test_support
