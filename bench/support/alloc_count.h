#pragma once
#include <cstdint>

namespace trombix::bench {

// Every call of malloc, calloc and realloc in this program since it started, the C library's
// callers (SDL, Xlib, FluidSynth) and operator new alike.
std::uint64_t allocations();

}  // namespace trombix::bench
