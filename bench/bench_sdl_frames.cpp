// The same frames on SDL's real present path, through its dummy video driver (run with
// SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy: no display is needed; the window surface there
// has the 32-bit pixels of an X window), or on a real X server (SDL_VIDEODRIVER=x11 with a
// DISPLAY), where the windows present through shared memory.
#include <SDL.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "frames.h"
#include "platform/sdl/image_present.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11.h"
#include "toolkit/timer.h"

namespace trombix::bench {
namespace {

constexpr std::size_t kReelBytes = 160 * 120 * 4;
constexpr std::size_t kWindowBytes = std::size_t{TForm1::kClientSize.width} * TForm1::kClientSize.height * 4;

struct Machine {
  Machine() = default;
  explicit Machine(int scale) : platform(SdlPlatform::Scaling{scale, TForm1::kClientSize}) {}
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

// The same at 2 x and 3 x, beside a copy of the scaled window's bytes.
void BM_sdl_copy_window_bytes_2x(benchmark::State& state) { copy_bytes(state, kWindowBytes * 4); }
BENCHMARK(BM_sdl_copy_window_bytes_2x)->Unit(benchmark::kMicrosecond);

void BM_sdl_copy_window_bytes_3x(benchmark::State& state) { copy_bytes(state, kWindowBytes * 9); }
BENCHMARK(BM_sdl_copy_window_bytes_3x)->Unit(benchmark::kMicrosecond);

void BM_sdl_compose_and_present_main_window_2x(benchmark::State& state) {
  Machine m(2);
  whole_window(state, m.loop, m.form);
}
BENCHMARK(BM_sdl_compose_and_present_main_window_2x)->Unit(benchmark::kMicrosecond);

void BM_sdl_compose_and_present_main_window_3x(benchmark::State& state) {
  Machine m(3);
  whole_window(state, m.loop, m.form);
}
BENCHMARK(BM_sdl_compose_and_present_main_window_3x)->Unit(benchmark::kMicrosecond);

// A whole repaint as it comes in the game, alone (the window shown, uncovered, rescaled): each
// once the X server has shown the one before, so that the server's reading of the last does
// not share the memory's bandwidth with the next. A round trip to the server between them,
// outside the time; off X nothing to wait for.
void whole_window_alone(benchmark::State& state, int scale) {
  Machine m(scale);
  show_settled(m.loop, m.form);
  SDL_Window* window = SDL_GetWindowFromID(m.form.id());
  AllocCounter allocs(state);
  for (auto _ : state) {
    m.form.invalidate();
    m.loop.pump();
    state.PauseTiming();
    int x = 0, y = 0;
    if (window) x11::window_position(window, x, y);
    state.ResumeTiming();
  }
}

void BM_sdl_main_window_alone(benchmark::State& state) { whole_window_alone(state, 1); }
BENCHMARK(BM_sdl_main_window_alone)->Unit(benchmark::kMicrosecond);

void BM_sdl_main_window_alone_2x(benchmark::State& state) { whole_window_alone(state, 2); }
BENCHMARK(BM_sdl_main_window_alone_2x)->Unit(benchmark::kMicrosecond);

void BM_sdl_main_window_alone_3x(benchmark::State& state) { whole_window_alone(state, 3); }
BENCHMARK(BM_sdl_main_window_alone_3x)->Unit(benchmark::kMicrosecond);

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

// A window of its own, shown, presenting through the memory it shares with the X server; no
// presenter where there is none. A reel's size unless said.
struct ImageWindow {
  explicit ImageWindow(int width = 160, int height = 120)
      : window(SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_BORDERLESS)),
        shm(window ? x11::ImagePresenter::create(window) : nullptr),
        all{0, 0, width, height} {
    if (!shm || !shm->fit(width, height) || !shm->shared()) {
      shm.reset();
      return;
    }
    SDL_ShowWindow(window);
    SDL_PumpEvents();
  }
  ~ImageWindow() {
    shm.reset();
    if (window) SDL_DestroyWindow(window);
  }
  ImageWindow(const ImageWindow&) = delete;
  ImageWindow& operator=(const ImageWindow&) = delete;
  // The one request that shows the whole window.
  void put() { shm->put(std::span<const SDL_Rect>(&all, 1)); }
  SDL_Window* window;
  std::unique_ptr<x11::ImagePresenter> shm;
  SDL_Rect all;
};

// The floor of anything that writes a whole frame into the memory shared with the X server
// right after the server has read it, as a whole repaint in the game does: a copy of the
// window's bytes into it, each once the server has read the last (outside the time). The lines
// another core has just read are fetched from there before they are written, which a copy
// between two buffers of our own (BM_sdl_copy_window_bytes) does not pay.
void BM_x11_copy_window_bytes_after_read(benchmark::State& state) {
  SdlPlatform platform;
  ImageWindow image(TForm1::kClientSize.width, TForm1::kClientSize.height);
  if (!image.shm || image.shm->pitch() != TForm1::kClientSize.width * 4) {
    state.SkipWithError("no X server with shared memory of our pixels");
    return;
  }
  std::vector<std::uint8_t> from(kWindowBytes, 7);
  for (auto _ : state) {
    state.PauseTiming();
    image.put();
    image.shm->settle();
    state.ResumeTiming();
    std::memcpy(image.shm->pixels(), from.data(), kWindowBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_x11_copy_window_bytes_after_read)->Unit(benchmark::kMicrosecond);

// What any present of a reel's rectangle on X costs the main thread whatever the program
// draws, on a window of its own: the one request that shows the rectangle from the memory
// shared with the server, sent (a poll and a write on the connection); back to back with the
// pump's one read of the connection too. At a reel's pace the pump after the loop's wait reads
// nothing when the wait found the connection quiet, as it is then.
void x11_put(benchmark::State& state, int pace_ms) {
  SdlPlatform platform;
  ImageWindow reel;
  if (!reel.shm) {
    state.SkipWithError("no X server with shared memory");
    return;
  }
  void* connection = x11::connection_of(reel.window);
  bool waiting = false;
  paced(state, pace_ms, [&] {
    reel.put();
    if (pace_ms == 0) waiting = x11::events_waiting(connection) || waiting;
  });
  benchmark::DoNotOptimize(waiting);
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

// The game's own pace: the three reels turning together at their intervals, each a timer of
// the loop, for kPaceRunMs a run. Each tick's lateness is taken against its reel's nominal
// grid, from the moment its timer was started; the main thread's CPU time of the whole run
// (the ticks, their presents and the loop's waits) is shared out over the ticks.
constexpr std::array<int, 3> kReelIntervalsMs{19, 18, 16};
constexpr int kPaceRunMs = 1500;

// The lateness of the run's ticks (µs) and what the run cost, as the benchmark's counters.
void pace_counters(benchmark::State& state, std::vector<double>& late, double cpu_s, double wait_cpu_s,
                   double ticks, double nominal_ticks) {
  if (late.empty()) return;
  std::sort(late.begin(), late.end());
  const auto at = [&](double p) {
    return late[std::min(late.size() - 1, static_cast<std::size_t>(p * late.size()))];
  };
  state.counters["late_median_us"] = at(0.5);
  state.counters["late_p90_us"] = at(0.9);
  state.counters["late_p99_us"] = at(0.99);
  state.counters["late_max_us"] = late.back();
  state.counters["cpu_per_tick_us"] = cpu_s * 1e6 / ticks;
  state.counters["cpu_per_tick_without_wait_us"] = (cpu_s - wait_cpu_s) * 1e6 / ticks;
  state.counters["steps_per_nominal"] = ticks / nominal_ticks;
}

// The backend with the main thread's CPU time in its waits counted: the part of a tick's cost
// that is the wait for the next.
class MeteredPlatform : public SdlPlatform {
 public:
  void wait_event(int timeout_ms) override {
    const double cpu = thread_cpu_seconds();
    SdlPlatform::wait_event(timeout_ms);
    wait_cpu_s += thread_cpu_seconds() - cpu;
  }
  void wait_event_until_us(std::uint64_t deadline_us) override {
    const double cpu = thread_cpu_seconds();
    SdlPlatform::wait_event_until_us(deadline_us);
    wait_cpu_s += thread_cpu_seconds() - cpu;
  }
  double wait_cpu_s = 0;
};

void BM_sdl_reels_at_pace(benchmark::State& state) {
  struct {
    MeteredPlatform platform;
    EventLoop loop{platform};
    TForm1 form{loop};
  } m;
  show_settled(m.loop, m.form);
  MachineView& view = m.form;
  std::vector<double> late;
  for (auto _ : state) {
    late.clear();
    std::array<std::unique_ptr<Timer>, 3> timers;
    std::array<std::uint64_t, 3> start{};
    std::array<int, 3> position{};
    double ticks = 0;
    for (std::size_t k = 0; k < timers.size(); ++k) {
      timers[k] = std::make_unique<Timer>(m.loop);
      timers[k]->on_tick = [&, k] {
        const std::uint64_t period = static_cast<std::uint64_t>(kReelIntervalsMs[k]) * 1000u;
        late.push_back(static_cast<double>((m.loop.now_us() - start[k]) % period));
        view.turnreel(static_cast<int>(k), position[k]);
        position[k] = (position[k] + 12) % 1200;
        ++ticks;
      };
    }
    const std::uint64_t begin = m.loop.now_us();
    for (std::size_t k = 0; k < timers.size(); ++k) {
      start[k] = m.loop.now_us();
      timers[k]->set_interval(kReelIntervalsMs[k]);
    }
    const double cpu = thread_cpu_seconds();
    m.platform.wait_cpu_s = 0;
    m.loop.wait_for(kPaceRunMs);
    const double spent = thread_cpu_seconds() - cpu;
    const double elapsed_us = static_cast<double>(m.loop.now_us() - begin);
    double nominal = 0;
    for (int interval : kReelIntervalsMs) nominal += std::floor(elapsed_us / (interval * 1000.0));
    pace_counters(state, late, spent, m.platform.wait_cpu_s, ticks, nominal);
  }
}
BENCHMARK(BM_sdl_reels_at_pace)->Iterations(1)->Unit(benchmark::kMillisecond);

std::uint64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000u + static_cast<std::uint64_t>(t.tv_nsec);
}

// Its floor: the same three grids served by a bare timerfd armed at the next point of them,
// absolute, and nothing else; with each_tick (the X request of a reel's rectangle, say) done
// at every point served, its CPU time apart from the wait's.
template <class Tick>
void timerfd_at_pace(benchmark::State& state, Tick each_tick) {
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (fd < 0) {
    state.SkipWithError("no timerfd");
    return;
  }
  std::vector<double> late;
  for (auto _ : state) {
    late.clear();
    const std::uint64_t begin = monotonic_ns();
    const std::uint64_t end = begin + kPaceRunMs * 1000000ull;
    std::array<std::uint64_t, 3> next{};
    for (std::size_t k = 0; k < next.size(); ++k) next[k] = begin + kReelIntervalsMs[k] * 1000000ull;
    double ticks = 0, tick_cpu = 0;
    const double cpu = thread_cpu_seconds();
    for (;;) {
      const std::uint64_t due = *std::min_element(next.begin(), next.end());
      if (due > end) break;
      itimerspec at{};
      at.it_value.tv_sec = static_cast<time_t>(due / 1000000000u);
      at.it_value.tv_nsec = static_cast<long>(due % 1000000000u);
      timerfd_settime(fd, TFD_TIMER_ABSTIME, &at, nullptr);
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, -1);
      std::uint64_t expirations = 0;
      if (read(fd, &expirations, sizeof expirations) < 0) break;
      const std::uint64_t now = monotonic_ns();
      for (std::size_t k = 0; k < next.size(); ++k) {
        if (next[k] > now) continue;
        late.push_back(static_cast<double>(now - next[k]) / 1000.0);
        const double before = thread_cpu_seconds();
        each_tick(k);
        tick_cpu += thread_cpu_seconds() - before;
        const std::uint64_t period = kReelIntervalsMs[k] * 1000000ull;
        next[k] += period * ((now - next[k]) / period + 1);
        ++ticks;
      }
    }
    const double spent = thread_cpu_seconds() - cpu;
    double nominal = 0;
    for (int interval : kReelIntervalsMs) nominal += std::floor(kPaceRunMs / static_cast<double>(interval));
    pace_counters(state, late, spent, spent - tick_cpu, ticks, nominal);
  }
  close(fd);
}

void BM_timerfd_at_pace(benchmark::State& state) {
  timerfd_at_pace(state, [](std::size_t) {});
}
BENCHMARK(BM_timerfd_at_pace)->Iterations(1)->Unit(benchmark::kMillisecond);

// The X request of a reel's rectangle alone, at the reels' pace, on a bare timerfd.
void BM_x11_put_at_pace(benchmark::State& state) {
  SdlPlatform platform;
  ImageWindow reel;
  if (!reel.shm) {
    state.SkipWithError("no X server with shared memory");
    return;
  }
  timerfd_at_pace(state, [&](std::size_t) { reel.put(); });
}
BENCHMARK(BM_x11_put_at_pace)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trombix::bench
