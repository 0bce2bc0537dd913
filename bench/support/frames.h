#pragma once
// The frames the machine draws most, each as a benchmark of its own, on whatever platform the
// program gives; and the plain copies they are compared with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "core/view.h"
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
  form.show();
  loop.pump();
  MachineView& view = form;
  int position = 0;
  AllocCounter allocs(state);
  for (auto _ : state) {
    view.turnreel(0, position);
    loop.pump();
    position = (position + 12) % 1200;
  }
}

// The whole window composed afresh and presented, as every full repaint does.
inline void whole_window(benchmark::State& state, EventLoop& loop, TForm1& form) {
  form.show();
  loop.pump();
  AllocCounter allocs(state);
  for (auto _ : state) {
    form.invalidate();
    loop.pump();
  }
}

// One frame of the balance display's roll: its step and the pump that presents it. Each
// iteration is one whole roll, its time and allocations the mean of its frames; the booking
// that starts it is not counted.
inline void roll_frame(benchmark::State& state, EventLoop& loop, TForm1& form) {
  form.show();
  loop.pump();
  MachineView& view = form;
  using clock = std::chrono::steady_clock;
  std::uint64_t frames = 0, frame_allocs = 0;
  clock::duration spent{};
  form.Timer6.on_tick = [&] {
    const auto a = allocations();
    const auto t = clock::now();
    form.Timer6Timer();
    loop.pump();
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
}

}  // namespace trombix::bench
