// The games' icons, drawn from the machine's own 8x8 font on a grid of
// 16 x 16 dots and written as PNG files at any multiple of 16 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace icons {

inline constexpr int kDots = 16;  // the design grid, dots on a side

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A square picture of side x side pixels, rows top first.
struct Image {
  int side = 0;
  std::vector<Rgba> pixels;
  Rgba At(int x, int y) const { return pixels[static_cast<std::size_t>(y * side + x)]; }
};

// VALDOR: the four suit symbols (spade, heart / diamond, club) in the
// title's red and black on its green table.
Image ValdorArt();
// ZEPHOR: a block bearing the letter Z, twice the font's size, in the
// game's bright white on blue.
Image ZephorArt();

// The picture enlarged to side pixels, each dot a square of side / 16; side
// must be a positive multiple of 16.
Image Scaled(const Image& art, int side);

// The picture as the bytes of a PNG file (8-bit RGBA, nothing but the
// header, the data and the end, so the same picture gives the same bytes;
// the data is deflated, each row unfiltered).
std::string EncodePng(const Image& image);

}  // namespace icons
