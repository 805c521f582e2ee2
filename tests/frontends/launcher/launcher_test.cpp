#include "frontends/launcher/launcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct SeedCase {
  const char* text;
  std::optional<std::uint64_t> seed;  // empty: the option is refused
};

// Runs the launcher headless with "--seed text" and an empty key script;
// the game only records the seed it was given.
int RunWithSeed(const char* text, std::optional<std::uint64_t>& seen, bool& ran) {
  std::vector<std::string> args = {"prog", "--headless", "--seed", text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const launcher::ProgramInfo info{"prog", "a test program", "0", ""};
  ran = false;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = launcher::Run(static_cast<int>(argv.size()), argv.data(), info,
                                   [&](tk::Machine&, const launcher::RunOptions& options) {
                                     ran = true;
                                     seen = options.seed;
                                   });
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return status;
}

TEST(LauncherSeed, TakesWholeNumbersInRangeAndRefusesTheRest) {
  const SeedCase cases[] = {
      {"0", 0u},
      {"7", 7u},
      {"18446744073709551615", UINT64_MAX},
      // Beyond 64 bits: must not quietly become the largest seed.
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      // A sign or blank before the digits, which strtoull would accept and
      // wrap (" -1" would become the largest seed).
      {" -1", std::nullopt},
      {" 5", std::nullopt},
      {"+5", std::nullopt},
      {"5 ", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const SeedCase& c : cases) {
    SCOPED_TRACE(std::string("--seed '") + c.text + "'");
    std::optional<std::uint64_t> seen;
    bool ran = false;
    const int status = RunWithSeed(c.text, seen, ran);
    if (c.seed) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ran);
      EXPECT_EQ(seen, c.seed);
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_FALSE(ran);
    }
  }
}

}  // namespace
