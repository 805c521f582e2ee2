#include "toolkit/physical_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "toolkit/scancodes.h"

namespace tk {
namespace {

struct KeyCase {
  std::uint16_t usage;
  std::string_view code;
  int scan;
  char plain, shifted;
};

// A row of each kind: the main block's rows, the keys that type control
// characters, the function keys, the keypad, the grey keys of an extended
// keyboard, the ISO keys.
TEST(PhysicalKeyTable, NamesEachKeyByUsageAndCode) {
  const KeyCase cases[] = {
      {0x29, "Escape", 1, 27, 27},
      {0x1E, "Digit1", 2, '1', '!'},
      {0x27, "Digit0", 11, '0', ')'},
      {0x2E, "Equal", 13, '=', '+'},
      {0x2A, "Backspace", 14, 8, 8},
      {0x2B, "Tab", 15, 9, 0},
      {0x14, "KeyQ", 16, 'q', 'Q'},
      {0x30, "BracketRight", 27, ']', '}'},
      {0x28, "Enter", 28, 13, 13},
      {0x04, "KeyA", 30, 'a', 'A'},
      {0x35, "Backquote", 41, '`', '~'},
      {0x31, "Backslash", 43, '\\', '|'},
      {0x32, "IntlHash", 43, 0, 0},
      {0x1D, "KeyZ", 44, 'z', 'Z'},
      {0x38, "Slash", 53, '/', '?'},
      {0x2C, "Space", 57, ' ', ' '},
      {0x3A, "F1", 59, 0, 0},
      {0x43, "F10", 68, 0, 0},
      {0x44, "F11", 133, 0, 0},
      {0x45, "F12", 134, 0, 0},
      {0x5F, "Numpad7", 71, '7', '7'},
      {0x56, "NumpadSubtract", 74, '-', '-'},
      {0x5D, "Numpad5", 76, '5', '5'},
      {0x63, "NumpadDecimal", 83, '.', '.'},
      {0x58, "NumpadEnter", 28, 13, 13},
      {0x54, "NumpadDivide", 53, '/', '/'},
      {0x55, "NumpadMultiply", 55, '*', '*'},
      {0x4A, "Home", 71, 0, 0},
      {0x52, "ArrowUp", 72, 0, 0},
      {0x4E, "PageDown", 81, 0, 0},
      {0x4C, "Delete", 83, 0, 0},
      {0x64, "IntlBackslash", 86, 0, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.code));
    const PhysicalKey* byUsage = KeyOfUsage(c.usage);
    ASSERT_NE(byUsage, nullptr);
    EXPECT_EQ(byUsage, KeyOfCode(c.code));
    EXPECT_EQ(byUsage->scan, c.scan);
    EXPECT_EQ(byUsage->plain, c.plain);
    EXPECT_EQ(byUsage->shifted, c.shifted);
  }
}

TEST(PhysicalKeyTable, LeavesOutKeysAPcKeyboardLacks) {
  // Caps Lock, Print Screen, Num Lock, the left Ctrl and the Windows key,
  // F13; the names the web gives them.
  for (const int usage : {0x39, 0x46, 0x53, 0xE0, 0xE3, 0x68, 0x00}) {
    EXPECT_EQ(KeyOfUsage(static_cast<std::uint16_t>(usage)), nullptr) << usage;
  }
  for (const std::string_view code : {"CapsLock", "MetaLeft", "ShiftLeft", "F13", "", "keya"}) {
    EXPECT_EQ(KeyOfCode(code), nullptr) << code;
  }
}

TEST(PhysicalKeyTable, HasEachUsageAndCodeOnce) {
  std::set<std::uint16_t> usages;
  std::set<std::string_view> codes;
  for (const PhysicalKey& key : PhysicalKeys()) {
    EXPECT_TRUE(usages.insert(key.usage).second) << key.code;
    EXPECT_TRUE(codes.insert(key.code).second) << key.code;
    EXPECT_NE(key.scan, 0) << key.code;
  }
}

// The keys that type each printable character on a US layout, row by row as
// the keyboard has them: every character comes from the main block's key
// (a digit from the top row, not the keypad), unshifted or with Shift.
TEST(PhysicalKeyTable, TypesEachPrintableCharacterWithItsMainKey) {
  const struct {
    std::string_view plain, shifted;
    int firstScan;
  } rows[] = {
      {"1234567890-=", "!@#$%^&*()_+", 2},
      {"qwertyuiop[]", "QWERTYUIOP{}", 16},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
  };
  int found = 0;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      for (const char c : {row.plain[i], row.shifted[i]}) {
        SCOPED_TRACE(std::string(1, c));
        const PhysicalKey* key = KeyTyping(c);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->scan, row.firstScan + static_cast<int>(i));
        EXPECT_EQ(KeyForChar(static_cast<std::uint8_t>(c)),
                  (KeyCode{static_cast<std::uint8_t>(c), key->scan}));
        ++found;
      }
    }
  }
  EXPECT_EQ(found, 94);  // all of ASCII 33-126
  EXPECT_EQ(KeyTyping(' ')->scan, 57);
  EXPECT_EQ(KeyTyping('\x7F'), nullptr);
  EXPECT_EQ(KeyTyping(0), nullptr);
}

// What a key script or a terminal types: the control characters by their
// keys, Ctrl+letter by the letter's key, the rest without a key.
TEST(PhysicalKeyTable, GivesTheKeysOfControlCharacters) {
  const struct {
    int c;
    KeyCode key;
  } cases[] = {
      {8, {8, 14}},   {9, {9, 15}}, {13, {13, 28}}, {10, {10, 28}},  {27, {27, 1}}, {1, {1, 30}},
      {26, {26, 44}}, {3, {3, 46}}, {0, {0, 0}},    {127, {127, 0}}, {28, {28, 0}}, {200, {200, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyForChar(static_cast<std::uint8_t>(c.c)), c.key) << c.c;
  }
}

}  // namespace
}  // namespace tk
