// Key scripts for the headless host: the keys a scripted player types, and
// the clock ticks that pass between them.
//
// Text form: every character types itself (its PC key and scan code), except
// `{...}`, which names a key or a pause:
//   {Enter} {Esc} {Tab} {Bksp} {F1}..{F10} {Up} {Down} {Left} {Right}
//   {Home} {End} {PgUp} {PgDn} {Ins} {Del} {{} (a brace) {wait N} (N ticks)
//   {click R C} (a pointer press at row R 1-25, column C 1-80)
// Line breaks are ignored; type {Enter} for Enter.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "toolkit/input.h"
#include "toolkit/types.h"

namespace headless {

struct ScriptItem {
  enum class Kind { kKey, kTicks, kPress };
  Kind kind = Kind::kKey;
  tk::KeyCode key{};
  int ticks = 0;
  tk::PointerPress press{};  // with kPress
};

// The most clock ticks the waits of one script may add up to: 2^40, about
// 1900 years, far more than any script needs and far from the end of the
// virtual clock.
inline constexpr std::int64_t kMaxScriptTicks = std::int64_t{1} << 40;

// Throws std::invalid_argument naming the bad part.
std::vector<ScriptItem> ParseKeyScript(std::string_view text);

}  // namespace headless
