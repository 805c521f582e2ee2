// The games' pseudo-random generator: uniform singles in [0, 1) with 24
// bits of resolution, reseeded from the bits of a single.
#pragma once

#include <cstdint>

namespace tk {

class Random {
 public:
  Random();
  // Next value in [0, 1).
  float RandomNumber();
  // Reseed from the bits of x (the games pass TimerSeconds()).
  void SeedRandom(float x);
  // Reseed from a whole number (the --seed option).
  void SeedFixed(std::uint64_t seed);

 private:
  std::uint64_t state_;
};

}  // namespace tk
