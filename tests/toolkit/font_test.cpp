#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "toolkit/machine.h"

namespace {

using Shape = std::array<std::uint8_t, 8>;

const Shape& ShapeOf(int code) {
  return tk::Machine::FontShape(static_cast<std::uint8_t>(code));
}

bool Blank(const Shape& s) {
  return std::all_of(s.begin(), s.end(), [](std::uint8_t b) { return b == 0; });
}

// Runs of adjacent dots in one glyph row, left to right.
int Runs(std::uint8_t bits) {
  int runs = 0;
  bool inRun = false;
  for (int bit = 7; bit >= 0; --bit) {
    const bool dot = ((bits >> bit) & 1) != 0;
    if (dot && !inRun) ++runs;
    inRun = dot;
  }
  return runs;
}

int FirstRow(const Shape& s) {
  for (int r = 0; r < 8; ++r) {
    if (s[static_cast<std::size_t>(r)] != 0) return r;
  }
  return -1;
}

int LastRow(const Shape& s) {
  for (int r = 7; r >= 0; --r) {
    if (s[static_cast<std::size_t>(r)] != 0) return r;
  }
  return -1;
}

TEST(FontTest, OnlyNulAndSpaceAreBlank) {
  for (int code = 0; code < 128; ++code) {
    EXPECT_EQ(Blank(ShapeOf(code)), code == 0 || code == 32) << "code " << code;
  }
}

TEST(FontTest, PrintableCharactersAndSuitsAllDiffer) {
  std::map<Shape, int> seen;
  for (int code = 3; code < 127; ++code) {
    if (code > 6 && code < 33) continue;
    const auto [it, fresh] = seen.emplace(ShapeOf(code), code);
    EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second;
  }
}

TEST(FontTest, HighCodesUseTheShapeOfCodeLess128) {
  for (int code = 128; code < 256; ++code) {
    EXPECT_EQ(ShapeOf(code), ShapeOf(code - 128)) << "code " << code;
  }
}

// Orientation checks: the top row comes first and bit 7 is the leftmost dot.
TEST(FontTest, SuitsAndLettersStandTheRightWayRound) {
  struct Case {
    int code;
    int topRuns;     // runs of dots in the first row that has any
    int bottomRuns;  // and in the last one
    const char* what;
  };
  const Case cases[] = {
      {3, 2, 1, "heart: two lobes on top, one point below"},
      {4, 1, 1, "diamond: a point at both ends"},
      {6, 1, 1, "spade: a point on top, a foot below"},
  };
  for (const Case& c : cases) {
    const Shape& s = ShapeOf(c.code);
    EXPECT_EQ(Runs(s[static_cast<std::size_t>(FirstRow(s))]), c.topRuns) << c.what;
    EXPECT_EQ(Runs(s[static_cast<std::size_t>(LastRow(s))]), c.bottomRuns) << c.what;
  }
  // The heart's point is one dot; its widest row lies above it.
  const Shape& heart = ShapeOf(3);
  const std::uint8_t point = heart[static_cast<std::size_t>(LastRow(heart))];
  EXPECT_EQ(point & (point - 1), 0) << "a single dot";
  // 'L': a stem on the left in every row, a foot reaching further right.
  const Shape& l = ShapeOf('L');
  const int foot = LastRow(l);
  for (int r = FirstRow(l); r < foot; ++r) {
    EXPECT_GE(l[static_cast<std::size_t>(r)], 0x40) << "stem in the left half, row " << r;
    EXPECT_LT(l[static_cast<std::size_t>(r)] & 0x0F, l[static_cast<std::size_t>(foot)] & 0x0F);
  }
  // '_' lies on the bottom row, '^' at the top.
  EXPECT_EQ(FirstRow(ShapeOf('_')), 7);
  EXPECT_EQ(FirstRow(ShapeOf('^')), 0);
  EXPECT_LT(LastRow(ShapeOf('^')), 4);
}

}  // namespace
