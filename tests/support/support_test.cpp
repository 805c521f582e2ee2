#include <gtest/gtest.h>

#include <string>

#include "frontends/headless/screen_dump.h"
#include "support/recording_host.h"
#include "support/screen_rows.h"
#include "toolkit/machine.h"

namespace {

using test_support::Block;
using test_support::Row;
using test_support::Rows;

// Puts code page 437 bytes at a 1-based cell of an image.
void Put(tk::ScreenImage& image, int row, int col, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    image[static_cast<std::size_t>((row - 1) * tk::kCols + (col - 1) + static_cast<int>(i)) * 2] =
        static_cast<std::uint8_t>(bytes[i]);
  }
}

TEST(ScreenRows, GlyphsAsUtf8WithTheBlanksAtTheEndRemoved) {
  tk::ScreenImage image = headless::FilledImage(' ', 0x07);
  Put(image, 1, 1, "\xDA\xC4\xBF");
  Put(image, 2, 1, "\xB3 \xB3 A");
  Put(image, 3, 1, "\xC0\xC4\xD9");
  Put(image, 25, 78, "\x03\x04\x05");

  EXPECT_EQ(Rows(image, 1, 4),
            "┌─┐\n"
            "│ │ A\n"
            "└─┘\n"
            "\n");
  EXPECT_EQ(Row(image, 25), std::string(77, ' ') + "♥♦♣");
  // A rectangle keeps its blanks; cells off the screen read as blanks.
  EXPECT_EQ(Block(image, 2, 2, 3, 6),
            " │ A \n"
            "─┘   \n");
  EXPECT_EQ(Block(image, 25, 79, 26, 81),
            "♦♣ \n"
            "   \n");
}

TEST(RecordingHost, KeepsEachDifferentScreenOnce) {
  test_support::RecordingHost host;
  tk::Machine machine(host);
  host.recordPresents = true;
  machine.Present();
  machine.Present();
  machine.Page(0)[0] = 'x';
  machine.Present();
  ASSERT_EQ(host.presented.size(), 2U);
  EXPECT_EQ(Row(host.presented[0].screen, 1), "");
  EXPECT_EQ(Row(host.presented[1].screen, 1), "x");
  EXPECT_EQ(host.presents(), 3);

  // At the waits: one snapshot while nothing changes, key waits counted.
  host.Type("ab");
  machine.TakeKey();
  machine.TakeKey();
  EXPECT_EQ(host.snapshots.size(), 1U);
  EXPECT_EQ(host.keyWaits, 2);
}

}  // namespace
