// Cursor-line, keyboard and timing routines, at the hardware cursor of the
// active page and through the keyboard and time-of-day services.
#pragma once

#include <cstdint>

#include "toolkit/machine.h"

namespace tk {

// Blanks the cell before the cursor; returns its 1-based position.
void EraseLeft(Machine& machine, std::int16_t& row, std::int16_t& col);
// The blanking routines use the attribute of the cell under the cursor and
// leave the cursor where it is.
void ClearToEnd(Machine& machine);
void ClearToStart(Machine& machine);
// Columns first..last of the cursor's row. Only that row is ever written:
// the span is cut to the row's columns, and last < first writes nothing.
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
// Waits until the tick count has changed `ticks` times (unsigned 16-bit, so
// -1 is 65535): between ticks-1 and ticks ticks. Keys typed or waiting do
// not end it early; it sleeps on the host between ticks.
void PauseTicks(Machine& machine, std::int16_t ticks);

}  // namespace tk
