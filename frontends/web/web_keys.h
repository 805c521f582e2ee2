// Keys from the page: the page's key handler gives a typed key as its
// character (a Unicode code point, 0 for keys without one) and the PC scan
// code of the physical key, packed into one int (code point << 8 | scan).
#pragma once

#include <optional>
#include <string>

#include "toolkit/types.h"

namespace web {

// The PC key: ASCII as it is, with its scan code; any other character by its
// code page 437 code (scan code 0, as a PC gives for a character typed with
// the Alt+keypad method); nothing for a character code page 437 lacks.
std::optional<tk::KeyCode> PcKeyOf(int packed);

// The scan code of every physical key, by its KeyboardEvent.code, as the
// JSON object the page's key handler reads ({"Escape":1,"Digit1":2,...}),
// from the toolkit's table of the keyboard.
std::string ScanCodesJson();

}  // namespace web
