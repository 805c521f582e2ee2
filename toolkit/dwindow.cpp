#include "toolkit/dwindow.h"

#include "toolkit/screen.h"
#include "toolkit/window_frame.h"

namespace tk {

namespace {

// The module's working state: the current rectangle, the line texts, the
// attributes, the title-recolour flag and the shadow texts.
window_frame::FrameState dwindowState;

// An 80-column cell buffer as the target of a window.
class BufferTarget final : public window_frame::FrameTarget {
 public:
  explicit BufferTarget(CellBuffer buf) : buf_(buf) {}
  void Text(std::string_view text, int row, int col, int attr) override {
    WriteText(buf_, text, row, col, attr);
  }
  void Paint(int top, int left, int bottom, int right, int attr) override {
    PaintBuf(buf_, top, left, bottom, right, attr);
  }
  std::int64_t Cells() const override { return (static_cast<std::int64_t>(buf_.size()) + 1) / 2; }

 private:
  CellBuffer buf_;
};

}  // namespace

FrameChars FrameCharsOf(int frameType) {
  switch (frameType) {
    case 1:  // single line
      return {218, 196, 191, 179, 192, 217};
    case 2:  // double line
      return {201, 205, 187, 186, 200, 188};
    case 3:  // single horizontal, double vertical
      return {214, 196, 183, 186, 211, 189};
    case 4:  // double horizontal, single vertical
      return {213, 205, 184, 179, 212, 190};
    default:  // 0 and anything else: blank, the window is a fill
      return {32, 32, 32, 32, 32, 32};
  }
}

int DrawWindowBuf(Console& console, CellBuffer buf, std::int16_t top, std::int16_t left,
                  std::int16_t bottom, std::int16_t right, std::int16_t& frameType,
                  std::int16_t fore, std::int16_t back, std::int16_t& explode, std::int16_t& shadow,
                  std::int16_t titleColor, std::string& title) {
  BufferTarget target(buf);
  const window_frame::FrameRequest request{top, left, bottom, right, fore, back, titleColor};
  return window_frame::DrawFramedWindow(console, target, dwindowState, request, frameType, explode,
                                        shadow, title);
}

}  // namespace tk
