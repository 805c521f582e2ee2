// The framed-window algorithm shared by DWINDOW (into a cell buffer) and
// WINDOW3 (onto a video page): growth from the centre, the edge texts, the
// title and the shadow. Each module keeps its own FrameState and supplies
// the target its texts and attribute boxes are written to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/console.h"

namespace tk::window_frame {

// Where a window's texts and attribute-only boxes go (1-based positions).
class FrameTarget {
 public:
  virtual ~FrameTarget() = default;
  virtual void Text(std::string_view text, int row, int col, int attr) = 0;
  virtual void Paint(int top, int left, int bottom, int right, int attr) = 0;
  // Cells the target holds, 80 to a row from row 1, column 1: rows whose
  // texts cannot reach them are not visited.
  virtual std::int64_t Cells() const = 0;
};

// A module's working state, kept from call to call as the window modules
// keep it; only the shadow attribute is ever used again by a later call
// (for a negative shadow other than -1 and -2).
struct FrameState {
  int curTop = 0;
  int curLeft = 0;
  int curBottom = 0;
  int curRight = 0;
  std::string topEdge;
  std::string middleRow;
  std::string bottomEdge;
  int frameAttr = 0;
  int titleAttr = 0;
  bool recolourTitle = false;
  std::string shadowLeft;
  std::string shadowBottom;
  int shadowAttr = 0;
};

// The inputs of one window, read at entry.
struct FrameRequest {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int fore = 0;
  int back = 0;
  int titleColor = 0;
};

// Hides the cursor, puts 0 into frameType when it lies outside 0..4, draws
// the window (growing from the centre when explode is -1) and then empties
// the title and sets shadow and explode to 0. Returns the frames drawn; a
// reversed interior (top > bottom or left > right) draws none.
int DrawFramedWindow(Console& console, FrameTarget& target, FrameState& state,
                     const FrameRequest& request, std::int16_t& frameType, std::int16_t& explode,
                     std::int16_t& shadow, std::string& title);

}  // namespace tk::window_frame
