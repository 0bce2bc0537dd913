// The same frames on SDL's real present path, through its dummy video driver (run with
// SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy: no display is needed; the window surface there
// has the 32-bit pixels of an X window), or on a real X server (SDL_VIDEODRIVER=x11 with a
// DISPLAY), where the windows present through shared memory.
#include <SDL.h>
#include <poll.h>

#include <cstdlib>
#include <string_view>

#include "frames.h"
#include "platform/sdl/image_present.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11.h"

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

// Runs present() every pace_ms, the time of each the thread's CPU time, or back to back.
template <class Present>
void paced(benchmark::State& state, int pace_ms, Present present) {
  for (auto _ : state) {
    if (pace_ms == 0) {
      present();
      continue;
    }
    const double cpu = thread_cpu_seconds();
    present();
    state.SetIterationTime(thread_cpu_seconds() - cpu);
    state.PauseTiming();
    SDL_Delay(static_cast<Uint32>(pace_ms));
    state.ResumeTiming();
  }
}

// What any present of a reel's rectangle on X costs the main thread whatever the program
// draws, on a window of its own: the one request that shows the rectangle from the memory
// shared with the server, sent (a poll and a write on the connection); back to back with the
// pump's one read of the connection too. At a reel's pace the pump after the loop's wait reads
// nothing when the wait found the connection quiet, as it is then.
void x11_put(benchmark::State& state, int pace_ms) {
  SdlPlatform platform;
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 160, 120, SDL_WINDOW_BORDERLESS);
  std::unique_ptr<x11::ImagePresenter> shm = window ? x11::ImagePresenter::create(window) : nullptr;
  if (!shm || !shm->fit(160, 120) || !shm->shared()) {
    if (window) SDL_DestroyWindow(window);
    state.SkipWithError("no X server with shared memory");
    return;
  }
  SDL_ShowWindow(window);
  SDL_PumpEvents();
  void* connection = x11::connection_of(window);
  const SDL_Rect all{0, 0, 160, 120};
  bool waiting = false;
  paced(state, pace_ms, [&] {
    shm->put(std::span<const SDL_Rect>(&all, 1));
    if (pace_ms == 0) waiting = x11::events_waiting(connection) || waiting;
  });
  benchmark::DoNotOptimize(waiting);
  shm.reset();
  SDL_DestroyWindow(window);
}

void BM_x11_put_and_read(benchmark::State& state) { x11_put(state, 0); }
BENCHMARK(BM_x11_put_and_read)->Unit(benchmark::kMicrosecond);

void BM_x11_put_every_3ms(benchmark::State& state) { x11_put(state, kReelPaceMs); }
BENCHMARK(BM_x11_put_every_3ms)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_x11_put_every_7ms(benchmark::State& state) { x11_put(state, 7); }
BENCHMARK(BM_x11_put_every_7ms)->Iterations(150)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The loop's wait for a turning reel's next tick, 3 ms, with the machine's window shown and
// nothing else to do: its main-thread CPU time. Not part of a tick as the rows above count it.
void BM_sdl_wait_3ms(benchmark::State& state) {
  Machine m;
  m.form.show();
  m.loop.pump();
  for (auto _ : state) {
    const double cpu = thread_cpu_seconds();
    m.platform.wait_event(kReelPaceMs);
    state.SetIterationTime(thread_cpu_seconds() - cpu);
  }
}
BENCHMARK(BM_sdl_wait_3ms)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Its baseline: a bare sleep of 3 ms in poll(), which costs the thread the kernel's timer,
// its sleep and its waking.
void BM_sleep_3ms(benchmark::State& state) {
  for (auto _ : state) {
    const double cpu = thread_cpu_seconds();
    poll(nullptr, 0, kReelPaceMs);
    state.SetIterationTime(thread_cpu_seconds() - cpu);
  }
}
BENCHMARK(BM_sleep_3ms)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

// SDL's own part of a present on its dummy driver, whatever the program draws: the window's
// surface asked for, the update of a reel's rectangle from it, and SDL's pump. On X the
// windows present through shared memory instead (see x11_put).
void sdl_update_and_pump(benchmark::State& state, int pace_ms) {
  SdlPlatform platform;
  if (std::string_view(SDL_GetCurrentVideoDriver()) != "dummy") {
    state.SkipWithError("only SDL's dummy driver presents through SDL's surface");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 160, 120, SDL_WINDOW_BORDERLESS);
  if (!window) {
    state.SkipWithError("no window");
    return;
  }
  SDL_ShowWindow(window);
  const SDL_Rect all{0, 0, 160, 120};
  paced(state, pace_ms, [&] {
    if (SDL_GetWindowSurface(window)) SDL_UpdateWindowSurfaceRects(window, &all, 1);
    SDL_PumpEvents();
  });
  SDL_DestroyWindow(window);
}

void BM_sdl_update_and_pump(benchmark::State& state) { sdl_update_and_pump(state, 0); }
BENCHMARK(BM_sdl_update_and_pump)->Unit(benchmark::kMicrosecond);

void BM_sdl_update_and_pump_every_7ms(benchmark::State& state) { sdl_update_and_pump(state, 7); }
BENCHMARK(BM_sdl_update_and_pump_every_7ms)->Iterations(150)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace trombix::bench
