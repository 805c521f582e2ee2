// Both games driven by arbitrary keys through the headless host, for the fuzz
// targets and the soak: bytes read as keys (and pauses), a host that types
// the next one whenever the game waits, and the game's invariants checked at
// every key wait. A broken invariant aborts with a report, so a fuzzer and a
// sanitizer build both stop on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "frontends/headless/headless_host.h"
#include "solitaire/valdor.h"
#include "toolkit/input.h"
#include "toolkit/machine.h"
#include "toolkit/types.h"
#include "wordgame/zephor.h"

namespace fuzz {

// Prints what broke and aborts.
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

// One step of a player: a key, a pointer press at a cell, or a pause of
// some clock ticks first.
struct PlayerInput {
  tk::KeyCode key{};
  int waitTicks = 0;                      // ticks that pass before the key is typed
  std::optional<tk::PointerPress> press;  // a press instead of a key
};

// A byte as a player's input: most bytes are one of the keys a script can
// name (every printable character, Enter, Escape, Tab, Backspace, the arrows
// and the editing keys, F1 to F10); the last few add a pause before the key
// of the byte that follows.
PlayerInput InputForByte(std::uint8_t byte);
// The same, where a few bytes (224 to 239) are pointer presses instead,
// at the cell that the next two bytes `more` gives name: row, then column.
PlayerInput InputForBytes(std::uint8_t byte, const std::function<std::uint8_t()>& more);

// A headless host that asks `next` for a key whenever the game waits and no
// key is left to type, and runs `check` first at every wait for a key. When
// `next` has none, or the virtual time passes `timeLimit`, the run ends as
// a script that ran out (headless::ScriptEnded).
class DrivenHost : public headless::HeadlessHost {
 public:
  std::function<std::optional<PlayerInput>()> next;
  std::function<void()> check;
  tk::Micros timeLimit = 30LL * 24 * 3600 * 1'000'000;  // thirty days
  long keys = 0;                                        // keys typed so far
  long presses = 0;                                     // pointer presses so far

  void Wait(tk::Machine& machine, std::optional<tk::Micros> deadline) override;
};

// The invariants every key wait of a game must hold.
void CheckValdor(const solitaire::Valdor& game);
void CheckZephor(const wordgame::Zephor& game);

// How a driven game ended.
enum class Ending { kKeysRanOut, kQuit };

// One run of a program, from start-up until the keys run out or it quits.
Ending RunValdor(DrivenHost& host, std::uint64_t seed, const std::string& commandTail = {});
Ending RunZephor(DrivenHost& host, std::uint64_t seed, const std::string& wordFile);

// The committed word file.
std::string SourceWordFile();

}  // namespace fuzz
