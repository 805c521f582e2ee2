#include "frontends/window/layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace window {
namespace {

struct PictureCase {
  int w, h;
  raster::Rect picture;
};

TEST(Picture, IsTheLargestCentredFourByThree) {
  const std::vector<PictureCase> table = {
      {1280, 960, {0, 0, 1280, 960}},     // exactly 4:3
      {1600, 960, {160, 0, 1280, 960}},   // wider: bars left and right
      {1280, 1200, {0, 120, 1280, 960}},  // taller: bars above and below
      {641, 481, {0, 0, 641, 480}},       // odd sizes keep the shape
      {1920, 1080, {240, 0, 1440, 1080}}, {3, 2, {0, 0, 3, 2}}, {0, 480, {0, 0, 0, 0}},
  };
  for (const PictureCase& c : table) {
    EXPECT_EQ(PictureIn(c.w, c.h), c.picture) << c.w << "x" << c.h;
  }
}

TEST(FirstWindowSize, IsTwiceTheDotsOrWhatFits) {
  const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> table = {
      {{1920, 1080}, {1280, 960}},  // room enough
      {{2560, 1440}, {1280, 960}},  // never larger
      {{1366, 768}, {936, 702}},    // a small laptop: 768 less the frame, 4:3
      {{1024, 768}, {936, 702}},   {{800, 600}, {712, 534}},
      {{200, 100}, {320, 240}},  // never below 320 x 240
  };
  for (const auto& [usable, size] : table) {
    EXPECT_EQ(FirstSize(usable.first, usable.second), size) << usable.first << "x" << usable.second;
    EXPECT_EQ(size.first * 3, size.second * 4);
  }
}

std::vector<std::uint8_t> RandomFrame(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> rgba(raster::kFrameBytes);
  for (auto& b : rgba) b = static_cast<std::uint8_t>(random());
  return rgba;
}

TEST(Scaling, EveryWindowPixelShowsItsNearestDot) {
  const std::vector<std::uint8_t> rgba = RandomFrame(7);
  for (const raster::Rect picture : {raster::Rect{0, 0, 1280, 960}, raster::Rect{13, 7, 700, 525},
                                     raster::Rect{0, 0, 640, 480}, raster::Rect{5, 0, 320, 240}}) {
    const int w = picture.x + picture.w + 3;
    const int h = picture.y + picture.h + 2;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w * h), 0xDEADBEEF);
    const raster::Rect out =
        ScaleInto(rgba, {0, 0, 640, 200}, picture, reinterpret_cast<std::uint8_t*>(pixels.data()),
                  static_cast<std::size_t>(w) * 4, Packing{16, 8, 0, 0xFF000000});
    EXPECT_EQ(out, picture);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::uint32_t got = pixels[static_cast<std::size_t>(y * w + x)];
        const bool inside = x >= picture.x && y >= picture.y && x < picture.x + picture.w &&
                            y < picture.y + picture.h;
        if (!inside) {
          ASSERT_EQ(got, 0xDEADBEEF) << "written outside the picture at " << x << "," << y;
          continue;
        }
        const int dx = (x - picture.x) * 640 / picture.w;
        const int dy = (y - picture.y) * 200 / picture.h;
        const std::size_t at = static_cast<std::size_t>(dy * 640 + dx) * 4;
        const std::uint32_t want = 0xFF000000 | (std::uint32_t{rgba[at]} << 16) |
                                   (std::uint32_t{rgba[at + 1]} << 8) | rgba[at + 2];
        ASSERT_EQ(got, want) << x << "," << y << " in a picture " << picture.w << " wide";
      }
    }
  }
}

TEST(Scaling, CellsScaledOneByOneMeetAsTheWholeFrame) {
  // At 4.8 window lines a dot line, cells drawn one at a time must leave no
  // gap and no overlap: the same pixels as the whole frame at once.
  const std::vector<std::uint8_t> rgba = RandomFrame(9);
  const raster::Rect picture{3, 2, 1000, 750};
  const int w = 1010;
  const int h = 760;
  std::vector<std::uint32_t> whole(static_cast<std::size_t>(w * h), 1);
  std::vector<std::uint32_t> parts(static_cast<std::size_t>(w * h), 1);
  ScaleInto(rgba, {0, 0, 640, 200}, picture, reinterpret_cast<std::uint8_t*>(whole.data()),
            static_cast<std::size_t>(w) * 4, Packing{});
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; col += 7) {
      const int cells = std::min(7, 80 - col);
      ScaleInto(rgba, {col * 8, row * 8, cells * 8, 8}, picture,
                reinterpret_cast<std::uint8_t*>(parts.data()), static_cast<std::size_t>(w) * 4,
                Packing{});
    }
  }
  EXPECT_TRUE(whole == parts);
}

TEST(Scaling, ReportsTheWindowRectangleOfAPart) {
  const std::vector<std::uint8_t> rgba(raster::kFrameBytes, 0);
  std::vector<std::uint32_t> pixels(1280 * 960);
  // The cursor's cell at row 20, column 79 in a 1280 x 960 picture: 16
  // pixels across; 38 or 39 lines down, from line ceil(160 * 4.8) = 768.
  const raster::Rect out =
      ScaleInto(rgba, {632, 160, 8, 8}, {0, 0, 1280, 960},
                reinterpret_cast<std::uint8_t*>(pixels.data()), 1280 * 4, Packing{});
  EXPECT_EQ(out, (raster::Rect{1264, 768, 16, 39}));
  EXPECT_EQ(ScaleInto(rgba, {0, 0, 0, 8}, {0, 0, 1280, 960},
                      reinterpret_cast<std::uint8_t*>(pixels.data()), 1280 * 4, Packing{}),
            raster::Rect{});
}

struct PressCase {
  raster::Rect picture;
  int x, y;
  std::optional<tk::PointerPress> cell;
};

TEST(PointerCell, TakesOffTheBarsAndTheScaling) {
  const std::vector<PressCase> table = {
      // 1280 x 960, no bars: 16 x 38.4 pixels a cell.
      {{0, 0, 1280, 960}, 0, 0, tk::PointerPress{1, 1}},
      {{0, 0, 1280, 960}, 15, 38, tk::PointerPress{1, 1}},
      {{0, 0, 1280, 960}, 16, 39, tk::PointerPress{2, 2}},
      {{0, 0, 1280, 960}, 1279, 959, tk::PointerPress{25, 80}},
      {{0, 0, 1280, 960}, 1280, 500, std::nullopt},
      {{0, 0, 1280, 960}, 500, 960, std::nullopt},
      {{0, 0, 1280, 960}, -1, 0, std::nullopt},
      // 1920 x 1080: bars of 240 pixels left and right.
      {{240, 0, 1440, 1080}, 239, 500, std::nullopt},
      {{240, 0, 1440, 1080}, 240, 0, tk::PointerPress{1, 1}},
      {{240, 0, 1440, 1080}, 240 + 1439, 1079, tk::PointerPress{25, 80}},
      {{240, 0, 1440, 1080}, 240 + 1440, 540, std::nullopt},
      {{240, 0, 1440, 1080}, 960, 540, tk::PointerPress{13, 41}},
      // Bars above and below.
      {{0, 120, 1280, 960}, 640, 119, std::nullopt},
      {{0, 120, 1280, 960}, 640, 120, tk::PointerPress{1, 41}},
      {{0, 120, 1280, 960}, 640, 1080, std::nullopt},
      // No picture yet.
      {{0, 0, 0, 0}, 0, 0, std::nullopt},
  };
  for (const PressCase& c : table) {
    EXPECT_EQ(CellAtPixel(c.picture, c.x, c.y), c.cell)
        << c.x << "," << c.y << " in a picture " << c.picture.w << "x" << c.picture.h << " at "
        << c.picture.x << "," << c.picture.y;
  }
}

// A finger's place comes as fractions of the window: inside it, the cell of
// that pixel; anything else, not a number included, no press at all.
TEST(PointerCell, AFingerOutsideTheWindowOrNotANumberPressesNothing) {
  const raster::Rect picture{167, 0, 666, 500};  // in a window of 1000 x 500
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float fx, fy;
    std::optional<tk::PointerPress> cell;
  } cases[] = {
      {0.5F, 0.99F, tk::PointerPress{25, 41}},
      {0.168F, 0.0F, tk::PointerPress{1, 1}},
      {0.1F, 0.5F, std::nullopt},  // on the bar at the left
      {1.0F, 0.5F, std::nullopt},
      {-0.01F, 0.5F, std::nullopt},
      {0.5F, 1.0F, std::nullopt},
      {1e30F, 0.5F, std::nullopt},
      {0.5F, -1e30F, std::nullopt},
      {nan, 0.5F, std::nullopt},
      {0.5F, nan, std::nullopt},
      {inf, -inf, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellAtFraction(picture, 1000, 500, c.fx, c.fy), c.cell) << c.fx << "," << c.fy;
  }
}

// A press lands on the cell whose dots are drawn under it, at any scale: a
// frame whose every dot is coloured by its cell, scaled, read back pixel by
// pixel.
TEST(PointerCell, IsTheCellDrawnUnderThePointer) {
  std::vector<std::uint8_t> rgba(raster::kFrameBytes);
  for (int dy = 0; dy < raster::kHeight; ++dy) {
    for (int dx = 0; dx < raster::kWidth; ++dx) {
      const std::size_t at = static_cast<std::size_t>(dy * raster::kWidth + dx) * 4;
      rgba[at] = static_cast<std::uint8_t>(dx / raster::kCellWidth + 1);
      rgba[at + 1] = static_cast<std::uint8_t>(dy / raster::kCellHeight + 1);
    }
  }
  for (const raster::Rect picture :
       {raster::Rect{0, 0, 641, 481}, raster::Rect{13, 7, 700, 525}, raster::Rect{3, 1, 333, 250},
        raster::Rect{0, 0, 1919, 1439}}) {
    const int w = picture.x + picture.w;
    const int h = picture.y + picture.h;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    ScaleInto(rgba, {0, 0, raster::kWidth, raster::kHeight}, picture,
              reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::size_t>(w) * 4,
              Packing{16, 8, 0, 0});
    for (int y = picture.y; y < h; ++y) {
      for (int x = picture.x; x < w; ++x) {
        const std::uint32_t shown =
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                   static_cast<std::size_t>(x)];
        const tk::PointerPress drawn{static_cast<int>((shown >> 8) & 0xFF),
                                     static_cast<int>((shown >> 16) & 0xFF)};
        ASSERT_EQ(CellAtPixel(picture, x, y), drawn) << x << "," << y << " in " << picture.w;
      }
    }
  }
}

}  // namespace
}  // namespace window
