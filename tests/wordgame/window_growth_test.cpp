// Which of the game's windows grow from their centre and which appear at
// full size at once, seen in the screens presented while they are drawn.
#include <gtest/gtest.h>

#include <string>

#include "game_harness.h"

namespace wordgame::testing {
namespace {

TEST(Windows, GrowFromTheCentreOrAppearAtOnce) {
  const std::string won = Begin("SCREAM") + Guess("SCREAM");
  struct Case {
    const char* window;
    std::string keys;
    int keyWaits;         // the window is drawn after this many key waits
    int edgeRow;          // the row of its top edge at full size
    int lastRow;          // smaller frames have their top edge on rows up to this
    int left;             // the column of its top-left corner at full size
    int right;            // ... and of its top-right corner
    const char* corners;  // top-left and top-right
    bool grows;
    bool badWordFile = false;
  };
  const Case cases[] = {
      {"title window", "", 0, 2, 12, 13, 67, "\xDA\xBF", true},
      {"fatal error box", "", 0, 7, 11, 9, 71, "\xDA\xBF", true, true},
      {"who sets the secret", "x", 1, 21, 21, 17, 64, "\xDA\xBF", true},
      {"the player types it", "xY", 2, 21, 21, 17, 64, "\xC9\xBB", true},
      {"board frame", "xn", 2, 1, 1, 1, 80, "\xDA\xBF", false},
      {"hint box", "xn", 2, 22, 22, 21, 58, "\xDA\xBF", false},
      {"giving up", "xn{F10}", 3, 21, 21, 17, 64, "\xDA\xBF", true},
      {"result line", won, 16, 18, 18, 9, 71, "\xDA\xBF", true},
      {"you guessed it", won, 16, 21, 21, 17, 64, "\xDA\xBF", false},
      {"top words", won + "x", 17, 3, 8, 9, 71, "\xDA\xBF", false},
      {"play again", won + "x", 17, 21, 21, 17, 64, "\xDA\xBF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    PlayOptions options;
    options.keys = c.keys;
    options.recordPresents = true;
    if (c.badWordFile) options.wordFilePaths = {"no-such-folder/ZEPHOR.DAT"};
    const auto run = Play(options);
    ASSERT_TRUE(run->scriptEnded);
    const std::string topLeft(1, c.corners[0]);
    const std::string topRight(1, c.corners[1]);
    bool full = false;
    bool smaller = false;
    for (const Snapshot& shot : run->host.presented) {
      if (shot.keyWaits != c.keyWaits) continue;
      if (Text(shot.screen, c.edgeRow, c.left, 1) == topLeft &&
          Text(shot.screen, c.edgeRow, c.right, 1) == topRight) {
        full = true;
      }
      for (int row = c.edgeRow; row <= c.lastRow; ++row) {
        for (int col = c.left + 1; col < c.right; ++col) {
          if (Text(shot.screen, row, col, 1) == topLeft) smaller = true;
        }
      }
    }
    EXPECT_TRUE(full);
    EXPECT_EQ(smaller, c.grows);
  }
}

}  // namespace
}  // namespace wordgame::testing
