/*
 * Runs three independent tables against the code that turns SDL keyboard events into PC key codes,
 * each a pair of character and scan code. A press goes through KeyForPress, which either gives the
 * key at once, leaves it to the text event or ignores it. Text goes through KeysForText, which
 * pairs each character with a scan code. PcScan is checked alone for the code of a physical key.
 */
#include "frontends/window/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace window {
namespace {

using Kind = KeyDown::Kind;

struct PressCase {
  std::string name;
  SDL_Scancode scancode;
  std::uint16_t mod;
  Kind kind;
  // Compared only when kind is kKey; the other rows leave it empty.
  tk::KeyCode key;  // with kKey
};

// Modifiers change the code in different ways. Shift, Ctrl and Alt move the function keys to other
// ranges: F1 is 59 alone but 84 with Shift. Ctrl with a letter gives its place in the alphabet, so
// C is character 3, while Alt with a letter gives character 0 and keeps the scan code.
TEST(KeyPress, GivesThePcKey) {
  const std::vector<PressCase> table = {
      {"F1", SDL_SCANCODE_F1, 0, Kind::kKey, {0, 59}},
      {"F10", SDL_SCANCODE_F10, 0, Kind::kKey, {0, 68}},
      {"ShiftF1", SDL_SCANCODE_F1, KMOD_LSHIFT, Kind::kKey, {0, 84}},
      {"CtrlF2", SDL_SCANCODE_F2, KMOD_LCTRL, Kind::kKey, {0, 95}},
      {"AltF10", SDL_SCANCODE_F10, KMOD_LALT, Kind::kKey, {0, 113}},
      {"AltOneIsF1", SDL_SCANCODE_1, KMOD_LALT, Kind::kKey, {0, 59}},
      {"AltNineIsF9", SDL_SCANCODE_9, KMOD_LALT, Kind::kKey, {0, 67}},
      {"AltZeroIsF10", SDL_SCANCODE_0, KMOD_LALT, Kind::kKey, {0, 68}},
      {"AltLetter", SDL_SCANCODE_X, KMOD_LALT, Kind::kKey, {0, 45}},
      {"Enter", SDL_SCANCODE_RETURN, 0, Kind::kKey, {13, 28}},
      {"KeypadEnter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, Kind::kKey, {13, 28}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, Kind::kKey, {8, 14}},
      {"Escape", SDL_SCANCODE_ESCAPE, 0, Kind::kKey, {27, 1}},
      {"Tab", SDL_SCANCODE_TAB, 0, Kind::kKey, {9, 15}},
      {"ShiftTab", SDL_SCANCODE_TAB, KMOD_RSHIFT, Kind::kKey, {0, 15}},
      {"Up", SDL_SCANCODE_UP, 0, Kind::kKey, {0, 72}},
      {"Left", SDL_SCANCODE_LEFT, 0, Kind::kKey, {0, 75}},
      {"PageDown", SDL_SCANCODE_PAGEDOWN, 0, Kind::kKey, {0, 81}},
      {"Delete", SDL_SCANCODE_DELETE, 0, Kind::kKey, {0, 83}},
      {"KeypadEightMovesWithoutNumLock", SDL_SCANCODE_KP_8, 0, Kind::kKey, {0, 72}},
      {"CtrlC", SDL_SCANCODE_C, KMOD_LCTRL, Kind::kKey, {3, 46}},
      {"CtrlA", SDL_SCANCODE_A, KMOD_RCTRL, Kind::kKey, {1, 30}},
      // Keys that type text: the character comes with the text event.
      {"Letter", SDL_SCANCODE_Q, 0, Kind::kText, {}},
      {"ShiftedLetter", SDL_SCANCODE_Q, KMOD_LSHIFT, Kind::kText, {}},
      {"Space", SDL_SCANCODE_SPACE, 0, Kind::kText, {}},
      {"KeypadEightTypesWithNumLock", SDL_SCANCODE_KP_8, KMOD_NUM, Kind::kText, {}},
      {"AltGrTypes", SDL_SCANCODE_Q, KMOD_RALT, Kind::kText, {}},
      // Nothing a PC has, or nothing to type.
      {"ShiftAlone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, Kind::kIgnore, {}},
      {"CtrlDigit", SDL_SCANCODE_5, KMOD_LCTRL, Kind::kIgnore, {}},
      {"MediaKey", SDL_SCANCODE_AUDIOPLAY, 0, Kind::kIgnore, {}},
  };
  for (const PressCase& c : table) {
    const KeyDown got = KeyForPress(c.scancode, c.mod);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    if (c.kind == Kind::kKey) {
      // Widened to int so that a code such as 13 prints as a number, not as a raw control
      // character.
      EXPECT_EQ(got.key, c.key) << c.name << ": (" << int{got.key.ascii} << ", "
                                << int{got.key.scan} << ")";
    }
  }
}

// Codes follow the places on the keyboard, not the characters: 1 is 2 and 0, at the end of its
// row, is 11. A result of 0 means the key gives no code of its own here, as with Shift.
TEST(PhysicalKeys, HaveTheirPcScanCodes) {
  const std::vector<std::pair<SDL_Scancode, int>> table = {
      {SDL_SCANCODE_ESCAPE, 1}, {SDL_SCANCODE_1, 2},      {SDL_SCANCODE_0, 11},
      {SDL_SCANCODE_Q, 16},     {SDL_SCANCODE_P, 25},     {SDL_SCANCODE_A, 30},
      {SDL_SCANCODE_L, 38},     {SDL_SCANCODE_Z, 44},     {SDL_SCANCODE_M, 50},
      {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_F11, 133},
      {SDL_SCANCODE_HOME, 71},  {SDL_SCANCODE_END, 79},   {SDL_SCANCODE_INSERT, 82},
      {SDL_SCANCODE_LSHIFT, 0},
  };
  for (const auto& [sdl, pc] : table) EXPECT_EQ(PcScan(sdl), pc) << sdl;
}

struct TextCase {
  std::string name;
  std::string utf8;
  // Code of the physical key behind the text, or 0 when none is known.
  std::uint8_t scan;
  std::vector<tk::KeyCode> keys;
};

// A known scan code wins over the US layout, which only fills in for 0. Characters beyond ASCII
// get scan code 0 even when a key is given: 18 goes in with the accented letter and (130, 0) comes
// out. What cannot be converted yields no key.
TEST(TextEvent, GivesTheCharacters) {
  const std::vector<TextCase> table = {
      {"LetterWithItsKey", "q", 16, {{'q', 16}}},
      {"CapitalWithItsKey", "Q", 16, {{'Q', 16}}},
      // A layout where the key in the Q place types A: the physical key's code.
      {"OtherLayout", "a", 16, {{'a', 16}}},
      {"NoKeyUsesTheUsKey", "k", 0, {{'k', 37}}},
      {"Several", "ab", 0, {{'a', 30}, {'b', 48}}},
      {"AccentedLetterIsItsCodePageCode", "\xC3\xA9", 18, {{130, 0}}},
      {"PoundSign", "\xC2\xA3", 0, {{156, 0}}},
      {"NotInTheCodePage", "\xE2\x82\xAC", 0, {}},
      {"Malformed", "\xC3", 0, {}},
  };
  for (const TextCase& c : table) {
    EXPECT_EQ(KeysForText(c.utf8, c.scan), c.keys) << c.name;
  }
}

}  // namespace
}  // namespace window
