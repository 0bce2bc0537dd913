#pragma once
#include <cstdint>
#include <string>

namespace trombix {

inline constexpr std::uint64_t kTimeLimitMs = 3600u * 1000u;

// Elapsed milliseconds as "hh:mm:ss", whole seconds.
std::string formatelapsed(std::uint64_t ms);

}  // namespace trombix
