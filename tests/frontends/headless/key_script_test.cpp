/*
 * Checks how script text becomes a list of items: typed keys with their ASCII and scan codes,
 * waits in ticks, and pointer presses. The good cases build the expected items with small helpers,
 * turn both the expected and the parsed list into text and compare the texts, so a failure prints
 * readable items. The bad cases want std::invalid_argument with a telling part of its message. The
 * last test probes the limit on the sum of a script's waits.
 */
#include "frontends/headless/key_script.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using headless::ParseKeyScript;
using headless::ScriptItem;

// Leaves the kind at its default, which Describe prints as a key. The casts keep the low 8 bits,
// enough for codes such as 13 and 28 for Enter.
ScriptItem Key(int ascii, int scan) {
  ScriptItem item;
  item.key = {static_cast<std::uint8_t>(ascii), static_cast<std::uint8_t>(scan)};
  return item;
}

ScriptItem Ticks(int n) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::kTicks;
  item.ticks = n;
  return item;
}

ScriptItem Press(int row, int col) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::kPress;
  item.press = {row, col};
  return item;
}

// The three kinds get different forms, so one cannot pass for another: 7S{wait 3} gives
// [55,8][83,31][wait 3]. The last branch takes whatever is neither a press nor a wait as a key,
// and an empty list gives an empty string.
std::string Describe(const std::vector<ScriptItem>& items) {
  std::string out;
  for (const ScriptItem& item : items) {
    if (item.kind == ScriptItem::Kind::kPress) {
      out.append("[click ").append(std::to_string(item.press.row)).append(" ");
      out.append(std::to_string(item.press.col)).append("]");
    } else if (item.kind == ScriptItem::Kind::kTicks) {
      out.append("[wait ").append(std::to_string(item.ticks)).append("]");
    } else {
      out.append("[").append(std::to_string(item.key.ascii)).append(",");
      out.append(std::to_string(item.key.scan)).append("]");
    }
  }
  return out;
}

struct ParseCase {
  std::string text;
  std::vector<ScriptItem> items;
};

class ParseKeyScriptTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyScriptTest, GivesKeysAndPauses) {
  EXPECT_EQ(Describe(ParseKeyScript(GetParam().text)), Describe(GetParam().items))
      << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseKeyScriptTest,
    ::testing::Values(
        ParseCase{"{Enter}", {Key(13, 28)}}, ParseCase{"{F1}", {Key(0, 59)}},
        ParseCase{"{F10}", {Key(0, 68)}}, ParseCase{"{Bksp}", {Key(8, 14)}},
        ParseCase{"{Esc}", {Key(27, 1)}}, ParseCase{"{wait 20}", {Ticks(20)}},
        ParseCase{"{wait 0}", {Ticks(0)}},
        ParseCase{"aZ1 ", {Key('a', 30), Key('Z', 44), Key('1', 2), Key(' ', 57)}},
        ParseCase{"qp", {Key('q', 16), Key('p', 25)}}, ParseCase{"{{}", {Key('{', 26)}},
        ParseCase{"x{{}y", {Key('x', 45), Key('{', 26), Key('y', 21)}},
        ParseCase{"}", {Key('}', 27)}},
        // Line breaks are layout only.
        ParseCase{"ab\n{Enter}\r\n", {Key('a', 30), Key('b', 48), Key(13, 28)}},
        ParseCase{"7S{wait 3}{Enter}", {Key('7', 8), Key('S', 31), Ticks(3), Key(13, 28)}},
        ParseCase{"{click 1 1}", {Press(1, 1)}}, ParseCase{"{click 25 80}", {Press(25, 80)}},
        ParseCase{"{click 7 12}{wait 2}{click 3 40}x",
                  {Press(7, 12), Ticks(2), Press(3, 40), Key('x', 45)}},
        ParseCase{"", {}}));

struct BadCase {
  const char* script;
  const char* says;  // part of the message
};

class BadKeyScriptTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadKeyScriptTest, ThrowsSayingWhy) {
  const BadCase& c = GetParam();
  try {
    ParseKeyScript(c.script);
    // Reached when no exception came. An exception of another type is not caught here, and
    // GoogleTest reports it as a failure.
    ADD_FAILURE() << "accepted: " << c.script;
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
        << c.script << ": " << error.what();
  }
}

// {wait} and {click} without an argument fail as key names, while a bad argument gets the message
// that shows the expected form.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadKeyScriptTest,
    ::testing::Values(BadCase{"{F11}", "unknown key"}, BadCase{"{F0}", "unknown key"},
                      BadCase{"{F}", "unknown key"}, BadCase{"{Foo}", "unknown key"},
                      BadCase{"{}", "unknown key"}, BadCase{"{Enter", "unclosed"},
                      BadCase{"ab{", "unclosed"}, BadCase{"{wait}", "unknown key"},
                      BadCase{"{wait -1}", "{wait N}"}, BadCase{"{wait 2x}", "{wait N}"},
                      BadCase{"{wait 99999999999}", "{wait N}"}, BadCase{"\t", "no key types"},
                      BadCase{"\x80", "no key types"}, BadCase{"caf\xc3\xa9", "no key types"},
                      // A press is on the 80 x 25 screen, row first.
                      BadCase{"{click 0 5}", "{click R C}"}, BadCase{"{click 26 5}", "{click R C}"},
                      BadCase{"{click 5 0}", "{click R C}"}, BadCase{"{click 5 81}", "{click R C}"},
                      BadCase{"{click 5}", "{click R C}"}, BadCase{"{click 5 5 5}", "{click R C}"},
                      BadCase{"{click -1 5}", "{click R C}"},
                      BadCase{"{click 5  5}", "{click R C}"}, BadCase{"{click}", "unknown key"}));

}  // namespace

namespace {

std::string Waits(int count) {
  std::string script;
  for (int i = 0; i < count; ++i) script += "{wait 2147483647}";
  return script;
}

// The waits of a script add up to a bounded time: enough for centuries, and
// never so much that the virtual clock could overflow.
TEST(KeyScriptTimeTest, WaitsAddUpToABoundedTime) {
  const auto total = [](const std::vector<ScriptItem>& items) {
    std::int64_t ticks = 0;
    for (const ScriptItem& item : items) ticks += item.ticks;
    return ticks;
  };
  // The sum covers the x as well, so a key item must hold 0 ticks. The total, 1099511627264, needs
  // more than 32 bits, hence the LL.
  EXPECT_EQ(total(ParseKeyScript(Waits(512) + "x")), 512LL * 2147483647);
  // 513 is one wait more than the accepted script. 80,000 such waits are about 1.7e14 ticks, which
  // at some 54,925 microseconds a tick would pass the range of a signed 64-bit count.
  for (int count : {513, 80'000}) {
    try {
      ParseKeyScript(Waits(count));
      ADD_FAILURE() << count << " waits accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find("waits add up to more than"), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
