/*
 * Thin helpers that copy rectangle and result fields across, sound the error tone and wrap the
 * blocking key routine. WaitForKeyChar builds on WaitForKey, and nothing here keeps state between
 * calls.
 */
#include "toolkit/game_kit.h"

#include "toolkit/keys.h"
#include "toolkit/text.h"

namespace tk {

void SetWindowRect(WindowSpec& spec, const Rect& rect) {
  spec.top = rect.top;
  spec.left = rect.left;
  spec.bottom = rect.bottom;
  spec.right = rect.right;
}

void ErrorBeep(Console& console) {
  console.PlayTone(kErrorBeepHz, kErrorBeepTicks);
}

KeyCode WaitForKey(Machine& machine) {
  std::int16_t ascii = 0;
  std::int16_t scan = 0;
  std::int16_t left = 0;
  std::int16_t right = 0;
  // Mouse argument 0 makes GetKey block for a key and set both press counts to 0, so they are
  // dropped.
  GetKey(machine, 0, ascii, scan, left, right);
  return KeyCode{static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)};
}

std::string WaitForKeyChar(Machine& machine) {
  return UpperCase(CharOf(WaitForKey(machine).ascii));
}

DailyResult DailyResultOf(const DealResult& deal) {
  DailyResult result;
  result.won = deal.won;
  result.hints = deal.hintsUsed;
  result.undo = deal.undoUsed;
  result.score = deal.score;
  result.reshuffles = deal.reshufflesUsed;
  result.cardsLeft = deal.cardsLeft;
  return result;
}

DailyResult DailyResultOf(const WordResult& word) {
  DailyResult result;
  // Fields not set here keep the values DailyResult starts with.
  result.won = word.found;
  result.hints = word.hintsUsed;
  result.hits = word.hits;
  return result;
}

}  // namespace tk
