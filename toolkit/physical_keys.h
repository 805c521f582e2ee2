// The keys of a PC keyboard by where they are, not what they type: each
// physical key's USB HID usage (the Keyboard/Keypad page, which SDL's
// scancodes number and a web page's KeyboardEvent.code names), its scan code
// as the keyboard BIOS reports it, and the characters it types on a US
// layout. One table, for the window, the web page and the key scripts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tk {

struct PhysicalKey {
  std::uint16_t usage = 0;  // USB HID usage, page 7
  std::string_view code;    // the web's KeyboardEvent.code for it
  std::uint8_t scan = 0;    // PC scan code (set 1; 133 and 134 for F11, F12)
  char plain = 0;           // the US layout's character, and with Shift
  char shifted = 0;         // (0: the key types no character of its own)
};

// Every key a PC keyboard has, the main block first.
std::span<const PhysicalKey> PhysicalKeys();

// The key with that usage or that KeyboardEvent.code; null for keys a PC
// keyboard lacks (the Windows and menu keys, Caps Lock and the other locks,
// Print Screen, Pause, keys beyond F12).
const PhysicalKey* KeyOfUsage(std::uint16_t usage);
const PhysicalKey* KeyOfCode(std::string_view code);

// The main-block key that types ASCII `c` on a US layout, unshifted or with
// Shift; null for characters no key types.
const PhysicalKey* KeyTyping(char c);

}  // namespace tk
