/*
 * Checks the mapping from code page 437 to Unicode and the UTF-8 encoding of the result. The upper
 * half is compared with a table read from a python3 process, the other codes with literals or
 * their own ASCII value. The C library then confirms that each glyph fills one cell.
 */
#include "frontends/common/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <map>
#include <memory>
#include <string>

namespace frontends {
namespace {

std::string Glyphs(int first, int last) {
  std::string out;
  // The counter is an int because a std::uint8_t could never exceed a last code of 255.
  for (int code = first; code <= last; ++code) out += Cp437ToUtf8(static_cast<std::uint8_t>(code));
  return out;
}

// Python's cp437 codec, generated from Unicode's mapping table, as an
// independent oracle for the upper half: code -> code point.
std::map<int, char32_t> PythonCp437() {
  std::map<int, char32_t> table;
  // The range stops before 0xFF, which gives 127 entries: Python decodes 255 as a no-break space,
  // while the mapping here gives a plain space.
  const char* command =
      "python3 -c \"for b in range(0x80, 0xFF): print(b, ord(bytes([b]).decode('cp437')))\"";
  // popen can succeed without python3, as it only starts a shell. No pair is then read, and the
  // empty table makes the test skip.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  if (!pipe) return table;
  int code = 0;
  unsigned long cp = 0;
  while (std::fscanf(pipe.get(), "%d %lu", &code, &cp) == 2)
    table[code] = static_cast<char32_t>(cp);
  return table;
}

TEST(Cp437, UpperHalfMatchesPythonsCodec) {
  const auto oracle = PythonCp437();
  if (oracle.empty()) GTEST_SKIP() << "python3 is not available";
  ASSERT_EQ(oracle.size(), 127U);
  for (const auto& [code, cp] : oracle) {
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code))),
              static_cast<std::uint32_t>(cp))
        << "code " << code;
  }
}

TEST(Cp437, ControlCodesShowTheirGraphicForms) {
  EXPECT_EQ(Glyphs(1, 15), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼");
  EXPECT_EQ(Glyphs(16, 31), "►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
  EXPECT_EQ(Cp437ToUtf8(127), "⌂");
}

TEST(Cp437, CodesTheGamesDependOn) {
  struct Case {
    std::uint8_t code;
    char32_t cp;
  };
  const Case cases[] = {
      {0, U' '},      {3, 0x2665},    {4, 0x2666},    {5, 0x2663},   {6, 0x2660},    {7, 0x2022},
      {25, 0x2193},   {32, U' '},     {65, U'A'},     {126, U'~'},   {0xB3, 0x2502}, {0xC4, 0x2500},
      {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {249, 0x2219}, {250, 0x00B7},  {255, U' '},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(c.code)), static_cast<std::uint32_t>(c.cp))
        << "code " << int{c.code};
  }
  for (int code = 32; code < 127; ++code) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), static_cast<char32_t>(code));
  }
}

TEST(Cp437, EveryGlyphIsOneCellWide) {
  // wcwidth answers by the current locale, and in the plain C locale it may return -1 for glyphs
  // beyond ASCII.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    const char32_t cp = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << "code " << code;
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, Utf8EncodingOfEachLength) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  // For example 0x2665 splits into 0010, 011001 and 100101, which gives E2 99 A5.
  const Case cases[] = {
      {U'A', "A"},
      {0x00E9, "\xC3\xA9"},
      {0x07FF, "\xDF\xBF"},
      {0x2665, "\xE2\x99\xA5"},
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x1F0A1, "\xF0\x9F\x82\xA1"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.cp);
    EXPECT_EQ(out, c.bytes) << "U+" << std::hex << static_cast<std::uint32_t>(c.cp);
  }
}

}  // namespace
}  // namespace frontends
