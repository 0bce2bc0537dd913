/*
 * Builds the strip orders, moves a reel's position tick by tick until it may rest, and reads the
 * symbol there.
 */
#include "core/machine.h"

namespace trombix {

bool schon(const std::array<symbol, 11>& order, symbol a) {
  for (int i = 0; i < 10; ++i) {
    if (order[i] == a) return true;
  }
  return false;
}

ReelOrders makeorders(Random& rng) {
  ReelOrders o{};
  for (int i = 0; i < 10; ++i) o[0][i] = i + 1;
  o[0][10] = o[0][0];
  for (int i = 0; i < 5; ++i) {
    o[1][2 * i + 1] = i + 1;
    o[1][2 * i] = i + 6;
  }
  o[1][10] = o[1][0];
  rng.randomize(12345678);
  int placed = 0;
  while (placed < 10) {
    const symbol a = rng.random(10) + 1;
    // Unplaced entries are 0, which no draw yields.
    if (schon(o[2], a)) continue;
    o[2][placed++] = a;
  }
  o[2][10] = o[2][0];
  return o;
}

bool advancereel(Machine& m, int k, int& interval) {
  m.reelpos[k] += m.reelstep[k];
  if (m.reelpos[k] > m.reelwrap[k]) m.reelpos[k] = 0;
  if (!m.stopped(k)) return false;
  interval += m.reelbrake[k];
  const int threshold = 60 + (k == 0 ? 0 : m.reeldelay[k]);
  if (interval <= threshold) return false;
  // With step 15 this holds at 135: the reel stood at 120, a cell's edge, before the step.
  return m.reelpos[k] % 120 == m.reelstep[k];
}

// The start position 1200 gives entry 10, the repeat of entry 0.
symbol restingsymbol(const Machine& m, int k) { return m.reelorder[k][m.reelpos[k] / 120]; }

}  // namespace trombix
