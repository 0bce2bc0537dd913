#pragma once

namespace trombix {

// How an effect is played: the caller waits until it has ended, or goes on at once.
inline constexpr int kPlayAndWait = 0;
inline constexpr int kPlayAndGoOn = 1;

}  // namespace trombix
