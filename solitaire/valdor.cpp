#include "solitaire/valdor.h"

#include <algorithm>
#include <string>

#include "solitaire/solver.h"
#include "toolkit/dwindow.h"
#include "toolkit/game_kit.h"
#include "toolkit/keys.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"

namespace solitaire {

namespace {

// Colours.
using tk::kBlink;
using tk::kBlue;
using tk::kWhite;
using tk::kYellow;
constexpr int kBlinkWhite = kWhite + kBlink;
constexpr int kCardBack = tk::kLightGrey;  // light grey card faces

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

// Beside the rules' kErrNotACard and kErrCantMove.
constexpr std::int16_t kErrBadEntry = 3;
constexpr std::int16_t kErrNoShuffles = 7;
constexpr std::int16_t kErrNothingToUndo = 8;

constexpr char kDownArrow = 25;
// The character codes of the Enter and Backspace keys.
constexpr int kEnterChar = 13;
constexpr int kBackspaceChar = 8;
constexpr int kTitleAnimationTicks = 3;
constexpr int kErrorPauseTicks = 20;

// A hint: typed as ?, shown about two seconds, found within this many
// positions (a fixed count, so the same game gives the same hint).
constexpr std::string_view kHintKey = "?";
// Undo: typed as U, with the option.
constexpr std::string_view kUndoKey = "U";
constexpr int kHintPauseTicks = 36;

constexpr std::string_view kTitle = "Valdorette";
constexpr std::string_view kMenuLine = "(Q)uit (H)elp (S)huffle";
// After the last reshuffle the menu loses its (S)huffle: the line up to it.
constexpr std::size_t kMenuWithoutShuffle = kMenuLine.find("(S)huffle");

// The end of a game's choices, as drawn and as a press takes them: the
// key each stands for (any key but Q and R starts a new game).
struct EndChoice {
  int row;
  int col;
  std::string_view text;
  char key;
};
constexpr EndChoice kResumeChoice{18, 27, "Hit R to resume last game", 'R'};
constexpr EndChoice kQuitChoice{20, 29, "Hit Q to return to DOS", 'Q'};
constexpr EndChoice kNewGameChoice{22, 24, "Hit any other key for a new game", ' '};

PressView::Choice PressChoice(const EndChoice& choice) {
  return PressView::Choice{choice.row, choice.col, static_cast<int>(choice.text.size()),
                           std::string(1, choice.key)};
}

std::string_view ErrorMessage(int code) {
  switch (code) {
    case kErrCantMove:
      return "That card can't be moved.";
    case kErrNoShuffles:
      return "No shuffles left!";
    case kErrNothingToUndo:
      return "Nothing to undo.";
    default:  // kErrNotACard and kErrBadEntry
      return "I don't understand your input.";
  }
}

}  // namespace

Valdor::Valdor(tk::Machine& machine, const tk::GameOptions& options)
    : machine_(machine),
      seed_(options.seed),
      hints_(options.hints),
      undo_(options.undo),
      results_(options.results),
      dailyDay_(options.dailyDay),
      console_(machine),
      textList_(kTextList) {
  machine_.SetPointerHandler(
      [this](const tk::PointerPress& press) { return PressKeys(pressView(), press); });
}

Valdor::~Valdor() {
  machine_.SetPointerHandler(nullptr);
}

PressView Valdor::pressView() const {
  PressView view;
  switch (waiting_) {
    case Waiting::kNothing:
      return view;
    case Waiting::kAnyKey:
      view.screen = PressView::Screen::kAnyKey;
      return view;
    case Waiting::kEndQuestion:
      view.screen = PressView::Screen::kEndQuestion;
      if (!Won(position_)) view.choices.push_back(PressChoice(kResumeChoice));
      view.choices.push_back(PressChoice(kQuitChoice));
      if (!dailyDay_) view.choices.push_back(PressChoice(kNewGameChoice));
      return view;
    case Waiting::kEntry:
      view.typed = TypedAfterBuffer(static_cast<int>(typed_.size()));
      break;
    case Waiting::kMessage:
      // A timed message waits for no key: a press is typed ahead, for the
      // prompt that follows on the same board.
      view.typed = TypedAfterBuffer(0);
      break;
  }
  view.screen = PressView::Screen::kPrompt;
  view.drawOpen = position_.drawOpen;
  view.choices = MenuChoices(MenuLine(), kMenuRow, MenuColumn());
  WalkLayout([&](int start, int n, int r, int c) {
    PressView::Pile pile{r, c, {}};
    for (int j = 0; j < n; ++j) pile.cards.push_back(position_.deck[At(start + j)]);
    view.piles.push_back(std::move(pile));
    return false;
  });
  return view;
}

std::string Valdor::EntryLetters() const {
  std::string accepted = std::string(kRankLetters) + std::string(kSuitLetters);
  if (hints_) accepted += kHintKey;
  if (undo_) accepted += kUndoKey;
  return accepted;
}

Valdor::EntryKey Valdor::EntryKeyOf(int ascii, const std::string& accepted) {
  if (ascii == kEnterChar) return EntryKey::kSend;
  if (ascii == kBackspaceChar) return EntryKey::kErase;
  if (ascii == 0 || tk::FindText(accepted, tk::UpperCase(tk::CharOf(ascii))) == 0) {
    return EntryKey::kIgnored;
  }
  return EntryKey::kLetter;
}

int Valdor::TypedAfterBuffer(int typed) const {
  // As ReadMove takes them: Enter or a third letter sends the entry, and a
  // fresh one begins.
  const std::string accepted = EntryLetters();
  for (const tk::KeyCode& key : machine_.BufferedKeys()) {
    switch (EntryKeyOf(key.ascii, accepted)) {
      case EntryKey::kSend:
        typed = 0;
        break;
      case EntryKey::kErase:
        typed = std::max(typed - 1, 0);
        break;
      case EntryKey::kLetter:
        typed = typed == 2 ? 0 : typed + 1;
        break;
      case EntryKey::kIgnored:
        break;
    }
  }
  return typed;
}

void Valdor::Run() {
  // The colours to give back at the exit, read before anything is drawn.
  startAttr_ = S16(console_.ScreenChar(1, 1, 1));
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
    case Step::kShowHint:
      return ShowHint();
    case Step::kUndo:
      return Undo();
  }
  return Step::kMovePrompt;
}

std::string Valdor::RankLetter(int card) {
  return std::string(1, kRankLetters[At(RankOf(card) - 1)]);
}

std::string Valdor::SuitSymbol(int card) {
  // Code page 437 has the suits at 3 to 6 in the order of the suit numbers.
  return tk::CharOf(SuitOf(card) + 3);
}

std::string_view Valdor::MenuLine() const {
  return position_.shufflesLeft == 0 ? kMenuLine.substr(0, kMenuWithoutShuffle) : kMenuLine;
}

int Valdor::MenuColumn() const {
  return tk::RoundToInt(40.0F - static_cast<float>(MenuLine().size()) / 2.0F);
}

int Valdor::MarkColour(int suit) const {
  // Without colour the suit colour and the table are both black: the marks
  // are shown in white instead, so that they can be seen.
  return colours_.colourOn != 0 ? colours_.suitColour[At(suit)] : kWhite;
}

void Valdor::PrintCount(std::int64_t n) {
  // The form of PrintNumber, for a total of any size.
  console_.PrintText(tk::NumberText(static_cast<long>(n)) + " ");
}

void Valdor::PrintCardsLeft() {
  console_.SetColor(kWhite, colours_.tableBack);
  console_.Locate(kCounterRow, kCardsCol);
  console_.PrintNumber(position_.cardsLeft, true);
}

void Valdor::LoadPosition(const Position& position) {
  position_ = position;
  console_.SetColor(kWhite, colours_.tableBack);
  console_.Locate(kCounterRow, kShufflesCol);
  console_.PrintNumber(position_.shufflesLeft, true);
  PrintCardsLeft();
  for (int f = 1; f <= kFoundations; ++f) {
    if (position_.FoundationTop(f) != 0) DrawFoundation(f, position_.FoundationTop(f));
  }
  DrawTableau();
}

// --- start-up, title and help -------------------------------------------

void Valdor::SolitaireStartUp() {
  ChooseColours();
  ComposeHelpPage();
  console_.SetColor(kWhite, colours_.tableBack);
  console_.ClearScreen();
  SeedGenerator();
  ShowTitle();
}

void Valdor::ChooseColours() {
  colours_ = Colours{};
  colours_.suitColour = {tk::kRed, tk::kRed, tk::kBlack, tk::kBlack};
  const std::int16_t isColour = tk::IsColor(machine_);
  if (tk::FindText(console_.CommandTail(), "B") > 0 || isColour == 0) {
    colours_.suitColour = {tk::kBlack, tk::kBlack, tk::kBlack, tk::kBlack};
    colours_.colourOn = tk::kFalse;
    colours_.tableBack = tk::kBlack;
    colours_.redSymbolAttr = kWhite;
    colours_.blackSymbolAttr = kWhite;
    colours_.helpTextAttr = kWhite;
    colours_.helpHintAttr = kWhite;
  }
}

void Valdor::ComposeHelpPage() {
  // The help page, composed once off the screen.
  const bool colourOn = colours_.colourOn != 0;
  tk::ClearBuf(helpImage_, colours_.helpTextAttr);
  std::int16_t frameType = 2;
  std::int16_t explode = 0;
  std::int16_t shadow = 0;
  std::string title = "How to play Valdorette";
  const tk::Rect page = tk::kFullScreenInterior;
  tk::DrawWindowBuf(console_, helpImage_, page.top, page.left, page.bottom, page.right, frameType,
                    kWhite, colourOn ? S16(kBlue) : S16(tk::kBlack), explode, shadow,
                    colourOn ? S16(kYellow) : S16(kWhite), title);
  std::string line;
  for (int row = 3; row <= 22; ++row) {
    textList_.ReadData(line);
    tk::WriteText(helpImage_, line, row, 8, colours_.helpTextAttr);
  }
  tk::WriteText(helpImage_, "<Hit any key to continue>", 24, 27, colours_.helpHintAttr);
}

void Valdor::SeedGenerator() {
  if (seed_) {
    random_.SeedFixed(*seed_);
  } else {
    random_.SeedRandom(console_.TimerSeconds());
  }
}

void Valdor::ShowTitle() {
  // The title screen: four suit symbols eight cells tall.
  const std::int16_t black = colours_.blackSymbolAttr;
  const std::int16_t red = colours_.redSymbolAttr;
  const std::string spade = SuitSymbol(CardOf(kAce, kSpades));
  const std::string heart = SuitSymbol(CardOf(kAce, kHearts));
  const std::string diamond = SuitSymbol(CardOf(kAce, kDiamonds));
  const std::string club = SuitSymbol(CardOf(kAce, kClubs));
  tk::BigText(machine_, spade, spade, 8, 5, black);
  tk::BigText(machine_, heart, heart, 9, 19, red);
  tk::BigText(machine_, diamond, diamond, 9, 54, red);
  tk::BigText(machine_, club, club, 8, 68, black);
  console_.Locate(24, 29);
  console_.PrintText("Press any key to begin");
  console_.SetColor(kWhite);
  if (colours_.colourOn != 0) console_.SetColor(tk::kBlack);
  titlePhase_ = 2;
  std::string line;
  for (int row = 18; row <= 22; ++row) {
    textList_.ReadData(line);
    console_.Locate(row, 62);
    console_.PrintText(line, true);
  }
  if (colours_.colourOn == 0) {
    console_.Locate(12, 33);
    console_.PrintText(kTitle, true);
    waiting_ = Waiting::kAnyKey;
    tk::WaitForKey(machine_);
    waiting_ = Waiting::kNothing;
    return;
  }
  console_.SetColor(kWhite, tk::kBlack);
  console_.Locate(24, 12);
  console_.PrintText("To suppress color, exit and restart like this: VALDOR/B");
  waiting_ = Waiting::kAnyKey;
  AnimateTitle();
  waiting_ = Waiting::kNothing;
}

void Valdor::AnimateTitle() {
  // The title's letters in black and red by turns, the pattern swapping
  // from pass to pass, until a key comes.
  const std::string animated = std::string(kTitle) + " ";
  for (;;) {
    console_.Locate(12, 33);
    for (const char ch : animated) {
      console_.SetColor(titlePhase_ % 2 == 0 ? colours_.suitColour[At(kClubs)]
                                             : colours_.suitColour[At(kDiamonds)],
                        2);
      titlePhase_ = S16(titlePhase_ == 2 ? 3 : 2);
      console_.PrintText(std::string(1, ch));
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
  tk::SaveRect(machine_, gameImage_, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  // The page and then the board are copied in cell by cell: a press while
  // either is on its way counts as a key typed then would, the first for
  // the page, the second ahead for the prompt on the board unchanged.
  waiting_ = Waiting::kAnyKey;
  tk::RestoreRect(machine_, helpImage_, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  tk::WaitForKey(machine_);
  waiting_ = Waiting::kMessage;
  tk::RestoreRect(machine_, gameImage_, screen.top, screen.left, screen.bottom, screen.right, 0, 0);
  waiting_ = Waiting::kNothing;
  console_.Locate(std::nullopt, std::nullopt, 1);
  return Step::kReadMove;
}

// --- the board --------------------------------------------------------------

void Valdor::DrawHeader() {
  console_.Locate(2, 7);
  console_.PrintText(kTitle);
  console_.PrintTab(59);
  console_.PrintText("Deal    Cards", true);
  console_.PrintTab(kShufflesCol);
  console_.PrintNumber(position_.shufflesLeft);
  console_.PrintTab(kCardsCol);
  console_.PrintNumber(position_.cardsLeft, true);
}

template <typename Visit>
void Valdor::WalkLayout(Visit visit) const {
  const auto& piles = position_.piles;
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
  ++tableauDraws_;
  for (int row = kFirstPileRow; row <= kLastTableauRow; ++row) {
    console_.Locate(row, 1);
    tk::ClearToEnd(machine_);
  }
  WalkLayout([this](int start, int n, int r, int c) {
    int top = 0;
    for (int j = 0; j < n; ++j) {
      top = position_.deck[At(start + j)];
      console_.SetColor(colours_.suitColour[At(SuitOf(top))], kCardBack);
      console_.Locate(r, c + j);
      console_.PrintText(RankLetter(top), true);
      console_.Locate(r + 1, c + j);
      console_.PrintText(SuitSymbol(top), true);
    }
    // The rest of the top card's face, in the top card's colour.
    console_.Locate(r, c + n);
    console_.PrintText("    ", true);
    console_.Locate(r + 1, c + n);
    console_.PrintText("    ", true);
    console_.Locate(r + 2, c);
    console_.PrintText(tk::Spaces(n + 3) + SuitSymbol(top), true);
    console_.Locate(r + 3, c);
    console_.PrintText(tk::Spaces(n + 3) + RankLetter(top), true);
    return false;
  });
  console_.SetColor(kWhite, colours_.tableBack);
}

void Valdor::DrawFoundation(int f, std::int16_t card) {
  console_.SetColor(colours_.suitColour[At(SuitOf(card))], kCardBack);
  const int col = 6 * f + 22;
  console_.Locate(1, col);
  console_.PrintText(RankLetter(card) + "    ", true);
  console_.Locate(2, col);
  console_.PrintText(SuitSymbol(card) + "    ", true);
  console_.Locate(3, col);
  console_.PrintText("    " + SuitSymbol(card), true);
  console_.Locate(4, col);
  console_.PrintText("    " + RankLetter(card), true);
  if (RankOf(card) == kKing) {
    // A finished suit: its mark on the table left of the foundations.
    if (colours_.colourOn != 0) {
      console_.SetColor(std::nullopt, colours_.tableBack);
    } else {
      console_.SetColor(MarkColour(SuitOf(card)), colours_.tableBack);
    }
    console_.Locate(3, 2 * f + 7);
    console_.PrintText(SuitSymbol(card), true);
  }
}

void Valdor::MarkCard(int card) {
  arrow_.shown = tk::kFalse;
  WalkLayout([&](int start, int n, int r, int c) {
    for (int j = 0; j < n; ++j) {
      if (position_.deck[At(start + j)] != card) continue;
      arrow_.shown = tk::kTrue;
      console_.SetColor(kBlinkWhite);
      arrow_.row = S16(r - 1);
      arrow_.col = S16(c + j);
      console_.Locate(arrow_.row, arrow_.col);
      console_.PrintText(std::string(1, kDownArrow));
      return true;
    }
    return false;
  });
}

void Valdor::EraseMark() {
  console_.Locate(arrow_.row, arrow_.col);
  console_.PrintText(" ", true);
  console_.SetColor(kWhite, colours_.tableBack);
}

// --- a game ---------------------------------------------------------------

Valdor::Step Valdor::NewGame() {
  console_.SetColor(kWhite, colours_.tableBack);
  console_.ClearScreen();
  position_ = NewDeck();
  hintUsed_ = false;
  undoHistory_.clear();
  undoUsed_ = false;
  DrawHeader();
  ShuffleAndDeal(position_, random_);
  DrawTableau();
  return Step::kMovePrompt;
}

Valdor::Step Valdor::MovePrompt() {
  if (Won(position_)) return Step::kEndOfGame;
  console_.Locate(kMenuRow, MenuColumn(), 1);
  console_.PrintText(MenuLine());
  return Step::kReadMove;
}

Valdor::Step Valdor::ReadMove() {
  console_.Locate(kPromptRow, kPromptCol);
  tk::ClearToEnd(machine_);
  typed_.clear();
  if (position_.drawOpen) {
    console_.SetColor(kBlinkWhite);
    tk::ErrorBeep(console_);
    console_.PrintText("Enter a card to draw or move ");
    console_.SetColor(kWhite);
  } else {
    console_.PrintText("   What is your move ");
  }
  const std::string accepted = EntryLetters();
  waiting_ = Waiting::kEntry;
  for (;;) {
    const int ascii = tk::WaitForKey(machine_).ascii;
    const EntryKey kind = EntryKeyOf(ascii, accepted);
    if (kind == EntryKey::kSend) break;
    if (kind == EntryKey::kErase) {
      if (!typed_.empty()) {
        std::int16_t row = 0;
        std::int16_t col = 0;
        tk::EraseLeft(machine_, row, col);
        console_.Locate(row, col);
        typed_.pop_back();
      }
      continue;
    }
    if (kind == EntryKey::kIgnored) continue;
    const std::string ch = tk::UpperCase(tk::CharOf(ascii));
    console_.PrintText(ch);
    typed_ += ch;
    if (tk::Length(typed_) > 2) break;
  }
  waiting_ = Waiting::kNothing;
  console_.Locate(kPromptRow, kPromptCol, 0);
  tk::ClearToEnd(machine_);

  if (typed_ == "Q") return Step::kEndOfGame;
  if (typed_ == "H") return Step::kShowHelp;
  if (hints_ && typed_ == kHintKey) return Step::kShowHint;
  if (undo_ && typed_ == kUndoKey) return Step::kUndo;
  if (typed_ == "S") {
    if (position_.shufflesLeft != 0) return Step::kReshuffle;
    if (position_.drawOpen) {
      // The draw prompt again, waiting for typing with the cursor shown.
      console_.Locate(std::nullopt, std::nullopt, 1);
      return Step::kReadMove;
    }
    errorCode_ = kErrNoShuffles;
    return Step::kShowError;
  }
  if (tk::Length(typed_) != 2) {
    errorCode_ = kErrBadEntry;
    return Step::kShowError;
  }
  // 0 when the entry names no card: a suit letter first, or a rank letter
  // second.
  moveCard_ = CardNamed(typed_);
  // The card entry of the prompt that is up: the draw's while it is open.
  return position_.drawOpen ? Step::kDrawEntry : Step::kMoveEntry;
}

Valdor::Step Valdor::MoveEntry() {
  if (moveCard_ < 1) {
    errorCode_ = kErrNotACard;
    return Step::kShowError;
  }
  return Step::kTryMove;
}

Valdor::Step Valdor::DrawEntry() {
  // The same entry; the rules let the draw take the card from anywhere in
  // its pile.
  return MoveEntry();
}

Valdor::Step Valdor::TryMove() {
  placement_ = WhereCardGoes(position_, moveCard_);
  if (placement_.kind == Placement::Kind::kRefused) {
    errorCode_ = placement_.error;
    return Step::kShowError;
  }
  return Step::kPlayCard;
}

Valdor::Step Valdor::PlayCard() {
  RememberForUndo();
  const MoveRecord record = ApplyMove(position_, placement_);
  // The cards that went home, in the order they went; the tableau is drawn
  // once, at the end of the chain.
  for (int i = 0; i < record.homedCount; ++i) {
    DrawFoundation(record.homedTo[At(i)], record.homed[At(i)]);
    PrintCardsLeft();
  }
  if (record.homedCount == 0) PrintCardsLeft();
  DrawTableau();
  return Step::kMovePrompt;
}

Valdor::Step Valdor::DrawPrompt() {
  console_.Locate(kMenuRow, 20);
  tk::ClearToEnd(machine_);
  console_.Locate(kMenuRow, 33, 1);
  console_.PrintText(MenuLine());
  return Step::kReadMove;
}

Valdor::Step Valdor::ShowError() {
  console_.Locate(kPromptRow, kPromptCol);
  tk::ClearToEnd(machine_);
  tk::ErrorBeep(console_);
  console_.SetColor(kWhite, colours_.tableBack);
  console_.PrintText(ErrorMessage(errorCode_), true);
  bool arrowDrawn = false;
  if (errorCode_ == kErrCantMove) {
    MarkCard(moveCard_);
    arrowDrawn = arrow_.shown != 0;
  }
  waiting_ = Waiting::kMessage;
  tk::PauseTicks(machine_, kErrorPauseTicks);
  waiting_ = Waiting::kNothing;
  if (arrowDrawn) EraseMark();
  return position_.drawOpen ? Step::kDrawPrompt : Step::kMovePrompt;
}

Valdor::Step Valdor::Reshuffle() {
  RememberForUndo();
  solitaire::Reshuffle(position_, random_);
  console_.Locate(kCounterRow, kShufflesCol);
  console_.PrintNumber(position_.shufflesLeft, true);
  DrawTableau();
  return position_.drawOpen ? Step::kDrawPrompt : Step::kMovePrompt;
}

Valdor::Step Valdor::ShowHint() {
  // The solver from this very position, with the game's generator as it
  // stands: the reshuffles it tries are the ones the game would make.
  hintUsed_ = true;
  const SolveResult result = Solve(position_, random_, HintLimits());
  std::string text = "No hint: the search ran out";
  int card = 0;
  if (result.outcome == SolveResult::Outcome::kWin && !result.line.empty()) {
    const LineStep& next = result.line.front();
    text = HintText(next);
    if (next.kind != LineStep::Kind::kReshuffle) card = next.card;
  } else if (result.outcome == SolveResult::Outcome::kNoWin) {
    text = "No win from here";
  }
  console_.Locate(kPromptRow, kPromptCol);
  tk::ClearToEnd(machine_);
  console_.SetColor(kWhite, colours_.tableBack);
  console_.PrintText(text, true);
  arrow_.shown = tk::kFalse;
  if (card != 0) MarkCard(card);
  waiting_ = Waiting::kMessage;
  tk::PauseTicks(machine_, kHintPauseTicks);
  waiting_ = Waiting::kNothing;
  if (arrow_.shown != 0) EraseMark();
  return position_.drawOpen ? Step::kDrawPrompt : Step::kMovePrompt;
}

void Valdor::RememberForUndo() {
  if (undo_) undoHistory_.push_back(Before{position_, random_});
}

Valdor::Step Valdor::Undo() {
  if (undoHistory_.empty()) {
    errorCode_ = kErrNothingToUndo;
    return Step::kShowError;
  }
  // The generator goes back too, so the reshuffles that follow are the
  // ones the game would have made from here.
  position_ = undoHistory_.back().position;
  random_ = undoHistory_.back().random;
  undoHistory_.pop_back();
  undoUsed_ = true;
  RedrawBoard();
  return position_.drawOpen ? Step::kDrawPrompt : Step::kMovePrompt;
}

void Valdor::RedrawBoard() {
  // A foundation or a suit mark the undone move made goes with the rest:
  // the board is drawn afresh, as a deal draws it.
  console_.SetColor(kWhite, colours_.tableBack);
  console_.ClearScreen();
  DrawHeader();
  for (int f = 1; f <= kFoundations; ++f) {
    if (position_.FoundationTop(f) != 0) DrawFoundation(f, position_.FoundationTop(f));
  }
  DrawTableau();
}

// --- the end of a game ------------------------------------------------------

Valdor::Step Valdor::EndOfGame() {
  ClearPlayArea();
  if (Won(position_)) {
    ++stats_.gamesWon;
    ShowWin();
  } else {
    ++stats_.gamesLost;
  }
  CountGame();
  ++deals_;
  ReportGame();
  ShowStatistics();
  ShowEndChoices();

  waiting_ = Waiting::kEndQuestion;
  const std::string key = tk::WaitForKeyChar(machine_);
  waiting_ = Waiting::kNothing;
  const bool resume = key == "R" && !Won(position_);
  if (!resume && results_.settled) results_.settled(deals_);
  // The daily game is the day's one game: any key but a resume ends it.
  if (key == "Q" || (dailyDay_ && !resume)) {
    console_.SetColor(startAttr_ % 16, startAttr_ / 16);
    console_.ClearScreen();
    console_.Locate(std::nullopt, std::nullopt, 1);
    console_.EndProgram();
  }
  if (resume) return ResumeGame();
  return Step::kNewGame;
}

void Valdor::ReportGame() const {
  if (!results_.deal) return;
  tk::DealResult result;
  result.deal = deals_;
  result.seed = seed_;
  result.won = Won(position_);
  result.score = stats_.gameScore;
  result.cardsLeft = position_.cardsLeft;
  result.reshufflesUsed = kReshuffles - position_.shufflesLeft;
  result.hintsUsed = hintUsed_;
  result.undoUsed = undoUsed_;
  results_.deal(result);
}

void Valdor::ClearPlayArea() {
  for (int row = 6; row <= 25; ++row) {
    console_.Locate(row, 1);
    tk::ClearToEnd(machine_);
  }
}

void Valdor::ShowWin() {
  // A fanfare for the win and one more for each reshuffle not taken, then
  // the four suits blinking over their marks in foundation order.
  console_.Locate(3, 9);
  for (int pass = 0; pass <= position_.shufflesLeft; ++pass) {
    for (int j = 1; j <= 5; ++j) console_.PlayTone(500 * j, 0.6F);
  }
  for (int f = 1; f <= kFoundations; ++f) {
    const int top = position_.FoundationTop(f);
    console_.SetColor(MarkColour(SuitOf(top)) + kBlink);
    console_.PrintText(SuitSymbol(top) + " ");
  }
  console_.SetColor(kWhite);
}

void Valdor::CountGame() {
  stats_.gameScore = S16(Score(position_));
  stats_.scoreTotal += stats_.gameScore;
  stats_.cardsLeftTotal += position_.cardsLeft;
  // Worked in double and rounded once to single: for totals a single holds
  // exactly this is the single-precision quotient, and it stays right for
  // totals past 2^24.
  const auto games = static_cast<double>(stats_.gamesWon + stats_.gamesLost);
  stats_.avgCardsLeft = static_cast<float>(static_cast<double>(stats_.cardsLeftTotal) / games);
  stats_.avgScore = static_cast<float>(static_cast<double>(stats_.scoreTotal) / games);
}

void Valdor::ShowStatistics() {
  console_.Locate(8, 27);
  console_.PrintText("Score for this game is" + tk::NumberText(stats_.gameScore), true);
  console_.Locate(10, 23);
  console_.PrintText("You've won");
  PrintCount(stats_.gamesWon);
  console_.PrintText(stats_.gamesWon == 1 ? "game" : "games");
  console_.PrintText(" and lost");
  PrintCount(stats_.gamesLost);
  console_.PrintText(stats_.gamesLost == 1 ? "game" : "games");
  console_.Locate(12, 23);
  console_.PrintText("Average score this session is ");
  console_.PrintUsing("###.#", stats_.avgScore, true);
  console_.Locate(14, 23);
  console_.PrintText("Average number of cards left is ");
  console_.PrintUsing("##.#", stats_.avgCardsLeft, true);
}

void Valdor::ShowEndChoices() {
  if (hintUsed_) {
    console_.Locate(16, 27);
    console_.PrintText("Hints were used in this game", true);
  }
  if (undoUsed_) {
    console_.Locate(hintUsed_ ? 17 : 16, 28);
    console_.PrintText("Undo was used in this game", true);
  }
  const auto show = [this](const EndChoice& choice) {
    console_.Locate(choice.row, choice.col);
    console_.PrintText(choice.text, true);
  };
  if (!Won(position_)) show(kResumeChoice);
  show(kQuitChoice);
  if (!dailyDay_) show(kNewGameChoice);
}

Valdor::Step Valdor::ResumeGame() {
  // The game goes on and its end no longer counts.
  if (results_.resumed) results_.resumed(deals_);
  --deals_;
  --stats_.gamesLost;
  stats_.cardsLeftTotal -= position_.cardsLeft;
  stats_.scoreTotal -= stats_.gameScore;
  DrawTableau();
  if (position_.drawOpen) return Step::kDrawPrompt;
  console_.Locate(kMenuRow, MenuColumn(), 1);
  console_.PrintText(MenuLine());
  return Step::kReadMove;
}

}  // namespace solitaire
