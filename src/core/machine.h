#pragma once
#include <array>
#include <cstdint>

#include "core/random.h"

namespace trombix {

// A reel picture number: 1..9 are fruits, 10 is the joker.
using symbol = int;
inline constexpr symbol kJoker = 10;
inline constexpr int kReels = 3;

inline constexpr std::int32_t kStartBalance = 500000;
inline constexpr std::int32_t kGoal = 1000000;
inline constexpr std::int32_t kStake = -2500;
// The booking that only redraws the balance.
inline constexpr std::int32_t kRedrawOnly = 2147483647;

// The state of the one slot machine. Arrays are indexed by reel 0..2 (reel 1..3 of the
// game's rules); reeldelay belongs to reels 2 and 3 and is kept for all three, reel 1's
// entry staying 0.
struct Machine {
  std::int32_t balance = kStartBalance;
  bool gameover = false;
  bool stakebooked = true;
  bool leverready = true;
  bool leverdown = false;
  bool spindone = false;
  std::uint8_t stopmask = 15;
  std::array<bool, kReels> stopheld{};
  std::array<std::int32_t, kReels> reelstep{15, 10, 12};
  std::array<std::int32_t, kReels> reelwrap{1185, 1190, 1188};
  std::array<std::int32_t, kReels> reelpos{1200, 600, 1080};
  std::array<std::int32_t, kReels> reelbrake{};
  std::array<std::int32_t, kReels> reeldelay{};
  std::array<symbol, kReels> reelresult{};
  std::array<std::array<symbol, 11>, kReels> reelorder{};
  std::int32_t paletteoffset = 0;
  bool soundon = true;
  // When the game clock started, on the monotonic millisecond counter.
  std::uint64_t starttime = 0;
  // The fruit bet on each field, 0 for none.
  std::array<symbol, kReels> fieldbet{};
  Random rng;

  bool stopped(int k) const { return (stopmask >> k) & 1u; }
};

// Whether symbol a is among the first ten entries of an order.
bool schon(const std::array<symbol, 11>& order, symbol a);

// The three reel orders: reel 1 in symbol order, reel 2 fruits interleaved with 6..10, reel 3
// a fixed shuffle drawn from the generator seeded with 12345678. Entry 10 repeats entry 0.
std::array<std::array<symbol, 11>, kReels> makeorders(Random& rng);

// One move of reel k by its step, wrapping past reelwrap to 0 (steps 3 to 7 of a reel tick).
// interval is the reel timer's interval and grows by the reel's brake while the reel has a
// stop request. Returns true when the reel comes to rest on this tick: it is slow enough
// and the window drawn on this tick showed one cell whole.
bool advancereel(Machine& m, int k, int& interval);

// The symbol a resting reel shows.
symbol restingsymbol(const Machine& m, int k);

}  // namespace trombix
