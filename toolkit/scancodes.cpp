#include "toolkit/scancodes.h"

#include "toolkit/physical_keys.h"

namespace tk {

KeyCode KeyForChar(std::uint8_t c) {
  // Line feed is typed with Enter, as Ctrl+Enter types it.
  if (c == 10) return {c, kScanEnter};
  if (c < 128) {
    if (const PhysicalKey* key = KeyTyping(static_cast<char>(c))) return {c, key->scan};
  }
  if (c >= 1 && c <= 26) {  // Ctrl+letter gives the letter's key
    return {c, KeyForChar(static_cast<std::uint8_t>('a' + c - 1)).scan};
  }
  return {c, 0};
}

}  // namespace tk
