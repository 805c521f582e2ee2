#include "wordgame/zephor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/dwindow.h"
#include "toolkit/exit_status.h"
#include "toolkit/game_kit.h"
#include "toolkit/host.h"
#include "toolkit/keys.h"
#include "toolkit/scancodes.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/window3.h"

namespace wordgame {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDictionaryMark = 249;
// After a word found with hints, in today's top words and its result line.
constexpr std::string_view kHintMark = "?";
constexpr int kHintMarkColumn = 20;
// The hint box: the interior of the box on row 23 under the board.
constexpr int kHintRow = 23;
constexpr int kHintLeft = 22;
constexpr int kHintWidth = 36;

// The board: three columns of fifteen guess lines from row 3, inside the
// frame of columns 1 and 80.
constexpr std::int16_t kFirstGuessRow = 3;
constexpr int kGuessesPerColumn = 15;
constexpr std::array<std::int16_t, 3> kGuessColumns{4, 31, 58};
constexpr int kLastBoardColumn = 79;
// "Guess  1  CREAMS  0 " and the mark: the cells of a line with a guess
// number of up to three digits.
constexpr int kGuessLineCells = 21;

// What follows the entry on a guess line: a blank, the hit count as a
// number is printed (" 3 "), then the dictionary mark. Where a long guess
// number leaves fewer than `room` cells before the frame, blanks go first:
// the one after the count, then those before it.
std::string HitsText(std::int16_t hits, bool isWord, int room) {
  const std::string digits = tk::TrimLeft(tk::NumberText(hits));
  int before = 2;
  int after = 1;
  const int mark = isWord ? 1 : 0;
  const int length = static_cast<int>(digits.size());
  if (before + length + after + mark > room) after = 0;
  before = std::clamp(room - length - mark, 0, before);
  std::string text(static_cast<std::size_t>(before), ' ');
  text.append(digits);
  text.append(static_cast<std::size_t>(after), ' ');
  if (isWord) text.push_back(static_cast<char>(kDictionaryMark));
  return text;
}

// A text and where it stands on the screen.
struct Placed {
  int row;
  int col;
  std::string_view text;
};

// The title screen inside its window: the heading, the notice from the
// stored text list, the credits and the prompt, and beside them the first
// and the last nineteen words of the dictionary.
constexpr Placed kTitleHead[] = {
    {3, 28, "THE ZEPHORA WORD GAME"},
    {5, 27, "(C) 2026 The ZEPHOR contributors"},
    {6, 24, "Written by the ZEPHOR project team"},
    {7, 35, "Release 3.0"},
};
constexpr int kNoticeRow = 10;
constexpr int kNoticeCol = 18;
constexpr int kNoticeLines = 7;
constexpr Placed kTitleFoot[] = {
    {19, 20, "The ZEPHOR team            Contributors"},
    {20, 16, "See the README      Send comments"},
    {21, 16, "for the details.    as the README says"},
    {24, 29, "PRESS ANY KEY TO BEGIN"},
};
constexpr int kTitleWordRow = 3;
constexpr int kTitleWords = 19;
constexpr int kFirstWordsCol = 4;
constexpr int kLastWordsCol = 71;

// The found word's result line: its headings on the row above it.
constexpr int kResultRow = 19;
constexpr Placed kResultHeadings[] = {
    {kResultRow - 1, 15, "WORD"},  {kResultRow - 1, 24, "GUESSES"},
    {kResultRow - 1, 38, "SCORE"}, {kResultRow - 1, 48, "DIFFICULTY"},
    {kResultRow - 1, 62, "TOTAL"},
};
// Today's top words: one line a word from this row.
constexpr int kFirstTopWordRow = 8;

// Where a found word's line puts its fields: the word (with its mark), the
// guesses, the score, the difficulty and the total; the result line's
// first, then today's top words'.
struct WordLineColumns {
  int word;
  int guesses;
  int score;
  int difficulty;
  int total;
};
constexpr std::array<WordLineColumns, 2> kWordLineColumns{{
    {13, 26, 39, 51, 61},
    {13, 26, 38, 50, 61},
}};

}  // namespace

Zephor::Zephor(tk::Machine& machine, tk::GameOptions options)
    : machine_(machine), console_(machine), data_(kStoredText), options_(std::move(options)) {
  machine_.SetPointerHandler([this](const tk::PointerPress& press) {
    return PressKeys(PressView{pressWait_, machine_.ActiveScreen()}, press);
  });
}

Zephor::~Zephor() {
  machine_.SetPointerHandler(nullptr);
}

void Zephor::Run() {
  StartUp();
  Play(Step::kChooseSecret);
}

void Zephor::Play(Step first) {
  Step step = first;
  for (;;) step = Dispatch(step);
}

Zephor::Step Zephor::Dispatch(Step step) {
  switch (step) {
    case Step::kChooseSecret:
      return ChooseSecret();
    case Step::kStartWord:
      return StartWord();
    case Step::kNextGuess:
      return NextGuess();
    case Step::kAskGuess:
      return AskGuess();
    case Step::kScoreGuess:
      return ScoreGuess();
    case Step::kStopWord:
      return StopWord();
    case Step::kShowWin:
      return ShowWin();
    case Step::kShowTopWords:
      return ShowTopWords();
    case Step::kPlayAgain:
      return PlayAgain();
  }
  return Step::kChooseSecret;
}

std::string_view Zephor::Word(int i) const {
  return dictionary_.Word(i);
}

void Zephor::Put(int row, int col, std::string_view text) {
  console_.Locate(row, col);
  console_.PrintText(text);
}

// --- start-up, title and help pages --------------------------------------------

void Zephor::StartUp() {
  isColor_ = tk::IsColor(machine_);
  textFore_ = tk::kWhite;
  textBack_ = isColor_ != 0 ? tk::kBlue : tk::kBlack;
  textAttr_ = static_cast<std::int16_t>(textBack_ * 16 + textFore_);
  console_.SetColor(textFore_, textBack_);
  console_.ClearScreen();

  if (options_.seed) {
    random_.SeedFixed(*options_.seed);
  } else {
    random_.SeedRandom(console_.TimerSeconds());
  }

  windowSpec_ = tk::WindowSpec{};
  tk::SetWindowRect(windowSpec_, {3, 14, 21, 66});
  windowSpec_.frameType = 1;
  windowSpec_.fore = textFore_;
  windowSpec_.back = textBack_;
  windowSpec_.explode = tk::kTrue;
  windowSpec_.shadow = 0;
  windowSpec_.titleColor = textFore_;
  windowSpec_.page = 0;
  windowSpec_.noSync = 0;

  PrepareHelpPage(helpPage1_, "How to Play the ZEPHORA Game", 3, 17);
  LoadDictionary();
  PrepareHelpPage(helpPage2_, "Strategy for the ZEPHORA Game", 3, 19);
  PrepareHelpPage(helpPage3_, "Scoring for the ZEPHORA Game", 3, 16);

  ShowTitleScreen();
  tk::RestoreScreen(machine_, helpPage1_, 0, 0);
  tk::FlushKeys(machine_);
}

void Zephor::PrepareHelpPage(tk::ScreenImage& page, std::string title, int firstRow, int lines) {
  std::int16_t frameType = 2;
  std::int16_t explode = 0;
  std::int16_t shadow = 0;
  const tk::Rect interior = tk::kFullScreenInterior;
  tk::DrawWindowBuf(console_, page, interior.top, interior.left, interior.bottom, interior.right,
                    frameType, textFore_, textBack_, explode, shadow, textFore_, title);
  std::string line;
  for (int i = 0; i < lines; ++i) {
    data_.ReadData(line);
    tk::WriteText(page, line, firstRow + i, 10, textAttr_);
  }
}

void Zephor::ShowTitleScreen() {
  std::string title;
  tk::DrawWindow(console_, windowSpec_, title);
  for (const Placed& head : kTitleHead) Put(head.row, head.col, head.text);
  std::string notice;
  for (int i = 0; i < kNoticeLines; ++i) {
    data_.ReadData(notice);
    Put(kNoticeRow + i, kNoticeCol, notice);
  }
  for (const Placed& foot : kTitleFoot) Put(foot.row, foot.col, foot.text);
  tk::FlushKeys(machine_);
  for (int i = 1; i <= kTitleWords; ++i) {
    Put(kTitleWordRow + i - 1, kFirstWordsCol, Word(i));
    Put(kTitleWordRow + i - 1, kLastWordsCol, Word(kWordCount - kTitleWords + i));
  }
  WaitKey();
}

// --- dictionary ---------------------------------------------------------------

void Zephor::LoadDictionary() {
  WordFileRead read = ReadWordFile(options_.dataFilePaths);
  wordFilePath_ = read.path;
  if (!read.dictionary) FatalDataError();
  dictionary_ = std::move(*read.dictionary);
}

std::int16_t Zephor::FindWord() {
  return SearchWords(dictionary_.Elements(), kWordCount, guess_);
}

std::string Zephor::PickRandomWord() {
  return std::string(Word(PickWordIndex(random_.RandomNumber(), kWordCount)));
}

void Zephor::FatalDataError() {
  console_.ClearScreen();
  tk::SetWindowRect(windowSpec_, {8, 10, 16, 70});
  std::string title = "FATAL ERROR!!";
  tk::DrawWindow(console_, windowSpec_, title);
  console_.PlayTone(3000, 1.0F);
  Put(10, 20, "The data file (ZEPHOR.DAT) required for");
  Put(12, 20, "this program is either missing or damaged.");
  Put(14, 30, "Hit any key to quit.");
  try {
    WaitKey();
  } catch (tk::HostStop& stop) {
    // Whatever ends the wait (a key script that runs out, a closed window),
    // the program could not start, and its status says so; a quit signal
    // still ends it as signals do.
    if (stop.signal() == 0) stop.SetStatus(tk::kExitFailure);
    throw;
  }
  console_.ClearScreen();
  // A program that could not start reports it to its caller.
  throw tk::ProgramExit(tk::kExitFailure);
}

// --- keys ---------------------------------------------------------------------

std::string Zephor::WaitKey() {
  pressWait_ = PressView::Waiting::kKey;
  std::string key = tk::WaitForKeyChar(machine_);
  pressWait_ = PressView::Waiting::kNothing;
  return key;
}

void Zephor::EnterWord(std::int16_t enableKeys) {
  entry_.clear();
  for (;;) {
    pressWait_ = enableKeys != 0 ? PressView::Waiting::kGuess : PressView::Waiting::kEntry;
    const tk::KeyCode key = tk::WaitForKey(machine_);
    pressWait_ = PressView::Waiting::kNothing;
    const int ascii = key.ascii;
    if (ascii == 0 && enableKeys != 0) {
      if (key.scan == tk::kScanF1) ShowHelpPages();
      if (key.scan == tk::kScanF10) {
        stopFlag_ = tk::kTrue;
        return;
      }
    }
    const std::string k = tk::UpperCase(tk::CharOf(ascii));
    const int code = tk::CharCode(k);
    if (code == 13) return;
    if (k == "?" && enableKeys != 0 && options_.hints) {
      ShowHint();
      continue;
    }
    if (code == 8) {
      if (entry_.empty()) {
        tk::ErrorBeep(console_);
      } else {
        std::int16_t row = 0;
        std::int16_t col = 0;
        tk::EraseLeft(machine_, row, col);
        console_.Locate(row, col);
        entry_ = tk::LeftOf(entry_, tk::Length(entry_) - 1);
      }
    } else if (tk::Length(entry_) >= kWordLength) {
      tk::ErrorBeep(console_);
    } else if (tk::FindText(kAlphabet, k) > 0) {
      console_.PrintText(k);
      entry_ = tk::Concat(entry_, k);
    }
  }
}

void Zephor::ShowHelpPages() {
  console_.Locate(std::nullopt, std::nullopt, 0);
  tk::SaveScreen(machine_, savedScreen_, 0, 0);
  const std::array<const tk::ScreenImage*, 3> pages{&helpPage1_, &helpPage2_, &helpPage3_};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The page is copied in cell by cell: a press while it comes is a key
    // typed then, kept for the page's wait. (Its words hold no question.)
    pressWait_ = PressView::Waiting::kKey;
    tk::RestoreScreen(machine_, *pages[i], 0, 0);
    tk::PrintAt(machine_,
                i + 1 < pages.size() ? "HIT ANY KEY TO CONTINUE" : "HIT ANY KEY TO RETURN", 23, 29,
                textAttr_, 0, 0);
    keyChar_ = WaitKey();
  }
  console_.Locate(std::nullopt, std::nullopt, 1);
  tk::RestoreScreen(machine_, savedScreen_, 0, 0);
}

// --- secret word -------------------------------------------------

Zephor::Step Zephor::ChooseSecret() {
  if (options_.dailyDay) {
    // The day's word for everyone: no question of who sets it.
    BeginRound(tk::Fixed(std::string(Word(tk::DailyWordIndex(*options_.dailyDay, kWordCount))),
                         kWordLength));
    playerChose_ = tk::kFalse;
    return Step::kStartWord;
  }
  std::string title;
  tk::SetWindowRect(windowSpec_, tk::kMessageBox);
  windowSpec_.frameType = 1;
  windowSpec_.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec_, title);
  playerChose_ = tk::kFalse;
  Put(22, 22, "Hit Y to choose the next word yourself.");
  Put(23, 20, "Hit another key to let the computer choose.");
  keyChar_ = WaitKey();
  if (keyChar_ != "Y") {
    BeginRound(tk::Fixed(PickRandomWord(), kWordLength));
    return Step::kStartWord;
  }
  windowSpec_.frameType = 2;
  windowSpec_.explode = tk::kTrue;
  tk::ErrorBeep(console_);
  tk::DrawWindow(console_, windowSpec_, title);
  windowSpec_.frameType = 1;
  Put(22, 24, "Enter the secret ZEPHORA word");
  for (;;) {
    console_.Locate(23, 37, 1);
    EnterWord(tk::kFalse);
    if (tk::Length(entry_) == kWordLength) break;
    tk::ClearSpan(machine_, 37, 43);
    tk::ErrorBeep(console_);
  }
  console_.Locate(std::nullopt, std::nullopt, 0);
  BeginRound(tk::Fixed(entry_, kWordLength));
  playerChose_ = tk::kTrue;
  return Step::kStartWord;
}

void Zephor::BeginRound(std::string secret) {
  round_ = StartRound(secret);
  board_ = Board{};
}

// --- guess loop -------------------------------------------------------------------

Zephor::Step Zephor::StartWord() {
  std::string title;
  tk::SetWindowRect(windowSpec_, tk::kFullScreenInterior);
  windowSpec_.frameType = 1;
  windowSpec_.explode = 0;
  tk::DrawWindow(console_, windowSpec_, title);
  tk::SetWindowRect(windowSpec_, {23, 22, 23, 57});
  windowSpec_.explode = 0;
  tk::DrawWindow(console_, windowSpec_, title);
  PrintHelpLine();
  return Step::kNextGuess;
}

void Zephor::PrintHelpLine() {
  Put(23, 23, "Hit F1 for Help.  Hit F10 to Stop.");
}

void Zephor::ShowHint() {
  if (!solver_) solver_ = std::make_unique<Solver>(dictionary_.SortedWords());
  const std::vector<int> candidates = solver_->Candidates(round_.clues);
  const std::size_t left = candidates.size();
  const Solver::Choice next = solver_->Next(round_.clues, candidates);
  std::string text;
  if (left == 0) {
    text = "No word fits - try " + next.guess;
  } else {
    text = "Try " + next.guess + " - " + std::to_string(left) + (left == 1 ? " word" : " words") +
           " left";
  }
  // Centred in the box; the entry's cursor stays where it was.
  const int row = machine_.CursorRow() + 1;
  const int col = machine_.CursorCol() + 1;
  const auto before = static_cast<std::size_t>((kHintWidth - static_cast<int>(text.size())) / 2);
  std::string line(before, ' ');
  line += text;
  line.resize(static_cast<std::size_t>(kHintWidth), ' ');
  Put(kHintRow, kHintLeft, line);
  console_.Locate(row, col, 1);
  round_.hinted = true;
  board_.hintShown = true;
}

Zephor::Step Zephor::NextGuess() {
  CountGuess(round_);
  return Step::kAskGuess;
}

std::size_t Zephor::GuessPlace() const {
  std::size_t column = 0;
  while (column + 1 < kGuessColumns.size() && kGuessColumns[column] != board_.guessCol) ++column;
  const int row = std::clamp<int>(board_.guessRow - kFirstGuessRow, 0, kGuessesPerColumn - 1);
  return column * kGuessesPerColumn + static_cast<std::size_t>(row);
}

void Zephor::PrintGuessPrompt() {
  console_.Locate(board_.guessRow, board_.guessCol, 1);
  // The place is blanked as wide as the longest line it held: a guess
  // number of four digits or more pushes the mark further right.
  const int width = std::max<int>(kGuessLineCells, board_.lineWidths[GuessPlace()]);
  tk::ClearSpan(machine_, board_.guessCol, std::min(board_.guessCol + width - 1, kLastBoardColumn));
  const std::string digits = tk::TrimLeft(tk::NumberText(round_.guesses));
  console_.PrintText("Guess");
  console_.PrintSpaces(3 - tk::Length(digits));
  console_.PrintText(digits);
  console_.PrintText("  ");
}

Zephor::Step Zephor::AskGuess() {
  PrintGuessPrompt();
  EnterWord(tk::kTrue);
  if (stopFlag_ != 0) return Step::kStopWord;
  guess_ = entry_;
  console_.Locate(std::nullopt, std::nullopt, 0);
  if (tk::Length(guess_) == kWordLength) return Step::kScoreGuess;
  tk::ErrorBeep(console_);
  return Step::kAskGuess;
}

Zephor::Step Zephor::ScoreGuess() {
  foundFlag_ = FindWord();
  hits_ = wordgame::ScoreGuess(round_, guess_, foundFlag_ != 0);
  // The count and the mark never reach the board's frame.
  const int room = kLastBoardColumn - machine_.CursorCol();
  console_.PrintText(HitsText(hits_, foundFlag_ != 0, room));
  board_.lineWidths[GuessPlace()] =
      static_cast<std::int16_t>(machine_.CursorCol() + 1 - board_.guessCol);
  if (board_.hintShown) {
    // The hint served its guess: the box shows the keys again.
    const int row = machine_.CursorRow() + 1;
    const int col = machine_.CursorCol() + 1;
    Put(kHintRow, kHintLeft, std::string(static_cast<std::size_t>(kHintWidth), ' '));
    PrintHelpLine();
    console_.Locate(row, col);
    board_.hintShown = false;
  }
  if (hits_ == kWordLength) return Step::kShowWin;
  board_.guessRow = static_cast<std::int16_t>(board_.guessRow + 1);
  if (round_.guesses % kGuessesPerColumn == 0) {
    board_.guessRow = kFirstGuessRow;
    ShiftGuessColumn();
  }
  return Step::kNextGuess;
}

Zephor::Step Zephor::StopWord() {
  ReportWord(false);
  std::string title;
  tk::SetWindowRect(windowSpec_, tk::kMessageBox);
  windowSpec_.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec_, title);
  Put(22, 25, "Hit Y to see the secret word.");
  Put(23, 25, "Hit any other key to continue.");
  keyChar_ = WaitKey();
  console_.Locate(22, 25);
  tk::ClearSpan(machine_, 25, 55);
  if (keyChar_ == "Y") {
    Put(22, 31, "The word is " + round_.secret);
  } else {
    Put(22, 31, "YOU'LL NEVER KNOW!");
  }
  if (options_.dailyDay) {
    // One word a day: whatever the key, the program ends.
    console_.Locate(23, 19);
    tk::ClearSpan(machine_, 19, 62);
    Put(23, 31, "Hit any key to quit.");
    WaitKey();
    console_.ClearScreen();
    console_.EndProgram();
  }
  Put(23, 19, "Hit Q to quit.  Any other key for a new word.");
  keyChar_ = WaitKey();
  if (keyChar_ == "Q") {
    console_.ClearScreen();
    console_.EndProgram();
  }
  stopFlag_ = tk::kFalse;
  return Step::kChooseSecret;
}

void Zephor::ShiftGuessColumn() {
  struct Shift {
    int arrow;
    const char* marker;
    int markerColumn;
  };
  // Indexed by (guesses / 15) mod 3, as kGuessColumns is.
  static constexpr std::array<Shift, 3> kShifts{{
      {28, "<<", 26},
      {27, ">>", 28},
      {54, ">>", 55},
  }};
  const int k = round_.guesses / kGuessesPerColumn;
  const int t = ((k % 3) + 3) % 3;  // a wrapped, negative count still picks a column
  const Shift& shift = kShifts[static_cast<std::size_t>(t)];
  board_.guessCol = kGuessColumns[static_cast<std::size_t>(t)];
  if (t == 0) {
    for (int x = 76; x >= 28; --x) {
      Put(19, x, "<");
      tk::PauseTicks(machine_, 1);
      Put(19, x + 1, " ");
    }
    Put(19, 28, " ");
  }
  for (int y = 16; y >= 4; --y) {
    Put(y, shift.arrow, "^");
    tk::PauseTicks(machine_, 1);
    Put(y + 1, shift.arrow, " ");
  }
  Put(4, shift.arrow, " ");
  console_.SetColor(textFore_ + 16);
  Put(3, shift.markerColumn, shift.marker);
  tk::PauseTicks(machine_, 14);
  console_.SetColor(textFore_);
  Put(3, shift.markerColumn, "  ");
  tk::FlushKeys(machine_);
}

// --- win screen and today's top words ------------------------------------------

// 1. The found word's result line: word, guesses, score, difficulty, total.
void Zephor::ShowResultLine() {
  std::string title;
  tk::SetWindowRect(windowSpec_, {kResultRow, 10, kResultRow, 70});
  windowSpec_.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec_, title);
  for (const Placed& heading : kResultHeadings) Put(heading.row, heading.col, heading.text);
  PrintWordLine(kResultRow, WordLine::kResult, found_, round_.value);
}

void Zephor::PrintWordLine(int row, WordLine kind, const TopWord& line, float score) {
  const WordLineColumns& at = kWordLineColumns[static_cast<std::size_t>(kind)];
  Put(row, at.word, line.word);
  if (line.hinted) Put(row, kHintMarkColumn, kHintMark);
  console_.Locate(row, at.guesses);
  console_.PrintUsing("###", line.guesses);
  console_.Locate(row, at.score);
  console_.PrintUsing("###", score);
  console_.Locate(row, at.difficulty);
  console_.PrintUsing("#.#", line.difficulty);
  console_.Locate(row, at.total);
  console_.PrintUsing("###.##", line.total);
}

Zephor::Step Zephor::ShowWin() {
  found_ = FoundWord(round_, playerChose_ != 0);
  round_.value = ScoreOf(round_.value);
  ShowResultLine();
  ReportWord(true);
  // 2. The found message, until a key.
  std::string title;
  tk::SetWindowRect(windowSpec_, tk::kMessageBox);
  tk::DrawWindow(console_, windowSpec_, title);
  Put(22, 34, "YOU GUESSED IT!");
  Put(23, 30, "Hit any key to continue");
  WaitKey();
  return Step::kShowTopWords;
}

void Zephor::ReportWord(bool found) const {
  if (!options_.results.word) return;
  tk::WordResult result;
  result.word = round_.secret;
  result.playerSet = playerChose_ != 0;
  result.found = found;
  result.guesses = static_cast<int>(round_.clues.size());
  result.score = found ? found_.score : 0;
  result.total = found ? found_.total : 0.0F;
  result.hintsUsed = round_.hinted;
  result.hits.reserve(round_.clues.size());
  for (const Clue& clue : round_.clues) result.hits.push_back(clue.hits);
  options_.results.word(result);
}

Zephor::Step Zephor::ShowTopWords() {
  // 3. The table's window over the guess lines, and its heading.
  std::string title;
  tk::SetWindowRect(windowSpec_, {3, 3, 16, 78});
  windowSpec_.frameType = 0;
  tk::DrawWindow(console_, windowSpec_, title);
  windowSpec_.frameType = 1;

  tk::SetWindowRect(windowSpec_, {4, 10, 13, 70});
  tk::DrawWindow(console_, windowSpec_, title);
  Put(4, 32, "TODAY'S TOP WORDS");
  Put(6, 15, "WORD     GUESSES      SCORE     DIFFICULTY     TOTAL");

  // 4. The found word entered in its place, then every entry listed.
  InsertTopWord(topWords_, found_);
  for (std::size_t k = 0; k < topWords_.size(); ++k) {
    const TopWord& line = topWords_[k];
    if (line.total == 0.0F) break;
    PrintWordLine(kFirstTopWordRow + static_cast<int>(k), WordLine::kTopWords, line, line.score);
  }
  return Step::kPlayAgain;
}

Zephor::Step Zephor::PlayAgain() {
  std::string title;
  tk::SetWindowRect(windowSpec_, tk::kMessageBox);
  windowSpec_.explode = 1;
  tk::DrawWindow(console_, windowSpec_, title);
  windowSpec_.explode = 0;
  if (options_.dailyDay) {
    // The day's word is found: no other word is offered.
    Put(22, 28, "A NEW WORD COMES TOMORROW");
    Put(23, 31, "Hit any key to quit.");
    WaitKey();
    console_.ClearScreen();
    console_.EndProgram();
  }
  Put(22, 32, "CARE TO PLAY AGAIN?");
  Put(23, 20, "Hit Q to quit, any other key for a new word");
  keyChar_ = WaitKey();
  if (keyChar_ == "Q") {
    console_.ClearScreen();
    console_.EndProgram();
  }
  return Step::kChooseSecret;
}

}  // namespace wordgame
