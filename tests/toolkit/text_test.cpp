// Strings, numbers and the random generator of the console layer.
#include "toolkit/text.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "toolkit/console.h"
#include "toolkit/random.h"
#include "toolkit/types.h"

namespace {

// Results are compared with exactly -1, 0 and 1, so any other positive or negative number fails.
// The last row passes an explicit length because a plain literal would end at the zero byte; the
// two-character string then sorts after "A" by length alone.
TEST(TextTest, CompareTextOrdersByUnsignedCodeThenLength) {
  struct Case {
    std::string a;
    std::string b;
    int order;
  };
  const std::vector<Case> cases = {
      {"ABC", "ABC", 0}, {"ABC", "ABD", -1},
      {"ABD", "ABC", 1}, {"AB", "ABC", -1},
      {"ABC", "AB", 1},  {"", "", 0},
      {"", "A", -1},     {"\xE9", "z", 1},  // 233 sorts after 122
      {"z", "\x80", -1}, {std::string("A\0", 2), "A", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::CompareText(c.a, c.b), c.order) << c.a << " vs " << c.b;
  }
}

TEST(TextTest, LeftOfAndMidOfCutAtTheEnds) {
  struct Case {
    std::string got;
    std::string want;
  };
  // Positions count from 1 and a count past the end is clipped, so MidOf("HEARTS", 5, 10) gives
  // "TS". In the INT_MAX rows a sum of start and count formed in int would overflow.
  const std::vector<Case> cases = {
      {tk::LeftOf("HEARTS", 0), ""},
      {tk::LeftOf("HEARTS", 3), "HEA"},
      {tk::LeftOf("HEARTS", 6), "HEARTS"},
      {tk::LeftOf("HEARTS", 99), "HEARTS"},
      {tk::MidOf("HEARTS", 1, 2), "HE"},
      {tk::MidOf("HEARTS", 5, 10), "TS"},
      {tk::MidOf("HEARTS", 6, 1), "S"},
      {tk::MidOf("HEARTS", 7, 1), ""},
      {tk::MidOf("HEARTS", 3, 0), ""},
      {tk::MidOf("", 1, 1), ""},
      {tk::LeftOf("HEARTS", INT_MAX), "HEARTS"},
      {tk::MidOf("HEARTS", 2, INT_MAX), "EARTS"},
      {tk::MidOf("HEARTS", INT_MAX, INT_MAX), ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  }
}

TEST(TextTest, SetMidNeverChangesTheLength) {
  struct Case {
    std::string s;
    int start;
    std::string t;
    std::string want;
  };
  // Text that does not fit is dropped: in "------" from position 5, "ABCD" fills positions 5 and 6
  // with "AB" and loses "CD".
  const std::vector<Case> cases = {
      {"------", 1, "AB", "AB----"}, {"------", 5, "ABCD", "----AB"},
      {"------", 6, "X", "-----X"},  {"------", 2, "", "------"},
      {"A", 1, "XYZ", "X"},
  };
  // Taken by value, since SetMid writes into c.s and the table is const.
  for (Case c : cases) {
    tk::SetMid(c.s, c.start, c.t);
    EXPECT_EQ(c.s, c.want) << c.start << " " << c.t;
  }
}

TEST(TextTest, FindTextPositions) {
  struct Case {
    std::string a;
    std::string b;
    int pos;
  };
  // The result is the 1-based place of the first match, or 0 for none. An empty pattern is found
  // at 1 in a text with characters, yet gives 0 in an empty text.
  const std::vector<Case> cases = {
      {"HDCS", "", 1},   {"", "S", 0},     {"", "", 0},      {"HDCS", "S", 4},  {"HDCS", "H", 1},
      {"HDCS", "DC", 2}, {"HDCS", "X", 0}, {"HD", "HDC", 0}, {"ABAB", "AB", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::FindText(c.a, c.b), c.pos) << c.a << " / " << c.b;
  }
}

TEST(TextTest, CharacterCodesAndCase) {
  EXPECT_EQ(tk::CharCode("A"), 65);
  // The literal is split because B is a hex digit: written as one piece, the escape would take it
  // in and no longer mean code 250.
  EXPECT_EQ(tk::CharCode("\xFA"
                         "B"),
            250);  // unsigned, first character only
  EXPECT_EQ(tk::CharOf(0), std::string(1, '\0'));
  EXPECT_EQ(tk::CharOf(255), "\xFF");
  EXPECT_EQ(tk::CharCode(tk::CharOf(200)), 200);

  std::string high;
  for (int code = 128; code < 256; ++code) high += static_cast<char>(code);
  EXPECT_EQ(tk::UpperCase(high), high);
  // The characters @ [ ` { have the codes just outside A-Z and a-z, so a range check that is off
  // by one would change them.
  EXPECT_EQ(tk::UpperCase("az AZ @[`{ 09"), "AZ AZ @[`{ 09");
}

TEST(TextTest, BlanksNumbersAndFixedStrings) {
  struct Case {
    std::string got;
    std::string want;
  };
  // NumberText puts a blank where the minus sign would stand, so 5 becomes " 5". Fixed pads with
  // blanks or cuts to reach exactly the given width.
  const std::vector<Case> cases = {
      {tk::TrimLeft("   x y "), "x y "},
      {tk::TrimLeft("\tx"), "\tx"},  // only code 32 counts as a blank
      {tk::TrimLeft("    "), ""},
      {tk::NumberText(5), " 5"},
      {tk::NumberText(0), " 0"},
      {tk::NumberText(-5), "-5"},
      {tk::NumberText(-2147483648L), "-2147483648"},
      {tk::Spaces(0), ""},
      {tk::Spaces(3), "   "},
      {tk::RepeatChar(0, 196), ""},
      {tk::RepeatChar(3, 196), "\xC4\xC4\xC4"},
      {tk::Fixed("AB", 4), "AB  "},
      {tk::Fixed("ABCDEF", 4), "ABCD"},
      {tk::Fixed("AB", 0), ""},
      {tk::Concat("AB", "CD"), "ABCD"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  }
  EXPECT_EQ(tk::Length(""), 0);
  EXPECT_EQ(tk::Length(std::string("a\0b", 3)), 3);
}

TEST(NumberTest, RoundToIntSendsHalvesToEven) {
  struct Case {
    double x;
    int want;
  };
  // The single nearest 2.45 lies slightly above it, so ten times that is about 24.5000005 and
  // rounds to 25; an exact 24.5 would go to the even 24.
  const std::vector<Case> cases = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {-2.6, -3},
      {0.0, 0},
      {32767.0, 32767},
      {32767.4, 32767},
      {-32768.0, -32768},
      {-32768.5, -32768},                       // the half goes to the even -32768, still in range
      {static_cast<double>(2.45F) * 10.0, 25},  // the stored single decides
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::RoundToInt(c.x), c.want) << c.x;
  }
}

TEST(NumberTest, RoundToIntRefusesValuesOutsideSixteenBits) {
  // 32767.5 is a half whose even neighbour is 32768, one past the range, while -32768.6 rounds to
  // -32769. NaN compares false with every bound, so a check that merely looks for values too low
  // or too high would let it through.
  for (const double x : {32767.5, 40000.0, -32768.6, 1e300, -1e300, std::nan(""),
                         std::numeric_limits<double>::infinity()}) {
    try {
      tk::RoundToInt(x);
      ADD_FAILURE() << "accepted " << x;
    } catch (const tk::ProgramError& error) {
      EXPECT_EQ(error.number(), tk::kErrOverflow) << x;
    }
  }
}

TEST(NumberTest, FloorAndRemainder) {
  EXPECT_EQ(tk::FloorOf(-0.5), -1.0);
  EXPECT_EQ(tk::FloorOf(2.999), 2.0);
  EXPECT_EQ(tk::FloorOf(-3.0), -3.0);

  struct Case {
    long a;
    long b;
    long want;
  };
  // The remainder takes the sign of the first operand: -7 is -2 * 3 - 1, hence -1. For LONG_MIN
  // and -1 the quotient does not fit a long, which makes the built-in % undefined, so the expected
  // 0 needs a path of its own.
  const std::vector<Case> cases = {
      {7, 3, 1},
      {-7, 3, -1},
      {7, -3, 1},
      {-7, -3, -1},
      {6, 3, 0},
      {0, 5, 0},
      {-2147483648L, -1, 0},  // would overflow a division
      {-2147483648L, 7, -2},
      {LONG_MIN, LONG_MAX, -1},
      {LONG_MAX, LONG_MIN, LONG_MAX},
      {LONG_MIN, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tk::Remainder(c.a, c.b), c.want) << c.a << " mod " << c.b;
  }
}

// --- the random generator ---------------------------------------------------

std::vector<float> Draw(tk::Random& random, int n) {
  std::vector<float> values;
  // The generator comes in by reference, so a second call continues the sequence where the first
  // one stopped.
  for (int i = 0; i < n; ++i) values.push_back(random.RandomNumber());
  return values;
}

TEST(RandomTest, ValuesLieInTheUnitIntervalWithTwentyFourBits) {
  tk::Random random;
  constexpr int kDraws = 100000;
  std::array<int, 16> buckets{};
  bool oddStep = false;  // some value not a multiple of 2^-23
  for (const float v : Draw(random, kDraws)) {
    ASSERT_GE(v, 0.0F);
    ASSERT_LT(v, 1.0F);
    // Scaling by 2^24 is exact in a double, so a fractional part here can come only from the drawn
    // value.
    const double scaled = static_cast<double>(v) * 16777216.0;
    ASSERT_EQ(scaled, std::floor(scaled));  // on the 2^-24 grid
    if (std::fmod(scaled, 2.0) == 1.0) oddStep = true;
    // The index stays within 0 to 15 because the assertions above have already established 0 <= v
    // < 1.
    ++buckets[static_cast<std::size_t>(v * 16.0F)];
  }
  EXPECT_TRUE(oddStep);
  // Uniform: every sixteenth holds close to 1/16 of the draws (6250 +- 5%).
  for (const int count : buckets) {
    EXPECT_GT(count, 5937);
    EXPECT_LT(count, 6563);
  }
}

TEST(RandomTest, SequencesFollowTheSeed) {
  tk::Random a;
  tk::Random b;
  EXPECT_EQ(Draw(a, 50), Draw(b, 50));  // the same fixed initial state

  a.SeedFixed(42);
  b.SeedFixed(42);
  const std::vector<float> fortyTwo = Draw(a, 50);
  EXPECT_EQ(fortyTwo, Draw(b, 50));
  b.SeedFixed(43);
  EXPECT_NE(fortyTwo, Draw(b, 50));

  // Seeds from singles one bit apart (two clock readings) differ.
  a.SeedRandom(43200.56F);
  // Near 43200 neighbouring singles are 1/256 apart, so the two seeds differ by about 0.004.
  b.SeedRandom(std::nextafter(43200.56F, 1e9F));
  const std::vector<float> first = Draw(a, 50);
  EXPECT_NE(first, Draw(b, 50));
  // By now a has moved 50 draws on from this seed. Getting the same values again shows that
  // seeding leaves no trace of the earlier state.
  a.SeedRandom(43200.56F);
  EXPECT_EQ(first, Draw(a, 50));
}

TEST(RandomTest, FixedSeedGivesTheSameValuesOnEveryPlatform) {
  // Worked out independently from the splitmix64 definition: state = mix(1),
  // then per draw state += 0x9E3779B97F4A7C15 and value = (mix(state) >> 40)
  // / 2^24. A replayed --seed game must deal the same cards everywhere.
  tk::Random random;
  random.SeedFixed(1);
  // Each numerator is below 2^24 and the divisor is a power of two, so the quotients are exact
  // singles and can be compared for equality.
  const std::vector<float> want = {12578688.0F / 16777216.0F, 6247724.0F / 16777216.0F,
                                   7353183.0F / 16777216.0F};
  EXPECT_EQ(Draw(random, 3), want);
}

TEST(RandomTest, WholeNumbersFromOneToKCoverTheRange) {
  tk::Random random;
  random.SeedFixed(7);
  std::set<double> seen;
  for (int i = 0; i < 2000; ++i) {
    // The largest draw, 1 - 2^-24, gives 51.999997, whose floor plus 1 is 52; a draw of 0 gives 1.
    const double n = tk::FloorOf(static_cast<double>(random.RandomNumber()) * 52.0) + 1.0;
    ASSERT_GE(n, 1.0);
    ASSERT_LE(n, 52.0);
    seen.insert(n);
  }
  // Missing one of 52 numbers in 2000 uniform draws is practically impossible, and the fixed seed
  // makes the outcome repeatable.
  EXPECT_EQ(seen.size(), 52U);
}

}  // namespace
