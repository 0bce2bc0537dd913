#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/machine.h"

namespace trombix {

inline constexpr std::int32_t kSideBetPrize = 50000;

// What a spin's three reel results pay as a combination, and the star slots (0..2, the reels)
// that mark it, in the order they are shown.
struct Combination {
  std::int32_t prize = 0;
  std::vector<int> stars;
};

// The first matching test decides: three jokers, three equal fruits, a pair with a joker, two
// jokers, a fruit pair, nothing.
Combination classify(const std::array<symbol, kReels>& r);

}  // namespace trombix
