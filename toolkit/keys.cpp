#include "toolkit/keys.h"

#include <algorithm>

namespace tk {

namespace {

constexpr std::uint8_t kBlank = ' ';

// Mouse driver button numbers (33h/0005h, BX).
constexpr int kLeftButton = 0;
constexpr int kRightButton = 1;

std::int16_t Narrow(int value) {
  return static_cast<std::int16_t>(value);
}

}  // namespace

void EraseLeft(Machine& machine, std::int16_t& row, std::int16_t& col) {
  const int columns = machine.Columns();
  int r = machine.CursorRow();
  int c = machine.CursorCol();
  // Step back one cell; from column 0 to the last column of the row above.
  // The top-left corner has nothing before it and blanks itself.
  if (c > 0) {
    --c;
  } else if (r > 0) {
    --r;
    c = columns - 1;
  }
  machine.SetCursor(r, c);
  // The teletype keeps the cell's attribute and moves the cursor one cell on,
  // back to where it was (to column 2 at the top-left corner). The target is
  // never the last cell of the screen, so this never scrolls.
  machine.Teletype(kBlank);
  row = Narrow(r + 1);
  col = Narrow(c + 1);
}

void ClearToEnd(Machine& machine) {
  const std::uint8_t attr = machine.ReadAttrAtCursor();
  machine.WriteCharAttr(kBlank, attr, machine.Columns() - machine.CursorCol());
}

void ClearToStart(Machine& machine) {
  const std::uint8_t attr = machine.ReadAttrAtCursor();
  const int r = machine.CursorRow();
  const int c = machine.CursorCol();
  machine.SetCursor(r, 0);
  machine.WriteCharAttr(kBlank, attr, c + 1);
  machine.SetCursor(r, c);
}

void ClearSpan(Machine& machine, int first, int last) {
  // Only the cursor's row is ever written: the span is cut to columns
  // 1..Columns(), and an empty span (last < first) writes nothing.
  const int from = std::max(first, 1);
  const int to = std::min(last, static_cast<int>(machine.Columns()));
  if (to < from) return;
  const std::uint8_t attr = machine.ReadAttrAtCursor();
  const int r = machine.CursorRow();
  const int c = machine.CursorCol();
  machine.SetCursor(r, from - 1);
  machine.WriteCharAttr(kBlank, attr, to - from + 1);
  machine.SetCursor(r, c);
}

void FlushKeys(Machine& machine) {
  while (machine.KeyWaiting()) machine.TakeKey();
}

std::int16_t KeyReady(Machine& machine) {
  return machine.KeyWaiting() ? kTrue : kFalse;
}

void PollKey(Machine& machine, int mouseOn, std::int16_t& ascii, std::int16_t& scan,
             std::int16_t& left, std::int16_t& right) {
  KeyCode key{};
  if (machine.KeyWaiting()) key = machine.TakeKey();
  ascii = key.ascii;
  scan = key.scan;
  if (mouseOn != 0) {
    left = Narrow(machine.MousePresses(kLeftButton));
    right = Narrow(machine.MousePresses(kRightButton));
  } else {
    left = 0;
    right = 0;
  }
}

void GetKey(Machine& machine, int mouseOn, std::int16_t& ascii, std::int16_t& scan,
            std::int16_t& left, std::int16_t& right) {
  for (;;) {
    // Without the mouse the only thing to wait for is a key: block for it.
    if (mouseOn == 0 || machine.KeyWaiting()) {
      const KeyCode key = machine.TakeKey();
      // Callers pass one variable for several outputs and rely on this
      // order: it ends up holding the scan code.
      left = 0;
      right = 0;
      ascii = key.ascii;
      scan = key.scan;
      return;
    }
    const int leftPresses = machine.MousePresses(kLeftButton);
    const int rightPresses = machine.MousePresses(kRightButton);
    if (leftPresses != 0 || rightPresses != 0) {
      left = Narrow(leftPresses);
      right = Narrow(rightPresses);
      ascii = 0;
      scan = 0;
      return;
    }
    // Nothing yet: sleep until a key comes or the next tick, then ask the
    // mouse driver again.
    machine.WaitForKeyOrTime(machine.TickStart(machine.Ticks() + 1));
  }
}

void PauseTicks(Machine& machine, std::int16_t ticks) {
  const auto wanted = static_cast<std::uint16_t>(ticks);  // -1 is 65535 ticks
  if (wanted == 0) return;
  std::uint64_t now = machine.Ticks();
  std::uint16_t prev = static_cast<std::uint16_t>(now & 0xFFFFU);
  unsigned counted = 0;
  while (counted < wanted) {
    now = machine.Ticks();
    const auto low = static_cast<std::uint16_t>(now & 0xFFFFU);
    if (low != prev) {
      ++counted;
      prev = low;
      continue;
    }
    // Sleep until the next tick begins; a buffered key does not cut the
    // pause short.
    machine.PauseUntil(machine.TickStart(now + 1));
  }
}

}  // namespace tk
