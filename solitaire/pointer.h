// What a pointer press means in VALDOR: a pure function of what the screen
// shows now (the game's view of it) and the cell pressed, giving the keys a
// typist would press for the same effect. The game fills the view from its
// own state and installs a handler on the machine that calls the function;
// the keys go through the keyboard buffer like typed ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/input.h"
#include "toolkit/types.h"

namespace solitaire {

struct PressView {
  enum class Screen : std::uint8_t {
    kNone,         // drawing, sounding or thinking: a press does nothing
    kAnyKey,       // the title, the rules page: any key goes on
    kPrompt,       // the move or draw prompt, or its timed message
    kEndQuestion,  // the end of a game: resume, quit or a new game
  };
  // A pile as drawn: its bottom card's letters at (row, col), its cards
  // bottom to top. It covers rows row to row + 3 and columns col to
  // col + cards + 3 (the fanned letters, then the top card's face).
  struct Pile {
    int row = 0;
    int col = 0;
    std::vector<std::int16_t> cards;
  };
  // A word or line on the screen that stands for keys: cells col to
  // col + width - 1 of its row.
  struct Choice {
    int row = 0;
    int col = 0;
    int width = 0;
    std::string keys;  // as typed: "Q\r"
  };

  Screen screen = Screen::kNone;
  // The draw is open: a press picks the card whose letters it is on.
  bool drawOpen = false;
  // Characters typed at the prompt so far, taken back before a press's
  // keys so that they make a whole entry of their own.
  int typed = 0;
  std::vector<Pile> piles;
  std::vector<Choice> choices;
};

// The menu's words, "(Q)uit (H)elp (S)huffle" drawn at (row, col), as
// choices: each word's letter in brackets, then Enter.
std::vector<PressView::Choice> MenuChoices(std::string_view menu, int row, int col);

// The keys a press at `press` means on `view` (none for a press that means
// nothing there).
std::vector<tk::KeyCode> PressKeys(const PressView& view, const tk::PointerPress& press);

}  // namespace solitaire
