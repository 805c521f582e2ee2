#include "frontends/window/layout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace window {

namespace {

// Room a desktop's window frame and title bar take around the picture.
constexpr int kFrameAllowanceW = 16;
constexpr int kFrameAllowanceH = 64;
constexpr int kSmallestUnit = 80;  // 320 x 240

// The first window pixel (from the picture's edge) that shows dot `dot` of
// `dots` over `size` pixels: ceil(dot * size / dots).
int FirstPixelOf(int dot, int size, int dots) {
  return static_cast<int>((static_cast<std::int64_t>(dot) * size + dots - 1) / dots);
}

}  // namespace

raster::Rect PictureIn(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  int pw = w;
  int ph = static_cast<int>(static_cast<std::int64_t>(w) * kAspectHeight / kAspectWidth);
  if (ph > h) {
    ph = h;
    pw = static_cast<int>(static_cast<std::int64_t>(h) * kAspectWidth / kAspectHeight);
  }
  return raster::Rect{(w - pw) / 2, (h - ph) / 2, pw, ph};
}

std::optional<tk::PointerPress> CellAtPixel(raster::Rect picture, int x, int y) {
  const std::int64_t across = static_cast<std::int64_t>(x) - picture.x;
  const std::int64_t down = static_cast<std::int64_t>(y) - picture.y;
  if (picture.w <= 0 || picture.h <= 0 || across < 0 || down < 0 || across >= picture.w ||
      down >= picture.h) {
    return std::nullopt;
  }
  // floor(floor(i * 640 / w) / 8) is floor(i * 80 / w): the cell of the dot.
  const auto col = static_cast<int>(across * tk::kCols / picture.w);
  const auto row = static_cast<int>(down * tk::kRows / picture.h);
  return tk::PointerPress{row + 1, col + 1};
}

std::optional<tk::PointerPress> CellAtFraction(raster::Rect picture, int w, int h, float fx,
                                               float fy) {
  // Checked before the pixel is worked out: a fraction far out of range, or
  // not a number, has no pixel an int can hold.
  if (!(fx >= 0.0F && fx < 1.0F && fy >= 0.0F && fy < 1.0F)) return std::nullopt;
  const auto x = static_cast<int>(static_cast<double>(fx) * w);
  const auto y = static_cast<int>(static_cast<double>(fy) * h);
  return CellAtPixel(picture, x, y);
}

std::pair<int, int> FirstSize(int usableW, int usableH) {
  const int unitsW = (usableW - kFrameAllowanceW) / kAspectWidth;
  const int unitsH = (usableH - kFrameAllowanceH) / kAspectHeight;
  int unit = std::min({kPreferredWidth / kAspectWidth, unitsW, unitsH});
  unit = std::max(unit, kSmallestUnit);
  return {unit * kAspectWidth, unit * kAspectHeight};
}

raster::Rect ScaleInto(std::span<const std::uint8_t> rgba, raster::Rect source,
                       raster::Rect picture, std::uint8_t* pixels, std::size_t pitchBytes,
                       Packing packing) {
  if (picture.w <= 0 || picture.h <= 0 || source.w <= 0 || source.h <= 0) return {};
  const int x0 = FirstPixelOf(source.x, picture.w, raster::kWidth);
  const int x1 = FirstPixelOf(source.x + source.w, picture.w, raster::kWidth);
  const int y0 = FirstPixelOf(source.y, picture.h, raster::kHeight);
  const int y1 = FirstPixelOf(source.y + source.h, picture.h, raster::kHeight);
  if (x1 <= x0 || y1 <= y0) return {};

  // The packed colour of every dot of one frame line, column by column.
  std::vector<std::uint32_t> line(static_cast<std::size_t>(x1 - x0));
  std::vector<int> dotOf(line.size());
  for (int i = x0; i < x1; ++i) {
    dotOf[static_cast<std::size_t>(i - x0)] =
        static_cast<int>(static_cast<std::int64_t>(i) * raster::kWidth / picture.w);
  }
  const std::size_t lineBytes = line.size() * 4;
  int shownDotLine = -1;
  std::uint8_t* previous = nullptr;
  for (int j = y0; j < y1; ++j) {
    const int dotLine =
        static_cast<int>(static_cast<std::int64_t>(j) * raster::kHeight / picture.h);
    std::uint8_t* out = pixels + static_cast<std::size_t>(picture.y + j) * pitchBytes +
                        static_cast<std::size_t>(picture.x + x0) * 4;
    if (dotLine == shownDotLine && previous != nullptr) {
      std::memcpy(out, previous, lineBytes);  // the same dots as the line above
    } else {
      const std::size_t rowStart = static_cast<std::size_t>(dotLine) * raster::kWidth * 4;
      for (std::size_t k = 0; k < line.size(); ++k) {
        const std::size_t at = rowStart + static_cast<std::size_t>(dotOf[k]) * 4;
        line[k] = (std::uint32_t{rgba[at]} << packing.redShift) |
                  (std::uint32_t{rgba[at + 1]} << packing.greenShift) |
                  (std::uint32_t{rgba[at + 2]} << packing.blueShift) | packing.extra;
      }
      std::memcpy(out, line.data(), lineBytes);
      shownDotLine = dotLine;
    }
    previous = out;
  }
  return raster::Rect{picture.x + x0, picture.y + y0, x1 - x0, y1 - y0};
}

}  // namespace window
