#include "frontends/window/layout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace window
