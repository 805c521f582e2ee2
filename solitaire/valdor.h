// VALDOR, the fan-layout patience: the module state of the game and its
// routines. The rules live in rules.h; the game keeps its position private,
// asks the rules where a card may go, plays it and draws the result. Play
// is a set of flow steps run by one dispatch loop: each step does its work
// and names the step that follows, so the stack stays flat from move to
// move and from game to game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "solitaire/pointer.h"
#include "solitaire/rules.h"
#include "toolkit/console.h"
#include "toolkit/datalist.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"
#include "toolkit/random.h"
#include "toolkit/types.h"

namespace solitaire {

// The program's stored text list: the 20 help lines, then the title
// screen's credits and release line.
extern const std::string_view kTextList;

class Valdor {
 public:
  enum class Step {
    kNewGame,
    kMovePrompt,
    kReadMove,
    kMoveEntry,  // a card typed at the move prompt
    kTryMove,
    kPlayCard,
    kDrawPrompt,
    kDrawEntry,  // a card typed at the draw prompt
    kShowError,
    kShowHelp,
    kReshuffle,
    kEndOfGame,
    kShowHint,  // ? at a prompt, with hints on
    kUndo,      // U at a prompt, with undo on
  };

  // The colour choices of the start-up.
  struct Colours {
    std::array<std::int16_t, 4> suitColour{};
    std::int16_t tableBack = tk::kGreen;
    std::int16_t colourOn = tk::kTrue;
    std::int16_t redSymbolAttr = 36;
    std::int16_t blackSymbolAttr = 32;
    std::int16_t helpTextAttr = 31;
    std::int16_t helpHintAttr = 30;
  };

  // Statistics since the program started. The four totals are 64-bit: in
  // 16 bits the cards-left total would wrap after some 630 games.
  struct Statistics {
    std::int64_t gamesWon = 0;
    std::int64_t gamesLost = 0;
    std::int64_t scoreTotal = 0;
    std::int64_t cardsLeftTotal = 0;
    std::int16_t gameScore = 0;
    float avgScore = 0.0F;
    float avgCardsLeft = 0.0F;
  };

  // Where the arrow over a card that cannot move was last drawn.
  struct Arrow {
    std::int16_t row = 0;
    std::int16_t col = 0;
    std::int16_t shown = tk::kFalse;
  };

  // With options.seed, deals from that seed instead of the clock; with
  // options.hints, ? at a prompt shows the next move of a winning line;
  // with options.undo, U at a prompt takes back the last move.
  // The game installs its pointer handler on the machine for its lifetime.
  explicit Valdor(tk::Machine& machine, const tk::GameOptions& options = {});
  ~Valdor();
  Valdor(const Valdor&) = delete;
  Valdor& operator=(const Valdor&) = delete;

  // The whole program: start-up, title, then game after game. Returns only
  // by an exception: tk::ProgramExit after Q at the end of a game.
  void Run();
  // The tests' one way to the flow steps, start-up and a position of their
  // own, which are private: defined by the tests alone
  // (tests/solitaire/test_access.h), as Zephor::TestAccess is.
  struct TestAccess;

  // A read-only view of the state.
  const Position& position() const { return position_; }
  const Statistics& statistics() const { return stats_; }
  const Colours& colours() const { return colours_; }
  const Arrow& arrow() const { return arrow_; }
  const tk::ScreenImage& helpImage() const { return helpImage_; }
  // The card of the last entry (below 1 when it named no card) and the
  // last error shown.
  std::int16_t moveCard() const { return moveCard_; }
  std::int16_t errorCode() const { return errorCode_; }
  std::int16_t startAttr() const { return startAttr_; }
  // How often the tableau has been drawn (a chain of foundation moves
  // draws it once, at its end).
  long tableauDraws() const { return tableauDraws_; }

  // What a pointer press would see on the screen now.
  PressView pressView() const;
  // The letters the move or draw prompt takes.
  std::string EntryLetters() const;
  // What a key does at that prompt, `accepted` being its letters: Enter
  // sends the entry, Backspace takes a letter back, a letter it takes is
  // typed, and any other key is not taken.
  enum class EntryKey { kSend, kErase, kLetter, kIgnored };
  static EntryKey EntryKeyOf(int ascii, const std::string& accepted);
  // How many letters stand at the prompt once the keys still in the buffer
  // are read, from `typed` shown now: a press takes those back too.
  int TypedAfterBuffer(int typed) const;

  // The rank letter and suit symbol of a card.
  static std::string RankLetter(int card);
  static std::string SuitSymbol(int card);

 private:
  // Runs flow steps from `first` on, for ever (until an exception).
  void Play(Step first);
  // Runs one flow step and returns the next.
  Step Dispatch(Step step);

  // Start-up: the colours, the help page, the generator and the title.
  void SolitaireStartUp();
  // Puts a position on the table and draws its counters, foundations and
  // tableau.
  void LoadPosition(const Position& position);

  // Keeps what a move or a reshuffle is about to change, for undo.
  void RememberForUndo();
  // Draws the whole board for the position: counters, foundations, marks
  // and tableau on a cleared table.
  void RedrawBoard();

  // Start-up steps.
  void ChooseColours();
  void ComposeHelpPage();
  void SeedGenerator();
  void ShowTitle();
  void AnimateTitle();

  // The board.
  void DrawHeader();
  void DrawTableau();
  void DrawFoundation(int f, std::int16_t card);
  void MarkCard(int card);
  // Takes the arrow MarkCard drew off the screen.
  void EraseMark();
  void PrintCount(std::int64_t n);
  void PrintCardsLeft();
  // The menu line on row 24 and its column.
  std::string_view MenuLine() const;
  int MenuColumn() const;
  // The colour of the completed-suit marks and the blinking win symbols.
  int MarkColour(int suit) const;
  // Walks the piles in layout order as they are drawn: visit(start, n, r, c)
  // for the pile of n cards from deck position start, drawn at row r,
  // column c; a visit returning true ends the walk.
  template <typename Visit>
  void WalkLayout(Visit visit) const;

  // Flow steps.
  Step NewGame();
  Step MovePrompt();
  Step ReadMove();
  Step MoveEntry();
  Step TryMove();
  Step PlayCard();
  Step DrawPrompt();
  Step DrawEntry();
  Step ShowError();
  Step ShowHelp();
  Step Reshuffle();
  Step EndOfGame();
  Step ShowHint();
  Step Undo();

  // End-of-game steps.
  void ClearPlayArea();
  void ShowWin();
  void CountGame();
  void ShowStatistics();
  void ShowEndChoices();
  // Tells the program's result sink of the game that just counted.
  void ReportGame() const;
  Step ResumeGame();

  tk::Machine& machine_;
  std::optional<std::uint64_t> seed_;
  bool hints_ = false;
  bool undo_ = false;
  tk::ResultSink results_;
  std::optional<int> dailyDay_;
  tk::Console console_;
  tk::Random random_;
  tk::DataList textList_;

  Position position_;
  Colours colours_;
  Statistics stats_;
  // The games counted in this run, the one at the end screen included.
  std::int64_t deals_ = 0;
  Arrow arrow_;
  std::int16_t startAttr_ = 0;
  tk::ScreenImage helpImage_{};
  tk::ScreenImage gameImage_{};
  std::int16_t titlePhase_ = 2;

  // The entry being typed, the card it names and where that card may go.
  std::string typed_;
  std::int16_t moveCard_ = 0;
  Placement placement_;
  std::int16_t errorCode_ = 0;
  long tableauDraws_ = 0;
  // A hint was shown in this game (said on its end screen).
  bool hintUsed_ = false;
  // With undo on: the position and the generator before each move and
  // reshuffle of this game, the latest last; and whether one was taken
  // back (said on the end screen).
  struct Before {
    Position position;
    tk::Random random;
  };
  std::vector<Before> undoHistory_;
  bool undoUsed_ = false;
  // What the screen waits for, as a press sees it: set around each wait.
  enum class Waiting : std::uint8_t { kNothing, kAnyKey, kEntry, kMessage, kEndQuestion };
  Waiting waiting_ = Waiting::kNothing;
};

}  // namespace solitaire
