#pragma once
#include <cstdint>
#include <functional>

namespace trombix {

class EventLoop;

// A timer ticks every interval milliseconds while it is enabled and its interval is not 0;
// otherwise it stands. Setting a non-zero interval, or enabling it, starts a new period from
// now; its ticks then keep to that grid, however late the loop comes to them: a tick comes at
// the first point of the grid after it was served, so a late tick is not made up, points
// missed are skipped, and the timer does not drift. A handler that sets its own timer's
// interval starts the new grid from the due time it serves, not from the moment it runs.
class Timer {
 public:
  explicit Timer(EventLoop& loop, int interval_ms = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int interval() const { return interval_; }
  void set_interval(int ms);
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool standing() const { return interval_ <= 0 || !enabled_; }

  std::function<void()> on_tick;

 private:
  friend class EventLoop;
  void restart();
  static std::uint64_t period_us(int ms) { return static_cast<std::uint64_t>(ms) * 1000u; }

  EventLoop& loop_;
  int interval_ = 0;
  // While its handler runs: the due time it serves.
  bool in_tick_ = false;
  std::uint64_t serving_ = 0;
  bool enabled_ = true;
  std::uint64_t due_ = 0;       // microseconds of EventLoop::now_us()
  std::uint64_t sequence_ = 0;  // creation order, to fire timers due at once in a fixed order
};

}  // namespace trombix
