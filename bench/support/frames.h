#pragma once
// The frames the machine draws most, each as a benchmark of its own, on whatever platform the
// program gives; and the plain copies they are compared with.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "core/view.h"
#include "machine_probe.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix::bench {

// Allocations per iteration of the benchmark's loop, as its counter "allocs".
class AllocCounter {
 public:
  explicit AllocCounter(benchmark::State& state) : state_(state), start_(allocations()) {}
  ~AllocCounter() {
    const auto n = static_cast<double>(allocations() - start_);
    state_.counters["allocs"] = state_.iterations() ? n / static_cast<double>(state_.iterations()) : 0.0;
  }

 private:
  benchmark::State& state_;
  std::uint64_t start_;
};

// The CPU time this thread has used, in seconds: what a frame costs the program itself, without
// the time it waits for the display.
inline double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The window shown, and what its showing brings (on X the server's first events for it, which
// SDL allocates for once) taken in before anything is measured.
inline void show_settled(EventLoop& loop, TForm1& form) {
  form.show();
  loop.pump();
  loop.wait_for(100);
}

// The baseline: copying bytes bytes, as a present with nothing to do but copy would.
inline void copy_bytes(benchmark::State& state, std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// One tick of a turning reel: the reel drawn into the window at its next place, and the pump
// that presents it.
inline void reel_tick(benchmark::State& state, EventLoop& loop, TForm1& form) {
  show_settled(loop, form);
  MachineView& view = form;
  int position = 0;
  AllocCounter allocs(state);
  for (auto _ : state) {
    view.turnreel(0, position);
    loop.pump();
    position = (position + 12) % 1200;
  }
}

// The baseline of the paced frames: the same copy as copy_bytes, one every pace_ms, each timed
// by the thread's CPU time. After a pause the caches are cold and the processor may be slow
// to wake: this is what a frame costs at the least at that pace.
inline void paced_copy_bytes(benchmark::State& state, std::size_t bytes, int pace_ms) {
  std::vector<std::uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    const double cpu = thread_cpu_seconds();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    state.SetIterationTime(thread_cpu_seconds() - cpu);
    state.PauseTiming();
    timespec pause{0, pace_ms * 1000000L};
    nanosleep(&pause, nullptr);
    state.ResumeTiming();
  }
}

// Reel ticks at the pace of a turning reel (one every pace_ms), as the game draws them: the
// display has long taken one frame when the next comes. The time of each is the thread's CPU
// time for the tick and its pump; its counter "wall_us" the mean elapsed time.
inline void paced_reel_tick(benchmark::State& state, EventLoop& loop, TForm1& form, int pace_ms) {
  show_settled(loop, form);
  MachineView& view = form;
  int position = 0;
  double wall = 0;
  std::uint64_t tick_allocs = 0;
  for (auto _ : state) {
    const std::uint64_t a = allocations();
    const auto t = std::chrono::steady_clock::now();
    const double cpu = thread_cpu_seconds();
    view.turnreel(0, position);
    loop.pump();
    state.SetIterationTime(thread_cpu_seconds() - cpu);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    tick_allocs += allocations() - a;
    position = (position + 12) % 1200;
    // The pause between the ticks is the loop's own wait, as in the game, outside what is
    // measured; the benchmark's own bookkeeping of the pause is not counted either.
    state.PauseTiming();
    loop.platform().wait_event(pace_ms);
    state.ResumeTiming();
  }
  const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
  state.counters["wall_us"] = wall * 1e6 / n;
  state.counters["allocs"] = static_cast<double>(tick_allocs) / n;
}

// The whole window composed afresh and presented, as every full repaint does.
inline void whole_window(benchmark::State& state, EventLoop& loop, TForm1& form) {
  show_settled(loop, form);
  AllocCounter allocs(state);
  for (auto _ : state) {
    form.invalidate();
    loop.pump();
  }
}

// The whole window composed afresh into its back buffer and not presented, by the window's
// own paint (a hidden window is not painted at all). The part of a full repaint that is the
// composing, beside whole_window.
inline void compose_only(benchmark::State& state, EventLoop& loop, TForm1& form) {
  show_settled(loop, form);
  // The window's paint, which only the window and its kind may call.
  struct Composing : TForm1 {
    static auto paint_of() { return &Composing::paint; }
  };
  Bitmap& target = form.back_buffer();
  const Rect all = Rect::from_size(0, 0, form.client_size().width, form.client_size().height);
  AllocCounter allocs(state);
  for (auto _ : state) {
    (form.*Composing::paint_of())(target, all);
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}

// One frame of the balance display's roll: its step and the pump that presents it. Each
// iteration is one whole roll, its time and allocations the mean of its frames; the booking
// that starts it is not counted.
inline void roll_frame(benchmark::State& state, EventLoop& loop, TForm1& form) {
  show_settled(loop, form);
  MachineView& view = form;
  using clock = std::chrono::steady_clock;
  std::uint64_t frames = 0, frame_allocs = 0;
  clock::duration spent{};
  double cpu = 0;
  test::MachineProbe probe(form);
  probe.Timer6.on_tick = [&] {
    const auto a = allocations();
    const auto t = clock::now();
    const double c = thread_cpu_seconds();
    probe.Timer6Timer();
    loop.pump();
    cpu += thread_cpu_seconds() - c;
    spent += clock::now() - t;
    frame_allocs += allocations() - a;
    ++frames;
  };
  int amount = 1000;
  for (auto _ : state) {
    const std::uint64_t frames_before = frames;
    const clock::duration spent_before = spent;
    view.rollbalance(std::to_string(amount) + ",00 DM", std::to_string(amount + 7) + ",00 DM");
    amount += 7;
    const double n = static_cast<double>(frames - frames_before);
    state.SetIterationTime(std::chrono::duration<double>(spent - spent_before).count() / n);
  }
  state.counters["allocs"] = frames ? static_cast<double>(frame_allocs) / static_cast<double>(frames) : 0.0;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["cpu_us"] = frames ? cpu * 1e6 / static_cast<double>(frames) : 0.0;
}

}  // namespace trombix::bench
