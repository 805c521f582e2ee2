#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "toolkit/physical_keys.h"

namespace {

int Packed(char32_t codePoint, int scan) {
  return static_cast<int>(codePoint) * 256 + scan;
}

struct KeyCase {
  int packed;
  std::optional<tk::KeyCode> key;
};

TEST(WebKeys, TypedCharactersBecomePcKeys) {
  const KeyCase cases[] = {
      {Packed('a', 30), tk::KeyCode{'a', 30}},
      {Packed('A', 30), tk::KeyCode{'A', 30}},
      {Packed(13, 28), tk::KeyCode{13, 28}},
      {Packed(0, 59), tk::KeyCode{0, 59}},  // F1: no character
      {Packed(1, 30), tk::KeyCode{1, 30}},  // Ctrl+A
      // Characters past ASCII by their code page 437 code, without a scan code.
      {Packed(U'\u00e9', 18), tk::KeyCode{130, 0}},  // é
      {Packed(U'\u00c7', 46), tk::KeyCode{128, 0}},  // Ç
      {Packed(U'\u00a3', 4), tk::KeyCode{156, 0}},   // £
      {Packed(U'\u00df', 12), tk::KeyCode{225, 0}},  // ß
      {Packed(U'\u20ac', 18), std::nullopt},         // € is not in the code page
      {Packed(U'\U0001F600', 0), std::nullopt},      // nor is an emoji
      {-1, std::nullopt},                            // the page's "no key"
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(web::PcKeyOf(c.packed), c.key);
  }
}

}  // namespace

namespace {

// The page's key handler reads the scan codes of the physical keys from the
// program's own table: every key, by its KeyboardEvent.code.
TEST(WebKeys, ScanCodesGoToThePageByKeyboardEventCode) {
  const std::string json = web::ScanCodesJson();
  ASSERT_FALSE(json.empty());
  EXPECT_EQ(json.front(), '{');
  EXPECT_EQ(json.back(), '}');
  for (const char* entry : {"\"Escape\":1,", "\"KeyA\":30,", "\"Backslash\":43,",
                            "\"IntlBackslash\":86,", "\"NumpadDivide\":53,", "\"F12\":134}"}) {
    EXPECT_NE(json.find(entry), std::string::npos) << entry;
  }
  std::size_t entries = 0;
  for (const char c : json) entries += c == ':' ? 1 : 0;
  EXPECT_EQ(entries, tk::PhysicalKeys().size());
}

}  // namespace
