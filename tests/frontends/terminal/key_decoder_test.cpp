#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace terminal {
namespace {

using tk::KeyCode;

RawInput C(char32_t c) {
  return RawInput::Char(c);
}
RawInput K(Special s) {
  return RawInput::Key(s);
}
RawInput F(int n) {
  return RawInput::Function(n);
}

struct Case {
  std::string name;
  std::vector<RawInput> batch;
  std::vector<KeyCode> keys;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class DecodeKeys : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeKeys, GivesTheBiosPairs) {
  const Case& c = GetParam();
  const Decoded decoded = DecodeInput(c.batch);
  ASSERT_EQ(decoded.keys.size(), c.keys.size());
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    EXPECT_EQ(decoded.keys[i].ascii, c.keys[i].ascii) << "key " << i;
    EXPECT_EQ(decoded.keys[i].scan, c.keys[i].scan) << "key " << i;
  }
  EXPECT_FALSE(decoded.resized);
  EXPECT_FALSE(decoded.redraw);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeKeys,
    ::testing::Values(
        // Characters keep their code and get the key's scan code.
        Case{"LowerLetter", {C('a')}, {{'a', 30}}}, Case{"UpperLetter", {C('Q')}, {{'Q', 16}}},
        Case{"Digit", {C('7')}, {{'7', 8}}}, Case{"ShiftedDigit", {C('!')}, {{'!', 2}}},
        Case{"Punctuation", {C('/')}, {{'/', 53}}}, Case{"Space", {C(' ')}, {{' ', 57}}},
        Case{"CtrlA", {C(1)}, {{1, 30}}},
        // Enter in all its forms.
        Case{"CarriageReturn", {C(13)}, {{13, 28}}}, Case{"LineFeed", {C(10)}, {{13, 28}}},
        Case{"KeypadEnter", {K(Special::kEnter)}, {{13, 28}}},
        // Backspace in all its forms.
        Case{"CtrlH", {C(8)}, {{8, 14}}}, Case{"Delete127", {C(127)}, {{8, 14}}},
        Case{"BackspaceKey", {K(Special::kBackspace)}, {{8, 14}}}, Case{"Tab", {C(9)}, {{9, 15}}},
        Case{"ShiftTab", {K(Special::kBackTab)}, {{0, 15}}},
        // Cursor and editing keys: character 0 and the scan code.
        Case{"Arrows",
             {K(Special::kUp), K(Special::kDown), K(Special::kLeft), K(Special::kRight)},
             {{0, 72}, {0, 80}, {0, 75}, {0, 77}}},
        Case{"HomeEndPages",
             {K(Special::kHome), K(Special::kEnd), K(Special::kPageUp), K(Special::kPageDown)},
             {{0, 71}, {0, 79}, {0, 73}, {0, 81}}},
        Case{"InsDel", {K(Special::kInsert), K(Special::kDelete)}, {{0, 82}, {0, 83}}},
        // Function keys; shifted ones are not folded into F1..F10.
        Case{"F1", {F(1)}, {{0, 59}}}, Case{"F10", {F(10)}, {{0, 68}}},
        Case{"F11F12", {F(11), F(12)}, {{0, 133}, {0, 134}}}, Case{"ShiftF1", {F(13)}, {{0, 84}}},
        Case{"ShiftF10", {F(22)}, {{0, 93}}}, Case{"CtrlF1", {F(25)}, {{0, 94}}},
        Case{"AltF1", {F(49)}, {{0, 104}}}, Case{"CtrlShiftF1HasNoCode", {F(37)}, {}},
        // Escape: alone, doubled, with a digit (F-key), with a letter (Alt).
        Case{"LoneEscape", {C(27)}, {{27, 1}}},
        Case{"EscapeAfterLetter", {C('a'), C(27)}, {{'a', 30}, {27, 1}}},
        Case{"TwoEscapes", {C(27), C(27)}, {{27, 1}, {27, 1}}},
        Case{"Alt1IsF1", {C(27), C('1')}, {{0, 59}}}, Case{"Alt9IsF9", {C(27), C('9')}, {{0, 67}}},
        Case{"Alt0IsF10", {C(27), C('0')}, {{0, 68}}},
        Case{"Alt1ThenDigit", {C(27), C('1'), C('1')}, {{0, 59}, {'1', 2}}},
        Case{"AltLetter", {C(27), C('x')}, {{0, 45}}},
        Case{"AltUpperLetter", {C(27), C('Q')}, {{0, 16}}},
        Case{"EscapeThenPunctuation", {C(27), C(',')}, {{27, 1}, {',', 51}}},
        Case{"EscapeThenSpecial", {C(27), F(1)}, {{27, 1}, {0, 59}}},
        // Sequences the terminal library did not know are dropped whole.
        Case{"UnknownCsi", {C(27), C('['), C('1'), C(';'), C('2'), C('P'), C('a')}, {{'a', 30}}},
        Case{"UnknownTildeKey", {C(27), C('['), C('2'), C('0'), C('0'), C('~')}, {}},
        Case{"UnknownSs3", {C(27), C('O'), C('x'), C('b')}, {{'b', 48}}},
        Case{"TruncatedCsi", {C(27), C('[')}, {}}, Case{"AltOAtEnd", {C(27), C('O')}, {{0, 24}}},
        // Characters beyond ASCII: their code page 437 code, if they have one.
        Case{"LocalLetter", {C(0x00E9)}, {{130, 0}}}, Case{"NoCodeForEuro", {C(0x20AC)}, {}},
        Case{"Nul", {C(0)}, {}}, Case{"UnknownSpecial", {K(Special::kUnknown)}, {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(DecodeInputEvents, ResizeAndRedrawAreNotKeys) {
  const std::vector<RawInput> batch = {C('a'), K(Special::kResize), C(12), C('b')};
  const Decoded decoded = DecodeInput(batch);
  EXPECT_TRUE(decoded.resized);
  EXPECT_TRUE(decoded.redraw);
  ASSERT_EQ(decoded.keys.size(), 2U);
  EXPECT_EQ(decoded.keys[0], (KeyCode{'a', 30}));
  EXPECT_EQ(decoded.keys[1], (KeyCode{'b', 48}));
}

TEST(DecodeInputEvents, EmptyBatchGivesNothing) {
  const Decoded decoded = DecodeInput({});
  EXPECT_TRUE(decoded.keys.empty());
  EXPECT_FALSE(decoded.resized);
}

}  // namespace
}  // namespace terminal
