#pragma once
#include <cstdint>

namespace trombix {

// The game's one pseudo-random generator: a 32-bit linear congruential generator. A draw
// advances the seed and scales it into 0..n-1 by the high half of a 64-bit product, so the
// same seed always gives the same draws.
class Random {
 public:
  void randomize(std::uint32_t seed) { seed_ = seed; }
  std::uint32_t seed() const { return seed_; }
  // A uniform value in 0..n-1.
  int random(int n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >> 32);
  }

 private:
  std::uint32_t seed_ = 0;
};

}  // namespace trombix
