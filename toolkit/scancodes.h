// PC keyboard scan codes (set 1, as the keyboard BIOS reports them).
#pragma once

#include <cstdint>

#include "toolkit/types.h"

namespace tk {

inline constexpr std::uint8_t kScanEscape = 1;
inline constexpr std::uint8_t kScanBackspace = 14;
inline constexpr std::uint8_t kScanTab = 15;
inline constexpr std::uint8_t kScanEnter = 28;
inline constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kScanF10 = 68;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;

// The key that types ASCII character c (32..126, 8, 9, 13, 27) on a US
// layout, as (c, scan); scan 0 for characters no key types.
KeyCode KeyForChar(std::uint8_t c);
// An extended key: character 0 with the scan code.
constexpr KeyCode ExtendedKey(std::uint8_t scan) {
  return KeyCode{0, scan};
}
// F1..F10 for n = 1..10.
constexpr KeyCode FunctionKey(int n) {
  return KeyCode{0, static_cast<std::uint8_t>(kScanF1 + n - 1)};
}

}  // namespace tk
