// Where the 640 x 200 frame goes in a window and how it is scaled there:
// pure arithmetic, tested without a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "frontends/raster/raster.h"
#include "toolkit/input.h"

namespace window {

// The picture's shape: 4:3, so a dot is 1.2 times as tall as it is wide.
inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;
// The first window size when the desktop has room: two window pixels a dot
// across, 4.8 down.
inline constexpr int kPreferredWidth = 1280;
inline constexpr int kPreferredHeight = 960;

// The largest 4:3 rectangle centred in a window of w x h pixels; the rest is
// left black. Empty for an empty window.
raster::Rect PictureIn(int w, int h);

// The first size of the window: 1280 x 960, or the largest 4:3 size (whole
// multiples of 4 x 3) that fits a desktop area of usableW x usableH less
// room for the window's frame; never below 320 x 240.
std::pair<int, int> FirstSize(int usableW, int usableH);

// The text cell (1-based) shown at window pixel (x, y) when the frame fills
// `picture`: the black bars and the scaling taken off, by the same rule as
// ScaleInto (pixel i across shows dot i * 640 / width, and a cell is 8 dots
// wide and 8 high). Nothing for a pixel on a black bar or off the window.
std::optional<tk::PointerPress> CellAtPixel(raster::Rect picture, int x, int y);

// The cell under a finger at (fx, fy), given as fractions of a window of
// w x h pixels (0 up to 1 inside it), as CellAtPixel finds it; nothing for a
// place outside the window or a fraction that is not a number.
std::optional<tk::PointerPress> CellAtFraction(raster::Rect picture, int w, int h, float fx,
                                               float fy);

// Where a 32-bit window pixel keeps red, green and blue.
struct Packing {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t extra = 0;  // bits always set (an alpha channel, opaque)
};

// Scales the part `source` of the frame (`rgba`, raster::kFrameBytes) into
// the picture rectangle of a 32-bit target, nearest dot (crisp): window
// pixel i of the picture shows dot i * 640 / width across and
// j * 200 / height down, so parts scaled one by one meet exactly as the
// whole frame would. Returns the target rectangle written (empty when none).
raster::Rect ScaleInto(std::span<const std::uint8_t> rgba, raster::Rect source,
                       raster::Rect picture, std::uint8_t* pixels, std::size_t pitchBytes,
                       Packing packing);

}  // namespace window
