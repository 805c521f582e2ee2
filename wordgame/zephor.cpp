#include "wordgame/zephor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/dwindow.h"
#include "toolkit/game_kit.h"
#include "toolkit/keys.h"
#include "toolkit/os_files.h"
#include "toolkit/scancodes.h"
#include "toolkit/screen.h"
#include "toolkit/text.h"
#include "toolkit/window3.h"

namespace wordgame {

namespace {

constexpr std::string_view kWordFileName = "ZEPHOR.DAT";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kDictionaryMark = 249;
// After a word found with hints, in today's top words and its result line.
constexpr std::string_view kHintMark = "?";
constexpr int kHintMarkColumn = 20;
// The hint box: the interior of the box on row 23 under the board.
constexpr int kHintRow = 23;
constexpr int kHintLeft = 22;
constexpr int kHintWidth = 36;
// The word file is read in four blocks of 1500 words (9000 bytes).
constexpr int kBlockWords = 1500;
constexpr std::uint16_t kBlockBytes = 9000;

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

void Zephor::CreateDictionary() {
  wordCount = kWordCount;
  dictionary.assign((static_cast<std::size_t>(wordCount) + 1) * kWordLength, 0);
}

void Zephor::Run() {
  CreateDictionary();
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

Zephor::View Zephor::Look() const {
  View view;
  view.secret = secret;
  view.guessCount = guessCount;
  view.guessCol = guessCol;
  view.hits = hits;
  view.foundFlag = foundFlag;
  view.stopFlag = stopFlag;
  view.playerChose = playerChose;
  view.textAttr = textAttr;
  view.wordValue = wordValue;
  view.entry = entry;
  view.topWords = topWords;
  view.wordFilePath = wordFilePath;
  view.wordCount = wordCount;
  view.clues = clues;
  view.hinted = hinted;
  view.dictionary = dictionary;
  return view;
}

std::string_view Zephor::Word(int i) const {
  const auto at = static_cast<std::size_t>(i) * kWordLength;
  if (i < 0 || at + kWordLength > dictionary.size()) return {};
  return std::string_view(reinterpret_cast<const char*>(dictionary.data()) + at, kWordLength);
}

void Zephor::Put(int row, int col, std::string_view text) {
  console_.Locate(row, col);
  console_.PrintText(text);
}

// --- start-up, title and help pages --------------------------------------------

void Zephor::StartUp() {
  isColor = tk::IsColor(machine_);
  textFore = tk::kWhite;
  textBack = isColor != 0 ? tk::kBlue : tk::kBlack;
  textAttr = static_cast<std::int16_t>(textBack * 16 + textFore);
  console_.SetColor(textFore, textBack);
  console_.ClearScreen();

  if (options_.seed) {
    random_.SeedFixed(*options_.seed);
  } else {
    random_.SeedRandom(console_.TimerSeconds());
  }

  windowSpec = tk::WindowSpec{};
  tk::SetWindowRect(windowSpec, {3, 14, 21, 66});
  windowSpec.frameType = 1;
  windowSpec.fore = textFore;
  windowSpec.back = textBack;
  windowSpec.explode = tk::kTrue;
  windowSpec.shadow = 0;
  windowSpec.titleColor = textFore;
  windowSpec.page = 0;
  windowSpec.noSync = 0;

  PrepareHelpPage(helpPage1, "How to Play the ZEPHORA Game", 3, 17);
  LoadDictionary();
  PrepareHelpPage(helpPage2, "Strategy for the ZEPHORA Game", 3, 19);
  PrepareHelpPage(helpPage3, "Scoring for the ZEPHORA Game", 3, 16);

  ShowTitleScreen();
  tk::RestoreScreen(machine_, helpPage1, 0, 0);
  tk::FlushKeys(machine_);
}

void Zephor::PrepareHelpPage(tk::ScreenImage& page, std::string title, int firstRow, int lines) {
  std::int16_t frameType = 2;
  std::int16_t explode = 0;
  std::int16_t shadow = 0;
  const tk::Rect interior = tk::kFullScreenInterior;
  tk::DrawWindowBuf(console_, page, interior.top, interior.left, interior.bottom, interior.right,
                    frameType, textFore, textBack, explode, shadow, textFore, title);
  std::string line;
  for (int i = 0; i < lines; ++i) {
    data_.ReadData(line);
    tk::WriteText(page, line, firstRow + i, 10, textAttr);
  }
}

void Zephor::ShowTitleScreen() {
  std::string title;
  tk::DrawWindow(console_, windowSpec, title);
  Put(3, 28, "THE ZEPHORA WORD GAME");
  Put(5, 27, "(C) 2026 The ZEPHOR contributors");
  Put(6, 24, "Written by the ZEPHOR project team");
  Put(7, 35, "Release 3.0");
  std::string line;
  for (int row = 10; row <= 16; ++row) {
    data_.ReadData(line);
    Put(row, 18, line);
  }
  Put(19, 20, "The ZEPHOR team" + tk::Spaces(12) + "Contributors");
  Put(20, 16, "See the README" + tk::Spaces(6) + "Send comments");
  Put(21, 16, "for the details." + tk::Spaces(4) + "as the README says");
  Put(24, 29, "PRESS ANY KEY TO BEGIN");
  tk::FlushKeys(machine_);
  for (int i = 1; i <= 19; ++i) {
    Put(i + 2, 4, Word(i));
    Put(i + 2, 71, Word(wordCount - 19 + i));
  }
  WaitKey();
}

// --- dictionary ---------------------------------------------------------------

void Zephor::LoadDictionary() {
  // The first candidate where something of that name exists is the word
  // file; a folder or a device there is a damaged word file, not a reason
  // to look further. With none, the open of the first name fails.
  std::string name =
      options_.dataFilePaths.empty() ? std::string(kWordFileName) : options_.dataFilePaths.front();
  bool regular = true;
  for (const std::string& candidate : options_.dataFilePaths) {
    const tk::os::PathKind kind = tk::os::KindOf(candidate);
    if (kind == tk::os::PathKind::kNothing) continue;
    name = candidate;
    regular = kind == tk::os::PathKind::kFile;
    break;
  }
  // The file routines take names of up to 79 characters: a longer path is
  // opened by its shorter form relative to the current folder when it has one.
  if (name.size() > 79) name = tk::os::ShorterForm(name);
  wordFilePath = name;
  if (!regular) FatalDataError();

  std::int16_t handle = 0;
  std::int16_t err = 0;
  files_.FileOpen(name, 0, 0, handle, err);
  if (err != 0) FatalDataError();
  const std::span<std::uint8_t> storage(dictionary);
  for (int b = 0; b <= 3; ++b) {
    const auto at = static_cast<std::size_t>(b * kBlockWords + 1) * kWordLength;
    std::uint16_t done = 0;
    std::int16_t readErr = 0;
    // The last block holds words 4501 to 5608: the span stops the read there.
    files_.FileRead(handle, storage.subspan(at), kBlockBytes, done, readErr);
  }
  files_.FileClose(handle);
  if (tk::CompareText(Word(1), "ABACUS") != 0 || tk::CompareText(Word(wordCount), "ZYGOTE") != 0) {
    FatalDataError();
  }
  // Every word is printed or compared as letters: a file with any other byte
  // in its words is damaged, so nothing else can reach the screen.
  if (!WordsAreLetters()) FatalDataError();
}

bool Zephor::WordsAreLetters() const {
  for (std::size_t i = kWordLength; i < dictionary.size(); ++i) {
    if (dictionary[i] < 'A' || dictionary[i] > 'Z') return false;
  }
  return true;
}

std::int16_t Zephor::FindWord() {
  return SearchWords(dictionary, wordCount, guess);
}

std::string Zephor::PickRandomWord() {
  return std::string(Word(PickWordIndex(random_.RandomNumber(), wordCount)));
}

void Zephor::FatalDataError() {
  console_.ClearScreen();
  tk::SetWindowRect(windowSpec, {8, 10, 16, 70});
  std::string title = "FATAL ERROR!!";
  tk::DrawWindow(console_, windowSpec, title);
  console_.PlayTone(3000, 1.0F);
  Put(10, 20, "The data file (ZEPHOR.DAT) required for");
  Put(12, 20, "this program is either missing or damaged.");
  Put(14, 30, "Hit any key to quit.");
  // Whatever ends the wait, the program could not start.
  machine_.SetStoppedStatus(1);
  WaitKey();
  console_.ClearScreen();
  // A program that could not start reports it to its caller.
  throw tk::ProgramExit(1);
}

// --- keys ---------------------------------------------------------------------

std::string Zephor::WaitKey() {
  pressWait_ = PressView::Waiting::kKey;
  std::string key = tk::WaitForKeyChar(machine_);
  pressWait_ = PressView::Waiting::kNothing;
  return key;
}

void Zephor::EnterWord(std::int16_t enableKeys) {
  entry.clear();
  for (;;) {
    pressWait_ = enableKeys != 0 ? PressView::Waiting::kGuess : PressView::Waiting::kEntry;
    const tk::KeyCode key = tk::WaitForKey(machine_);
    pressWait_ = PressView::Waiting::kNothing;
    const int ascii = key.ascii;
    if (ascii == 0 && enableKeys != 0) {
      if (key.scan == tk::kScanF1) ShowHelpPages();
      if (key.scan == tk::kScanF10) {
        stopFlag = tk::kTrue;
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
      if (entry.empty()) {
        tk::ErrorBeep(console_);
      } else {
        std::int16_t row = 0;
        std::int16_t col = 0;
        tk::EraseLeft(machine_, row, col);
        console_.Locate(row, col);
        entry = tk::LeftOf(entry, tk::Length(entry) - 1);
      }
    } else if (tk::Length(entry) >= kWordLength) {
      tk::ErrorBeep(console_);
    } else if (tk::FindText(kAlphabet, k) > 0) {
      console_.PrintText(k);
      entry = tk::Concat(entry, k);
    }
  }
}

void Zephor::ShowHelpPages() {
  console_.Locate(std::nullopt, std::nullopt, 0);
  tk::SaveScreen(machine_, savedScreen, 0, 0);
  const std::array<const tk::ScreenImage*, 3> pages{&helpPage1, &helpPage2, &helpPage3};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    tk::RestoreScreen(machine_, *pages[i], 0, 0);
    tk::PrintAt(machine_,
                i + 1 < pages.size() ? "HIT ANY KEY TO CONTINUE" : "HIT ANY KEY TO RETURN", 23, 29,
                textAttr, 0, 0);
    keyChar = WaitKey();
  }
  console_.Locate(std::nullopt, std::nullopt, 1);
  tk::RestoreScreen(machine_, savedScreen, 0, 0);
}

// --- secret word and difficulty -------------------------------------------------

Zephor::Step Zephor::ChooseSecret() {
  std::string title;
  tk::SetWindowRect(windowSpec, tk::kMessageBox);
  windowSpec.frameType = 1;
  windowSpec.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec, title);
  playerChose = tk::kFalse;
  Put(22, 22, "Hit Y to choose the next word yourself.");
  Put(23, 20, "Hit another key to let the computer choose.");
  keyChar = WaitKey();
  if (keyChar != "Y") {
    secret = tk::Fixed(PickRandomWord(), kWordLength);
    return Step::kStartWord;
  }
  windowSpec.frameType = 2;
  windowSpec.explode = tk::kTrue;
  tk::ErrorBeep(console_);
  tk::DrawWindow(console_, windowSpec, title);
  windowSpec.frameType = 1;
  Put(22, 24, "Enter the secret ZEPHORA word");
  for (;;) {
    console_.Locate(23, 37, 1);
    EnterWord(tk::kFalse);
    if (tk::Length(entry) == kWordLength) break;
    tk::ClearSpan(machine_, 37, 43);
    tk::ErrorBeep(console_);
  }
  console_.Locate(std::nullopt, std::nullopt, 0);
  secret = tk::Fixed(entry, kWordLength);
  playerChose = tk::kTrue;
  return Step::kStartWord;
}

void Zephor::RateDifficulty() {
  difficulty = RateLetters(secretCode, letterCount);
}

// --- guess loop -------------------------------------------------------------------

Zephor::Step Zephor::StartWord() {
  secretCode = CodesOf(secret);
  wordValue = kStartValue;
  guessCount = 0;
  guessRow = kFirstGuessRow;
  guessCol = kGuessColumns[0];
  lineWidths.fill(0);
  clues.clear();
  hinted = false;
  hintShown = false;
  std::string title;
  tk::SetWindowRect(windowSpec, tk::kFullScreenInterior);
  windowSpec.frameType = 1;
  windowSpec.explode = 0;
  tk::DrawWindow(console_, windowSpec, title);
  tk::SetWindowRect(windowSpec, {23, 22, 23, 57});
  windowSpec.explode = 0;
  tk::DrawWindow(console_, windowSpec, title);
  PrintHelpLine();
  return Step::kNextGuess;
}

void Zephor::PrintHelpLine() {
  Put(23, 23, "Hit F1 for Help.  Hit F10 to Stop.");
}

void Zephor::ShowHint() {
  if (!solver_) {
    std::vector<std::string> words;
    for (int i = 1; i <= wordCount; ++i) words.emplace_back(Word(i));
    solver_ = std::make_unique<Solver>(std::move(words));
  }
  const std::vector<int> candidates = solver_->Candidates(clues);
  const std::size_t left = candidates.size();
  const Solver::Choice next = solver_->Next(clues, candidates);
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
  hinted = true;
  hintShown = true;
}

Zephor::Step Zephor::NextGuess() {
  guessCount = static_cast<std::int16_t>(guessCount + 1);
  return Step::kAskGuess;
}

std::size_t Zephor::GuessPlace() const {
  std::size_t column = 0;
  while (column + 1 < kGuessColumns.size() && kGuessColumns[column] != guessCol) ++column;
  const int row = std::clamp<int>(guessRow - kFirstGuessRow, 0, kGuessesPerColumn - 1);
  return column * kGuessesPerColumn + static_cast<std::size_t>(row);
}

void Zephor::PrintGuessPrompt() {
  console_.Locate(guessRow, guessCol, 1);
  // The place is blanked as wide as the longest line it held: a guess
  // number of four digits or more pushes the mark further right.
  const int width = std::max<int>(kGuessLineCells, lineWidths[GuessPlace()]);
  tk::ClearSpan(machine_, guessCol, std::min(guessCol + width - 1, kLastBoardColumn));
  const std::string digits = tk::TrimLeft(tk::NumberText(guessCount));
  console_.PrintText("Guess");
  console_.PrintSpaces(3 - tk::Length(digits));
  console_.PrintText(digits);
  console_.PrintText("  ");
}

Zephor::Step Zephor::AskGuess() {
  PrintGuessPrompt();
  EnterWord(tk::kTrue);
  if (stopFlag != 0) return Step::kStopWord;
  guess = entry;
  console_.Locate(std::nullopt, std::nullopt, 0);
  if (tk::Length(guess) == kWordLength) return Step::kScoreGuess;
  tk::ErrorBeep(console_);
  return Step::kAskGuess;
}

Zephor::Step Zephor::ScoreGuess() {
  hits = CountHits(guess, secretCode);
  foundFlag = FindWord();
  clues.push_back({guess, hits});
  // The count and the mark never reach the board's frame.
  const int room = kLastBoardColumn - machine_.CursorCol();
  console_.PrintText(HitsText(hits, foundFlag != 0, room));
  lineWidths[GuessPlace()] = static_cast<std::int16_t>(machine_.CursorCol() + 1 - guessCol);
  if (hintShown) {
    // The hint served its guess: the box shows the keys again.
    const int row = machine_.CursorRow() + 1;
    const int col = machine_.CursorCol() + 1;
    Put(kHintRow, kHintLeft, std::string(static_cast<std::size_t>(kHintWidth), ' '));
    PrintHelpLine();
    console_.Locate(row, col);
    hintShown = false;
  }
  if (hits == kWordLength) return Step::kShowWin;
  guessRow = static_cast<std::int16_t>(guessRow + 1);
  if (guessCount % kGuessesPerColumn == 0) {
    guessRow = kFirstGuessRow;
    ShiftGuessColumn();
  }
  wordValue = ValueAfterGuess(wordValue, foundFlag != 0);
  return Step::kNextGuess;
}

Zephor::Step Zephor::StopWord() {
  std::string title;
  tk::SetWindowRect(windowSpec, tk::kMessageBox);
  windowSpec.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec, title);
  Put(22, 25, "Hit Y to see the secret word.");
  Put(23, 25, "Hit any other key to continue.");
  keyChar = WaitKey();
  console_.Locate(22, 25);
  tk::ClearSpan(machine_, 25, 55);
  if (keyChar == "Y") {
    Put(22, 31, "The word is " + secret);
  } else {
    Put(22, 31, "YOU'LL NEVER KNOW!");
  }
  Put(23, 19, "Hit Q to quit.  Any other key for a new word.");
  keyChar = WaitKey();
  if (keyChar == "Q") {
    console_.ClearScreen();
    console_.EndProgram();
  }
  stopFlag = tk::kFalse;
  return Step::kChooseSecret;
}

void Zephor::ShiftGuessColumn() {
  struct Shift {
    int arrow;
    const char* marker;
    int markerColumn;
  };
  // Indexed by (guessCount / 15) mod 3, as kGuessColumns is.
  static constexpr std::array<Shift, 3> kShifts{{
      {28, "<<", 26},
      {27, ">>", 28},
      {54, ">>", 55},
  }};
  const int k = guessCount / kGuessesPerColumn;
  const int t = ((k % 3) + 3) % 3;  // a wrapped, negative count still picks a column
  const Shift& shift = kShifts[static_cast<std::size_t>(t)];
  guessCol = kGuessColumns[static_cast<std::size_t>(t)];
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
  console_.SetColor(textFore + 16);
  Put(3, shift.markerColumn, shift.marker);
  tk::PauseTicks(machine_, 14);
  console_.SetColor(textFore);
  Put(3, shift.markerColumn, "  ");
  tk::FlushKeys(machine_);
}

// --- win screen and today's top words ------------------------------------------

// 1. The found word's result line: word, guesses, score, difficulty, total.
void Zephor::ShowResultLine() {
  std::string title;
  tk::SetWindowRect(windowSpec, {19, 10, 19, 70});
  windowSpec.explode = tk::kTrue;
  tk::DrawWindow(console_, windowSpec, title);
  Put(18, 15, "WORD");
  Put(18, 24, "GUESSES");
  Put(18, 38, "SCORE");
  Put(18, 48, "DIFFICULTY");
  Put(18, 62, "TOTAL");
  Put(19, 13, currentWord);
  if (hinted) Put(19, kHintMarkColumn, kHintMark);
  console_.Locate(19, 26);
  console_.PrintUsing("###", guessCount);
  console_.Locate(19, 39);
  console_.PrintUsing("###", wordValue);
  RateDifficulty();
  console_.Locate(19, 51);
  console_.PrintUsing("#.#", difficulty);
  total = WordTotal(wordValue, difficulty);
  console_.Locate(19, 61);
  console_.PrintUsing("###.##", total);
}

Zephor::Step Zephor::ShowWin() {
  currentWord = tk::Concat(playerChose != 0 ? tk::CharOf(kDictionaryMark) : " ", secret);
  wordValue = ScoreOf(wordValue);
  ShowResultLine();
  // 2. The found message, until a key.
  std::string title;
  tk::SetWindowRect(windowSpec, tk::kMessageBox);
  tk::DrawWindow(console_, windowSpec, title);
  Put(22, 34, "YOU GUESSED IT!");
  Put(23, 30, "Hit any key to continue");
  WaitKey();
  return Step::kShowTopWords;
}

Zephor::Step Zephor::ShowTopWords() {
  // 3. The table's window over the guess lines, and its heading.
  std::string title;
  tk::SetWindowRect(windowSpec, {3, 3, 16, 78});
  windowSpec.frameType = 0;
  tk::DrawWindow(console_, windowSpec, title);
  windowSpec.frameType = 1;

  tk::SetWindowRect(windowSpec, {4, 10, 13, 70});
  tk::DrawWindow(console_, windowSpec, title);
  Put(4, 32, "TODAY'S TOP WORDS");
  Put(6, 15, "WORD     GUESSES      SCORE     DIFFICULTY     TOTAL");

  // 4. The found word entered in its place, then every entry listed.
  TopWord won;
  won.word = currentWord;
  won.guesses = guessCount;
  won.score = tk::RoundToInt(wordValue);
  won.difficulty = difficulty;
  won.total = total;
  won.hinted = hinted;
  InsertTopWord(topWords, won);

  for (std::size_t k = 0; k < topWords.size(); ++k) {
    const TopWord& line = topWords[k];
    if (line.total == 0.0F) break;
    const int row = static_cast<int>(k) + 8;
    Put(row, 13, line.word);
    if (line.hinted) Put(row, kHintMarkColumn, kHintMark);
    console_.Locate(row, 26);
    console_.PrintUsing("###", line.guesses);
    console_.Locate(row, 38);
    console_.PrintUsing("###", line.score);
    console_.Locate(row, 50);
    console_.PrintUsing("#.#", line.difficulty);
    console_.Locate(row, 61);
    console_.PrintUsing("###.##", line.total);
  }
  return Step::kPlayAgain;
}

Zephor::Step Zephor::PlayAgain() {
  std::string title;
  tk::SetWindowRect(windowSpec, tk::kMessageBox);
  windowSpec.explode = 1;
  tk::DrawWindow(console_, windowSpec, title);
  windowSpec.explode = 0;
  Put(22, 32, "CARE TO PLAY AGAIN?");
  Put(23, 20, "Hit Q to quit, any other key for a new word");
  keyChar = WaitKey();
  if (keyChar == "Q") {
    console_.ClearScreen();
    console_.EndProgram();
  }
  return Step::kChooseSecret;
}

}  // namespace wordgame
