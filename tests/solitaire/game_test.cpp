// Whole games on the headless machine: the board, the move entry, the
// rules, the draw, the end of a game and the statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rig.h"
#include "support/screen_rows.h"

namespace {

using solitaire_test::Card;
using solitaire_test::Rig;
using solitaire_test::RigOptions;
using solitaire_test::Step;
using test_support::AttrAt;
using test_support::CharAt;
using test_support::Glyphs;
using test_support::Row;
using test_support::Rows;

using Piles = std::vector<std::vector<std::string>>;

constexpr std::uint8_t kTable = 0x2F;       // white on green
constexpr std::uint8_t kBlinkTable = 0xAF;  // blinking white on green

// The shot taken while an error message was up (during its pause).
const tk::ScreenImage* ShotWithMessage(const Rig& rig, const std::string& message) {
  for (const auto& shot : rig.host.presented) {
    if (Glyphs(shot.screen, 22, 7, static_cast<int>(message.size())) == message) {
      return &shot.screen;
    }
  }
  return nullptr;
}

int TonesAt(const Rig& rig, int frequency) {
  const auto& tones = rig.host.tones();
  return static_cast<int>(std::count_if(tones.begin(), tones.end(),
                                        [&](const auto& t) { return t.frequency == frequency; }));
}

TEST(Board, FirstDealShowsSeventeenPilesOfThreeAndOneOfOne) {
  Rig rig;  // seed 1
  ASSERT_TRUE(rig.RunProgram(""));
  // Eight piles on each of the first two lines, then two; each pile fanned
  // from its bottom card, the top card's face whole, its corner showing
  // suit above rank.
  EXPECT_EQ(Rows(rig.machine.ActiveScreen(), 1, 25),
            "\n"
            "      Valdorette                                          Deal    Cards\n"
            "                                                            2       52\n"
            "\n"
            "\n"
            "         K7T     2T6     JQ2     2A2     9A4     5A7     3Q7     A6J\n"
            "         ♣♦♦     ♥♠♦     ♦♠♦     ♠♦♣     ♠♣♦     ♠♠♣     ♦♦♠     ♥♠♣\n"
            "               ♦       ♦       ♦       ♣       ♦       ♣       ♠       ♣\n"
            "               T       6       2       2       4       7       7       J\n"
            "\n"
            "         6K3     8QT     4J4     K88     998     JQ5     53T     793\n"
            "         ♣♥♠     ♦♣♣     ♥♠♠     ♠♣♠     ♣♦♥     ♥♥♣     ♥♣♥     ♥♥♥\n"
            "               ♠       ♣       ♠       ♠       ♥       ♣       ♥       ♥\n"
            "               3       T       4       8       8       5       T       3\n"
            "\n"
            "         46K     5\n"
            "         ♣♥♦     ♦\n"
            "               ♦     ♦\n"
            "               K     5\n"
            "\n"
            "\n"
            "         What is your move\n"
            "\n"
            "                           (Q)uit (H)elp (S)huffle\n"
            "\n");
  // Hearts and diamonds in red, clubs and spades in black, on grey faces a
  // pile wide plus four; a table column between piles.
  for (int r : {6, 11, 16}) {
    for (int c = 1; c <= 80; ++c) {
      const std::uint8_t attr = rig.AttrAt(r, c);
      if ((attr & 0x70) != 0x70) {
        EXPECT_EQ(attr, kTable) << r << "," << c;
        continue;
      }
      const std::uint8_t suit = rig.CharAt(r + 1, c);
      if (suit == ' ') continue;  // the rest of a top card's face
      EXPECT_EQ(attr, suit == 3 || suit == 4 ? 0x74 : 0x70) << r << "," << c;
      EXPECT_EQ(rig.AttrAt(r + 1, c), attr) << r + 1 << "," << c;
    }
  }
  EXPECT_EQ(rig.AttrAt(6, 16), 0x74) << "the face in the red top card's colour";
  EXPECT_EQ(rig.AttrAt(6, 17), kTable) << "one table column after the face";
  EXPECT_EQ(rig.AttrAt(2, 7), kTable);
}

struct EntryCase {
  const char* keys;
  Step next;
  int card;  // moveCard after a card entry
  int error;
};

TEST(ReadMove, ParsesEntriesAndCommands) {
  const std::vector<EntryCase> cases = {
      {"7s{Enter}", Step::kMoveEntry, Card("7S"), 0},
      {"TH{Enter}", Step::kMoveEntry, Card("TH"), 0},
      {"10TH{Enter}", Step::kMoveEntry, Card("TH"), 0},  // 1 and 0 are ignored
      {"QD{Enter}", Step::kMoveEntry, Card("QD"), 0},
      {"7{Bksp}8S{Enter}", Step::kMoveEntry, Card("8S"), 0},
      {"{Bksp}{F1}xz9C{Enter}", Step::kMoveEntry, Card("9C"), 0},
      {"Q{Enter}", Step::kEndOfGame, 0, 0},
      {"H{Enter}", Step::kShowHelp, 0, 0},
      {"S{Enter}", Step::kReshuffle, 0, 0},
      {"{Enter}", Step::kShowError, 0, 3},
      {"7{Enter}", Step::kShowError, 0, 3},
      {"7SH", Step::kShowError, 0, 3},  // a third character submits at once
  };
  for (const EntryCase& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    rig.host.Type(c.keys);
    EXPECT_EQ(solitaire::Valdor::TestAccess::Dispatch(rig.game, Step::kReadMove), c.next) << c.keys;
    if (c.next == Step::kMoveEntry) {
      EXPECT_EQ(rig.game.moveCard(), c.card) << c.keys;
    }
    EXPECT_EQ(rig.game.errorCode(), c.error) << c.keys;
    EXPECT_EQ(rig.Row(22), "") << "the entry vanishes while it is handled: " << c.keys;
  }
}

TEST(ReadMove, EntriesThatAreNotCardsGiveTheInputMessage) {
  // HS: no rank letter first; KK: no suit letter second.
  for (const char* keys : {"HS{Enter}", "KK{Enter}"}) {
    Rig rig;
    rig.StartAndDeal();
    rig.host.Type(keys);
    ASSERT_EQ(solitaire::Valdor::TestAccess::Dispatch(rig.game, Step::kReadMove), Step::kMoveEntry)
        << keys;
    EXPECT_LT(rig.game.moveCard(), 1) << keys;
    EXPECT_EQ(solitaire::Valdor::TestAccess::Dispatch(rig.game, Step::kMoveEntry), Step::kShowError)
        << keys;
    EXPECT_EQ(rig.game.errorCode(), 1) << keys;
  }
}

TEST(ReadMove, AnErrorMessageStaysTwentyClockTicks) {
  // From the first screen that shows the message to the first that no
  // longer does: twenty tick boundaries counted from the moment it went up,
  // so more than nineteen whole ticks and no more than twenty.
  const std::string message = "I don't understand your input.";
  for (const char* keys : {"HS{Enter}", "ZZ{Enter}"}) {
    Rig rig;
    rig.host.recordPresents = true;
    ASSERT_TRUE(rig.RunProgram(keys)) << keys;
    const auto& shots = rig.host.presented;
    const auto shown = std::find_if(shots.begin(), shots.end(), [&](const auto& shot) {
      return Glyphs(shot.screen, 22, 7, static_cast<int>(message.size())) == message;
    });
    ASSERT_NE(shown, shots.end()) << keys;
    const auto gone = std::find_if(shown, shots.end(), [&](const auto& shot) {
      return Glyphs(shot.screen, 22, 7, static_cast<int>(message.size())) != message;
    });
    ASSERT_NE(gone, shots.end()) << keys;
    const double ticks = static_cast<double>(gone->micros - shown->micros) / tk::kTickMicros;
    EXPECT_GT(ticks, 19.0) << keys;
    EXPECT_LE(ticks, 20.0) << keys;
  }
}

TEST(Rules, FoundationChainPlaysEveryTopCardAndRedrawsOnce) {
  Rig rig;
  rig.StartAndDeal();
  rig.SetLayout({{"2C", "6H"}, {"7H"}, {"3D", "8H"}, {"9H", "4S"}, {"5H"}}, {"4H", "", "", ""});
  const long drawsBefore = rig.game.tableauDraws();
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "5H{Enter}"));
  EXPECT_EQ(rig.game.position().FoundationTop(1), Card("8H"));
  EXPECT_EQ(rig.game.position().cardsLeft, 4);
  EXPECT_EQ(rig.Layout(), (Piles{{"2C"}, {"3D"}, {"9H", "4S"}}));
  EXPECT_EQ(rig.game.tableauDraws() - drawsBefore, 1);
  EXPECT_EQ(rig.Glyphs(1, 28, 5), "8    ");
  EXPECT_EQ(rig.Glyphs(3, 68, 3), " 4 ");
  EXPECT_EQ(rig.host.tones().size(), 0U) << "no error";
}

TEST(Rules, AcesFillTheFoundationsInTheOrderTheyArrive) {
  Rig rig;
  rig.StartAndDeal();
  rig.SetLayout({{"2C", "AS"}, {"AD"}, {"5C"}});
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "AS{Enter}AD{Enter}"));
  EXPECT_EQ(rig.game.position().FoundationTop(1), Card("AS"));
  EXPECT_EQ(rig.game.position().FoundationTop(2), Card("AD"));
  EXPECT_EQ(rig.game.position().FoundationTop(3), 0);
  EXPECT_EQ(rig.Layout(), (Piles{{"2C"}, {"5C"}}));
}

TEST(Rules, TableauMoveGoesOntoTheNextHigherCardOfItsSuit) {
  Rig rig;
  rig.StartAndDeal();
  rig.SetLayout({{"2C", "7S"}, {"3D", "8S"}, {"6D"}});
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "7S{Enter}"));
  EXPECT_EQ(rig.Layout(), (Piles{{"2C"}, {"3D", "8S", "7S"}, {"6D"}}));
  EXPECT_EQ(rig.game.position().cardsLeft, 5);
  // 6D fits nowhere: no 7D on top, no foundation.
  rig.host.recordPresents = true;
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "6D{Enter}"));
  EXPECT_NE(ShotWithMessage(rig, "That card can't be moved."), nullptr);
  EXPECT_EQ(rig.Layout(), (Piles{{"2C"}, {"3D", "8S", "7S"}, {"6D"}}));
}

struct ArrowCase {
  Piles layout;
  std::string typed;
  int row;
  int col;
  std::string shown;  // rows `row` and `row + 1` while the message is up
};

TEST(Rules, CardThatCannotMoveIsMarkedWithTheArrow) {
  const std::vector<ArrowCase> cases = {
      // A card under another card of its pile.
      {{{"2C", "4D", "6S"}}, "4D", 5, 11, "          ↓\n         246\n"},
      // A King whose foundation is only up to the Jack, with the next
      // suit's Ace on top of a pile.
      {{{"2C", "KH"}, {"AD"}}, "KH", 5, 11, "          ↓\n         2K     A\n"},
      // The third card of the second pile of line 2 (pile 10).
      {{{"2C", "3C", "4C"},
        {"5C", "6C", "7C"},
        {"8C", "9C", "TC"},
        {"JC", "QC", "KC"},
        {"2D", "3D", "4D"},
        {"5D", "6D", "7D"},
        {"8D", "9D", "TD"},
        {"JD", "QD", "KD"},
        {"2S", "3S", "4S"},
        {"5S", "6S", "7H"}},
       "7H",
       10,
       20,
       "                   ↓\n         234     567\n"},
  };
  for (const ArrowCase& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    rig.SetLayout(c.layout, {"JH", "", "", ""});
    rig.host.recordPresents = true;
    ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, c.typed + "{Enter}"));
    const tk::ScreenImage* shot = ShotWithMessage(rig, "That card can't be moved.");
    ASSERT_NE(shot, nullptr) << c.typed;
    EXPECT_EQ(Rows(*shot, c.row, c.row + 1), c.shown) << c.typed;
    EXPECT_EQ(AttrAt(*shot, c.row, c.col), kBlinkTable) << c.typed;
    EXPECT_EQ(rig.game.arrow().row, c.row);
    EXPECT_EQ(rig.game.arrow().col, c.col);
    // After the pause the arrow is gone, and the layout is unchanged.
    EXPECT_EQ(rig.CharAt(c.row, c.col), ' ') << c.typed;
    EXPECT_EQ(rig.Layout(), c.layout) << c.typed;
    EXPECT_EQ(TonesAt(rig, 5000), 1) << c.typed;
  }
}

TEST(Rules, CardOnAFoundationHasNoArrow) {
  Rig rig;
  rig.StartAndDeal();
  rig.SetLayout({{"2C", "4D"}}, {"3H", "", "", ""});
  rig.host.recordPresents = true;
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "2H{Enter}"));
  ASSERT_NE(ShotWithMessage(rig, "That card can't be moved."), nullptr);
  EXPECT_EQ(rig.game.arrow().shown, 0);
  for (const auto& shot : rig.host.presented) {
    for (int r : {5, 10, 15}) EXPECT_EQ(Row(shot.screen, r), "");
  }
}

TEST(Draw, LastReshuffleOpensTheDrawPromptWithItsTone) {
  Rig rig;
  ASSERT_TRUE(rig.RunProgram("S{Enter}S{Enter}"));
  EXPECT_EQ(rig.game.position().shufflesLeft, 0);
  EXPECT_TRUE(rig.game.position().drawOpen);
  EXPECT_EQ(rig.Row(24), std::string(32, ' ') + "(Q)uit (H)elp");
  EXPECT_EQ(rig.Glyphs(22, 7, 29), "Enter a card to draw or move ");
  EXPECT_EQ(rig.AttrAt(22, 7), kBlinkTable);
  EXPECT_EQ(rig.CharAt(3, 61), '0');
  EXPECT_EQ(TonesAt(rig, 5000), 1);
  const auto& g = rig.game.position();
  for (int k = 1; k <= 17; ++k) EXPECT_EQ(g.piles[static_cast<std::size_t>(k)], 3);
}

struct DrawCase {
  Piles layout;
  std::array<std::string, 4> foundations;
  std::string typed;
  Piles after;
  std::string foundationTop;  // of foundation 1
};

TEST(Draw, TakesACardFromAnywhereInAPile) {
  const std::vector<DrawCase> cases = {
      // From under the 5H, the top of its own pile, onto that 5H.
      {{{"2C", "4H", "5H"}, {"9S"}}, {"", "", "", ""}, "4H", {{"2C", "5H", "4H"}, {"9S"}}, ""},
      // The same with the 3H home: to the foundation, and the 5H follows.
      {{{"2C", "4H", "5H"}, {"9S"}}, {"3H", "", "", ""}, "4H", {{"2C"}, {"9S"}}, "5H"},
      // From the bottom of one pile onto the top of another.
      {{{"8S", "4H", "5H"}, {"9S"}}, {"", "", "", ""}, "8S", {{"4H", "5H"}, {"9S", "8S"}}, ""},
  };
  for (const DrawCase& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    rig.SetLayout(c.layout, c.foundations, 0, true);
    ASSERT_TRUE(rig.PlayFrom(Step::kDrawPrompt, c.typed + "{Enter}"));
    EXPECT_EQ(rig.Layout(), c.after) << c.typed;
    EXPECT_EQ(rig.game.position().FoundationTop(1),
              c.foundationTop.empty() ? 0 : Card(c.foundationTop));
    EXPECT_FALSE(rig.game.position().drawOpen) << "the next move prompt ends the draw";
    EXPECT_EQ(rig.Glyphs(22, 7, 21), "   What is your move ");
  }
}

TEST(Draw, RefusalsKeepTheDrawPrompt) {
  struct Case {
    const char* keys;
    const char* message;  // nullptr: no message
    int tones;
  };
  const std::vector<Case> cases = {
      {"2H{Enter}", "I don't understand your input.", 3},  // on a foundation
      {"KK{Enter}", "I don't understand your input.", 3},
      {"9S{Enter}", "That card can't be moved.", 3},  // fits nowhere
      {"S{Enter}", nullptr, 2},                       // only the prompt again
      {"H{Enter}x", nullptr, 2},                      // help, then the prompt
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    rig.SetLayout({{"2C", "4H", "5H"}, {"9S"}}, {"3H", "", "", ""}, 0, true);
    rig.host.recordPresents = true;
    ASSERT_TRUE(rig.PlayFrom(Step::kDrawPrompt, c.keys));
    EXPECT_TRUE(rig.game.position().drawOpen) << c.keys;
    EXPECT_EQ(rig.Glyphs(22, 7, 29), "Enter a card to draw or move ") << c.keys;
    EXPECT_EQ(TonesAt(rig, 5000), c.tones) << c.keys;
    if (c.message != nullptr) {
      EXPECT_NE(ShotWithMessage(rig, c.message), nullptr) << c.keys;
    }
    EXPECT_EQ(rig.Layout(), (Piles{{"2C", "4H", "5H"}, {"9S"}})) << c.keys;
  }
}

TEST(Draw, AfterTheDrawNoShufflesAreLeft) {
  Rig rig;
  rig.StartAndDeal();
  rig.SetLayout({{"2C", "4H", "5H"}, {"9S"}}, {}, 0, true);
  rig.host.recordPresents = true;
  ASSERT_TRUE(rig.PlayFrom(Step::kDrawPrompt, "4H{Enter}S{Enter}"));
  EXPECT_NE(ShotWithMessage(rig, "No shuffles left!"), nullptr);
  EXPECT_EQ(rig.Row(24), std::string(32, ' ') + "(Q)uit (H)elp");
  EXPECT_FALSE(rig.game.position().drawOpen);
}

TEST(EndOfGame, QuitAtTheFirstPromptShowsTheStatistics) {
  Rig rig;
  ASSERT_TRUE(rig.RunProgram("Q{Enter}"));
  // The header stays; the board gives way to the score and the choices.
  EXPECT_EQ(Rows(rig.machine.ActiveScreen(), 1, 25),
            "\n"
            "      Valdorette                                          Deal    Cards\n"
            "                                                            2       52\n"
            "\n"
            "\n"
            "\n"
            "\n"
            "                          Score for this game is 0\n"
            "\n"
            "                      You've won 0 games and lost 1 game\n"
            "\n"
            "                      Average score this session is   0.0\n"
            "\n"
            "                      Average number of cards left is 52.0\n"
            "\n"
            "\n"
            "\n"
            "                          Hit R to resume last game\n"
            "\n"
            "                            Hit Q to return to DOS\n"
            "\n"
            "                       Hit any other key for a new game\n"
            "\n"
            "\n"
            "\n");
}

TEST(EndOfGame, ResumeTakesTheGameBackAndCountsItOnce) {
  Rig before;
  ASSERT_TRUE(before.RunProgram(""));
  Rig rig;
  ASSERT_TRUE(rig.RunProgram("Q{Enter}R"));
  // The board and the prompt as they were before the quit.
  EXPECT_EQ(headless::ScreenText(rig.machine), headless::ScreenText(before.machine));
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(headless::AttrRow(rig.machine, r), headless::AttrRow(before.machine, r));
  EXPECT_EQ(rig.game.statistics().gamesLost, 0);
  EXPECT_EQ(rig.game.statistics().cardsLeftTotal, 0);
  rig.host.Type("Q{Enter}");
  try {
    solitaire::Valdor::TestAccess::Play(rig.game, Step::kReadMove);
  } catch (const headless::ScriptEnded&) {
  }
  EXPECT_EQ(rig.Row(10), std::string(22, ' ') + "You've won 0 games and lost 1 game");
  EXPECT_EQ(rig.game.statistics().cardsLeftTotal, 52);
}

// A game won from the last card, ended with N: a new game is dealt.
void WinAGame(Rig& rig, int shufflesLeft = 1) {
  rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, shufflesLeft);
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}N"));
}
// A game given up at once, ended with N.
void LoseAGame(Rig& rig) {
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "Q{Enter}N"));
}

struct CountCase {
  int won;
  int lost;
  bool win;
  const char* line;
};

TEST(EndOfGame, GameIsPluralUnlessTheCountIsOne) {
  const std::vector<CountCase> cases = {
      {0, 0, false, "You've won 0 games and lost 1 game"},
      {0, 1, false, "You've won 0 games and lost 2 games"},
      {0, 0, true, "You've won 1 game and lost 0 games"},
      {1, 1, true, "You've won 2 games and lost 1 game"},
  };
  for (const CountCase& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    for (int i = 0; i < c.won; ++i) WinAGame(rig);
    for (int i = 0; i < c.lost; ++i) LoseAGame(rig);
    if (c.win) {
      rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"});
      ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}"));
    } else {
      ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "Q{Enter}"));
    }
    EXPECT_EQ(rig.Row(10), std::string(22, ' ') + c.line);
  }
}

TEST(EndOfGame, QuitWithTwentyCardsLeftAndTwoSuitsHome) {
  Rig rig;
  rig.StartAndDeal();
  // 7C to KC and the spades left; hearts, diamonds and six clubs home.
  rig.SetLayout({{"7C", "8C", "9C"},
                 {"TC", "JC", "QC"},
                 {"KC", "AS", "2S"},
                 {"3S", "4S", "5S"},
                 {"6S", "7S", "8S"},
                 {"9S", "TS", "JS"},
                 {"QS", "KS"}},
                {"KH", "6C", "KD", ""});
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "Q{Enter}"));
  EXPECT_EQ(rig.game.statistics().gameScore, 46);
  EXPECT_EQ(rig.Row(8), std::string(26, ' ') + "Score for this game is 46");
  EXPECT_EQ(rig.Row(14), std::string(22, ' ') + "Average number of cards left is 20.0");
}

struct WinCase {
  std::int16_t shufflesLeft;
  int score;
  int fanfares;
};

TEST(EndOfGame, WinScoresAndPlaysTheFanfare) {
  const std::vector<WinCase> cases = {{2, 100, 3}, {1, 90, 2}, {0, 80, 1}};
  for (const WinCase& c : cases) {
    Rig rig;
    rig.StartAndDeal();
    // Every card home but the King of spades, the last card in the tableau.
    rig.SetLayout({{"KS"}}, {"KD", "QS", "KH", "KC"}, c.shufflesLeft);
    ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "KS{Enter}"));
    EXPECT_EQ(rig.game.statistics().gameScore, c.score);
    EXPECT_EQ(rig.Row(8),
              std::string(26, ' ') + "Score for this game is " + std::to_string(c.score));
    EXPECT_EQ(rig.Row(18), "") << "no resume after a win";
    std::vector<int> tones;
    for (const auto& t : rig.host.tones()) tones.push_back(t.frequency);
    std::vector<int> expected;
    for (int i = 0; i < c.fanfares; ++i) {
      for (int f : {500, 1000, 1500, 2000, 2500}) expected.push_back(f);
    }
    EXPECT_EQ(tones, expected) << c.shufflesLeft << " reshuffles left";
    // The four Kings home, and the four suits blinking over the marks of
    // the finished suits, in foundation order.
    EXPECT_EQ(Rows(rig.machine.ActiveScreen(), 1, 4),
              "                           K     K     K     K\n"
              "      Valdorette           ♦     ♠     ♥     ♣            Deal    Cards\n"
              "        ♦ ♠ ♥ ♣                ♦     ♠     ♥     ♣          " +
                  std::to_string(c.shufflesLeft) +
                  "       0\n"
                  "                               K     K     K     K\n");
    for (const int col : {9, 11, 13, 15}) {
      EXPECT_EQ(rig.AttrAt(3, col) & 0x80, 0x80) << "blinking at column " << col;
    }
    EXPECT_EQ(rig.AttrAt(3, 9) & 0x0F, 4) << "diamonds in red";
    EXPECT_EQ(rig.AttrAt(3, 11) & 0x0F, 0) << "spades in black";
    // R after a win is any other key: a new game.
    rig.host.Type("R");
    EXPECT_EQ(solitaire::Valdor::TestAccess::Dispatch(rig.game, Step::kEndOfGame), Step::kNewGame);
    EXPECT_EQ(rig.game.statistics().gamesWon, 2) << "each pass through the end counts";
  }
}

TEST(EndOfGame, ExtendedKeyStartsANewGame) {
  Rig rig;
  rig.StartAndDeal();
  rig.host.Type("{F1}");
  EXPECT_EQ(solitaire::Valdor::TestAccess::Dispatch(rig.game, Step::kEndOfGame), Step::kNewGame);
}

TEST(EndOfGame, QuitRestoresTheStartColours) {
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> cases = {
      {0x07, 0x07}, {0x1E, 0x1E}, {0x9E, 0x1E}};  // a blink bit gives background 9 = 1
  for (const auto& [start, expected] : cases) {
    Rig rig;
    rig.machine.Page(0)[1] = start;
    EXPECT_FALSE(rig.RunProgram("Q{Enter}Q"));
    EXPECT_EQ(rig.game.startAttr(), start);
    EXPECT_EQ(rig.AttrAt(1, 1), expected);
    EXPECT_EQ(rig.AttrAt(25, 80), expected);
    EXPECT_EQ(headless::ScreenText(rig.machine).find_first_not_of(" \n"), std::string::npos);
    EXPECT_TRUE(rig.machine.CursorVisible());
  }
}

TEST(Statistics, TotalsStayRightPastSeveralHundredGames) {
  Rig rig;
  std::string keys;
  for (int i = 0; i < 700; ++i) keys += "Q{Enter}N";
  keys += "Q{Enter}";
  ASSERT_TRUE(rig.RunProgram(keys));
  EXPECT_EQ(rig.game.statistics().gamesLost, 701);
  EXPECT_EQ(rig.game.statistics().cardsLeftTotal, 701 * 52);  // past 32767
  EXPECT_EQ(rig.Row(10), std::string(22, ' ') + "You've won 0 games and lost 701 games");
  EXPECT_EQ(rig.Row(14), std::string(22, ' ') + "Average number of cards left is 52.0");
}

TEST(Statistics, ScoreTotalStaysRightPastSixteenBits) {
  // 400 wins of 90, then a quit with none home.
  Rig rig;
  rig.StartAndDeal();
  for (int i = 0; i < 400; ++i) ASSERT_NO_FATAL_FAILURE(WinAGame(rig));
  ASSERT_TRUE(rig.PlayFrom(Step::kMovePrompt, "Q{Enter}"));
  EXPECT_EQ(rig.game.statistics().scoreTotal, 36000);
  EXPECT_EQ(rig.Row(10), std::string(22, ' ') + "You've won 400 games and lost 1 game");
  EXPECT_EQ(rig.Row(12), std::string(22, ' ') + "Average score this session is  89.8");
}

}  // namespace

namespace {

struct CursorCase {
  const char* keys;  // typed after the title key
  bool shown;        // the cursor at the key wait the keys stop at
};

}  // namespace

// The cursor is shown while a prompt waits and hidden from the moment an
// entry is taken, so it stays hidden at the help page and the end screen.
TEST(Prompt, CursorShowsOnlyWhileAPromptWaits) {
  const CursorCase cases[] = {
      {"", true},                           // the move prompt
      {"7", true},                          // part of an entry typed
      {"H{Enter}", false},                  // the help page
      {"H{Enter}x", true},                  // back at the move prompt
      {"Q{Enter}", false},                  // the end-of-game screen
      {"Q{Enter}R", true},                  // the resumed game's prompt
      {"S{Enter}S{Enter}", true},           // the draw prompt
      {"S{Enter}S{Enter}H{Enter}x", true},  // the draw prompt after help
      {"S{Enter}S{Enter}S{Enter}", true},   // the draw prompt again after S
      {"S{Enter}S{Enter}7S", true},         // part of a draw entry typed
  };
  for (const auto& c : cases) {
    Rig rig;
    ASSERT_TRUE(rig.RunProgram(c.keys)) << c.keys;
    EXPECT_EQ(rig.machine.CursorVisible(), c.shown) << c.keys;
  }
}
