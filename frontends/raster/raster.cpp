/*
 * Turns a snapshot of the text screen into RGBA dots and does the blink timing in whole numbers.
 * Host time becomes a frame number, then a Phase; LookOf combines that with a cell's attribute and
 * the cursor into a CellLook, which DrawCell paints. Render paints every cell and keeps nothing,
 * while Raster::Update remembers what each cell last showed and paints only the differences.
 */
#include "frontends/raster/raster.h"

#include "toolkit/machine.h"

namespace raster {

namespace {

constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

// 59.92 frames a second as a ratio of integers: frame = micros * 5992 / 1e8.
constexpr std::int64_t kFramesPerUnit = 5992;
constexpr std::int64_t kMicrosPerUnit = 100'000'000;
// Blinking characters change every 16 frames, the cursor every 8.
constexpr std::int64_t kCharFrames = 16;
constexpr std::int64_t kCursorFrames = 8;
// A full blink cycle is 32 frames, which is 4 cursor steps of 8; changing either length means
// changing kPhaseCycle too.
static_assert(kPhaseCycle == 2 * kCharFrames / kCursorFrames);
// The cursor covers these glyph rows.
constexpr int kCursorFirstRow = 6;
constexpr int kCursorLastRow = 7;

// Rounds down where C++ division rounds toward zero: -1 / 16 gives -1, not 0, so blinking stays
// regular across time zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void PutDot(std::span<std::uint8_t> rgba, std::size_t at, Rgb c) {
  rgba[at] = c.r;
  rgba[at + 1] = c.g;
  rgba[at + 2] = c.b;
  rgba[at + 3] = 0xFF;
}

void DrawCell(std::span<std::uint8_t> rgba, int row, int col, const Glyph& glyph,
              const CellLook& look) {
  for (int line = 0; line < kCellHeight; ++line) {
    unsigned bits = look.glyph ? glyph[static_cast<std::size_t>(line)] : 0U;
    // The underline blinks away with its character, but the cursor below does not depend on the
    // glyph and still shows on a hidden one.
    if (look.underline && look.glyph && line == kCellHeight - 1) bits = 0xFF;
    if (look.cursor && line >= kCursorFirstRow && line <= kCursorLastRow) bits = 0xFF;
    const int y = row * kCellHeight + line;
    std::size_t at =
        (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(col) * kCellWidth) * 4;
    for (int dot = 0; dot < kCellWidth; ++dot, at += 4) {
      PutDot(rgba, at, (bits & (0x80U >> dot)) != 0 ? look.fg : look.bg);
    }
  }
}

bool CursorAt(const Screen& screen, int row, int col) {
  return screen.cursorVisible && screen.cursorRow == row && screen.cursorCol == col;
}

}  // namespace

Screen ScreenOf(const tk::Machine& machine) {
  Screen screen;
  screen.cells = machine.ActiveScreen().first(kCellBytes);
  screen.monochrome = machine.IsMono();
  screen.cursorVisible = machine.CursorVisible();
  screen.cursorRow = machine.CursorRow();
  screen.cursorCol = machine.CursorCol();
  return screen;
}

bool Blinks(const Screen& screen) {
  if (screen.cursorVisible) return true;
  // Attributes are the odd bytes, after each character code.
  for (std::size_t i = 1; i < screen.cells.size(); i += 2) {
    if ((screen.cells[i] & 0x80) != 0) return true;
  }
  return false;
}

// The product must fit 64 bits, which holds up to about 1.5e15 micros. One second gives frame 59.
std::int64_t FrameAt(std::int64_t micros) {
  return FloorDiv(micros * kFramesPerUnit, kMicrosPerUnit);
}

std::int64_t FrameStart(std::int64_t frame) {
  // The least micros with FrameAt(micros) == frame: ceil(frame * 1e8 / 5992).
  return -FloorDiv(-frame * kMicrosPerUnit, kFramesPerUnit);
}

Phase PhaseOfFrame(std::int64_t frame) {
  Phase phase;
  phase.charsOn = FloorDiv(frame, kCharFrames) % 2 == 0;
  phase.cursorOn = FloorDiv(frame, kCursorFrames) % 2 == 0;
  return phase;
}

Phase PhaseAt(std::int64_t micros) {
  return PhaseOfFrame(FrameAt(micros));
}

double PhaseMicros() {
  return static_cast<double>(kCursorFrames * kMicrosPerUnit) / static_cast<double>(kFramesPerUnit);
}

std::int64_t NextPhaseChange(std::int64_t micros) {
  // Character changes fall on multiples of 16, which are also multiples of 8, so stepping by
  // cursor periods misses none. Frame 8 itself leads to 16.
  const std::int64_t next = (FloorDiv(FrameAt(micros), kCursorFrames) + 1) * kCursorFrames;
  return FrameStart(next);
}

CellLook LookOf(std::uint8_t attr, bool monochrome, const Phosphor& phosphor, Phase phase,
                bool cursorHere) {
  CellLook look;
  const bool blinkHidden = (attr & 0x80) != 0 && !phase.charsOn;
  look.cursor = cursorHere && phase.cursorOn;
  if (!monochrome) {
    look.fg = kPalette[attr & 0x0FU];
    // Bit 7 means blink, leaving three bits for the background: 9Eh is blinking yellow on blue.
    look.bg = kPalette[(attr >> 4) & 0x07U];
    look.glyph = !blinkHidden;
    return look;
  }
  const Rgb black{};
  // Drops the blink and intensity bits, so F8h counts as reverse just like 70h.
  const std::uint8_t low = attr & 0x77;
  if (low == 0x00) {  // 00h, 08h, 80h, 88h: nothing shows
    look.fg = black;
    look.bg = black;
    look.glyph = false;
  } else if (low == 0x70) {  // reverse: black on the normal colour
    look.fg = black;
    look.bg = phosphor.normal;
    look.glyph = !blinkHidden;
  } else {
    look.fg = (attr & 0x08) != 0 ? phosphor.bright : phosphor.normal;
    look.bg = black;
    look.glyph = !blinkHidden;
    look.underline = (attr & 0x07) == 0x01;
  }
  return look;
}

void Render(const Screen& screen, Phase phase, const Font& font, std::span<std::uint8_t> rgba) {
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      const std::size_t at = tk::CellOffset(row, col);
      const CellLook look = LookOf(screen.cells[at + 1], screen.monochrome, screen.phosphor, phase,
                                   CursorAt(screen, row, col));
      DrawCell(rgba, row, col, font[screen.cells[at]], look);
    }
  }
}

// The font is held by reference and must outlive the Raster.
Raster::Raster(const Font& font) : font_(font), rgba_(kFrameBytes, 0) {
  changed_.reserve(kRows);
}

// The returned list is a member that the next call overwrites.
const std::vector<Rect>& Raster::Update(const Screen& screen, Phase phase) {
  changed_.clear();
  for (int row = 0; row < kRows; ++row) {
    int first = -1;
    int last = -1;
    for (int col = 0; col < kCols; ++col) {
      const std::size_t at = tk::CellOffset(row, col);
      const std::size_t cell = at / 2;  // its place in drawn_
      Drawn now;
      now.code = screen.cells[at];
      now.look = LookOf(screen.cells[at + 1], screen.monochrome, screen.phosphor, phase,
                        CursorAt(screen, row, col));
      // The look still differs once the glyph returns, so a code changed while hidden is drawn
      // then.
      if (!now.look.glyph) now.code = 0;  // background only: any code looks the same
      if (valid_ && drawn_[cell] == now) continue;
      drawn_[cell] = now;
      DrawCell(rgba_, row, col, font_[screen.cells[at]], now.look);
      if (first < 0) first = col;
      last = col;
    }
    if (first >= 0) {
      // Unchanged cells in between are included: changes in columns 3 and 10 give x = 24, w = 64.
      changed_.push_back(Rect{first * kCellWidth, row * kCellHeight,
                              (last - first + 1) * kCellWidth, kCellHeight});
    }
  }
  valid_ = true;
  return changed_;
}

}  // namespace raster
