// The same frames on SDL's real present path, through its dummy video driver (run with
// SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy: no display is needed; the window surface there
// has the 32-bit pixels of an X window), or on a real X server (SDL_VIDEODRIVER=x11 with a
// DISPLAY), where the windows present through shared memory.
#include <cstdlib>

#include "frames.h"
#include "sdl/sdl_platform.h"

namespace trombix::bench {
namespace {

constexpr std::size_t kReelBytes = 160 * 120 * 4;
constexpr std::size_t kWindowBytes = std::size_t{TForm1::kClientSize.width} * TForm1::kClientSize.height * 4;

struct Machine {
  SdlPlatform platform;
  EventLoop loop{platform};
  TForm1 form{loop};
};

void BM_sdl_empty_loop(benchmark::State& state) {
  for (auto _ : state) benchmark::ClobberMemory();
}
BENCHMARK(BM_sdl_empty_loop);

void BM_sdl_copy_reel_bytes(benchmark::State& state) { copy_bytes(state, kReelBytes); }
BENCHMARK(BM_sdl_copy_reel_bytes)->Unit(benchmark::kMicrosecond);

void BM_sdl_reel_tick(benchmark::State& state) {
  Machine m;
  reel_tick(state, m.loop, m.form);
}
BENCHMARK(BM_sdl_reel_tick)->Unit(benchmark::kMicrosecond);

// A reel turns with a tick every few milliseconds.
constexpr int kReelPaceMs = 3;

void BM_sdl_copy_reel_bytes_every_3ms(benchmark::State& state) {
  paced_copy_bytes(state, kReelBytes, kReelPaceMs);
}
BENCHMARK(BM_sdl_copy_reel_bytes_every_3ms)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The roll's frames come every 7 ms.
void BM_sdl_copy_reel_bytes_every_7ms(benchmark::State& state) { paced_copy_bytes(state, kReelBytes, 7); }
BENCHMARK(BM_sdl_copy_reel_bytes_every_7ms)->Iterations(150)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_sdl_reel_tick_paced(benchmark::State& state) {
  Machine m;
  paced_reel_tick(state, m.loop, m.form, kReelPaceMs);
}
BENCHMARK(BM_sdl_reel_tick_paced)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_sdl_copy_window_bytes(benchmark::State& state) { copy_bytes(state, kWindowBytes); }
BENCHMARK(BM_sdl_copy_window_bytes)->Unit(benchmark::kMicrosecond);

void BM_sdl_compose_and_present_main_window(benchmark::State& state) {
  Machine m;
  whole_window(state, m.loop, m.form);
}
BENCHMARK(BM_sdl_compose_and_present_main_window)->Unit(benchmark::kMicrosecond);

void BM_sdl_roll_frame(benchmark::State& state) {
  Machine m;
  roll_frame(state, m.loop, m.form);
}
BENCHMARK(BM_sdl_roll_frame)->Iterations(8)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trombix::bench
