#include "toolkit/random.h"

#include <cstring>

namespace tk {

namespace {

// splitmix64: a 64-bit counter passed through a strong bit mixer. Every
// step uses only unsigned 64-bit arithmetic, so the sequence is the same on
// every platform and compiler.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

std::uint64_t Mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The state before any seeding: the same sequence on every run.
constexpr std::uint64_t kInitialState = 0x5DEECE66D2B1A9C7ULL;
// Keeps the states reached from a single's bits apart from small --seed
// numbers.
constexpr std::uint64_t kSingleTag = 0xA5A5A5A500000000ULL;

}  // namespace

Random::Random() : state_(kInitialState) {}

float Random::RandomNumber() {
  state_ += kGolden;
  // The top 24 bits, scaled by 2^-24: exactly representable as a single,
  // from 0 up to 1 - 2^-24, never 1.
  const auto bits = static_cast<std::uint32_t>(Mix(state_) >> 40);
  return static_cast<float>(bits) * 0x1p-24F;
}

void Random::SeedRandom(float x) {
  // The single's bit pattern (a memcpy, as std::bit_cast is missing from
  // some standard libraries, Emscripten's among them).
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof x);
  std::memcpy(&bits, &x, sizeof bits);
  state_ = Mix(kSingleTag ^ bits);
}

void Random::SeedFixed(std::uint64_t seed) {
  state_ = Mix(seed);
}

}  // namespace tk
