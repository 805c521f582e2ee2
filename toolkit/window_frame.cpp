/*
 * Draws a bordered window with an optional title and shadow, either at once or as a series of
 * growing frames. DrawFramedWindow puts the interior's current edges into the FrameState, and
 * Frame builds its texts from them, writes them to the target and calls Shadow if one is wanted.
 * Coordinates are those of the interior: the border lies one cell outside it, and the shadow falls
 * to the left and below. Row loops are first cut by ReachingRows to the rows the target can hold.
 */
#include "toolkit/window_frame.h"

#include <algorithm>
#include <optional>

#include "toolkit/dwindow.h"
#include "toolkit/screen.h"

namespace tk::window_frame {

namespace {

constexpr std::uint8_t kShade = 176;
constexpr int kRowCells = 80;

// Rounds towards minus infinity where C++ division truncates: -81 / 80 gives -1 with a remainder,
// so the result is -2. Cell numbers go negative for positions above or left of the target.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The rows r in [first, last] at which a text of `length` cells starting in
// column `col` can reach a target of `cells` cells; the rest write nothing.
struct RowSpan {
  // The defaults form an empty span: a loop from first to last does not run.
  std::int64_t first = 0;
  std::int64_t last = -1;
};

// With 2000 cells, column 1 and length 80, the span is at most rows 1 to 25. With column -2 and
// length 2 it is rows 2 to 26, since such a text counts as lying at the end of the row above. When
// nothing can reach the target, last is less than first.
RowSpan ReachingRows(int first, int last, int col, std::int64_t length, std::int64_t cells) {
  // Text at row r starts at cell s = (r - 1) * 80 + (col - 1) and reaches the
  // target when s < cells and s + length > 0.
  const std::int64_t c = static_cast<std::int64_t>(col) - 1;
  const std::int64_t lowest = FloorDiv(-c - length, kRowCells) + 1;  // s + length > 0
  const std::int64_t highest = FloorDiv(cells - 1 - c, kRowCells);   // s < cells
  RowSpan span;
  // lowest and highest count rows from 0, while r counts from 1.
  span.first = std::max<std::int64_t>(first, lowest + 1);
  span.last = std::min<std::int64_t>(last, highest + 1);
  return span;
}

std::string Edge(std::uint8_t leftChar, std::uint8_t fillChar, std::uint8_t rightChar, int w) {
  std::string text(static_cast<std::size_t>(w) + 2, static_cast<char>(fillChar));
  text.front() = static_cast<char>(leftChar);
  text.back() = static_cast<char>(rightChar);
  return text;
}

// Ties together what the frames of one call share. It holds references, so it must not outlive
// that call.
struct Drawing {
  FrameTarget& target;
  FrameState& state;
  const FrameRequest& request;
  FrameChars chars;
  int shadow;
  const std::string& title;

  // For an interior of rows 10-12 and columns 20-30, the side strip takes columns 17-18 in rows
  // 10-13, and the bottom strip takes columns 17-29 in row 14, which is w + 2 = 13 cells.
  void Shadow() {
    const int w = state.curRight - state.curLeft + 1;
    state.shadowLeft.assign(2, static_cast<char>(kShade));
    state.shadowBottom.assign(static_cast<std::size_t>(w) + 2, static_cast<char>(kShade));
    // -2 gives attribute 8, dark grey on black, and -1 gives black on black. Another negative
    // value keeps the attribute in the state, which may come from an earlier positive shadow.
    if (shadow == -2) state.shadowAttr = MakeAttr(8, 0);
    if (shadow == -1) state.shadowAttr = 0;
    if (shadow < 0) {
      target.Paint(state.curTop, state.curLeft - 3, state.curBottom + 1, state.curLeft - 2,
                   state.shadowAttr);
      target.Paint(state.curBottom + 2, state.curLeft - 3, state.curBottom + 2, state.curRight - 1,
                   state.shadowAttr);
      return;
    }
    // A positive shadow is itself the attribute, and its strips replace the characters beneath as
    // well.
    state.shadowAttr = shadow;
    const RowSpan rows =
        ReachingRows(state.curTop, state.curBottom + 1, state.curLeft - 3, 2, target.Cells());
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
      target.Text(state.shadowLeft, static_cast<int>(r), state.curLeft - 3, state.shadowAttr);
    }
    target.Text(state.shadowBottom, state.curBottom + 2, state.curLeft - 3, state.shadowAttr);
  }

  // The blank middle rows clear the interior, so while a window grows each frame covers the
  // borders of the smaller one before it.
  void Frame() {
    const int w = state.curRight - state.curLeft + 1;
    state.frameAttr = MakeAttr(request.fore, request.back);
    state.topEdge = Edge(chars.topLeft, chars.horizontal, chars.topRight, w);
    state.middleRow = Edge(chars.vertical, ' ', chars.vertical, w);
    state.bottomEdge = Edge(chars.bottomLeft, chars.horizontal, chars.bottomRight, w);

    // The bracketed title follows the top-left corner and leaves at least
    // one horizontal before the top-right corner.
    const auto titleLength = static_cast<std::int64_t>(title.size());
    // With w = 10 a title of 7 still fits: the brackets make it 9 cells, leaving one horizontal.
    // Small early frames may therefore show no title.
    if (!title.empty() && titleLength <= static_cast<std::int64_t>(w) - 3) {
      // The flag is cleared once per call, not per frame. That holds because the width never
      // shrinks during growth, so a title that has fitted once fits in later frames.
      if (request.titleColor != -1) state.recolourTitle = true;
      state.topEdge.replace(1, title.size() + 2, "[" + title + "]");
    }

    target.Text(state.topEdge, state.curTop - 1, state.curLeft - 1, state.frameAttr);
    if (state.recolourTitle) {
      state.titleAttr = MakeAttr(request.titleColor, request.back);
      // Only the title is rewritten, past the corner and the bracket, so the brackets keep the
      // frame's colour.
      target.Text(title, state.curTop - 1, state.curLeft + 1, state.titleAttr);
    }
    const RowSpan rows = ReachingRows(state.curTop, state.curBottom, state.curLeft - 1,
                                      static_cast<std::int64_t>(w) + 2, target.Cells());
    for (std::int64_t r = rows.first; r <= rows.last; ++r) {
      target.Text(state.middleRow, static_cast<int>(r), state.curLeft - 1, state.frameAttr);
    }
    target.Text(state.bottomEdge, state.curBottom + 1, state.curLeft - 1, state.frameAttr);
    if (shadow != 0) Shadow();
  }
};

}  // namespace

int DrawFramedWindow(Console& console, FrameTarget& target, FrameState& state,
                     const FrameRequest& request, std::int16_t& frameType, std::int16_t& explode,
                     std::int16_t& shadowVar, std::string& title) {
  // Every input is read before any of the caller's variables is written.
  const int type = frameType;
  // Only -1 asks for growth; another non-zero value draws a single frame.
  const bool grow = explode == kTrue;
  const int shadow = shadowVar;
  const std::string text = title;

  console.Locate(std::nullopt, std::nullopt, 0);
  state.recolourTitle = false;
  const bool validType = type >= 0 && type <= 4;
  if (!validType) frameType = 0;

  Drawing drawing{target, state, request, FrameCharsOf(validType ? type : 0), shadow, text};
  int frames = 0;
  const int top = request.top;
  const int left = request.left;
  const int bottom = request.bottom;
  const int right = request.right;
  // A reversed interior has no edge texts, and its growth would never end.
  if (top <= bottom && left <= right) {
    if (!grow) {
      state.curTop = top;
      state.curLeft = left;
      state.curBottom = bottom;
      state.curRight = right;
      drawing.Frame();
      frames = 1;
    } else {
      // Start at the centre (never drawn): columns move 3 a frame, rows 1.
      const int halfW = (right - left + 1) / 2;
      // Columns 20-29 give halfW = 5 and start at 25 and 24, an empty interior; the frames then
      // span 22-27 and 20-29. Rows 5-9 start at 7 and 7 and reach 6-8, then 5-9.
      const int halfH = (bottom - top + 1) / 2;
      state.curLeft = left + halfW;
      state.curRight = right - halfW;
      state.curTop = top + halfH;
      state.curBottom = bottom - halfH;
      // The test comes last because a one-cell interior starts at its final size and still needs
      // its frame. The limits on each step make the edges land exactly on their final values,
      // which ends the loop.
      do {
        if (left < state.curLeft) state.curLeft = std::max(state.curLeft - 3, left);
        if (right > state.curRight) state.curRight = std::min(state.curRight + 3, right);
        if (top < state.curTop) state.curTop -= 1;
        if (bottom > state.curBottom) state.curBottom += 1;
        drawing.Frame();
        ++frames;
      } while (state.curLeft != left || state.curRight != right || state.curTop != top ||
               state.curBottom != bottom);
    }
  }

  // This runs even when nothing was drawn, so a caller must set the title, shadow and explode
  // again before the next window.
  title.clear();
  shadowVar = 0;
  explode = 0;
  return frames;
}

}  // namespace tk::window_frame
