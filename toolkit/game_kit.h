// What both games do the same way: the options a program hands its game,
// the error beep, waiting for a key, and the screen rectangles both draw
// their windows in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/daily.h"
#include "toolkit/machine.h"
#include "toolkit/types.h"

namespace tk {

// A VALDOR game that counts in the session statistics, won or lost, told
// at its end screen.
struct DealResult {
  // The number of the game in this run of the program, from 1.
  std::int64_t deal = 0;
  // The fixed seed the run dealt from (--seed), if it had one.
  std::optional<std::uint64_t> seed;
  bool won = false;
  int score = 0;
  int cardsLeft = 0;
  int reshufflesUsed = 0;
  bool hintsUsed = false;
  bool undoUsed = false;
};

// A ZEPHOR word found or given up.
struct WordResult {
  std::string word;  // the secret, six letters
  bool playerSet = false;
  bool found = false;
  int guesses = 0;  // the guesses made (the winning one included)
  int score = 0;    // the word's value after its guesses, 0 when given up
  float total = 0.0F;
  bool hintsUsed = false;
  // The hit count of each guess, in order.
  std::vector<int> hits;
};

// Where a game tells what it counted, as it counts it. The program keeps
// the results (a records file, the browser's storage); the game only
// reports them, and an empty function keeps nothing.
struct ResultSink {
  std::function<void(const DealResult&)> deal;
  // A lost game taken back by a resume (R at its end screen), by its deal
  // number: it no longer counts, until it ends again.
  std::function<void(std::int64_t deal)> resumed;
  // The end screen of that game was left by any other key: it can no
  // longer be taken back.
  std::function<void(std::int64_t deal)> settled;
  std::function<void(const WordResult&)> word;
};

// What a daily result line tells of a game or a word.
DailyResult DailyResultOf(const DealResult& deal);
DailyResult DailyResultOf(const WordResult& word);

// What the program's options tell the game; the launcher fills it in.
struct GameOptions {
  // A fixed seed for the game's generator (--seed); the clock otherwise.
  std::optional<std::uint64_t> seed;
  // Where the game's data file may be, in the order to try: the first one
  // that exists is used. The program decides the places; the game only
  // opens one of them.
  std::vector<std::string> dataFilePaths;
  // A key at the game's prompt shows a hint (--hints, where the program
  // has it); off, the game plays as it always has.
  bool hints = false;
  // A key at the game's prompt takes back the last move (--undo, where the
  // program has it); off, the game plays as it always has.
  bool undo = false;
  // Told of every game or word that counts.
  ResultSink results{};
  // The daily game of this day number (--daily): ZEPHOR's secret is the
  // day's word, VALDOR deals from the seed the program put in `seed`, and
  // neither offers another game once the day's one is counted. Its result
  // is told to `results` as any other.
  std::optional<int> dailyDay;
};

// A window interior, 1-based and inclusive, in the WindowSpec fields' order.
struct Rect {
  std::int16_t top = 0;
  std::int16_t left = 0;
  std::int16_t bottom = 0;
  std::int16_t right = 0;
};

// The whole 80x25 screen.
inline constexpr Rect kFullScreen{1, 1, 25, 80};
// The interior of a window framed on the screen's outermost cells: the help
// pages and the board's border.
inline constexpr Rect kFullScreenInterior{2, 2, 24, 79};
// The two-line message box near the foot of the screen, for prompts and
// questions.
inline constexpr Rect kMessageBox{22, 18, 23, 63};

// Puts `rect` into the interior fields of `spec`, leaving the rest.
void SetWindowRect(WindowSpec& spec, const Rect& rect);

// The error beep: 5000 Hz for half a clock tick.
inline constexpr int kErrorBeepHz = 5000;
inline constexpr float kErrorBeepTicks = 0.5F;
void ErrorBeep(Console& console);

// Waits for a key, the mouse left out, and returns it.
KeyCode WaitForKey(Machine& machine);
// Waits for a key and returns its character as a one-character text, a-z
// made A-Z (the character code 0 for a key without one).
std::string WaitForKeyChar(Machine& machine);

}  // namespace tk
