#include "frontends/web/web_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct OptionsCase {
  std::vector<std::string> items;
  bool good;
  std::optional<std::uint64_t> seed;
  bool mono;
  bool mute;
  std::string tail;
};

TEST(WebOptions, TheAddressGivesWhatTheCommandLineWould) {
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
      {{"tail=a b=c"}, true, std::nullopt, false, false, "a b=c"},
      {{"seed=7", "mono=", "mute=", "tail=/b"}, true, 7u, true, true, "/b"},
      // Parameters of someone else's link are left alone.
      {{"utm_source=x", "seed=3"}, true, 3u, false, false, ""},
      // Refused: what --seed refuses, and flags that are neither on nor off.
      {{"seed="}, false, std::nullopt, false, false, ""},
      {{"seed=-1"}, false, std::nullopt, false, false, ""},
      {{"seed=+7"}, false, std::nullopt, false, false, ""},
      {{"seed= 7"}, false, std::nullopt, false, false, ""},
      {{"seed=7x"}, false, std::nullopt, false, false, ""},
      {{"seed=18446744073709551616"}, false, std::nullopt, false, false, ""},
      {{"mute=maybe"}, false, std::nullopt, false, false, ""},
  };
  for (const OptionsCase& c : cases) {
    std::string label;
    for (const std::string& item : c.items) label += item + "&";
    SCOPED_TRACE(label);
    web::WebOptions options;
    options.tail = "untouched";
    std::string error;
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
  }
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

TEST(WebOptions, DailyAndItsDate) {
  struct Case {
    std::vector<std::string> items;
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

}  // namespace
