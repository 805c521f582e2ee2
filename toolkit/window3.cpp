#include "toolkit/window3.h"

#include "toolkit/screen.h"
#include "toolkit/window_frame.h"

namespace tk {

namespace {

// The module's own working state, apart from that of DWINDOW.
window_frame::FrameState window3State;

// A video page as the target of a window: every text goes through PrintAt
// and every attribute box through PaintBox, with the record's page and
// retrace flag.
class PageTarget final : public window_frame::FrameTarget {
 public:
  PageTarget(Machine& machine, int page, int noSync)
      : machine_(machine), page_(page), noSync_(noSync) {}
  void Text(std::string_view text, int row, int col, int attr) override {
    PrintAt(machine_, text, row, col, attr, page_, noSync_);
  }
  void Paint(int top, int left, int bottom, int right, int attr) override {
    PaintBox(machine_, top, left, bottom, right, attr, page_, noSync_);
  }
  std::int64_t Cells() const override { return Machine::kPageSize / 2; }

 private:
  Machine& machine_;
  int page_;
  int noSync_;
};

}  // namespace

int DrawWindow(Console& console, WindowSpec& spec, std::string& title) {
  PageTarget target(console.machine(), spec.page, spec.noSync);
  const window_frame::FrameRequest request{spec.top,  spec.left, spec.bottom,    spec.right,
                                           spec.fore, spec.back, spec.titleColor};
  return window_frame::DrawFramedWindow(console, target, window3State, request, spec.frameType,
                                        spec.explode, spec.shadow, title);
}

}  // namespace tk
