#include "frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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

// The characters of a terminal's report, as the library hands them over.
std::vector<RawInput> Chars(std::string_view text) {
  std::vector<RawInput> out;
  for (const char c : text) out.push_back(C(static_cast<unsigned char>(c)));
  return out;
}

std::vector<RawInput> Joined(std::initializer_list<std::vector<RawInput>> parts) {
  std::vector<RawInput> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

struct PointerCase {
  std::string name;
  std::vector<RawInput> batch;
  std::vector<TerminalPress> presses;
  std::vector<KeyCode> keys;
};

void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

class DecodePointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(DecodePointer, GivesPressesInOrderWithTheKeys) {
  const PointerCase& c = GetParam();
  const Decoded decoded = DecodeInput(c.batch);
  EXPECT_EQ(decoded.presses, c.presses);
  EXPECT_EQ(decoded.keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodePointer,
    ::testing::Values(
        // Reports 1-based, column first; the press 0-based, row first.
        PointerCase{"LeftPress", Chars("\x1b[<0;10;5M"), {{{4, 9}, 0}}, {}},
        PointerCase{"FarCorner", Chars("\x1b[<0;80;25M"), {{{24, 79}, 0}}, {}},
        PointerCase{"WideTerminal", Chars("\x1b[<0;300;2M"), {{{1, 299}, 0}}, {}},
        PointerCase{"WithShiftAltCtrl", Chars("\x1b[<28;3;4M"), {{{3, 2}, 0}}, {}},
        // Not presses of the first button: dropped whole, keys around kept.
        PointerCase{"Release", Chars("\x1b[<0;10;5m"), {}, {}},
        PointerCase{"MiddleButton", Chars("\x1b[<1;10;5Ma"), {}, {{'a', 30}}},
        PointerCase{"RightButton", Chars("\x1b[<2;10;5M"), {}, {}},
        PointerCase{"Motion", Chars("\x1b[<32;10;5M"), {}, {}},
        PointerCase{"WheelUp", Chars("\x1b[<64;10;5M"), {}, {}},
        PointerCase{"ZeroColumn", Chars("\x1b[<0;0;5M"), {}, {}},
        PointerCase{"Malformed", Chars("\x1b[<0;10Mb"), {}, {{'b', 48}}},
        PointerCase{
            "HugeNumbers", Chars("\x1b[<0;99999999999999999999;5M"), {{{4, 999'999}, 0}}, {}},
        // Keys before and after a press keep their places.
        PointerCase{"KeysAround",
                    Chars("ab\x1b[<0;2;3Mc"),
                    {{{2, 1}, 2}},
                    {{'a', 30}, {'b', 48}, {'c', 46}}},
        PointerCase{"TwoPresses",
                    Chars("\x1b[<0;1;1M\x1b[<0;1;1mx\x1b[<0;7;8M"),
                    {{{0, 0}, 0}, {{7, 6}, 1}},
                    {{'x', 45}}},
        // Presses the terminal library decoded itself.
        PointerCase{"FromTheLibrary",
                    Joined({Chars("q"), {RawInput::Pointer({11, 39})}, Chars("w")}),
                    {{{11, 39}, 1}},
                    {{'q', 16}, {'w', 17}}},
        // An Escape before a report is still the Escape key.
        PointerCase{"EscapeThenReport", Chars("\x1b\x1b[<0;5;5M"), {{{4, 4}, 1}}, {{27, 1}}}),
    [](const ::testing::TestParamInfo<PointerCase>& param) { return param.param.name; });

}  // namespace
}  // namespace terminal

namespace terminal {
namespace {

// Whether a batch stops part way into a pointer report, whose rest the host
// then waits for rather than typing the pieces, and where that report
// begins (the host holds the piece from there for the next input).
TEST(EndsInsidePointerReport, OnlyAReportBegunAndNotFinished) {
  constexpr std::optional<std::size_t> kNone;
  struct Row {
    const char* what;
    std::vector<RawInput> batch;
    std::optional<std::size_t> start;
  };
  const std::vector<Row> rows = {
      {"escape and bracket", Chars("\x1b["), 0},
      {"the report's opening", Chars("\x1b[<"), 0},
      {"the button", Chars("\x1b[<0"), 0},
      {"up to the row", Chars("\x1b[<0;63;"), 0},
      {"all numbers, no final letter", Chars("\x1b[<0;63;8"), 0},
      {"after keys", Chars("ab\x1b[<0;6"), 2},
      {"after a whole report", Chars("\x1b[<0;1;1M\x1b[<0;2"), 9},
      {"a whole press", Chars("\x1b[<0;63;8M"), kNone},
      {"a whole release", Chars("\x1b[<0;63;8m"), kNone},
      {"nothing", {}, kNone},
      {"the Escape key", Chars("\x1b"), kNone},
      {"plain digits", Chars("12;3"), kNone},
      {"digits after a bracket, no escape", Chars("[<0;1"), kNone},
      {"a different sequence", Chars("\x1b[1;5"), kNone},
      {"a key after the opening", Chars("\x1b[<x"), kNone},
      {"a special key at the end", Joined({Chars("\x1b[<0;1"), {K(Special::kUp)}}), kNone},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UnfinishedPointerReport(row.batch), row.start) << row.what;
    EXPECT_EQ(EndsInsidePointerReport(row.batch), row.start.has_value()) << row.what;
  }
}

// A piece held from before is kept only when what came next finishes it.
TEST(BeginsWithPointerReport, AWholeReportFirstAndNothingElse) {
  struct Row {
    const char* what;
    std::vector<RawInput> batch;
    bool begins;
  };
  const std::vector<Row> rows = {
      {"a press, then keys", Chars("\x1b[<0;3;4Mab"), true},
      {"a release", Chars("\x1b[<0;3;4m"), true},
      {"the wheel", Chars("\x1b[<64;3;4M"), true},
      {"a key after the numbers", Chars("\x1b[<0;3;a"), false},
      {"not finished", Chars("\x1b[<0;3;4"), false},
      {"a report after a key", Chars("a\x1b[<0;3;4M"), false},
      {"another sequence", Chars("\x1b[A"), false},
      {"nothing", {}, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(BeginsWithPointerReport(row.batch), row.begins) << row.what;
  }
}

}  // namespace
}  // namespace terminal
