// The tests' one way into VALDOR's flow, which the game keeps private:
// start-up alone, one flow step, the steps from one on, and a position put
// on the table. Only tests define and use it.
#pragma once

#include "solitaire/rules.h"
#include "solitaire/valdor.h"

namespace solitaire {

struct Valdor::TestAccess {
  static void SolitaireStartUp(Valdor& game) { game.SolitaireStartUp(); }
  static Step Dispatch(Valdor& game, Step step) { return game.Dispatch(step); }
  static void Play(Valdor& game, Step first) { game.Play(first); }
  static void LoadPosition(Valdor& game, const Position& position) { game.LoadPosition(position); }
};

}  // namespace solitaire
