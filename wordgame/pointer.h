// What a pointer press means in ZEPHOR: a pure function of what the game
// waits for, the screen it shows and the cell pressed, giving the keys a
// typist would press for the same effect. The game's boxes say in words
// which keys they take ("Hit F1 for Help.", "Hit Y to see the secret
// word."): a press on such words gives their key. Letters are typed.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/input.h"
#include "toolkit/types.h"

namespace wordgame {

struct PressView {
  enum class Waiting : std::uint8_t {
    kNothing,  // drawing or pausing: a press does nothing
    kKey,      // one key: a question of the message box, or any key
    kGuess,    // a guess being typed, F1 and F10 on
    kEntry,    // the secret word being typed: letters only
  };
  Waiting waiting = Waiting::kNothing;
  // The screen as shown now (80 x 25 cells, character then attribute).
  tk::ConstCellBuffer screen;
};

// The keys a press at `press` means on `view` (none for a press that
// means nothing there). A key wait whose box shows none of the game's
// questions waits for any key: a press anywhere gives the space bar.
std::vector<tk::KeyCode> PressKeys(const PressView& view, const tk::PointerPress& press);

}  // namespace wordgame
