// VALDOR, the fan-layout patience: the module state of the game and its
// routines. Play is a set of flow steps run by one dispatch loop: each step
// does its work and names the step that follows, so the stack stays flat
// from move to move and from game to game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "solitaire/card_model.h"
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

class Valdor : public CardModel {
 public:
  enum class Step {
    kNewGame,
    kMovePrompt,
    kReadMove,
    kMoveEntry,  // the move prompt goes on with a card entry
    kTryMove,
    kPlayCard,
    kDrawPrompt,
    kDrawEntry,  // the draw prompt goes on with a card entry
    kShowError,
    kShowHelp,
    kReshuffle,
    kEndOfGame,
  };

  // With options.seed, deals from that seed instead of the clock.
  explicit Valdor(tk::Machine& machine, const tk::GameOptions& options = {});

  // The whole program: start-up, title, then game after game. Returns only
  // by an exception: tk::ProgramExit after Q at the end of a game.
  void Run();
  // Runs flow steps from `first` on, for ever (until an exception).
  void Play(Step first);
  // Runs one flow step and returns the next.
  Step Dispatch(Step step);

  // Routines.
  void SolitaireStartUp();
  void DrawTableau();
  void DrawFoundation(int f, std::int16_t card);
  void MarkCard(std::int16_t& row, std::int16_t& col, std::int16_t& shown);
  void DrawHeader();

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

  // The rank letter and suit symbol of a card.
  std::string RankLetter(int card) const;
  static std::string SuitSymbol(int card);
  // Column of the menu line on row 24.
  int MenuColumn() const;

  tk::Console console;
  tk::Random random;
  tk::DataList textList;

  // Colour choices (set by the start-up).
  std::int16_t startAttr = 0;
  std::array<std::int16_t, 4> suitColour{};
  std::int16_t tableBack = 2;
  std::int16_t colourOn = tk::kTrue;
  std::int16_t redSymbolAttr = 36;
  std::int16_t blackSymbolAttr = 32;
  std::int16_t helpTextAttr = 31;
  std::int16_t helpHintAttr = 30;
  tk::ScreenImage helpImage{};
  tk::ScreenImage gameImage{};
  std::int16_t titlePhase = 2;

  // The move being entered and played.
  std::string moveEntry;
  std::int16_t nextCard = 0;
  std::int16_t movePos = 0;
  std::int16_t movePile = 0;
  std::int16_t destPos = 0;
  std::int16_t destPile = 0;
  std::int16_t drawMode = tk::kFalse;
  std::int16_t autoPlay = tk::kFalse;
  std::int16_t errorCode = 0;
  std::int16_t arrowRow = 0;
  std::int16_t arrowCol = 0;
  std::int16_t arrowShown = tk::kFalse;
  // Where ReadMove goes with a card entry: kMoveEntry or kDrawEntry.
  Step entryReturn = Step::kMoveEntry;

  // Statistics since the program started. These four are 64-bit: in 16
  // bits the cards-left total would wrap after some 630 games.
  std::int64_t gamesWon = 0;
  std::int64_t gamesLost = 0;
  std::int64_t scoreTotal = 0;
  std::int64_t cardsLeftTotal = 0;
  std::int16_t gameScore = 0;
  std::int16_t winBonus = 0;
  float avgScore = 0.0F;
  float avgCardsLeft = 0.0F;

  // How often the tableau has been drawn (a chain of foundation moves
  // draws it once, at its end).
  long tableauDraws = 0;

 private:
  tk::Machine& machine_;
  std::optional<std::uint64_t> seed_;

  // The colour of the completed-suit marks and the blinking win symbols.
  int MarkColour(int suit) const;
  // Walks the piles in layout order as they are drawn: visit(start, n, r, c)
  // for the pile of n cards from deck position start, drawn at row r,
  // column c; a visit returning true ends the walk.
  template <typename Visit>
  void WalkLayout(Visit visit) const;
  void PrintCount(std::int64_t n);
  void PrintCardsLeft();
};

}  // namespace solitaire
