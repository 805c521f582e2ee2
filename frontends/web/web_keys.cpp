/*
 * Unpacks the page's typed keys into PC key codes, and builds the table by which the page finds a
 * physical key's scan code.
 */
#include "frontends/web/web_keys.h"

#include <cstdint>

#include "frontends/common/cp437.h"
#include "toolkit/physical_keys.h"

namespace web {

std::optional<tk::KeyCode> PcKeyOf(int packed) {
  if (packed < 0) return std::nullopt;
  const auto scan = static_cast<std::uint8_t>(packed & 0xFF);
  const auto codePoint = static_cast<char32_t>(packed >> 8);
  // Code point 0 passes here too: packed 59 gives character 0 with scan code 59.
  if (codePoint < 128) return tk::KeyCode{static_cast<std::uint8_t>(codePoint), scan};
  for (int code = 128; code < 256; ++code) {
    if (frontends::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == codePoint) {
      return tk::KeyCode{static_cast<std::uint8_t>(code), 0};
    }
  }
  return std::nullopt;
}

std::string ScanCodesJson() {
  std::string json = "{";
  for (const tk::PhysicalKey& key : tk::PhysicalKeys()) {
    // The size is 1 while only the brace is there, so no comma comes first.
    if (json.size() > 1) json += ',';
    // The codes are letters and digits only: nothing to escape.
    json.append("\"").append(key.code).append("\":").append(std::to_string(key.scan));
  }
  json += '}';
  return json;
}

}  // namespace web
