// ZEPHOR, the word game: guess a secret six-letter word from the count of
// letters in their right places. The rules live in rules.h; the game keeps
// the round of the current word (a Round value) and today's top words
// private, asks the rules to score each guess, and draws the result. Play is
// a set of flow steps run by one dispatch loop: each step does its work and
// names the step that follows, so the stack stays flat from word to word.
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
#include "toolkit/game_kit.h"
#include "toolkit/machine.h"
#include "toolkit/random.h"
#include "toolkit/types.h"
#include "wordgame/pointer.h"
#include "wordgame/rules.h"
#include "wordgame/solver.h"
#include "wordgame/word_file.h"

namespace wordgame {

// The help pages and the title notice, one stored text list (59 items).
extern const std::string_view kStoredText;

class Zephor {
 public:
  // The flow steps of the play. Each returns the next; none calls another.
  enum class Step {
    kChooseSecret,  // who sets the next secret, the secret, and a fresh round for it
    kStartWord,     // the board drawn for the round
    kNextGuess,     // the next guess number
    kAskGuess,      // the guess line and its entry
    kScoreGuess,    // hits, the dictionary mark, the word's value
    kStopWord,      // F10: show the secret or not, quit or a new word
    kShowWin,       // the result line of a found word
    kShowTopWords,  // today's top words with the found word entered
    kPlayAgain,     // quit or a new word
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

  // A read-only view of the state, valid while the game lives.
  const Round& round() const { return round_; }
  const TopWords& topWords() const { return topWords_; }
  const Dictionary& dictionary() const { return dictionary_; }
  // The path LoadDictionary opened (empty before it ran).
  const std::string& wordFilePath() const { return wordFilePath_; }
  // The letters typed at the entry so far.
  const std::string& entry() const { return entry_; }
  // The last guess scored: its hits, and tk::kTrue when it is a dictionary word.
  std::int16_t hits() const { return hits_; }
  std::int16_t foundFlag() const { return foundFlag_; }
  // tk::kTrue while F10 gives the word up; tk::kTrue when the player chose
  // the secret.
  std::int16_t stopFlag() const { return stopFlag_; }
  std::int16_t playerChose() const { return playerChose_; }
  // The column of the guess lines in use (4, 31 or 58), and the text colour.
  std::int16_t guessCol() const { return board_.guessCol; }
  std::int16_t textAttr() const { return textAttr_; }

  // The tests' one way to the flow steps, which are private: defined by the
  // tests alone (tests/wordgame/game_harness.h), as Valdor::TestAccess is.
  struct TestAccess;

 private:
  // The board's drawing state for the round: where the next guess line
  // goes and what the lines drawn so far took. Started afresh with the round.
  struct Board {
    std::int16_t guessRow = 3;
    std::int16_t guessCol = 4;
    // Cells the last guess line printed at each of the 45 places on the
    // board (3 columns of 15 rows), mark included: blanking the place again
    // blanks at least these.
    std::array<std::int16_t, 45> lineWidths{};
    // With hints: a hint is on row 23.
    bool hintShown = false;
  };

  // Runs flow steps from `first` on, until an exception ends the program.
  void Play(Step first);
  Step Dispatch(Step step);
  // A fresh round for the secret just chosen, on a fresh board.
  void BeginRound(std::string secret);

  // --- flow steps -------------------------------------------------------------
  Step ChooseSecret();
  Step StartWord();  // draws the board for the round begun
  Step NextGuess();
  Step AskGuess();
  Step ScoreGuess();
  Step StopWord();
  Step ShowWin();
  Step ShowTopWords();
  Step PlayAgain();

  // --- routines ---------------------------------------------------------------
  void StartUp();
  void LoadDictionary();
  std::int16_t FindWord();
  std::string PickRandomWord();
  [[noreturn]] void FatalDataError();
  std::string WaitKey();
  void EnterWord(std::int16_t enableKeys);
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
  // Tells the program's result sink of the word just found or given up.
  void ReportWord(bool found) const;
  // One found word's line: the result line, or a line of today's top words.
  enum class WordLine { kResult, kTopWords };
  void PrintWordLine(int row, WordLine kind, const TopWord& line, float score);
  void Put(int row, int col, std::string_view text);
  // Dictionary word i (0..kWordCount) as six bytes.
  std::string_view Word(int i) const;

  // --- module state -----------------------------------------------------------
  Round round_;
  Board board_;
  TopWords topWords_{};
  // The found word's line of today's top words, while its win is shown.
  TopWord found_;
  std::int16_t hits_ = 0;
  std::int16_t foundFlag_ = tk::kFalse;
  std::int16_t stopFlag_ = tk::kFalse;
  std::int16_t playerChose_ = tk::kFalse;
  std::string entry_;
  std::string guess_;
  std::string keyChar_ = std::string(1, ' ');
  tk::WindowSpec windowSpec_{};
  std::int16_t textFore_ = 15;
  std::int16_t textBack_ = 1;
  std::int16_t textAttr_ = 0x1F;
  std::int16_t isColor_ = tk::kTrue;
  Dictionary dictionary_;
  // The path LoadDictionary opened (empty before it ran).
  std::string wordFilePath_;
  tk::ScreenImage helpPage1_{};
  tk::ScreenImage helpPage2_{};
  tk::ScreenImage helpPage3_{};
  tk::ScreenImage savedScreen_{};
  // Made at the first hint (in under a millisecond) and kept.
  std::unique_ptr<Solver> solver_;

  // What the game waits for, as a pointer press sees it.
  PressView::Waiting pressWait_ = PressView::Waiting::kNothing;

  tk::Machine& machine_;
  tk::Console console_;
  tk::Random random_;
  tk::DataList data_;
  tk::GameOptions options_;
};

}  // namespace wordgame
