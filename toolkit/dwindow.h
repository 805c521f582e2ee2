// DWINDOW: a framed window drawn into an 80-column cell buffer, optionally
// growing from its centre, with a title in its top edge and a shadow.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/console.h"
#include "toolkit/types.h"

namespace tk {

// Frame characters of a frame type 0..4, in the order top-left, horizontal,
// top-right, vertical, bottom-left, bottom-right.
struct FrameChars {
  std::uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
FrameChars FrameCharsOf(int frameType);

// Draws the window; resets frameType (when outside 0..4), explode, shadow
// and title in the caller's variables. Returns the number of frames drawn.
int DrawWindowBuf(Console& console, CellBuffer buf, std::int16_t top, std::int16_t left,
                  std::int16_t bottom, std::int16_t right, std::int16_t& frameType,
                  std::int16_t fore, std::int16_t back, std::int16_t& explode, std::int16_t& shadow,
                  std::int16_t titleColor, std::string& title);

}  // namespace tk
