// The display's 256 glyphs: the machine's own shapes for codes 0-127 and, for
// now, the same shapes again for 128-255 (what the display shows while no
// upper-half table is loaded).
#include "frontends/raster/raster.h"
#include "toolkit/machine.h"

namespace raster {

namespace {

Font Build() {
  Font font{};
  for (int code = 0; code < 256; ++code) {
    font[static_cast<std::size_t>(code)] = tk::Machine::FontShape(static_cast<std::uint8_t>(code));
  }
  return font;
}

}  // namespace

const Font& DisplayFont() {
  static const Font font = Build();
  return font;
}

}  // namespace raster
