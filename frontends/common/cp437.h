// Code page 437 glyphs as Unicode, for hosts that show the screen as text.
// Codes 1-31 and 127 are their graphic forms; 0 and 255 show as a blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frontends {

char32_t Cp437ToUnicode(std::uint8_t code);
// The glyph of `code` encoded as UTF-8 (a view of a table that lasts).
std::string_view Cp437Utf8(std::uint8_t code);
std::string Cp437ToUtf8(std::uint8_t code);
// Append the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace frontends
