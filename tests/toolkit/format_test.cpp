// Picture formats: the printed text of a value under "###", "#.#", ...
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/console.h"

namespace {

struct FormatCase {
  const char* format;
  double value;
  const char* printed;
};

void ExpectFormats(const std::vector<FormatCase>& cases) {
  for (const FormatCase& c : cases) {
    EXPECT_EQ(tk::FormatUsing(c.format, c.value), c.printed)
        << "format \"" << c.format << "\" value " << c.value;
  }
}

TEST(FormatUsingTest, TheFormatsTheGamesUse) {
  ExpectFormats({
      {"###", 7, "  7"},
      {"###", 0, "  0"},
      {"###", 100, "100"},
      {"###", -7, " -7"},
      {"###", 1000, "%1000"},
      {"#.#", 0.5, "0.5"},
      {"#.#", -0.5, "-.5"},
      {"#.#", 9.96, "%10.0"},
      {"###.##", 0.5, "  0.50"},
      {"###.##", 123.456, "123.46"},
      {"###.#", 45.25, " 45.3"},
      {"##.#", 3.14159, " 3.1"},
  });
}

TEST(FormatUsingTest, SinglesRoundAsStored) {
  // The value a single holds, not the decimal it was written as, decides.
  ExpectFormats({
      {"#.#", static_cast<double>(2.45F), "2.5"},         // 2.4500000477
      {"#.#", static_cast<double>(0.45F), "0.4"},         // 0.4499999881
      {"###.#", static_cast<double>(45.25F), " 45.3"},    // exact half: up
      {"###.##", static_cast<double>(1.005F), "  1.00"},  // 1.00499999523
      {"###.##", static_cast<double>(0.125F), "  0.13"},  // exact half
      {"##.#", static_cast<double>(1.95F), " 2.0"},       // 1.9500000477
      {"###", static_cast<double>(2.5F), "  3"},          // half-up, not to even
      {"###", static_cast<double>(-2.5F), " -3"},         // halves go away from zero
  });
}

TEST(FormatUsingTest, RoundingAndCarries) {
  ExpectFormats({
      {"###", 99.5, "100"},     // carry into a new digit that still fits
      {"###", 999.5, "%1000"},  // carry past the field
      {"#.#", 0.04, "0.0"},     // rounds down to zero
      {"#.#", -0.04, "0.0"},    // rounds to zero: no sign left
      {"#.#", -0.05, "-.1"},
      {"###.##", 0.004999, "  0.00"},
      {"###.##", 0.005, "  0.01"},
      {"##.#", 0.0000001, " 0.0"},  // far below the last decimal
      {"###", 1e-300, "  0"},
  });
}

TEST(FormatUsingTest, FieldWidthSignAndLeadingZero) {
  ExpectFormats({
      {"#", 0, "0"},
      {"#", 9, "9"},
      {"#", -1, "%-1"},  // one position short: overflow form
      {"##", -1, "-1"},
      {"###", -99, "-99"},
      {"###", -100, "%-100"},
      {".##", 0.5, ".50"},  // no integer places at all
      {".##", -0.5, "%-.50"},
      {"##.#", -0.5, "-0.5"},  // room left after the sign: the "0" comes
      {"###.#", -0.5, " -0.5"},
      {"#.##", 1, "1.00"},
      {"######", -32768, "-32768"},
  });
}

TEST(FormatUsingTest, OverflowKeepsTheFormWhateverTheExcess) {
  // 1 to 4 places too many, and beyond: "%" and the number with exactly the
  // places it needs.
  ExpectFormats({
      {"#", 10, "%10"},
      {"#", 12345, "%12345"},
      {"#", 123456, "%123456"},
      {"#.#", 1234567.89, "%1234567.9"},
      {"###", -32768, "%-32768"},
      {"##.#", 1e20, "%100000000000000000000.0"},
  });
}

TEST(FormatUsingTest, ValuesThatAreNotNumbers) {
  EXPECT_EQ(tk::FormatUsing("###", std::numeric_limits<double>::infinity()), "%INF");
  EXPECT_EQ(tk::FormatUsing("###", -std::numeric_limits<double>::infinity()), "%-INF");
  EXPECT_EQ(tk::FormatUsing("###", std::nan("")), "%NAN");
}

TEST(FormatUsingTest, FormatsOtherThanAPlainFieldAreRefused) {
  for (const char* format : {"", ".", "abc", "##x", "$##", "#.#.#", "# #", "##,"}) {
    try {
      tk::FormatUsing(format, 1.0);
      ADD_FAILURE() << "accepted \"" << format << "\"";
    } catch (const tk::ProgramError& error) {
      EXPECT_EQ(error.number(), tk::kErrBadFormat) << format;
    }
  }
}

}  // namespace
