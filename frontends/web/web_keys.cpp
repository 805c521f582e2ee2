#include "frontends/web/web_keys.h"

#include <cstdint>

#include "frontends/common/cp437.h"

namespace web {

std::optional<tk::KeyCode> PcKeyOf(int packed) {
  if (packed < 0) return std::nullopt;
  const auto scan = static_cast<std::uint8_t>(packed & 0xFF);
  const auto codePoint = static_cast<char32_t>(packed >> 8);
  if (codePoint < 128) return tk::KeyCode{static_cast<std::uint8_t>(codePoint), scan};
  for (int code = 128; code < 256; ++code) {
    if (frontends::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == codePoint) {
      return tk::KeyCode{static_cast<std::uint8_t>(code), 0};
    }
  }
  return std::nullopt;
}

}  // namespace web
