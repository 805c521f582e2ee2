#include "toolkit/screen.h"

#include <cstddef>
#include <cstdint>

namespace tk {

namespace {

// 80 columns of two bytes: the row stride of a screen image and of a page.
constexpr std::int64_t kStrideCells = kCols;
constexpr std::int64_t kImageCells = kScreenBytes / 2;  // 2000
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kFullBlock = 219;

std::uint8_t LowByte(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// Byte positions are computed in 64 bits from the routines' int arguments,
// so no position, however far off, can overflow; a byte is touched only when
// it lies inside its span.
bool Inside(std::size_t size, std::int64_t at) {
  return at >= 0 && at < static_cast<std::int64_t>(size);
}

std::size_t Index(std::int64_t at) {
  return static_cast<std::size_t>(at);
}

void PutByte(std::span<std::uint8_t> bytes, std::int64_t at, std::uint8_t value) {
  if (Inside(bytes.size(), at)) bytes[Index(at)] = value;
}

// Cell index of 1-based (row, col) in rows of `width` cells.
std::int64_t CellIndex(int row, int col, std::int64_t width) {
  return (static_cast<std::int64_t>(row) - 1) * width + (static_cast<std::int64_t>(col) - 1);
}

// The indices [begin, end) within a run of `count` cells starting at cell
// `first` whose cells have a byte inside a span of `size` bytes: the only
// part of the run worth visiting.
struct CellRange {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

CellRange Visible(std::size_t size, std::int64_t first, std::int64_t count) {
  // A cell c owns bytes 2c and 2c + 1; it reaches the span when 2c + 1 >= 0
  // and 2c < size, that is 0 <= c < ceil(size / 2).
  const std::int64_t cells = (static_cast<std::int64_t>(size) + 1) / 2;
  CellRange range;
  range.begin = first < 0 ? -first : 0;
  range.end = count;
  if (cells - first < range.end) range.end = cells - first;
  if (range.end < range.begin) range.end = range.begin;
  return range;
}

// The number of rows or cells a rectangle routine's 8-bit counter runs
// through: nothing for a reversed rectangle, else the count modulo 256.
int Count8(int first, int last) {
  const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
  if (n <= 0) return 0;
  return static_cast<int>(n % 256);
}

// A colour adapter waits for a retrace before each transfer unless noSync;
// a monochrome adapter never does.
bool Synced(const Machine& machine, int noSync) {
  return machine.CrtPort() == Machine::kCrtColour && noSync == 0;
}

// Writes the characters of text with one attribute into consecutive cells,
// running on into the next row; `before` runs before each cell is stored.
template <typename BeforeCell>
void WriteRun(std::span<std::uint8_t> bytes, std::string_view text, std::int64_t firstCell,
              std::uint8_t attr, BeforeCell before) {
  const auto count = static_cast<std::int64_t>(text.size());
  const CellRange range = Visible(bytes.size(), firstCell, count);
  for (std::int64_t i = range.begin; i < range.end; ++i) {
    const std::int64_t at = (firstCell + i) * 2;
    before();
    PutByte(bytes, at, static_cast<std::uint8_t>(text[Index(i)]));
    PutByte(bytes, at + 1, attr);
  }
}

// Stores attr into the attribute byte of every cell of a rectangle whose
// rows are `stride` cells apart.
template <typename BeforeCell>
void PaintRect(std::span<std::uint8_t> bytes, int top, int left, int bottom, int right, int attr,
               std::int64_t stride, BeforeCell before) {
  const int rows = Count8(top, bottom);
  const int cells = Count8(left, right);
  const std::uint8_t value = LowByte(attr);
  for (int r = 0; r < rows; ++r) {
    const std::int64_t rowStart = CellIndex(top, left, stride) + r * stride;
    const CellRange range = Visible(bytes.size(), rowStart, cells);
    for (std::int64_t c = range.begin; c < range.end; ++c) {
      const std::int64_t at = (rowStart + c) * 2 + 1;
      if (!Inside(bytes.size(), at)) continue;
      before();
      bytes[Index(at)] = value;
    }
  }
}

void NoWait() {}

// Blank cells in one attribute from the start of the buffer.
void FillBlanks(CellBuffer buf, std::int64_t cells, int attr) {
  const std::uint8_t value = LowByte(attr);
  const CellRange range = Visible(buf.size(), 0, cells);
  for (std::int64_t c = range.begin; c < range.end; ++c) {
    PutByte(buf, c * 2, kBlank);
    PutByte(buf, c * 2 + 1, value);
  }
}

// Calls plot(row, col) for every 1 dot of the big figures of text, glyph
// row by glyph row, then character by character, bits 7 down to 0.
template <typename Plot>
void ForEachDot(std::string_view text, int row, int col, Plot plot) {
  for (int r = 0; r < 8; ++r) {
    for (std::size_t k = 0; k < text.size(); ++k) {
      const auto& shape = Machine::FontShape(static_cast<std::uint8_t>(text[k]));
      const std::uint8_t bits = shape[static_cast<std::size_t>(r)];
      const std::int64_t figureCol =
          static_cast<std::int64_t>(col) + 8 * static_cast<std::int64_t>(k);
      for (int bit = 7; bit >= 0; --bit) {
        if (((bits >> bit) & 1) == 0) continue;
        plot(static_cast<std::int64_t>(row) + r, figureCol + (7 - bit));
      }
    }
  }
}

std::uint8_t FillChar(std::string_view fill) {
  return fill.empty() ? kFullBlock : static_cast<std::uint8_t>(fill.front());
}

}  // namespace

std::int16_t IsColor(const Machine& machine) {
  return machine.VideoMode() == Machine::kModeMono ? kFalse : kTrue;
}

std::int16_t MakeAttr(int fg, int bg) {
  return static_cast<std::int16_t>(((bg & 15) * 16) | ((fg & 16) * 8) | (fg & 15));
}

void WriteText(CellBuffer buf, std::string_view text, int row, int col, int attr) {
  WriteTextW(buf, text, row, col, attr, kCols);
}

void WriteTextW(CellBuffer buf, std::string_view text, int row, int col, int attr, int width) {
  if (text.empty()) return;
  WriteRun(buf, text, CellIndex(row, col, width), LowByte(attr), NoWait);
}

void PaintBuf(CellBuffer buf, int top, int left, int bottom, int right, int attr) {
  PaintRect(buf, top, left, bottom, right, attr, kStrideCells, NoWait);
}

void PaintBufW(CellBuffer buf, int top, int left, int bottom, int right, int attr, int width) {
  PaintRect(buf, top, left, bottom, right, attr, width, NoWait);
}

void SwapAttrBuf(CellBuffer buf, int oldAttr, int newAttr) {
  const std::uint8_t from = LowByte(oldAttr);
  const std::uint8_t to = LowByte(newAttr);
  for (std::int64_t c = 0; c < kImageCells; ++c) {
    const std::int64_t at = c * 2 + 1;
    if (!Inside(buf.size(), at)) break;
    if (buf[Index(at)] == from) buf[Index(at)] = to;
  }
}

void ClearBuf(CellBuffer buf, int attr) {
  FillBlanks(buf, kImageCells, attr);
}

void ClearBufW(CellBuffer buf, int attr, int rows, int width) {
  // The cell count is a 16-bit product, counted as an unsigned register.
  const std::int64_t product = static_cast<std::int64_t>(rows) * width;
  FillBlanks(buf, product & 0xFFFF, attr);
}

void BigTextBuf(CellBuffer buf, std::string_view text, std::string_view fill, int row, int col,
                int attr) {
  if (text.empty()) return;
  const std::uint8_t ch = FillChar(fill);
  const std::uint8_t value = LowByte(attr);
  ForEachDot(text, row, col, [&](std::int64_t r, std::int64_t c) {
    const std::int64_t at = ((r - 1) * kStrideCells + (c - 1)) * 2;
    PutByte(buf, at, ch);
    PutByte(buf, at + 1, value);
  });
}

void SaveRect(Machine& machine, CellBuffer buf, int top, int left, int bottom, int right, int page,
              int noSync) {
  const bool sync = Synced(machine, noSync);
  const auto video = machine.Page(page);
  const int rows = Count8(top, bottom);
  const int cells = Count8(left, right);
  std::int64_t out = 0;  // the packed buffer position simply advances
  for (int r = 0; r < rows; ++r) {
    const std::int64_t rowStart = CellIndex(top, left, kStrideCells) + r * kStrideCells;
    for (int c = 0; c < cells; ++c, out += 2) {
      const std::int64_t at = (rowStart + c) * 2;
      if (!Inside(video.size(), at) || !Inside(buf.size(), out)) continue;
      if (sync) machine.SyncCell();
      buf[Index(out)] = video[Index(at)];
      PutByte(buf, out + 1, video[Index(at + 1)]);
    }
  }
}

void RestoreRect(Machine& machine, ConstCellBuffer buf, int top, int left, int bottom, int right,
                 int page, int noSync) {
  const bool sync = Synced(machine, noSync);
  const auto video = machine.Page(page);
  const int rows = Count8(top, bottom);
  const int cells = Count8(left, right);
  std::int64_t in = 0;
  for (int r = 0; r < rows; ++r) {
    const std::int64_t rowStart = CellIndex(top, left, kStrideCells) + r * kStrideCells;
    for (int c = 0; c < cells; ++c, in += 2) {
      const std::int64_t at = (rowStart + c) * 2;
      if (!Inside(video.size(), at) || !Inside(buf.size(), in)) continue;
      if (sync) machine.SyncCell();
      video[Index(at)] = buf[Index(in)];
      if (Inside(buf.size(), in + 1)) video[Index(at + 1)] = buf[Index(in + 1)];
    }
  }
}

// A whole page is the rectangle of all 25 rows of 80 cells: the same cells,
// in the same order, packed exactly as a screen image.
void SaveScreen(Machine& machine, CellBuffer buf, int page, int noSync) {
  SaveRect(machine, buf, 1, 1, tk::kRows, tk::kCols, page, noSync);
}

void RestoreScreen(Machine& machine, ConstCellBuffer buf, int page, int noSync) {
  RestoreRect(machine, buf, 1, 1, tk::kRows, tk::kCols, page, noSync);
}

void PrintAt(Machine& machine, std::string_view text, int row, int col, int attr, int page,
             int noSync) {
  if (text.empty()) return;
  const bool sync = Synced(machine, noSync);
  const std::int64_t first = CellIndex(row, col, machine.Columns());
  WriteRun(machine.Page(page), text, first, LowByte(attr), [&] {
    if (sync) machine.SyncCell();
  });
}

void PaintBox(Machine& machine, int top, int left, int bottom, int right, int attr, int page,
              int noSync) {
  const bool sync = Synced(machine, noSync);
  PaintRect(machine.Page(page), top, left, bottom, right, attr, kStrideCells, [&] {
    if (sync) machine.SyncCell();
  });
}

void SwapAttr(Machine& machine, int oldAttr, int newAttr) {
  const std::uint8_t from = LowByte(oldAttr);
  const std::uint8_t to = LowByte(newAttr);
  const auto video = machine.Page(0);
  for (std::int64_t c = 0; c < kImageCells; ++c) {
    const std::size_t at = Index(c * 2 + 1);
    machine.SyncCell();
    if (video[at] != from) continue;
    machine.SyncCell();
    video[at] = to;
  }
}

void BigText(Machine& machine, std::string_view text, std::string_view fill, int row, int col,
             int attr) {
  if (text.empty()) return;
  const std::uint8_t ch = FillChar(fill);
  const std::uint8_t value = LowByte(attr);
  ForEachDot(text, row, col, [&](std::int64_t r, std::int64_t c) {
    // The cursor can only stand on the screen: a dot off it is not drawn.
    if (r < 1 || r > kRows || c < 1 || c > kCols) return;
    machine.SetCursor(static_cast<int>(r - 1), static_cast<int>(c - 1));
    machine.WriteCharAttr(ch, value, 1);
  });
}

}  // namespace tk
