#include "tools/icons/icon_art.h"

#include <cstddef>
#include <stdexcept>

#include "toolkit/machine.h"

namespace icons {

namespace {

// Colours of the colour display the games are drawn on.
constexpr Rgba kBlack{0x00, 0x00, 0x00, 0xFF};
constexpr Rgba kBlue{0x00, 0x00, 0xAA, 0xFF};
constexpr Rgba kGreen{0x00, 0xAA, 0x00, 0xFF};
constexpr Rgba kRed{0xAA, 0x00, 0x00, 0xFF};
constexpr Rgba kBrightWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Rgba kClear{0, 0, 0, 0};

Image Blank(Rgba fill) {
  Image art;
  art.side = kDots;
  art.pixels.assign(static_cast<std::size_t>(kDots * kDots), fill);
  // The corners cut away, for a tile rather than a hard square.
  for (int y : {0, kDots - 1}) {
    for (int x : {0, kDots - 1}) art.pixels[static_cast<std::size_t>(y * kDots + x)] = kClear;
  }
  return art;
}

// Draws character code's glyph with its top left dot at (left, top), each
// font dot as scale x scale dots of the design.
void Stamp(Image& art, std::uint8_t code, int left, int top, int scale, Rgba ink) {
  const auto& shape = tk::Machine::FontShape(code);
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      if ((shape[static_cast<std::size_t>(row)] & (0x80U >> col)) == 0) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const int x = left + col * scale + dx;
          const int y = top + row * scale + dy;
          if (x < 0 || y < 0 || x >= art.side || y >= art.side) continue;
          art.pixels[static_cast<std::size_t>(y * art.side + x)] = ink;
        }
      }
    }
  }
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFU;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFFU] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFU;
}

void PutBig32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFFU);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out += type;
  out += data;
  PutBig32(out, Crc32(out, typeAt));
}

// A zlib stream of stored (uncompressed) blocks: icons are small, and no
// compressor is needed to make them.
std::string ZlibStored(const std::string& raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t kBlock = 65535;
  std::size_t at = 0;
  do {
    const std::size_t n = raw.size() - at < kBlock ? raw.size() - at : kBlock;
    const bool last = at + n == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(n & 0xFFU);
    out += static_cast<char>((n >> 8) & 0xFFU);
    out += static_cast<char>(~n & 0xFFU);
    out += static_cast<char>((~n >> 8) & 0xFFU);
    out.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const char c : raw) {
    a = (a + static_cast<std::uint8_t>(c)) % 65521U;
    b = (b + a) % 65521U;
  }
  PutBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

Image ValdorArt() {
  Image art = Blank(kGreen);
  Stamp(art, 6, 0, 0, 1, kBlack);  // spade
  Stamp(art, 3, 8, 0, 1, kRed);    // heart
  Stamp(art, 4, 0, 8, 1, kRed);    // diamond
  Stamp(art, 5, 8, 8, 1, kBlack);  // club
  return art;
}

Image ZephorArt() {
  Image art = Blank(kBlue);
  // The font's Z fills seven of its eight rows and columns: doubled and
  // one dot in, it sits in the middle of the block.
  Stamp(art, 'Z', 1, 1, 2, kBrightWhite);
  return art;
}

Image Scaled(const Image& art, int side) {
  if (side <= 0 || side % art.side != 0) {
    throw std::invalid_argument("icon size " + std::to_string(side) + " is not a multiple of " +
                                std::to_string(art.side));
  }
  const int scale = side / art.side;
  Image out;
  out.side = side;
  out.pixels.resize(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      out.pixels[static_cast<std::size_t>(y * side + x)] = art.At(x / scale, y / scale);
    }
  }
  return out;
}

std::string EncodePng(const Image& image) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(image.side));
  PutBig32(header, static_cast<std::uint32_t>(image.side));
  header += '\x08';                // 8 bits a sample
  header += '\x06';                // RGBA
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", header);
  std::string raw;
  raw.reserve(static_cast<std::size_t>(image.side * (image.side * 4 + 1)));
  for (int y = 0; y < image.side; ++y) {
    raw += '\0';  // each row unfiltered
    for (int x = 0; x < image.side; ++x) {
      const Rgba p = image.At(x, y);
      raw += static_cast<char>(p.r);
      raw += static_cast<char>(p.g);
      raw += static_cast<char>(p.b);
      raw += static_cast<char>(p.a);
    }
  }
  PutChunk(out, "IDAT", ZlibStored(raw));
  PutChunk(out, "IEND", "");
  return out;
}

}  // namespace icons
