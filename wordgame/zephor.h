// ZEPHOR, the word game: guess a secret six-letter word from the count of
// letters in their right places. One class holds the game's module state
// under its own names, and its routines as methods.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
#include "wordgame/rules.h"

namespace wordgame {

// The help pages and the title notice, one stored text list (59 items).
extern const std::string_view kStoredText;

class Zephor {
 public:
  // options.seed fixes the secret words; options.dataFilePaths are the
  // places of the word file, in order (ZEPHOR.DAT in the current folder
  // when there are none).
  Zephor(tk::Machine& machine, tk::GameOptions options);

  // The main flow: start-up, the first secret, then the words until the
  // player quits. Ends by throwing tk::ProgramExit (status 0 on a quit,
  // 1 after a missing or damaged word file).
  void Run();

  // wordCount = 5608 and the dictionary's storage, all words empty.
  void CreateDictionary();

  // --- routines -------------------------------------------------------------
  void StartUp();
  void LoadDictionary();
  std::int16_t FindWord();
  std::string PickRandomWord();
  [[noreturn]] void FatalDataError();
  std::string WaitKey();
  void EnterWord(std::int16_t enableKeys);
  void ChooseSecret();
  void RateDifficulty();
  [[noreturn]] void PlayWords();
  void ShiftGuessColumn();
  void ShowWin();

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

 private:
  void PrepareHelpPage(tk::ScreenImage& page, std::string title, int firstRow, int lines);
  void ShowTitleScreen();
  void ShowHelpPages();
  void StartWord();
  void StopWord();
  void Put(int row, int col, std::string_view text);
  bool WordsAreLetters() const;

  tk::Machine& machine_;
  tk::Console console_;
  tk::Random random_;
  tk::Files files_;
  tk::DataList data_;
  tk::GameOptions options_;
};

}  // namespace wordgame
