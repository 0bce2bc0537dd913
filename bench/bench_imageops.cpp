// The reel window is rendered on every tick of each reel timer: mach should cost little
// more than copying the same 160 x 120 pixels out of the strip.
#include <benchmark/benchmark.h>

#include <cstring>

#include "base/bitmap.h"
#include "window/imageops.h"

namespace trombix {
namespace {

Bitmap make_strip() {
  Bitmap strip(160, 1360);
  for (int y = 0; y < strip.height(); ++y) {
    std::uint8_t* p = strip.row(y);
    for (int i = 0; i < strip.stride(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + y * 13);
  }
  return strip;
}

void BM_mach(benchmark::State& state) {
  const Bitmap strip = make_strip();
  Bitmap window(160, 120);
  int fase = 0;
  for (auto _ : state) {
    mach(strip, window, fase);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
    fase = (fase + 7) % 1200;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(window.byte_size()));
}
BENCHMARK(BM_mach);

void BM_copy(benchmark::State& state) {
  const Bitmap strip = make_strip();
  Bitmap window(160, 120);
  int fase = 0;
  for (auto _ : state) {
    for (int r = 0; r < window.height(); ++r)
      std::memcpy(window.row(r), strip.row(fase + r), static_cast<std::size_t>(window.stride()));
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
    fase = (fase + 7) % 1200;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(window.byte_size()));
}
BENCHMARK(BM_copy);

}  // namespace
}  // namespace trombix
