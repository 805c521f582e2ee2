/*
 * Turns SDL key presses and text events into PC key codes. KeyForPress settles the keys that type
 * no text at once; for the rest it returns kText with the scan code, which KeysForText joins to
 * the characters of the text event. No state is kept here, so the caller has to carry that scan
 * code from the press to the text.
 */
#include "frontends/window/keys.h"

#include <array>
#include <utility>

#include "frontends/common/cp437.h"
#include "toolkit/physical_keys.h"
#include "toolkit/scancodes.h"

namespace window {

namespace {

bool IsNavigation(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
      return true;
    default:
      return false;
  }
}

// Keypad digits and the point: cursor keys unless Num Lock is on.
bool IsKeypadDigit(SDL_Scancode s) {
  // SDL numbers the keypad digits 1 to 9 and then 0, so one range holds all ten.
  return (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_0) || s == SDL_SCANCODE_KP_PERIOD;
}

KeyDown Key(std::uint8_t ascii, std::uint8_t scan) {
  KeyDown k;
  k.kind = KeyDown::Kind::kKey;
  k.key = tk::KeyCode{ascii, scan};
  k.scan = scan;
  return k;
}

// Decodes one UTF-8 sequence at `at`; returns the code point (0xFFFD for a
// malformed one) and moves `at` past it.
char32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    // A broken sequence leaves the offending byte unread, so the next call starts with it and a
    // good character after the break is kept.
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    // Each further byte adds six bits: C3 A9 starts with 3, then 3 << 6 | 0x29 gives 233, the code
    // point of é.
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

}  // namespace

std::uint8_t PcScan(SDL_Scancode scancode) {
  // SDL numbers the physical keys by their USB usages.
  const int usage = static_cast<int>(scancode);
  if (usage < 0 || usage > 0xFFFF) return 0;
  const tk::PhysicalKey* key = tk::KeyOfUsage(static_cast<std::uint16_t>(usage));
  return key != nullptr ? key->scan : 0;
}

KeyDown KeyForPress(SDL_Scancode s, std::uint16_t mod) {
  const std::uint8_t scan = PcScan(s);
  KeyDown none;
  none.scan = scan;
  if (scan == 0) return none;
  const bool alt = (mod & KMOD_LALT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;

  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10) {
    const int n = s - SDL_SCANCODE_F1;  // 0-9
    // Alt wins over Ctrl, and Ctrl over Shift; Shift+F3 gives 84 + 2 = 86.
    const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return Key(0, static_cast<std::uint8_t>(base + n));
  }
  if (s == SDL_SCANCODE_F11 || s == SDL_SCANCODE_F12) return Key(0, scan);
  const bool keypadMoves = IsKeypadDigit(s) && (mod & KMOD_NUM) == 0;
  // Decided before the Alt and Ctrl branches, so a cursor key gives its plain scan code whatever
  // modifiers are held.
  if (IsNavigation(s) || keypadMoves) return Key(0, scan);
  switch (s) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      // The keypad's Enter gets the same scan code as the main one, so the key code does not tell
      // them apart.
      return Key(ctrl ? 10 : 13, tk::kScanEnter);
    case SDL_SCANCODE_ESCAPE:
      return Key(27, tk::kScanEscape);
    case SDL_SCANCODE_BACKSPACE:
      return Key(ctrl ? 127 : 8, tk::kScanBackspace);
    case SDL_SCANCODE_TAB:
      return Key(shift ? 0 : 9, tk::kScanTab);
    default:
      break;
  }
  if (alt) {
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
      // SDL's digit row also runs 1 to 9 and then 0, so Alt+0 adds 9.
      return Key(0, static_cast<std::uint8_t>(tk::kScanF1 + (s - SDL_SCANCODE_1)));
    }
    return Key(0, scan);
  }
  if (ctrl) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
      // Letters become control codes 1 to 26: Ctrl+C gives 1 + 2 = 3.
      return Key(static_cast<std::uint8_t>(1 + (s - SDL_SCANCODE_A)), scan);
    }
    return none;  // Ctrl with anything else types nothing
  }
  KeyDown text;
  text.kind = KeyDown::Kind::kText;
  text.scan = scan;
  return text;
}

std::vector<tk::KeyCode> KeysForText(std::string_view utf8, std::uint8_t scan) {
  std::vector<tk::KeyCode> keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, at);
    if (cp >= 32 && cp < 127) {
      const auto c = static_cast<std::uint8_t>(cp);
      keys.push_back(tk::KeyCode{c, scan != 0 ? scan : tk::KeyForChar(c).scan});
      continue;
    }
    // é (233) is found at code 130, while the 0xFFFD of a malformed sequence matches nothing and
    // types no key.
    for (int code = 128; code < 255; ++code) {
      if (frontends::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == cp) {
        keys.push_back(tk::KeyCode{static_cast<std::uint8_t>(code), 0});
        break;
      }
    }
  }
  return keys;
}

}  // namespace window
