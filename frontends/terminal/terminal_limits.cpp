/*
 * Turns sizes, positions and settings reported from outside into values the host can use, with no
 * state between calls. ScreenCellAt undoes the offset of ScreenOrigin, so drawing and pointer
 * presses agree only if both use the same layout size.
 */
#include "frontends/terminal/terminal_limits.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "toolkit/types.h"

namespace terminal {

TerminalSize LayoutSize(int rows, int cols) {
  return {std::clamp(rows, 1, kMaxLayoutRows), std::clamp(cols, 1, kMaxLayoutCols)};
}

TerminalCell ScreenOrigin(int rows, int cols) {
  // Halves round down: 30 rows by 101 columns give row 2, column 10.
  return {(rows - tk::kRows) / 2, (cols - tk::kCols) / 2};
}

std::optional<tk::PointerPress> ScreenCellAt(int rows, int cols, TerminalCell at) {
  // Must come first: in a smaller layout the offset would still map presses to cells.
  if (rows < tk::kRows || cols < tk::kCols) return std::nullopt;
  const TerminalCell origin = ScreenOrigin(rows, cols);
  // In a 30x100 layout the origin is (2, 10), so terminal cell (2, 10) becomes (1, 1).
  const tk::PointerPress press{at.row - origin.row + 1, at.col - origin.col + 1};
  if (!tk::OnScreen(press)) return std::nullopt;
  return press;
}

std::string NoticeText(int rows, int cols) {
  const std::string need = std::to_string(tk::kCols) + "x" + std::to_string(tk::kRows);
  const std::string candidates[] = {
      "Need " + need + ", have " + std::to_string(cols) + "x" + std::to_string(rows),
      "Need " + need,
      need,
  };
  for (const std::string& text : candidates) {
    if (static_cast<int>(text.size()) <= cols) return text;
  }
  return {};
}

int EscapeDelayMillis(const char* value) {
  if (value == nullptr) return kDefaultEscapeDelay;
  const char* end = value + std::strlen(value);
  long long millis = 0;
  const auto [stop, failure] = std::from_chars(value, end, millis);
  // "25ms" stops early and gets the default; an overflowing number is consumed to its end, so it
  // passes on to the range check.
  if (value == end || stop != end) return kDefaultEscapeDelay;
  // A number too large for the type is as huge as a number can be.
  if (failure == std::errc::result_out_of_range) return value[0] == '-' ? 0 : kMaxEscapeDelay;
  if (failure != std::errc()) return kDefaultEscapeDelay;
  return static_cast<int>(std::clamp<long long>(millis, 0, kMaxEscapeDelay));
}

}  // namespace terminal
