#include "frontends/window/keys.h"

#include <array>
#include <utility>

#include "frontends/common/cp437.h"
#include "toolkit/scancodes.h"

namespace window {

namespace {

struct ScanPair {
  SDL_Scancode sdl;
  std::uint8_t pc;
};

// Physical keys, USB numbering -> PC keyboard (set 1) scan codes.
constexpr ScanPair kScans[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_KP_ENTER, 28},
    {SDL_SCANCODE_KP_DIVIDE, 53},
    {SDL_SCANCODE_HOME, 71},
    {SDL_SCANCODE_UP, 72},
    {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},
    {SDL_SCANCODE_RIGHT, 77},
    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},
    {SDL_SCANCODE_PAGEDOWN, 81},
    {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
    {SDL_SCANCODE_F11, 133},
    {SDL_SCANCODE_F12, 134},
};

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
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

}  // namespace

std::uint8_t PcScan(SDL_Scancode scancode) {
  for (const ScanPair& pair : kScans) {
    if (pair.sdl == scancode) return pair.pc;
  }
  return 0;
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
    const int base = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
    return Key(0, static_cast<std::uint8_t>(base + n));
  }
  if (s == SDL_SCANCODE_F11 || s == SDL_SCANCODE_F12) return Key(0, scan);
  const bool keypadMoves = IsKeypadDigit(s) && (mod & KMOD_NUM) == 0;
  if (IsNavigation(s) || keypadMoves) return Key(0, scan);
  switch (s) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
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
      return Key(0, static_cast<std::uint8_t>(tk::kScanF1 + (s - SDL_SCANCODE_1)));
    }
    return Key(0, scan);
  }
  if (ctrl) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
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
