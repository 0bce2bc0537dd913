// The machine's most frequent frames on the headless platform, which presents into memory,
// each beside the plain copy of the same bytes.
#include "frames.h"
#include "headless_platform.h"

namespace trombix::bench {
namespace {

constexpr std::size_t kReelBytes = 160 * 120 * 4;
constexpr std::size_t kWindowBytes = std::size_t{TForm1::kClientSize.width} * TForm1::kClientSize.height * 4;

struct Machine {
  test::HeadlessPlatform platform;
  EventLoop loop{platform};
  TForm1 form{loop};
};

void BM_empty_loop(benchmark::State& state) {
  for (auto _ : state) benchmark::ClobberMemory();
}
BENCHMARK(BM_empty_loop);

void BM_copy_reel_bytes(benchmark::State& state) { copy_bytes(state, kReelBytes); }
BENCHMARK(BM_copy_reel_bytes)->Unit(benchmark::kMicrosecond);

void BM_reel_tick(benchmark::State& state) {
  Machine m;
  reel_tick(state, m.loop, m.form);
}
BENCHMARK(BM_reel_tick)->Unit(benchmark::kMicrosecond);

void BM_copy_window_bytes(benchmark::State& state) { copy_bytes(state, kWindowBytes); }
BENCHMARK(BM_copy_window_bytes)->Unit(benchmark::kMicrosecond);

void BM_compose_and_present_main_window(benchmark::State& state) {
  Machine m;
  whole_window(state, m.loop, m.form);
}
BENCHMARK(BM_compose_and_present_main_window)->Unit(benchmark::kMicrosecond);

void BM_compose_main_window(benchmark::State& state) {
  Machine m;
  compose_only(state, m.loop, m.form);
}
BENCHMARK(BM_compose_main_window)->Unit(benchmark::kMicrosecond);

// The least a compose and present of the whole window in two passes can cost: its bytes
// copied into the back buffer, and from there to the screen.
void BM_copy_window_bytes_twice(benchmark::State& state) {
  std::vector<std::uint8_t> from(kWindowBytes, 7), back(kWindowBytes), screen(kWindowBytes);
  for (auto _ : state) {
    std::memcpy(back.data(), from.data(), kWindowBytes);
    std::memcpy(screen.data(), back.data(), kWindowBytes);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_copy_window_bytes_twice)->Unit(benchmark::kMicrosecond);

void BM_roll_frame(benchmark::State& state) {
  Machine m;
  roll_frame(state, m.loop, m.form);
}
BENCHMARK(BM_roll_frame)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trombix::bench
