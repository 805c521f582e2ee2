// Glyph sheets: 8x8 character shapes written as text so that they can be read
// and drawn by eye. Each band of a sheet holds eight characters side by side,
// one string per glyph row, '#' a dot and '.' none, bit 7 the leftmost dot,
// the glyphs of a row separated by one blank. A sheet is turned into bytes at
// compile time; a malformed row stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tk::font_sheet {

inline constexpr std::size_t kPerBand = 8;
inline constexpr std::size_t kGlyphRows = 8;
inline constexpr std::size_t kBandLine = kPerBand * 9 - 1;  // 8 glyphs, 7 gaps

using Glyph = std::array<std::uint8_t, kGlyphRows>;

// The sheet lines that hold `glyphs` characters.
constexpr std::size_t Lines(std::size_t glyphs) {
  return glyphs / kPerBand * kGlyphRows;
}

template <std::size_t Glyphs>
constexpr std::array<Glyph, Glyphs> Parse(
    const std::array<std::string_view, Lines(Glyphs)>& sheet) {
  std::array<Glyph, Glyphs> font{};
  for (std::size_t line = 0; line < sheet.size(); ++line) {
    const std::string_view text = sheet[line];
    if (text.size() != kBandLine) throw std::logic_error("font sheet line of the wrong length");
    const std::size_t band = line / kGlyphRows;
    const std::size_t row = line % kGlyphRows;
    for (std::size_t k = 0; k < kPerBand; ++k) {
      if (k > 0 && text[k * 9 - 1] != ' ') throw std::logic_error("font sheet gap missing");
      unsigned bits = 0;
      for (std::size_t dot = 0; dot < 8; ++dot) {
        const char c = text[k * 9 + dot];
        if (c != '#' && c != '.') throw std::logic_error("font sheet dot neither # nor .");
        bits = (bits << 1) | (c == '#' ? 1U : 0U);
      }
      font[band * kPerBand + k][row] = static_cast<std::uint8_t>(bits);
    }
  }
  return font;
}

}  // namespace tk::font_sheet
