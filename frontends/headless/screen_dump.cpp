/*
 * Turns the machine's active screen, or a stored image, into text. The Screen functions hand the
 * active screen to the Image functions, which build their rows through AppendImageRow, while
 * AttrRow, CharAt and AttrAt look at single cells. Positions count from 1 and pass through CellAt,
 * so one off the screen gives a blank instead of a read outside the buffer.
 */
#include "frontends/headless/screen_dump.h"

#include <cstdio>

#include "frontends/common/cp437.h"

namespace headless {

namespace {

// A cell off the screen reads as a blank in attribute 0 (kNoCell).
constexpr std::size_t kNoCell = tk::kScreenBytes;

// The offset of a 1-based cell, or kNoCell off the screen.
std::size_t CellAt(int row, int col) {
  if (row < 1 || row > tk::kRows || col < 1 || col > tk::kCols) return kNoCell;
  return tk::CellOffset(row - 1, col - 1);
}

// The widest glyph takes three bytes of UTF-8.
constexpr std::size_t kRowBytes = tk::kCols * 3;

void AppendImageRow(std::string& out, tk::ConstCellBuffer image, int row) {
  for (int col = 1; col <= tk::kCols; ++col) {
    const std::size_t at = CellAt(row, col);
    // kNoCell is just past the last byte of a full screen, so one size test covers both a bad row
    // and a short image.
    out += frontends::Cp437Utf8(at < image.size() ? image[at] : std::uint8_t{' '});
  }
}

}  // namespace

std::string ImageRow(tk::ConstCellBuffer image, int row) {
  std::string out;
  out.reserve(kRowBytes);
  AppendImageRow(out, image, row);
  return out;
}

std::string ScreenRow(const tk::Machine& machine, int row) {
  return ImageRow(machine.ActiveScreen(), row);
}

std::string ScreenText(const tk::Machine& machine) {
  return ImageText(machine.ActiveScreen());
}

std::string ImageText(tk::ConstCellBuffer image) {
  std::string out;
  // Room for 25 rows of at most 241 bytes, 6025 in all.
  out.reserve((kRowBytes + 1) * tk::kRows);
  for (int row = 1; row <= tk::kRows; ++row) {
    AppendImageRow(out, image, row);
    out += '\n';
  }
  return out;
}

tk::ScreenImage FilledImage(std::uint8_t ch, std::uint8_t attr) {
  tk::ScreenImage image{};
  for (std::size_t i = 0; i < image.size(); i += 2) {
    image[i] = ch;
    image[i + 1] = attr;
  }
  return image;
}

std::string AttrRow(const tk::Machine& machine, int row) {
  std::string out;
  // Two digits and the terminator; attribute 7 gives "07", keeping columns aligned.
  char hex[3];
  for (int col = 1; col <= tk::kCols; ++col) {
    std::snprintf(hex, sizeof hex, "%02X", AttrAt(machine, row, col));
    out += hex;
  }
  return out;
}

std::uint8_t CharAt(const tk::Machine& machine, int row, int col) {
  const std::size_t at = CellAt(row, col);
  return at == kNoCell ? std::uint8_t{' '} : machine.ActiveScreen()[at];
}

std::uint8_t AttrAt(const tk::Machine& machine, int row, int col) {
  const std::size_t at = CellAt(row, col);
  return at == kNoCell ? std::uint8_t{0} : machine.ActiveScreen()[at + 1];
}

}  // namespace headless
