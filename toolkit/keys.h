// Cursor-line, keyboard and timing routines, at the hardware cursor of the
// active page and through the keyboard and time-of-day services.
#pragma once

#include <cstdint>

#include "toolkit/machine.h"

namespace tk {

// Blanks the cell before the cursor; returns its 1-based position.
void EraseLeft(Machine& machine, std::int16_t& row, std::int16_t& col);
void ClearToEnd(Machine& machine);
void ClearToStart(Machine& machine);
void ClearSpan(Machine& machine, int first, int last);

void FlushKeys(Machine& machine);
// -1 when a key is waiting (it stays), else 0.
std::int16_t KeyReady(Machine& machine);
// Outputs stored in the order ascii, scan, left, right.
void PollKey(Machine& machine, int mouseOn, std::int16_t& ascii, std::int16_t& scan,
             std::int16_t& left, std::int16_t& right);
// Waits; outputs stored in the order left, right, ascii, scan, so one
// variable passed for several outputs ends up holding the scan code.
void GetKey(Machine& machine, int mouseOn, std::int16_t& ascii, std::int16_t& scan,
            std::int16_t& left, std::int16_t& right);
// Waits until the tick count has changed `ticks` times (unsigned 16-bit).
void PauseTicks(Machine& machine, std::int16_t ticks);

}  // namespace tk
