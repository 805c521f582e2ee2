#include "toolkit/console.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "toolkit/pc_timer.h"
#include "toolkit/text.h"
#include "toolkit/types.h"

namespace tk {

namespace {

// The text area that scrolls is rows 1-24 (0-based 0-23); row 25 never moves.
constexpr int kLastTextRow = kRows - 2;

[[noreturn]] void IllegalCall(const char* routine, const char* what, long value) {
  throw ProgramError(kErrIllegalCall, std::string(routine) + ": " + what + " " +
                                          std::to_string(value) + " is out of range");
}

}  // namespace

Console::Console(Machine& machine) : machine_(machine) {}

std::uint8_t Console::CurrentAttr() const {
  const int blink = fore_ >= 16 ? 128 : 0;
  return static_cast<std::uint8_t>(blink + (back_ % 8) * 16 + fore_ % 16);
}

void Console::Locate(std::optional<int> row, std::optional<int> col, std::optional<int> cursorOn) {
  if (row && (*row < 1 || *row > kRows)) IllegalCall("Locate", "row", *row);
  if (col && (*col < 1 || *col > kCols)) IllegalCall("Locate", "column", *col);
  if (cursorOn && *cursorOn != 0 && *cursorOn != 1) {
    IllegalCall("Locate", "cursor flag", *cursorOn);
  }
  const int r = row ? *row - 1 : machine_.CursorRow();
  const int c = col ? *col - 1 : machine_.CursorCol();
  machine_.SetCursor(r, c);
  if (cursorOn) machine_.SetCursorVisible(*cursorOn == 1);
  pendingWrap_ = false;
}

void Console::SetColor(std::optional<int> fore, std::optional<int> back) {
  if (fore && (*fore < 0 || *fore > 31)) IllegalCall("SetColor", "foreground", *fore);
  if (back && (*back < 0 || *back > 15)) IllegalCall("SetColor", "background", *back);
  if (fore) fore_ = *fore;
  if (back) back_ = *back % 8;
  // A monochrome adapter shows a background only as reverse video: black
  // on the "white" background 7.
  if (machine_.IsMono() && !(fore_ % 8 == 0 && back_ % 8 == 7)) back_ = 0;
}

void Console::ClearScreen() {
  auto page = machine_.Page(machine_.ActivePage());
  const std::uint8_t attr = CurrentAttr();
  for (std::size_t at = 0; at < kScreenBytes; at += 2) {
    page[at] = ' ';
    page[at + 1] = attr;
  }
  machine_.SetCursor(0, 0);
  pendingWrap_ = false;
}

void Console::LineEnd() {
  pendingWrap_ = false;
  const int row = machine_.CursorRow();
  if (row < kLastTextRow) {
    machine_.SetCursor(row + 1, 0);
    return;
  }
  // On row 24 or 25: rows 1-24 scroll up one row, row 25 stays.
  auto page = machine_.Page(machine_.ActivePage());
  const std::size_t rowBytes = static_cast<std::size_t>(kCols) * 2;
  for (std::size_t at = 0; at < CellOffset(kLastTextRow, 0); ++at) {
    page[at] = page[at + rowBytes];
  }
  const std::uint8_t attr = CurrentAttr();
  for (std::size_t at = CellOffset(kLastTextRow, 0); at < CellOffset(kLastTextRow + 1, 0);
       at += 2) {
    page[at] = ' ';
    page[at + 1] = attr;
  }
  machine_.SetCursor(kLastTextRow, 0);
}

// Every code, the control codes 0-31 included, is shown as its code page 437
// glyph in one cell: this layer gives none of them a control meaning.
void Console::PutChar(std::uint8_t ch) {
  if (pendingWrap_) LineEnd();
  const int row = machine_.CursorRow();
  const int col = machine_.CursorCol();
  auto page = machine_.Page(machine_.ActivePage());
  const std::size_t at = CellOffset(row, col);
  page[at] = ch;
  page[at + 1] = CurrentAttr();
  if (col == kCols - 1) {
    pendingWrap_ = true;  // the cursor stays shown in column 80
  } else {
    machine_.SetCursor(row, col + 1);
  }
}

void Console::PrintItem(std::string_view item) {
  // An item that fits on a row is not split: start it on a new row when
  // it would run past column 80.
  const auto col = static_cast<std::size_t>(machine_.CursorCol()) + 1;
  if (!item.empty() && col != 1 && col - 1 + item.size() > static_cast<std::size_t>(kCols)) {
    LineEnd();
  }
  for (const char c : item) PutChar(static_cast<std::uint8_t>(c));
}

void Console::PrintText(std::string_view text, bool lineEnd) {
  PrintItem(text);
  if (lineEnd) LineEnd();
}

void Console::PrintNumber(int n, bool lineEnd) {
  PrintItem(NumberText(n) + " ");
  if (lineEnd) LineEnd();
}

void Console::PrintSpaces(int n) {
  if (n <= 0) return;
  for (int i = 0; i < n % kCols; ++i) PutChar(' ');
}

void Console::PrintTab(int n) {
  const int target = n < 1 ? 1 : ((n - 1) % kCols) + 1;
  // With a pending wrap the cursor is still shown in column 80, and that is
  // the column compared with.
  int col = machine_.CursorCol() + 1;
  if (col > target) {
    LineEnd();
    col = 1;
  }
  for (; col < target; ++col) PutChar(' ');
}

void Console::PrintUsing(std::string_view format, std::int16_t value, bool lineEnd) {
  // A formatted number is written as it comes, without the fit rule.
  for (const char c : FormatUsing(format, value)) PutChar(static_cast<std::uint8_t>(c));
  if (lineEnd) LineEnd();
}

void Console::PrintUsing(std::string_view format, float value, bool lineEnd) {
  for (const char c : FormatUsing(format, static_cast<double>(value))) {
    PutChar(static_cast<std::uint8_t>(c));
  }
  if (lineEnd) LineEnd();
}

int Console::ScreenChar(int row, int col, int wantAttr) {
  if (row < 1 || row > kRows) IllegalCall("ScreenChar", "row", row);
  if (col < 1 || col > kCols) IllegalCall("ScreenChar", "column", col);
  const auto screen = machine_.ActiveScreen();
  const std::size_t at = CellOffset(row - 1, col - 1);
  if (wantAttr != 0) return screen[at + 1];
  return screen[at] == 0 ? ' ' : screen[at];
}

float Console::TimerSeconds() {
  double s = machine_.SecondsSinceMidnight();
  if (!std::isfinite(s)) s = 0.0;
  s = std::fmod(s, 86400.0);
  if (s < 0) s += 86400.0;
  // Whole hundredths, as the system clock gives them.
  const double hundredths = std::floor(s * 100.0);
  auto t = static_cast<float>(hundredths / 100.0);
  if (t >= 86400.0F) t = std::nextafter(86400.0F, 0.0F);
  return t;
}

void Console::PlayTone(int freq, float ticks) {
  // NaN fails the comparison and is reported too.
  if (!(ticks >= 0.0F && ticks <= 65535.0F)) {
    throw ProgramError(kErrIllegalCall,
                       "PlayTone: duration " + std::to_string(ticks) + " ticks is out of range");
  }
  if (freq < 0) IllegalCall("PlayTone", "frequency", freq);
  const double micros = static_cast<double>(ticks) * static_cast<double>(kTimerCyclesPerTick) *
                        1e6 / static_cast<double>(kTimerHz);
  machine_.PlayTone(freq, static_cast<Micros>(std::llround(micros)));
}

std::string Console::CommandTail() const {
  return UpperCase(TrimLeft(machine_.CommandTailRaw()));
}

void Console::EndProgram() {
  machine_.Present();
  throw ProgramExit(0);
}

}  // namespace tk
