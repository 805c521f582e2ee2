#include "tools/icons/icon_art.h"

#include <array>
#include <cstddef>
#include <cstdint>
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

// Bits of a deflate stream, first bit lowest, as the format packs them.
class BitWriter {
 public:
  // The low `count` bits of value, lowest first (header fields, extra bits).
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1U);
  }
  // A Huffman code of `count` bits, highest first, as codes are sent.
  void Code(std::uint32_t code, int count) {
    for (int i = count - 1; i >= 0; --i) Bit((code >> i) & 1U);
  }
  std::string Finish() {
    if (used_ != 0) bytes_ += static_cast<char>(current_);
    return bytes_;
  }

 private:
  void Bit(std::uint32_t bit) {
    current_ |= bit << used_;
    if (++used_ == 8) {
      bytes_ += static_cast<char>(current_);
      current_ = 0;
      used_ = 0;
    }
  }
  std::string bytes_;
  std::uint32_t current_ = 0;
  int used_ = 0;
};

// A symbol of the literal/length alphabet in the fixed Huffman code.
void PutSymbol(BitWriter& bits, int symbol) {
  const auto s = static_cast<std::uint32_t>(symbol);
  if (symbol < 144) {
    bits.Code(0x30U + s, 8);
  } else if (symbol < 256) {
    bits.Code(0x190U + s - 144U, 9);
  } else if (symbol < 280) {
    bits.Code(s - 256U, 7);
  } else {
    bits.Code(0xC0U + s - 280U, 8);
  }
}

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, int length, int distance) {
  int l = 28;
  while (kLengthBase[static_cast<std::size_t>(l)] > length) --l;
  PutSymbol(bits, 257 + l);
  bits.Bits(static_cast<std::uint32_t>(length - kLengthBase[static_cast<std::size_t>(l)]),
            kLengthExtra[static_cast<std::size_t>(l)]);
  int d = 29;
  while (kDistanceBase[static_cast<std::size_t>(d)] > distance) --d;
  bits.Code(static_cast<std::uint32_t>(d), 5);
  bits.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[static_cast<std::size_t>(d)]),
            kDistanceExtra[static_cast<std::size_t>(d)]);
}

// A zlib stream of one deflate block in the fixed Huffman code. An icon is
// blocks of one colour, each dot repeated across and each row down, so the
// only matches looked for are one pixel back (`pixel` bytes) and one row up
// (`row` bytes): enough to pack a 192-pixel icon into a few hundred bytes,
// and the same picture always gives the same bytes.
std::string ZlibDeflate(const std::string& raw, int pixel, int row) {
  constexpr int kMaxMatch = 258;
  constexpr int kMaxDistance = 32768;
  BitWriter bits;
  bits.Bits(1, 1);  // the last block
  bits.Bits(1, 2);  // fixed Huffman codes
  const int size = static_cast<int>(raw.size());
  int at = 0;
  while (at < size) {
    int bestLength = 0;
    int bestDistance = 0;
    for (const int distance : {pixel, row}) {
      if (distance <= 0 || distance > kMaxDistance || distance > at) continue;
      int length = 0;
      while (length < kMaxMatch && at + length < size &&
             raw[static_cast<std::size_t>(at + length)] ==
                 raw[static_cast<std::size_t>(at + length - distance)]) {
        ++length;
      }
      if (length > bestLength) {
        bestLength = length;
        bestDistance = distance;
      }
    }
    if (bestLength >= 3) {
      PutMatch(bits, bestLength, bestDistance);
      at += bestLength;
    } else {
      PutSymbol(bits, static_cast<std::uint8_t>(raw[static_cast<std::size_t>(at)]));
      ++at;
    }
  }
  PutSymbol(bits, 256);  // the end of the block
  std::string out = "\x78\x01";
  out += bits.Finish();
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
  PutChunk(out, "IDAT", ZlibDeflate(raw, 4, image.side * 4 + 1));
  PutChunk(out, "IEND", "");
  return out;
}

}  // namespace icons
