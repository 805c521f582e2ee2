/*
 * Checks how the items of a page's address, each a name with or without =value, become a game's
 * options, and how a refusal is worded for the screen. Most tests walk a table and parse each row
 * into fresh options and a fresh error text, so that no row leans on the one before. A good row is
 * compared with the options it must give, a refused one with its message. The later tests take the
 * message's path to the screen: bad text is escaped and cut, then the whole is broken into lines
 * that fit.
 */
#include "frontends/web/web_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One address and what parsing it must give. When good is false the fields after it are not
// compared, so refused rows just fill them with blanks.
struct OptionsCase {
  std::vector<std::string> items;
  bool good;
  // Empty means that no seed was given, which is not the same as seed=0: that row expects a seed
  // holding 0.
  std::optional<std::uint64_t> seed;
  bool mono;
  bool mute;
  std::string tail;
  // Last and with a default, so that rows not about hints can stop at tail.
  bool hints = false;
};

TEST(WebOptions, TheAddressGivesWhatTheCommandLineWould) {
  // The largest seed taken is 18446744073709551615, the top of 64 bits; one more must be refused,
  // not wrap round to 0.
  const OptionsCase cases[] = {
      {{}, true, std::nullopt, false, false, ""},
      {{"seed=7"}, true, 7u, false, false, ""},
      {{"seed=0"}, true, 0u, false, false, ""},
      {{"seed=18446744073709551615"}, true, 18446744073709551615u, false, false, ""},
      {{"mono="}, true, std::nullopt, true, false, ""},
      {{"mono"}, true, std::nullopt, true, false, ""},
      {{"mute=1"}, true, std::nullopt, false, true, ""},
      {{"mute=off"}, true, std::nullopt, false, false, ""},
      {{"mono=on", "mono=0"}, true, std::nullopt, false, false, ""},  // the last one counts
      {{"tail=/b"}, true, std::nullopt, false, false, "/b"},
      {{"hints"}, true, std::nullopt, false, false, "", true},
      {{"hints=off"}, true, std::nullopt, false, false, "", false},
      {{"tail=a b=c"}, true, std::nullopt, false, false, "a b=c"},
      {{"seed=7", "mono=", "mute=", "tail=/b"}, true, 7u, true, true, "/b"},
      // Refused: what --seed refuses, and flags that are neither on nor off.
      {{"seed="}, false, std::nullopt, false, false, ""},
      {{"seed=-1"}, false, std::nullopt, false, false, ""},
      {{"seed=+7"}, false, std::nullopt, false, false, ""},
      {{"seed= 7"}, false, std::nullopt, false, false, ""},
      {{"seed=7x"}, false, std::nullopt, false, false, ""},
      {{"seed=18446744073709551616"}, false, std::nullopt, false, false, ""},
      {{"mute=maybe"}, false, std::nullopt, false, false, ""},
      // Names the games do not know, misspelt ones among them.
      {{"Seed=abc"}, false, std::nullopt, false, false, ""},
      {{"sed=7"}, false, std::nullopt, false, false, ""},
      {{"foo=bar"}, false, std::nullopt, false, false, ""},
      {{"seed=3", "utm_source=x"}, false, std::nullopt, false, false, ""},
      {{"=7"}, false, std::nullopt, false, false, ""},
  };
  for (const OptionsCase& c : cases) {
    std::string label;
    for (const std::string& item : c.items) label += item + "&";
    SCOPED_TRACE(label);
    web::WebOptions options;
    // A marker that works both ways: a refused address must leave it, and a good one must replace
    // it even when it has no tail item, since those rows expect an empty tail.
    options.tail = "untouched";
    std::string error;
    // An ASSERT, because after a wrong verdict the comparisons below would mean nothing.
    ASSERT_EQ(web::ParseWebOptions(c.items, options, error), c.good);
    if (!c.good) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(options.tail, "untouched");  // a refused address changes nothing
      continue;
    }
    EXPECT_EQ(options.seed, c.seed);
    EXPECT_EQ(options.mono, c.mono);
    EXPECT_EQ(options.mute, c.mute);
    EXPECT_EQ(options.tail, c.tail);
    EXPECT_EQ(options.hints, c.hints);
  }
}

// A bare name, an empty value and yes all turn undo on, and the last item wins: undo=1 and then
// undo=off leaves it off.
TEST(WebOptions, UndoIsAFlagLikeTheOthers) {
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{}, false},
      {{"undo"}, true},
      {{"undo="}, true},
      {{"undo=yes", "seed=4"}, true},
      {{"undo=1", "undo=off"}, false},
      {{"mono", "mute"}, false},
  };
  for (const auto& [items, undo] : cases) {
    web::WebOptions options;
    std::string error;
    ASSERT_TRUE(web::ParseWebOptions(items, options, error)) << error;
    // The test for an empty list is needed because front() on an empty vector is undefined.
    EXPECT_EQ(options.undo, undo) << (items.empty() ? "" : items.front());
  }
  web::WebOptions options;
  std::string error;
  EXPECT_FALSE(web::ParseWebOptions({"undo=sometimes"}, options, error));
  EXPECT_NE(error.find("undo"), std::string::npos) << error;
}

// ZEPHOR's command line takes neither --undo nor a command tail, and so
// neither does its address; VALDOR's takes both.
TEST(WebOptions, UndoAndTailAreVALDORsOnly) {
  const web::AddressNames valdor{};
  const web::AddressNames zephor{.undo = false, .tail = false};
  const std::vector<std::string> takenByBoth[] = {
      {"seed=7"}, {"mono", "mute", "hints"}, {"daily", "date=2026-03-01"}};
  // undo=off and an empty tail ask for nothing, yet ZEPHOR must refuse them too: the name decides,
  // not the value.
  const std::vector<std::string> valdorOnly[] = {{"undo"}, {"undo=off"}, {"tail=/b"}, {"tail="}};
  for (const auto& items : takenByBoth) {
    web::WebOptions options;
    std::string error;
    EXPECT_TRUE(web::ParseWebOptions(items, options, error, zephor)) << items[0] << ": " << error;
    EXPECT_TRUE(web::ParseWebOptions(items, options, error, valdor)) << items[0] << ": " << error;
  }
  for (const auto& items : valdorOnly) {
    web::WebOptions options;
    std::string error;
    EXPECT_TRUE(web::ParseWebOptions(items, options, error, valdor)) << items[0] << ": " << error;
    ASSERT_FALSE(web::ParseWebOptions(items, options, error, zephor)) << items[0];
    // For a bare "undo" find gives npos, and substr then keeps the whole item; "tail=/b" is cut to
    // "tail".
    const std::string name = items[0].substr(0, items[0].find('='));
    EXPECT_EQ(error, "no option '" + name + "'");
  }
  // Compared whole, so the order counts too: without undo and tail the other names keep their
  // places.
  EXPECT_EQ(web::OptionNames(zephor), "seed, mono, mute, hints, daily, date");
  EXPECT_EQ(web::OptionNames(valdor), "seed, mono, mute, hints, undo, tail, daily, date");
}

TEST(WebOptions, TheMessageNamesTheBadValue) {
  web::WebOptions options;
  std::string error;
  ASSERT_FALSE(web::ParseWebOptions({"seed=abc"}, options, error));
  EXPECT_NE(error.find("'abc'"), std::string::npos) << error;
  // A long value is cut so the message fits a screen line.
  ASSERT_FALSE(web::ParseWebOptions({"seed=" + std::string(500, '9')}, options, error));
  EXPECT_LE(error.size(), 70u) << error;
  ASSERT_FALSE(web::ParseWebOptions({"mono=2"}, options, error));
  EXPECT_NE(error.find("mono"), std::string::npos) << error;
}

// Days count from 2026-01-01 as 1, so 2025-12-31 has no game. 2028-02-29 is 365 + 365 + 31 + 29 =
// 790.
TEST(WebOptions, DailyAndItsDate) {
  struct Case {
    std::vector<std::string> items;
    // Only a part of the message, looked for anywhere in it.
    const char* error;  // "" when taken
    bool daily;
    std::optional<int> day;  // of the date given
  };
  const std::vector<Case> cases = {
      {{"daily="}, "", true, std::nullopt},
      {{"daily=1", "date=2026-12-25"}, "", true, 359},
      {{"date=2028-02-29", "daily"}, "", true, 790},  // in any order
      {{"daily=off"}, "", false, std::nullopt},
      {{"daily", "date=2026-01-01"}, "", true, 1},
      {{"daily", "date=2025-12-31"}, "there is no daily game on 2025-12-31", false, std::nullopt},
      {{"daily", "date=2026-02-29"},
       "date must be YYYY-MM-DD, not '2026-02-29'",
       false,
       std::nullopt},
      {{"daily", "date="}, "date must be YYYY-MM-DD, not ''", false, std::nullopt},
      {{"date=2026-12-25"}, "date goes with daily", false, std::nullopt},
      {{"daily", "seed=7"}, "takes no seed", false, std::nullopt},
      {{"daily", "date=" + std::string(300, '1')}, "date must be YYYY-MM-DD", false, std::nullopt},
  };
  for (const Case& c : cases) {
    web::WebOptions options;
    std::string error;
    const bool good = web::ParseWebOptions(c.items, options, error);
    // back() needs at least one item, so a row with an empty list cannot be added here.
    EXPECT_EQ(good, std::string(c.error).empty()) << c.items.back();
    if (!good) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_LE(error.size(), 78u) << error;
      continue;
    }
    EXPECT_EQ(options.daily, c.daily) << c.items.back();
    EXPECT_EQ(options.date ? tk::DailyNumber(*options.date) : std::nullopt, c.day);
  }
}

// The percent sign is itself escaped, so 50% shows as 50%25 and cannot be mistaken for the start
// of an escape.
TEST(WebOptions, BadValuesAndNamesAreShownAsTheAddressHadThem) {
  // (items, what the message quotes)
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"seed=+7"}, "'+7'"},
      {{"seed=\xE2\x98\x83"}, "'%E2%98%83'"},  // a snowman, as the address escapes it
      {{"seed=50%"}, "'50%25'"},
      {{"seed=a\tb"}, "'a%09b'"},
      {{"mute=\xC3\xA9"}, "'%C3%A9'"},
      {{"Seed=abc"}, "'Seed'"},
      {{"sed=7"}, "'sed'"},
      {{"foo=bar"}, "'foo'"},
      {{"\xE2\x98\x83=1"}, "'%E2%98%83'"},
  };
  for (const auto& [items, quoted] : cases) {
    SCOPED_TRACE(items.front());
    web::WebOptions options;
    std::string error;
    ASSERT_FALSE(web::ParseWebOptions(items, options, error));
    EXPECT_NE(error.find(quoted), std::string::npos) << error;
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned they fail the second.
    for (const char c : error) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "a byte the screen cannot draw: " << error;
    }
  }
}

TEST(WebOptions, TheLongestMessagesAreShownWholeInLinesOfTheScreen) {
  // The page shows "zephor: " and the message in bands one cell wider on
  // each side than the text, so 78 characters a line.
  const std::vector<std::string> worst[] = {
      {std::string(300, 'q') + "=1"},
      {std::string(300, '\xFF')},
      {"seed=" + std::string(300, '9')},
      {"date=" + std::string(300, '\xFF')},
      {"daily", "date=" + std::string(300, '\xFF')},
      {"mono=" + std::string(300, 'x')},
  };
  for (const auto& items : worst) {
    web::WebOptions options;
    std::string error;
    ASSERT_FALSE(web::ParseWebOptions(items, options, error));
    const std::string text = "zephor: " + error;
    const std::vector<std::string> lines = web::ScreenLines(text);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), 78U) << line;
      joined += line;
    }
    // Nothing is lost but the blanks the lines were broken at.
    std::string blankless = text;
    // Blanks go from both sides, so the comparison holds wherever the lines broke but still
    // catches a lost, doubled or moved character.
    std::erase(blankless, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, blankless);
  }
  // The heading takes 19 characters, which leaves 59 for the names; a new option has to fit in
  // that.
  EXPECT_LE(std::string("The address takes: ").size() + web::OptionNames().size(), 78U);
}

// The blank at a break is dropped, even one just past the width, as in "abcd efgh" at 4. A word
// longer than a line is cut at the width, but starts on a line of its own. Empty text still gives
// one line.
TEST(WebOptions, ScreenLinesBreakAtTheLastBlankThatFits) {
  struct Case {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short", 10, {"short"}},
      {"", 10, {""}},
      {"ab cd ef", 5, {"ab cd", "ef"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
      {"abcd efgh", 4, {"abcd", "efgh"}},
  };
  for (const Case& c : cases) EXPECT_EQ(web::ScreenLines(c.text, c.width), c.lines) << c.text;
}

// The limit counts characters before escaping, so the result can be much longer: 25 bytes of 0xFF
// give 20 times "%FF" and the dots, 63 characters.
TEST(WebOptions, ShownCutsLongTextAfterTwentyCharacters) {
  EXPECT_EQ(web::Shown(std::string(20, 'x')), std::string(20, 'x'));
  EXPECT_EQ(web::Shown(std::string(21, 'x')), std::string(20, 'x') + "...");
  // An escaped byte counts as one character of the text.
  EXPECT_EQ(web::Shown(std::string(25, '\xFF')), [] {
    std::string s;
    for (int i = 0; i < 20; ++i) s += "%FF";
    return s + "...";
  }());
}

}  // namespace
