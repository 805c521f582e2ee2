#include "toolkit/physical_keys.h"

namespace tk {

namespace {

// USB HID usages of the Keyboard/Keypad page, and the PC keyboard's scan
// codes: the main block numbers its keys row by row from Escape (1), the
// keypad's keys double as the cursor keys (Home 71 ... Del 83), and the
// ISO key beside the left Shift is 86. Keys that only an extended keyboard
// has (the grey cursor keys, keypad Enter and /) give the scan code of the
// key whose place they took.
constexpr PhysicalKey kKeys[] = {
    {0x29, "Escape", 1, 27, 27},
    {0x1E, "Digit1", 2, '1', '!'},
    {0x1F, "Digit2", 3, '2', '@'},
    {0x20, "Digit3", 4, '3', '#'},
    {0x21, "Digit4", 5, '4', '$'},
    {0x22, "Digit5", 6, '5', '%'},
    {0x23, "Digit6", 7, '6', '^'},
    {0x24, "Digit7", 8, '7', '&'},
    {0x25, "Digit8", 9, '8', '*'},
    {0x26, "Digit9", 10, '9', '('},
    {0x27, "Digit0", 11, '0', ')'},
    {0x2D, "Minus", 12, '-', '_'},
    {0x2E, "Equal", 13, '=', '+'},
    {0x2A, "Backspace", 14, 8, 8},
    {0x2B, "Tab", 15, 9, 0},
    {0x14, "KeyQ", 16, 'q', 'Q'},
    {0x1A, "KeyW", 17, 'w', 'W'},
    {0x08, "KeyE", 18, 'e', 'E'},
    {0x15, "KeyR", 19, 'r', 'R'},
    {0x17, "KeyT", 20, 't', 'T'},
    {0x1C, "KeyY", 21, 'y', 'Y'},
    {0x18, "KeyU", 22, 'u', 'U'},
    {0x0C, "KeyI", 23, 'i', 'I'},
    {0x12, "KeyO", 24, 'o', 'O'},
    {0x13, "KeyP", 25, 'p', 'P'},
    {0x2F, "BracketLeft", 26, '[', '{'},
    {0x30, "BracketRight", 27, ']', '}'},
    {0x28, "Enter", 28, 13, 13},
    {0x04, "KeyA", 30, 'a', 'A'},
    {0x16, "KeyS", 31, 's', 'S'},
    {0x07, "KeyD", 32, 'd', 'D'},
    {0x09, "KeyF", 33, 'f', 'F'},
    {0x0A, "KeyG", 34, 'g', 'G'},
    {0x0B, "KeyH", 35, 'h', 'H'},
    {0x0D, "KeyJ", 36, 'j', 'J'},
    {0x0E, "KeyK", 37, 'k', 'K'},
    {0x0F, "KeyL", 38, 'l', 'L'},
    {0x33, "Semicolon", 39, ';', ':'},
    {0x34, "Quote", 40, '\'', '"'},
    {0x35, "Backquote", 41, '`', '~'},
    {0x31, "Backslash", 43, '\\', '|'},
    // The ISO layout's key left of Enter sits where the US backslash is.
    {0x32, "IntlHash", 43, 0, 0},
    {0x1D, "KeyZ", 44, 'z', 'Z'},
    {0x1B, "KeyX", 45, 'x', 'X'},
    {0x06, "KeyC", 46, 'c', 'C'},
    {0x19, "KeyV", 47, 'v', 'V'},
    {0x05, "KeyB", 48, 'b', 'B'},
    {0x11, "KeyN", 49, 'n', 'N'},
    {0x10, "KeyM", 50, 'm', 'M'},
    {0x36, "Comma", 51, ',', '<'},
    {0x37, "Period", 52, '.', '>'},
    {0x38, "Slash", 53, '/', '?'},
    {0x55, "NumpadMultiply", 55, '*', '*'},
    {0x2C, "Space", 57, ' ', ' '},
    {0x3A, "F1", 59, 0, 0},
    {0x3B, "F2", 60, 0, 0},
    {0x3C, "F3", 61, 0, 0},
    {0x3D, "F4", 62, 0, 0},
    {0x3E, "F5", 63, 0, 0},
    {0x3F, "F6", 64, 0, 0},
    {0x40, "F7", 65, 0, 0},
    {0x41, "F8", 66, 0, 0},
    {0x42, "F9", 67, 0, 0},
    {0x43, "F10", 68, 0, 0},
    {0x5F, "Numpad7", 71, '7', '7'},
    {0x60, "Numpad8", 72, '8', '8'},
    {0x61, "Numpad9", 73, '9', '9'},
    {0x56, "NumpadSubtract", 74, '-', '-'},
    {0x5C, "Numpad4", 75, '4', '4'},
    {0x5D, "Numpad5", 76, '5', '5'},
    {0x5E, "Numpad6", 77, '6', '6'},
    {0x57, "NumpadAdd", 78, '+', '+'},
    {0x59, "Numpad1", 79, '1', '1'},
    {0x5A, "Numpad2", 80, '2', '2'},
    {0x5B, "Numpad3", 81, '3', '3'},
    {0x62, "Numpad0", 82, '0', '0'},
    {0x63, "NumpadDecimal", 83, '.', '.'},
    {0x64, "IntlBackslash", 86, 0, 0},
    {0x58, "NumpadEnter", 28, 13, 13},
    {0x54, "NumpadDivide", 53, '/', '/'},
    {0x4A, "Home", 71, 0, 0},
    {0x52, "ArrowUp", 72, 0, 0},
    {0x4B, "PageUp", 73, 0, 0},
    {0x50, "ArrowLeft", 75, 0, 0},
    {0x4F, "ArrowRight", 77, 0, 0},
    {0x4D, "End", 79, 0, 0},
    {0x51, "ArrowDown", 80, 0, 0},
    {0x4E, "PageDown", 81, 0, 0},
    {0x49, "Insert", 82, 0, 0},
    {0x4C, "Delete", 83, 0, 0},
    {0x44, "F11", 133, 0, 0},
    {0x45, "F12", 134, 0, 0},
};

// The main block: where a character is typed without the keypad.
constexpr std::size_t kMainBlock = 54;  // Escape ... Space

}  // namespace

std::span<const PhysicalKey> PhysicalKeys() {
  return kKeys;
}

const PhysicalKey* KeyOfUsage(std::uint16_t usage) {
  for (const PhysicalKey& key : kKeys) {
    if (key.usage == usage) return &key;
  }
  return nullptr;
}

const PhysicalKey* KeyOfCode(std::string_view code) {
  for (const PhysicalKey& key : kKeys) {
    if (key.code == code) return &key;
  }
  return nullptr;
}

const PhysicalKey* KeyTyping(char c) {
  if (c == 0) return nullptr;
  for (std::size_t i = 0; i < kMainBlock; ++i) {
    if (kKeys[i].plain == c || kKeys[i].shifted == c) return &kKeys[i];
  }
  return nullptr;
}

}  // namespace tk
