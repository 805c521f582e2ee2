// ZEPHOR, the word game: guess a secret six-letter word from the count of
// letters in their right places. One class holds the game's module state
// under its own names, and its routines as methods; the play runs as flow
// steps dispatched in one loop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/datalist.h"
#include "toolkit/files.h"
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"
#include "toolkit/random.h"
#include "toolkit/types.h"
#include "wordgame/pointer.h"
#include "wordgame/rules.h"
#include "wordgame/solver.h"

namespace wordgame {

// The help pages and the title notice, one stored text list (59 items).
extern const std::string_view kStoredText;

class Zephor {
 public:
  // The flow steps of the play. Each returns the next; none calls another.
  enum class Step {
    kChooseSecret,  // who sets the next secret, and the secret
    kStartWord,     // a fresh board for the secret
    kNextGuess,     // the next guess number
    kAskGuess,      // the guess line and its entry
    kScoreGuess,    // hits, the dictionary mark, the word's value
    kStopWord,      // F10: show the secret or not, quit or a new word
    kShowWin,       // the result line of a found word
    kShowTopWords,  // today's top words with the found word entered
    kPlayAgain,     // quit or a new word
  };

  // What a test or a tool may read of a running game: copies of its state
  // and a read-only view of the dictionary, valid while the game lives.
  struct View {
    std::string secret;
    std::int16_t guessCount = 0;
    std::int16_t guessCol = 0;
    std::int16_t hits = 0;
    std::int16_t foundFlag = tk::kFalse;
    std::int16_t stopFlag = tk::kFalse;
    std::int16_t playerChose = tk::kFalse;
    std::int16_t textAttr = 0;
    float wordValue = 0.0F;
    std::string entry;
    TopWords topWords{};
    // The path LoadDictionary opened (empty before it ran).
    std::string wordFilePath;
    std::int16_t wordCount = 0;
    // The guesses of the current word and their hit counts.
    Clues clues;
    // A hint was shown for the current word.
    bool hinted = false;
    // Element i (0..wordCount) at bytes 6i..6i+5, element 0 never loaded.
    std::span<const std::uint8_t> dictionary;
  };

  // options.seed fixes the secret words; options.dataFilePaths are the
  // places of the word file, in order (ZEPHOR.DAT in the current folder
  // when there are none).
  // The game installs its pointer handler on the machine for its lifetime.
  Zephor(tk::Machine& machine, tk::GameOptions options);
  ~Zephor();
  Zephor(const Zephor&) = delete;
  Zephor& operator=(const Zephor&) = delete;

  // The main flow: start-up, then flow steps from the first secret on until
  // the player quits. Ends by throwing tk::ProgramExit (status 0 on a quit,
  // 1 after a missing or damaged word file).
  void Run();

  View Look() const;

 private:
  // Runs flow steps from `first` on, until an exception ends the program.
  void Play(Step first);
  Step Dispatch(Step step);

  // --- flow steps -------------------------------------------------------------
  Step ChooseSecret();
  Step StartWord();
  Step NextGuess();
  Step AskGuess();
  Step ScoreGuess();
  Step StopWord();
  Step ShowWin();
  Step ShowTopWords();
  Step PlayAgain();

  // --- routines ---------------------------------------------------------------
  void CreateDictionary();
  void StartUp();
  void LoadDictionary();
  std::int16_t FindWord();
  std::string PickRandomWord();
  [[noreturn]] void FatalDataError();
  std::string WaitKey();
  void EnterWord(std::int16_t enableKeys);
  void RateDifficulty();
  void ShiftGuessColumn();
  void PrepareHelpPage(tk::ScreenImage& page, std::string title, int firstRow, int lines);
  void ShowTitleScreen();
  void ShowHelpPages();
  // The place 0..44 of the current guess line on the board.
  std::size_t GuessPlace() const;
  void PrintGuessPrompt();
  void ShowHint();
  void PrintHelpLine();
  void ShowResultLine();
  void Put(int row, int col, std::string_view text);
  bool WordsAreLetters() const;
  // Dictionary word i (0..wordCount) as six bytes.
  std::string_view Word(int i) const;

  // --- module state -----------------------------------------------------------
  std::string secret = std::string(6, ' ');
  LetterCodes secretCode{};
  std::int16_t guessCount = 0;
  std::int16_t guessRow = 3;
  std::int16_t guessCol = 4;
  float wordValue = 100.0F;
  std::int16_t hits = 0;
  std::int16_t foundFlag = tk::kFalse;
  std::string entry;
  std::string guess;
  std::int16_t stopFlag = tk::kFalse;
  std::string keyChar = std::string(1, ' ');
  tk::WindowSpec windowSpec{};
  std::int16_t textFore = 15;
  std::int16_t textBack = 1;
  std::int16_t textAttr = 0x1F;
  std::int16_t isColor = tk::kTrue;
  std::int16_t playerChose = tk::kFalse;
  float difficulty = 1.0F;
  LetterCounts letterCount{};
  TopWords topWords{};
  std::string currentWord = std::string(7, ' ');
  float total = 0.0F;
  std::int16_t wordCount = 0;
  std::vector<std::uint8_t> dictionary;
  tk::ScreenImage helpPage1{};
  tk::ScreenImage helpPage2{};
  tk::ScreenImage helpPage3{};
  tk::ScreenImage savedScreen{};
  // The path LoadDictionary opened (empty before it ran).
  std::string wordFilePath;
  // Cells the last guess line printed at each of the 45 places on the
  // board (3 columns of 15 rows), mark included: blanking the place again
  // blanks at least these.
  std::array<std::int16_t, 45> lineWidths{};
  // The guesses of the current word and their hit counts, for the hints.
  Clues clues;
  // With hints: one was shown for the current word, and it is on row 23.
  bool hinted = false;
  bool hintShown = false;
  // Built at the first hint: the table of all pairs takes a moment.
  std::unique_ptr<Solver> solver_;

  // What the game waits for, as a pointer press sees it.
  PressView::Waiting pressWait_ = PressView::Waiting::kNothing;

  tk::Machine& machine_;
  tk::Console console_;
  tk::Random random_;
  tk::Files files_;
  tk::DataList data_;
  tk::GameOptions options_;
};

}  // namespace wordgame
