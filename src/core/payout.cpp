/*
 * Prices three resting reel symbols; gewinn grows a star on each returned slot in order, then
 * books the prize.
 */
#include "core/payout.h"

namespace trombix {

Combination classify(const std::array<symbol, kReels>& r) {
  const symbol a = r[0], b = r[1], c = r[2];
  const symbol J = kJoker;
  if (a == J && b == J && c == J) return {150000, {0, 1, 2}};
  if (a == b && b == c) return {100000, {0, 1, 2}};
  if ((a == b && c == J) || (a == c && b == J) || (b == c && a == J)) return {40000, {0, 1, 2}};
  // Joker pairs must precede the plain equality tests below, which they also satisfy: joker,
  // joker, fruit would otherwise pay 10000, not 20000.
  if (b == J && c == J) return {20000, {1, 2}};
  if (a == J && b == J) return {20000, {0, 1}};
  if (a == J && c == J) return {20000, {0, 2}};
  if (a == b) return {10000, {0, 1}};
  if (a == c) return {10000, {0, 2}};
  if (b == c) return {10000, {1, 2}};
  return {0, {}};
}

}  // namespace trombix
