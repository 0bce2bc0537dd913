#include "toolkit/timer.h"

#include "toolkit/event_loop.h"

namespace trombix {

Timer::Timer(EventLoop& loop, int interval_ms) : loop_(loop) {
  loop_.add_timer(this);
  set_interval(interval_ms);
}

Timer::~Timer() { loop_.remove_timer(this); }

void Timer::set_interval(int ms) {
  if (ms == interval_) return;
  interval_ = ms < 0 ? 0 : ms;
  restart();
}

void Timer::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  restart();
}

void Timer::restart() {
  if (standing()) return;
  const std::uint64_t now = loop_.now_us();
  const std::uint64_t period = period_us(interval_);
  if (!in_tick_) {
    due_ = now + period;
    return;
  }
  // Its own handler changed it: the new grid starts at the due time being served.
  due_ = serving_ + period;
  if (due_ <= now) due_ += period * ((now - due_) / period + 1);
}

}  // namespace trombix
