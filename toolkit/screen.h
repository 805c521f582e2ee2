// Low-level screen routines: cells written straight into video memory or
// into a cell buffer, bypassing the console's cursor and colours. Rows and
// columns are 1-based. No call writes outside its buffer or video page.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/machine.h"
#include "toolkit/types.h"

namespace tk {

// -1 unless the video mode is 7 (monochrome), else 0.
std::int16_t IsColor(const Machine& machine);
// ((bg AND 15) x 16) OR ((fg AND 16) x 8) OR (fg AND 15).
std::int16_t MakeAttr(int fg, int bg);

// In-memory buffers (80 columns unless a width is given); never wait.
void WriteText(CellBuffer buf, std::string_view text, int row, int col, int attr);
void WriteTextW(CellBuffer buf, std::string_view text, int row, int col, int attr, int width);
void PaintBuf(CellBuffer buf, int top, int left, int bottom, int right, int attr);
void PaintBufW(CellBuffer buf, int top, int left, int bottom, int right, int attr, int width);
void SwapAttrBuf(CellBuffer buf, int oldAttr, int newAttr);
void ClearBuf(CellBuffer buf, int attr);
void ClearBufW(CellBuffer buf, int attr, int rows, int width);
void BigTextBuf(CellBuffer buf, std::string_view text, std::string_view fill, int row, int col,
                int attr);

// Video memory; a colour adapter waits for a retrace per cell unless noSync.
void SaveScreen(Machine& machine, CellBuffer buf, int page, int noSync);
void RestoreScreen(Machine& machine, ConstCellBuffer buf, int page, int noSync);
void SaveRect(Machine& machine, CellBuffer buf, int top, int left, int bottom, int right, int page,
              int noSync);
void RestoreRect(Machine& machine, ConstCellBuffer buf, int top, int left, int bottom, int right,
                 int page, int noSync);
void PrintAt(Machine& machine, std::string_view text, int row, int col, int attr, int page,
             int noSync);
void PaintBox(Machine& machine, int top, int left, int bottom, int right, int attr, int page,
              int noSync);
// Page 0; waits on every adapter.
void SwapAttr(Machine& machine, int oldAttr, int newAttr);
// Through the video BIOS on the active page; leaves the cursor on the last dot.
void BigText(Machine& machine, std::string_view text, std::string_view fill, int row, int col,
             int attr);

}  // namespace tk
