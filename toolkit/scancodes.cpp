#include "toolkit/scancodes.h"

#include <string_view>

namespace tk {

namespace {

// Scan codes of the unshifted and shifted characters, by keyboard row.
struct Row {
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstScan;
};

constexpr Row kRowsOfKeys[] = {
    {"1234567890-=", "!@#$%^&*()_+", 2},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

}  // namespace

KeyCode KeyForChar(std::uint8_t c) {
  switch (c) {
    case 8:
      return {8, kScanBackspace};
    case 9:
      return {9, kScanTab};
    case 10:
    case 13:
      return {c, kScanEnter};
    case 27:
      return {27, kScanEscape};
    case ' ':
      return {' ', 57};
    default:
      break;
  }
  for (const Row& row : kRowsOfKeys) {
    for (std::size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<std::uint8_t>(row.plain[i]) == c ||
          static_cast<std::uint8_t>(row.shifted[i]) == c) {
        return {c, static_cast<std::uint8_t>(row.firstScan + i)};
      }
    }
  }
  if (c >= 1 && c <= 26) {  // Ctrl+letter gives the letter's key
    return {c, KeyForChar(static_cast<std::uint8_t>('a' + c - 1)).scan};
  }
  return {c, 0};
}

}  // namespace tk
