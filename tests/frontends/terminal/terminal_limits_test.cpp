#include "frontends/terminal/terminal_limits.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace terminal {
namespace {

TEST(LayoutSizeTest, HoldsTheReportedSizeToBoundedMemory) {
  struct Case {
    int rows, cols;
    int wantRows, wantCols;
  };
  const Case cases[] = {
      {25, 80, 25, 80},
      {60, 200, 60, 200},
      {kMaxLayoutRows, kMaxLayoutCols, kMaxLayoutRows, kMaxLayoutCols},
      {3000, 3000, kMaxLayoutRows, kMaxLayoutCols},
      {32767, 32767, kMaxLayoutRows, kMaxLayoutCols},
      {65535, 65535, kMaxLayoutRows, kMaxLayoutCols},
      {INT_MAX, 100, kMaxLayoutRows, 100},
      {10, 20, 10, 20},
      {0, 0, 1, 1},
      {-5, -5, 1, 1},
  };
  for (const Case& c : cases) {
    const TerminalSize size = LayoutSize(c.rows, c.cols);
    EXPECT_EQ(size.rows, c.wantRows) << c.rows << "x" << c.cols;
    EXPECT_EQ(size.cols, c.wantCols) << c.rows << "x" << c.cols;
  }
  // A few megabytes of the terminal library's cells at most.
  EXPECT_LE(kMaxLayoutRows * kMaxLayoutCols, 200'000);
}

TEST(NoticeTextTest, FitsAnyWidth) {
  struct Case {
    int rows, cols;
    const char* text;
  };
  const Case cases[] = {
      {24, 79, "Need 80x25, have 79x24"},
      {20, 70, "Need 80x25, have 70x20"},
      {1, 22, "Need 80x25, have 22x1"},
      {1, 21, "Need 80x25, have 21x1"},
      {1, 20, "Need 80x25"},
      {5, 10, "Need 80x25"},
      {5, 9, "80x25"},
      {1, 5, "80x25"},
      {1, 4, ""},
      {1, 1, ""},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string text = NoticeText(c.rows, c.cols);
    EXPECT_EQ(text, c.text) << c.rows << "x" << c.cols;
    EXPECT_LE(static_cast<int>(text.size()), std::max(c.cols, 0));
  }
}

TEST(EscapeDelayTest, IsHeldToASaneRange) {
  struct Case {
    const char* value;  // null: unset
    int millis;
  };
  const Case cases[] = {
      {nullptr, kDefaultEscapeDelay},
      {"", kDefaultEscapeDelay},
      {"abc", kDefaultEscapeDelay},
      {"10x", kDefaultEscapeDelay},
      {" 10", kDefaultEscapeDelay},
      {"0", 0},
      {"10", 10},
      {"500", 500},
      {"501", kMaxEscapeDelay},
      {"100000000", kMaxEscapeDelay},
      {"99999999999999999999999", kMaxEscapeDelay},
      {"-1", 0},
      {"-99999999999999999999999", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeDelayMillis(c.value), c.millis) << (c.value ? c.value : "unset");
  }
}

// A press in the terminal lands on the screen cell drawn there: the
// centring offset taken off, nothing beside the screen or at the notice.
TEST(ScreenCellAtTest, TakesOffTheCentringOffset) {
  const struct {
    int rows, cols;
    TerminalCell at;
    std::optional<tk::PointerPress> cell;
  } cases[] = {
      // 80x25 exactly: no offset.
      {25, 80, {0, 0}, tk::PointerPress{1, 1}},
      {25, 80, {24, 79}, tk::PointerPress{25, 80}},
      {25, 80, {12, 40}, tk::PointerPress{13, 41}},
      {25, 80, {25, 40}, std::nullopt},
      {25, 80, {12, 80}, std::nullopt},
      // 120x40: the screen starts at row 7, column 20.
      {40, 120, {7, 20}, tk::PointerPress{1, 1}},
      {40, 120, {31, 99}, tk::PointerPress{25, 80}},
      {40, 120, {6, 20}, std::nullopt},
      {40, 120, {7, 19}, std::nullopt},
      {40, 120, {32, 50}, std::nullopt},
      {40, 120, {20, 100}, std::nullopt},
      // An odd spare cell goes below and to the right.
      {26, 81, {0, 0}, tk::PointerPress{1, 1}},
      {26, 81, {25, 80}, std::nullopt},
      // Wider than the old mouse encoding could tell (223 columns).
      {60, 400, {40, 200}, tk::PointerPress{24, 41}},
      {60, 400, {17, 160}, tk::PointerPress{1, 1}},
      // Too small: the notice is shown, and no press counts.
      {24, 80, {0, 0}, std::nullopt},
      {25, 79, {3, 3}, std::nullopt},
      {0, 0, {0, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScreenCellAt(c.rows, c.cols, c.at), c.cell)
        << c.rows << "x" << c.cols << " at " << c.at.row << "," << c.at.col;
  }
}

}  // namespace
}  // namespace terminal
