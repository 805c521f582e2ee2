/*
 * Turns cells of a text screen into strings for comparison in tests. Every reader ends in
 * CellByte, which alone checks bounds, so a range that runs off the screen yields blanks instead
 * of failing. Glyphs and Text differ only in encoding, and the row and block readers build on
 * them.
 */
#include "screen_rows.h"

#include <cstddef>

#include "frontends/common/cp437.h"

namespace test_support {

namespace {

// The byte `offset` (0 for the character, 1 for the attribute) of a cell, or
// `blank` for a cell off the screen or the buffer.
std::uint8_t CellByte(tk::ConstCellBuffer screen, int row, int col, int offset,
                      std::uint8_t blank) {
  if (row < 1 || row > tk::kRows || col < 1 || col > tk::kCols) return blank;
  // Callers count from 1 and CellOffset from 0; the attribute byte follows the character byte.
  const std::size_t at = tk::CellOffset(row - 1, col - 1) + static_cast<std::size_t>(offset);
  return at < screen.size() ? screen[at] : blank;
}

}  // namespace

std::uint8_t CharAt(tk::ConstCellBuffer screen, int row, int col) {
  return CellByte(screen, row, col, 0, ' ');
}

std::uint8_t AttrAt(tk::ConstCellBuffer screen, int row, int col) {
  return CellByte(screen, row, col, 1, 0);
}

std::string Glyphs(tk::ConstCellBuffer screen, int row, int col, int length) {
  std::string out;
  // A glyph can take several UTF-8 bytes, so the result may be longer than length.
  for (int i = 0; i < length; ++i) out += frontends::Cp437ToUtf8(CharAt(screen, row, col + i));
  return out;
}

std::string Text(tk::ConstCellBuffer screen, int row, int col, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(CharAt(screen, row, col + i)));
  return out;
}

std::string RowText(tk::ConstCellBuffer screen, int row) {
  std::string text = Text(screen, row, 1, tk::kCols);
  // On an all-blank row the search gives npos, npos + 1 wraps to 0, and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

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
  for (int row = top; row <= bottom; ++row)
    out += Glyphs(screen, row, left, right - left + 1) + "\n";
  return out;
}

}  // namespace test_support
