#include "solitaire/valdor.h"

#include <algorithm>
#include <string>

#include "toolkit/dwindow.h"
#include "toolkit/game_kit.h"
#include "toolkit/keys.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace solitaire {

namespace {

// Colours.
constexpr int kWhite = 15;
constexpr int kBlinkWhite = 31;
constexpr int kCardBack = 7;  // light grey card faces
constexpr int kBlink = 16;
constexpr int kBlue = 1;
constexpr int kYellow = 14;

// Screen places.
constexpr int kPromptRow = 22;
constexpr int kPromptCol = 7;
constexpr int kMenuRow = 24;
constexpr int kCounterRow = 3;
constexpr int kShufflesCol = 60;
constexpr int kCardsCol = 68;
constexpr int kFirstPileRow = 6;
constexpr int kFirstPileCol = 10;
constexpr int kLastTableauRow = 20;
// A pile is placed on its line while its last column stays left of 75.
constexpr int kLineLimit = 75;

constexpr std::int16_t kErrNotACard = 1;
constexpr std::int16_t kErrCantMove = 2;
constexpr std::int16_t kErrBadEntry = 3;
constexpr std::int16_t kErrNoShuffles = 7;

constexpr char kDownArrow = 25;
constexpr int kTitleAnimationTicks = 3;
constexpr int kErrorPauseTicks = 20;

constexpr std::string_view kTitle = "Valdorette";

std::string_view ErrorMessage(int code) {
  switch (code) {
    case kErrCantMove:
      return "That card can't be moved.";
    case kErrNoShuffles:
      return "No shuffles left!";
    default:  // kErrNotACard and kErrBadEntry
      return "I don't understand your input.";
  }
}

}  // namespace

Valdor::Valdor(tk::Machine& machine, const tk::GameOptions& options)
    : console(machine), textList(kTextList), machine_(machine), seed_(options.seed) {}

void Valdor::Run() {
  // The colours to give back at the exit, read before anything is drawn.
  startAttr = S16(console.ScreenChar(1, 1, 1));
  SolitaireStartUp();
  Play(Step::kNewGame);
}

void Valdor::Play(Step first) {
  Step step = first;
  for (;;) step = Dispatch(step);
}

Valdor::Step Valdor::Dispatch(Step step) {
  switch (step) {
    case Step::kNewGame:
      return NewGame();
    case Step::kMovePrompt:
      return MovePrompt();
    case Step::kReadMove:
      return ReadMove();
    case Step::kMoveEntry:
      return MoveEntry();
    case Step::kTryMove:
      return TryMove();
    case Step::kPlayCard:
      return PlayCard();
    case Step::kDrawPrompt:
      return DrawPrompt();
    case Step::kDrawEntry:
      return DrawEntry();
    case Step::kShowError:
      return ShowError();
    case Step::kShowHelp:
      return ShowHelp();
    case Step::kReshuffle:
      return Reshuffle();
    case Step::kEndOfGame:
      return EndOfGame();
  }
  return Step::kMovePrompt;
}

std::string Valdor::RankLetter(int card) const {
  return tk::MidOf(rankLetters, RankOf(card), 1);
}

std::string Valdor::SuitSymbol(int card) {
  return tk::CharOf(SuitOf(card) + 3);
}

int Valdor::MenuColumn() const {
  return tk::RoundToInt(40.0F - static_cast<float>(tk::Length(menuLine)) / 2.0F);
}

int Valdor::MarkColour(int suit) const {
  // Without colour the suit colour and the table are both black: the marks
  // are shown in white instead, so that they can be seen.
  return colourOn != 0 ? suitColour[At(suit)] : kWhite;
}

void Valdor::PrintCount(std::int64_t n) {
  // The form of PrintNumber, for a total of any size.
  console.PrintText(tk::NumberText(static_cast<long>(n)) + " ");
}

void Valdor::PrintCardsLeft() {
  console.SetColor(kWhite, tableBack);
  console.Locate(kCounterRow, kCardsCol);
  console.PrintNumber(cardsLeft, true);
}

// --- start-up, title and help -------------------------------------------

void Valdor::SolitaireStartUp() {
  rankLetters = "A23456789TJQK";
  suitLetters = "HDCS";
  suitColour = {4, 4, 0, 0};
  tableBack = 2;
  const std::int16_t isColour = tk::IsColor(machine_);
  redSymbolAttr = 36;
  blackSymbolAttr = 32;
  helpTextAttr = 31;
  helpHintAttr = 30;
  colourOn = tk::kTrue;
  if (tk::FindText(console.CommandTail(), "B") > 0 || isColour == 0) {
    suitColour = {0, 0, 0, 0};
    colourOn = tk::kFalse;
    tableBack = 0;
    redSymbolAttr = kWhite;
    blackSymbolAttr = kWhite;
    helpTextAttr = kWhite;
    helpHintAttr = kWhite;
  }

  // The help page, composed once off the screen.
  tk::ClearBuf(helpImage, helpTextAttr);
  std::int16_t frameType = 2;
  std::int16_t explode = 0;
  std::int16_t shadow = 0;
  std::string title = "How to play Valdorette";
  const tk::Rect page = tk::kFullScreenInterior;
  tk::DrawWindowBuf(console, helpImage, page.top, page.left, page.bottom, page.right, frameType,
                    kWhite, colourOn != 0 ? S16(kBlue) : S16(0), explode, shadow,
                    colourOn != 0 ? S16(kYellow) : S16(kWhite), title);
  std::string line;
  for (int row = 3; row <= 22; ++row) {
    textList.ReadData(line);
    tk::WriteText(helpImage, line, row, 8, helpTextAttr);
  }
  tk::WriteText(helpImage, "<Hit any key to continue>", 24, 27, helpHintAttr);

  console.SetColor(kWhite, tableBack);
  console.ClearScreen();
  if (seed_) {
    random.SeedFixed(*seed_);
  } else {
    random.SeedRandom(console.TimerSeconds());
  }

  // The title screen: four suit symbols eight cells tall.
  tk::BigText(machine_, tk::CharOf(6), tk::CharOf(6), 8, 5, blackSymbolAttr);
  tk::BigText(machine_, tk::CharOf(3), tk::CharOf(3), 9, 19, redSymbolAttr);
  tk::BigText(machine_, tk::CharOf(4), tk::CharOf(4), 9, 54, redSymbolAttr);
  tk::BigText(machine_, tk::CharOf(5), tk::CharOf(5), 8, 68, blackSymbolAttr);
  console.Locate(24, 29);
  console.PrintText("Press any key to begin");
  console.SetColor(kWhite);
  if (colourOn != 0) console.SetColor(0);
  titlePhase = 2;
  for (int row = 18; row <= 22; ++row) {
    textList.ReadData(line);
    console.Locate(row, 62);
    console.PrintText(line, true);
  }
  if (colourOn == 0) {
    console.Locate(12, 33);
    console.PrintText(kTitle, true);
    tk::WaitForKey(machine_);
    return;
  }
  console.SetColor(kWhite, 0);
  console.Locate(24, 12);
  console.PrintText("To suppress color, exit and restart like this: VALDOR/B");
  const std::string animated = std::string(kTitle) + " ";
  for (;;) {
    console.Locate(12, 33);
    for (const char ch : animated) {
      console.SetColor(titlePhase % 2 == 0 ? suitColour[2] : suitColour[1], 2);
      titlePhase = S16(titlePhase == 2 ? 3 : 2);
      console.PrintText(std::string(1, ch));
    }
    tk::PauseTicks(machine_, kTitleAnimationTicks);
    if (tk::KeyReady(machine_) != 0) {
      tk::FlushKeys(machine_);
      return;
    }
  }
}

Valdor::Step Valdor::ShowHelp() {
  const tk::Rect screen = tk::kFullScreen;
  tk::SaveRect(machine_, gameImage, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  tk::RestoreRect(machine_, helpImage, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  tk::WaitForKey(machine_);
  tk::RestoreRect(machine_, gameImage, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  console.Locate(std::nullopt, std::nullopt, 1);
  return Step::kReadMove;
}

// --- the board --------------------------------------------------------------

void Valdor::DrawHeader() {
  console.Locate(2, 7);
  console.PrintText(kTitle);
  console.PrintTab(59);
  console.PrintText("Deal    Cards", true);
  console.PrintTab(kShufflesCol);
  console.PrintNumber(shufflesLeft);
  console.PrintTab(kCardsCol);
  console.PrintNumber(cardsLeft, true);
}

template <typename Visit>
void Valdor::WalkLayout(Visit visit) const {
  int k = 1;
  int n = piles[1];
  int start = 1;
  int r = kFirstPileRow;
  int c = kFirstPileCol;
  while (n != 0) {
    if (visit(start, n, r, c)) return;
    c += n + 5;
    start += n;
    ++k;
    n = k <= kMaxPiles + 1 ? piles[At(k)] : 0;
    // A pile goes on the current line only if its last column is within it.
    if (n + c + 4 > kLineLimit) {
      c = kFirstPileCol;
      r += 5;
    }
  }
}

void Valdor::DrawTableau() {
  ++tableauDraws;
  for (int row = kFirstPileRow; row <= kLastTableauRow; ++row) {
    console.Locate(row, 1);
    tk::ClearToEnd(machine_);
  }
  WalkLayout([this](int start, int n, int r, int c) {
    int top = 0;
    for (int j = 0; j < n; ++j) {
      top = deck[At(start + j)];
      console.SetColor(suitColour[At(SuitOf(top))], kCardBack);
      console.Locate(r, c + j);
      console.PrintText(RankLetter(top), true);
      console.Locate(r + 1, c + j);
      console.PrintText(SuitSymbol(top), true);
    }
    // The rest of the top card's face, in the top card's colour.
    console.Locate(r, c + n);
    console.PrintText("    ", true);
    console.Locate(r + 1, c + n);
    console.PrintText("    ", true);
    console.Locate(r + 2, c);
    console.PrintText(tk::Spaces(n + 3) + SuitSymbol(top), true);
    console.Locate(r + 3, c);
    console.PrintText(tk::Spaces(n + 3) + RankLetter(top), true);
    return false;
  });
  console.SetColor(kWhite, tableBack);
}

void Valdor::DrawFoundation(int f, std::int16_t card) {
  console.SetColor(suitColour[At(SuitOf(card))], kCardBack);
  const int col = 6 * f + 22;
  console.Locate(1, col);
  console.PrintText(RankLetter(card) + "    ", true);
  console.Locate(2, col);
  console.PrintText(SuitSymbol(card) + "    ", true);
  console.Locate(3, col);
  console.PrintText("    " + SuitSymbol(card), true);
  console.Locate(4, col);
  console.PrintText("    " + RankLetter(card), true);
  if (RankOf(card) == 13) {
    if (colourOn != 0) {
      console.SetColor(std::nullopt, tableBack);
    } else {
      console.SetColor(MarkColour(SuitOf(card)), tableBack);
    }
    console.Locate(3, 2 * f + 7);
    console.PrintText(SuitSymbol(card), true);
    kingsHome = S16(kingsHome + 1);
  }
}

void Valdor::MarkCard(std::int16_t& row, std::int16_t& col, std::int16_t& shown) {
  shown = tk::kFalse;
  if (tk::Length(moveEntry) < 2) return;
  const std::string wantRank = tk::LeftOf(moveEntry, 1);
  const int wantSuit = tk::FindText(suitLetters, tk::MidOf(moveEntry, 2, 1)) - 1;
  WalkLayout([&](int start, int n, int r, int c) {
    for (int j = 0; j < n; ++j) {
      const int x = deck[At(start + j)];
      if (RankLetter(x) == wantRank && SuitOf(x) == wantSuit) {
        shown = tk::kTrue;
        console.SetColor(kBlinkWhite);
        row = S16(r - 1);
        col = S16(c + j);
        console.Locate(row, col);
        console.PrintText(std::string(1, kDownArrow));
        return true;
      }
    }
    return false;
  });
}

// --- a game ---------------------------------------------------------------

Valdor::Step Valdor::NewGame() {
  console.SetColor(kWhite, tableBack);
  console.ClearScreen();
  ResetForNewGame();
  DrawHeader();
  ShuffleAndDeal([this] { return random.RandomNumber(); });
  DrawTableau();
  return Step::kMovePrompt;
}

Valdor::Step Valdor::MovePrompt() {
  if (cardsLeft == 0) return Step::kEndOfGame;
  console.Locate(kMenuRow, MenuColumn(), 1);
  console.PrintText(menuLine);
  drawMode = tk::kFalse;
  autoPlay = tk::kFalse;
  entryReturn = Step::kMoveEntry;
  return Step::kReadMove;
}

Valdor::Step Valdor::ReadMove() {
  console.Locate(kPromptRow, kPromptCol);
  tk::ClearToEnd(machine_);
  moveEntry.clear();
  if (drawMode != 0) {
    console.SetColor(kBlinkWhite);
    tk::ErrorBeep(console);
    console.PrintText("Enter a card to draw or move ");
    console.SetColor(kWhite);
  } else {
    console.PrintText("   What is your move ");
  }
  const std::string accepted = rankLetters + suitLetters;
  for (;;) {
    const int ascii = tk::WaitForKey(machine_).ascii;
    if (ascii == 13) break;
    if (ascii == 8) {
      if (!moveEntry.empty()) {
        std::int16_t row = 0;
        std::int16_t col = 0;
        tk::EraseLeft(machine_, row, col);
        console.Locate(row, col);
        moveEntry.pop_back();
      }
      continue;
    }
    const std::string ch = tk::UpperCase(tk::CharOf(ascii));
    if (ascii == 0 || tk::FindText(accepted, ch) == 0) continue;
    console.PrintText(ch);
    moveEntry += ch;
    if (tk::Length(moveEntry) > 2) break;
  }
  console.Locate(kPromptRow, kPromptCol, 0);
  tk::ClearToEnd(machine_);

  if (moveEntry == "Q") return Step::kEndOfGame;
  if (moveEntry == "H") return Step::kShowHelp;
  if (moveEntry == "S") {
    if (shufflesLeft != 0) return Step::kReshuffle;
    if (drawMode != 0) return Step::kReadMove;
    errorCode = kErrNoShuffles;
    return Step::kShowError;
  }
  if (tk::Length(moveEntry) != 2) {
    errorCode = kErrBadEntry;
    return Step::kShowError;
  }
  const int rank = tk::FindText(rankLetters, tk::LeftOf(moveEntry, 1));
  if (rank == 0) {
    moveCard = 0;
    return entryReturn;
  }
  moveSuit = S16(tk::FindText(suitLetters, tk::MidOf(moveEntry, 2, 1)) - 1);
  moveCard = S16(rank + 13 * moveSuit);
  nextCard = S16(moveCard + 1);
  return entryReturn;
}

Valdor::Step Valdor::MoveEntry() {
  if (moveCard < 1) {
    errorCode = kErrNotACard;
    return Step::kShowError;
  }
  return Step::kTryMove;
}

Valdor::Step Valdor::TryMove() {
  std::int16_t noCheck = 0;
  FindTopCard(moveCard, movePos, movePile, noCheck);
  if (movePile == 0) {
    if (autoPlay != 0) {
      // The next card of the suit is not on top of a pile: the chain ends.
      DrawTableau();
      return Step::kMovePrompt;
    }
    errorCode = kErrCantMove;
    return Step::kShowError;
  }
  return Step::kPlayCard;
}

Valdor::Step Valdor::PlayCard() {
  const int rank = moveCard - 13 * moveSuit;
  int target = 0;
  for (int f = 1; f <= kFoundations && target == 0; ++f) {
    const int top = FoundationTop(f);
    const bool fits = rank > 1 ? (moveCard - top == 1 && top / 13 == moveSuit) : top == 0;
    if (fits) target = f;
  }
  if (target != 0) {
    piles[At(kFoundationBase + target)] = moveCard;
    RemoveToFoundation(movePos, movePile);
    DrawFoundation(target, moveCard);
    ClosePile(movePile);
    PrintCardsLeft();
    if (rank < 13) {
      autoPlay = tk::kTrue;
      moveCard = S16(moveCard + 1);
      return Step::kTryMove;
    }
    DrawTableau();
    return Step::kMovePrompt;
  }
  std::int16_t check = 1;
  FindTopCard(nextCard, destPos, destPile, check);
  if (check != 0) {
    errorCode = check;
    return Step::kShowError;
  }
  MoveOntoPile(movePos, movePile, destPos, destPile);
  ClosePile(movePile);
  PrintCardsLeft();
  DrawTableau();
  return Step::kMovePrompt;
}

Valdor::Step Valdor::DrawPrompt() {
  drawMode = tk::kTrue;
  console.Locate(kMenuRow, 20);
  tk::ClearToEnd(machine_);
  console.Locate(kMenuRow, 33, 1);
  console.PrintText(menuLine);
  entryReturn = Step::kDrawEntry;
  return Step::kReadMove;
}

Valdor::Step Valdor::DrawEntry() {
  movePos = 0;
  if (moveCard < 1) {
    errorCode = kErrNotACard;
    return Step::kShowError;
  }
  // The card may lie anywhere in its pile, under other cards too.
  for (int i = 1; i <= cardsLeft; ++i) {
    if (deck[At(i)] == moveCard) {
      movePos = S16(i);
      movePile = PileAfterDeal(i);
      return Step::kPlayCard;
    }
  }
  errorCode = kErrNotACard;
  return Step::kShowError;
}

Valdor::Step Valdor::ShowError() {
  console.Locate(kPromptRow, kPromptCol);
  tk::ClearToEnd(machine_);
  tk::ErrorBeep(console);
  console.SetColor(kWhite, tableBack);
  console.PrintText(ErrorMessage(errorCode), true);
  bool arrowDrawn = false;
  if (errorCode == kErrCantMove) {
    MarkCard(arrowRow, arrowCol, arrowShown);
    arrowDrawn = arrowShown != 0;
  }
  tk::PauseTicks(machine_, kErrorPauseTicks);
  if (arrowDrawn) {
    console.Locate(arrowRow, arrowCol);
    console.PrintText(" ", true);
    console.SetColor(kWhite, tableBack);
  }
  return drawMode != 0 ? Step::kDrawPrompt : Step::kMovePrompt;
}

Valdor::Step Valdor::Reshuffle() {
  ShuffleAndDeal([this] { return random.RandomNumber(); });
  shufflesLeft = S16(shufflesLeft - 1);
  console.Locate(kCounterRow, kShufflesCol);
  console.PrintNumber(shufflesLeft, true);
  DrawTableau();
  if (shufflesLeft == 0) {
    menuLine = tk::LeftOf(menuLine, 14);
    return Step::kDrawPrompt;
  }
  return Step::kMovePrompt;
}

Valdor::Step Valdor::EndOfGame() {
  for (int row = 6; row <= 25; ++row) {
    console.Locate(row, 1);
    tk::ClearToEnd(machine_);
  }
  if (cardsLeft == 0) {
    ++gamesWon;
    winBonus = 10;
    console.Locate(3, 9);
    for (int pass = 0; pass <= shufflesLeft; ++pass) {
      for (int j = 1; j <= 5; ++j) console.PlayTone(500 * j, 0.6F);
    }
    for (int f = 1; f <= kFoundations; ++f) {
      const int suit = FoundationTop(f) / 13 - 1;
      console.SetColor(MarkColour(suit) + kBlink);
      console.PrintText(tk::CharOf(suit + 3) + " ");
    }
    console.SetColor(kWhite);
  } else {
    ++gamesLost;
  }
  gameScore = S16(52 - cardsLeft + 7 * kingsHome + shufflesLeft * winBonus);
  scoreTotal += gameScore;
  console.Locate(8, 27);
  console.PrintText("Score for this game is" + tk::NumberText(gameScore), true);
  console.Locate(10, 23);
  console.PrintText("You've won");
  PrintCount(gamesWon);
  console.PrintText(gamesWon == 1 ? "game" : "games");
  console.PrintText(" and lost");
  PrintCount(gamesLost);
  console.PrintText(gamesLost == 1 ? "game" : "games");
  cardsLeftTotal += cardsLeft;
  // Worked in double and rounded once to single: for totals a single holds
  // exactly this is the single-precision quotient, and it stays right for
  // totals past 2^24.
  const auto games = static_cast<double>(gamesWon + gamesLost);
  avgCardsLeft = static_cast<float>(static_cast<double>(cardsLeftTotal) / games);
  avgScore = static_cast<float>(static_cast<double>(scoreTotal) / games);
  console.Locate(12, 23);
  console.PrintText("Average score this session is ");
  console.PrintUsing("###.#", avgScore, true);
  console.Locate(14, 23);
  console.PrintText("Average number of cards left is ");
  console.PrintUsing("##.#", avgCardsLeft, true);
  if (cardsLeft > 0) {
    console.Locate(18, 27);
    console.PrintText("Hit R to resume last game", true);
  }
  console.Locate(20, 29);
  console.PrintText("Hit Q to return to DOS", true);
  console.Locate(22, 24);
  console.PrintText("Hit any other key for a new game", true);

  const std::string key = tk::WaitForKeyChar(machine_);
  if (key == "Q") {
    console.SetColor(startAttr % 16, startAttr / 16);
    console.ClearScreen();
    console.Locate(std::nullopt, std::nullopt, 1);
    console.EndProgram();
  }
  if (key == "R" && cardsLeft > 0) {
    // The game goes on and its end no longer counts.
    --gamesLost;
    cardsLeftTotal -= cardsLeft;
    scoreTotal -= gameScore;
    DrawTableau();
    if (drawMode != 0) return Step::kDrawPrompt;
    console.Locate(kMenuRow, MenuColumn(), 1);
    console.PrintText(menuLine);
    entryReturn = Step::kMoveEntry;
    return Step::kReadMove;
  }
  winBonus = 0;
  return Step::kNewGame;
}

}  // namespace solitaire
