// Start-up: the colour option, the title screen and the help page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rig.h"
#include "support/screen_rows.h"

namespace {

using solitaire_test::Rig;
using solitaire_test::RigOptions;
using solitaire_test::Step;
using test_support::AttrAt;
using test_support::CharAt;
using test_support::Glyphs;
using test_support::Row;
using test_support::Rows;

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

struct ColourCase {
  const char* tail;
  bool monochrome;
  bool colour;
};

TEST(StartUp, ColourOptionFromTheCommandTailOrTheDisplay) {
  const std::vector<ColourCase> cases = {
      {"", false, true},        {"/B", false, false},   {"/b", false, false}, {"b", false, false},
      {"xyzb q", false, false}, {"/A /C", false, true}, {"", true, false},    {"/B", true, false},
  };
  for (const ColourCase& c : cases) {
    Rig rig(RigOptions{c.tail, c.monochrome, 3});
    ASSERT_TRUE(rig.RunProgram("")) << c.tail;
    const auto& g = rig.game.colours();
    const std::string what = std::string("tail '") + c.tail + (c.monochrome ? "' mono" : "'");
    EXPECT_EQ(g.colourOn, c.colour ? -1 : 0) << what;
    if (c.colour) {
      EXPECT_EQ(g.tableBack, 2) << what;
      EXPECT_EQ(g.suitColour, (std::array<std::int16_t, 4>{4, 4, 0, 0})) << what;
      EXPECT_EQ(g.redSymbolAttr, 36);
      EXPECT_EQ(g.blackSymbolAttr, 32);
      EXPECT_EQ(g.helpTextAttr, 31);
      EXPECT_EQ(g.helpHintAttr, 30);
    } else {
      EXPECT_EQ(g.tableBack, 0) << what;
      EXPECT_EQ(g.suitColour, (std::array<std::int16_t, 4>{0, 0, 0, 0})) << what;
      for (int attr : {g.redSymbolAttr, g.blackSymbolAttr, g.helpTextAttr, g.helpHintAttr}) {
        EXPECT_EQ(attr, 15) << what;
      }
    }
    // The table and a card on it: red or black on grey with colour, black
    // on grey (reverse video on a monochrome display) without.
    EXPECT_EQ(rig.AttrAt(2, 7), c.colour ? 0x2F : 0x0F) << what;
    const int first = rig.game.position().deck[1];
    const int red = c.colour && solitaire::SuitOf(first) < 2 ? 4 : 0;
    EXPECT_EQ(rig.AttrAt(6, 10), 0x70 + red) << what;
  }
}

TEST(StartUp, TitleScreenWithColourAnimatesUntilAKey) {
  Rig rig;
  rig.host.Type("x{wait 30}");
  rig.host.recordPresents = true;
  solitaire::Valdor::TestAccess::SolitaireStartUp(rig.game);
  ASSERT_FALSE(rig.host.presented.empty());
  const tk::ScreenImage& shot = rig.host.presented.back().screen;
  EXPECT_EQ(Row(shot, 24),
            std::string(11, ' ') + "To suppress color, exit and restart like this: VALDOR/B");
  EXPECT_EQ(Glyphs(shot, 12, 33, 10), "Valdorette");
  // Letters alternate black and red on green; the pattern swaps each pass.
  const std::uint8_t first = AttrAt(shot, 12, 33);
  EXPECT_TRUE(first == 0x20 || first == 0x24);
  for (int i = 1; i < 11; ++i) {
    EXPECT_NE(AttrAt(shot, 12, 33 + i), AttrAt(shot, 12, 32 + i)) << i;
  }
  EXPECT_EQ(Glyphs(shot, 22, 62, 14), "Rel. 3.0  9/89");
  EXPECT_EQ(AttrAt(shot, 22, 62), 0x20) << "credits in black on green";
  // The large symbols: a spade block from row 8, column 5, in black on
  // green; a heart from row 9, column 19 in red.
  bool spade = false;
  bool heart = false;
  for (int r = 8; r <= 15; ++r) {
    for (int c = 5; c <= 12; ++c) {
      if (CharAt(shot, r, c) == 6 && AttrAt(shot, r, c) == 32) spade = true;
    }
  }
  for (int r = 9; r <= 16; ++r) {
    for (int c = 19; c <= 26; ++c) {
      if (CharAt(shot, r, c) == 3 && AttrAt(shot, r, c) == 36) heart = true;
    }
  }
  EXPECT_TRUE(spade);
  EXPECT_TRUE(heart);
  // The first pass starts with a black letter.
  EXPECT_EQ(AttrAt(rig.host.presented.front().screen, 12, 33), 0x20);
  // The key that ended the title is gone: it does not reach the prompt.
  EXPECT_EQ(rig.machine.KeysBuffered(), 0U);
  EXPECT_TRUE(rig.host.ScriptEmpty());
}

TEST(StartUp, AnimationKeepsRunningWhileNoKeyComes) {
  Rig rig;
  rig.host.Type("{wait 40}x{wait 30}");
  rig.host.recordPresents = true;
  solitaire::Valdor::TestAccess::SolitaireStartUp(rig.game);
  // Passes start black and red by turns: the colour of the first letter
  // changes from one pass to the next.
  std::vector<std::uint8_t> firstLetter;
  for (const auto& frame : rig.host.presented) {
    if (Glyphs(frame.screen, 12, 33, 10) == "Valdorette") {
      firstLetter.push_back(AttrAt(frame.screen, 12, 33));
    }
  }
  ASSERT_GT(firstLetter.size(), 4U);
  EXPECT_EQ(firstLetter.front(), 0x20);
  EXPECT_NE(std::find(firstLetter.begin(), firstLetter.end(), 0x24), firstLetter.end());
  // Eleven letters a pass, passes of three ticks: the phase has toggled on
  // through many passes, and the title key was still taken.
  EXPECT_TRUE(rig.host.ScriptEmpty());
  EXPECT_GT(rig.host.elapsed(), 40 * 54000);
}

TEST(StartUp, TitleScreenWithoutColourIsPlain) {
  Rig rig(RigOptions{"/b", false, 1});
  rig.host.Type("x");
  solitaire::Valdor::TestAccess::SolitaireStartUp(rig.game);
  // The four suits eight cells tall, the title still, the credits.
  EXPECT_EQ(Rows(rig.machine.ActiveScreen(), 8, 24),
            "       ♠                                                             ♣♣♣\n"
            "      ♠♠♠          ♥♥ ♥♥                                ♦            ♣♣♣\n"
            "     ♠♠♠♠♠        ♥♥♥♥♥♥♥                              ♦♦♦         ♣♣ ♣ ♣♣\n"
            "    ♠♠♠♠♠♠♠       ♥♥♥♥♥♥♥                             ♦♦♦♦♦        ♣♣♣♣♣♣♣\n"
            "    ♠♠♠♠♠♠♠       ♥♥♥♥♥♥♥       Valdorette           ♦♦♦♦♦♦♦       ♣♣ ♣ ♣♣\n"
            "    ♠♠ ♠ ♠♠        ♥♥♥♥♥                              ♦♦♦♦♦           ♣\n"
            "       ♠            ♥♥♥                                ♦♦♦           ♣♣♣\n"
            "      ♠♠♠            ♥                                  ♦\n"
            "\n"
            "\n"
            "                                                             Written by\n"
            "                                                             the contributors\n"
            "                                                             How to play:\n"
            "                                                             see the README\n"
            "                                                             Rel. 3.0  9/89\n"
            "\n"
            "                            Press any key to begin\n");
  EXPECT_EQ(rig.AttrAt(12, 33), 0x0F);
  EXPECT_EQ(rig.AttrAt(22, 62), 0x0F);
  EXPECT_EQ(rig.machine.KeysBuffered(), 0U);
}

TEST(StartUp, NoColourMarksAreVisible) {
  Rig rig(RigOptions{"/b", false, 1});
  rig.StartAndDeal();
  rig.SetLayout({{"2C"}}, {"KH", "", "", ""});
  EXPECT_EQ(rig.CharAt(3, 9), 3);
  EXPECT_EQ(rig.AttrAt(3, 9), 0x0F) << "white on black, not black on black";
  EXPECT_EQ(rig.AttrAt(1, 28), 0x70) << "the card face: black on grey";
}

TEST(Help, PageLayout) {
  Rig rig;
  rig.StartAndDeal();
  const tk::ScreenImage& help = rig.game.helpImage();
  // The frame around the whole screen with its title, and the hint at
  // its foot.
  EXPECT_EQ(Rows(help, 1, 2),
            "╔[How to play Valdorette]══════════════════════════════════════════════════════╗\n"
            "║                                                                              ║\n");
  EXPECT_EQ(Rows(help, 24, 25),
            "║                         <Hit any key to continue>                            ║\n"
            "╚══════════════════════════════════════════════════════════════════════════════╝\n");
  EXPECT_EQ(AttrAt(help, 1, 3), 0x1E) << "title in yellow on blue";
  EXPECT_EQ(AttrAt(help, 24, 27), 30);
  EXPECT_EQ(AttrAt(help, 10, 40), 31);
  // Twenty lines at column 8: paragraphs split by empty rows, their first
  // lines indented by three blanks, no line past 65 characters.
  const std::vector<int> empty = {5, 11, 16, 21};
  const std::vector<int> firsts = {3, 6, 12, 17, 22};
  for (int r = 3; r <= 22; ++r) {
    const std::string text = Trimmed(Glyphs(help, r, 8, 72));
    const bool isEmpty = std::find(empty.begin(), empty.end(), r) != empty.end();
    const bool isFirst = std::find(firsts.begin(), firsts.end(), r) != firsts.end();
    EXPECT_EQ(text.empty(), isEmpty) << "row " << r;
    EXPECT_LE(text.size(), 65U) << "row " << r;
    if (isFirst) {
      EXPECT_EQ(text.substr(0, 4).find_first_not_of(' '), 3U) << "row " << r;
    } else if (!isEmpty) {
      EXPECT_NE(text[0], ' ') << "row " << r;
    }
    EXPECT_EQ(Trimmed(Glyphs(help, r, 2, 6)), "") << "row " << r;
  }
  EXPECT_NE(Glyphs(help, 8, 8, 65).find("eight of spades"), std::string::npos);
}

TEST(Help, ShowsThePageAndBringsTheBoardBack) {
  Rig rig;
  ASSERT_TRUE(rig.RunProgram(""));
  const std::string screen = headless::ScreenText(rig.machine);
  std::vector<std::string> attrs;
  for (int r = 1; r <= 25; ++r) attrs.push_back(headless::AttrRow(rig.machine, r));

  rig.host.recordPresents = true;
  ASSERT_TRUE(rig.PlayFrom(Step::kReadMove, "H{Enter}xH{Enter}y"));
  // Shown twice, each time exactly the page composed at start-up.
  int shown = 0;
  for (const auto& shot : rig.host.presented) {
    if (shot.screen == rig.game.helpImage()) ++shown;
  }
  EXPECT_GE(shown, 2);
  EXPECT_EQ(headless::ScreenText(rig.machine), screen);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(headless::AttrRow(rig.machine, r), attrs[static_cast<std::size_t>(r - 1)]) << r;
  }
  EXPECT_TRUE(rig.machine.CursorVisible());
}

}  // namespace
