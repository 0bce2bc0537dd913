#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "base/events.h"
#include "platform/platform.h"

namespace trombix {

class Timer;
class Window;

// The one event loop of the program. Handlers may call pump() and the waits from inside
// themselves, to any depth: the game's effects are nested loops that keep the machine
// responsive while an animation runs.
class EventLoop {
 public:
  explicit EventLoop(Platform& platform);
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  ~EventLoop();

  Platform& platform() { return platform_; }
  std::uint64_t now_ms() { return platform_.ticks_ms(); }
  // The same clock in microseconds; timers keep their due times in this unit, so rounding to
  // whole milliseconds never lets one fire early.
  std::uint64_t now_us() { return platform_.ticks_us(); }

  // Handles every pending event, fires every timer that is due, paints what is invalid and
  // returns. Never waits and never moves time on.
  void pump();
  // Pumps until cond holds; between pumps blocks until the next event or due timer. Returns
  // at once, without pumping, when cond already holds. For conditions that timers or input
  // make true; a condition on the clock needs one of the waits with a deadline below.
  void wait_until(const std::function<bool()>& cond);
  // The same, but also ends when the clock reaches deadline_us (microseconds of now_us()); it
  // never blocks past the deadline. Returns whether cond holds at the end.
  bool wait_until(const std::function<bool()>& cond, std::uint64_t deadline_us);
  // Pumps until the millisecond tick counter reads at least tick_ms; wakes at the instant it
  // does.
  void wait_until_ms(std::uint64_t tick_ms);
  // Pumps for ms milliseconds, the same way.
  void wait_for(int ms);
  // Paints and presents what changed in every window, now.
  void present();
  // Blocks for ms milliseconds and handles nothing, once what changed is on the screen.
  void sleep(int ms) {
    present();
    platform_.sleep_ms(ms);
  }

  // An event the toolkit makes itself; it is handled at the next pump, not this one.
  void post(const Event& event);

  // While a modal window stands, pointer and key input to every other window is dropped;
  // their timers and painting go on. Null when none stands.
  Window* modal() const { return modal_; }
  void set_modal(Window* window) { modal_ = window; }

  // Called once on the application's minimise and once on its restore, however many of its
  // windows report them.
  std::function<void()> on_minimize;
  std::function<void()> on_restore;
  // Called for a Quit event (a signal, the session ending).
  std::function<void()> on_quit;
  // Whether a Quit event came: from then on every wait that a person would end (a box asking
  // for OK) ends by itself, so the program gets to its end.
  bool quit_requested() const { return quit_requested_; }

 private:
  friend class Timer;
  friend class Window;
  void add_timer(Timer* timer);
  void remove_timer(Timer* timer);
  void add_window(Window* window) { windows_.push_back(window); }
  void remove_window(Window* window);

  void dispatch(const Event& event);
  void fire_due_timers();
  void paint_windows();
  // The due time of the next timer in microseconds, if one runs.
  std::optional<std::uint64_t> next_due();
  // Blocks until the next event, the next due timer or the deadline, whichever comes first,
  // at the microsecond where the platform can; never before.
  void wait_step(std::optional<std::uint64_t> deadline_us);
  // When the next wait ends for the timers: at the next due time, or at the last one due within
  // kServeTogetherUs after it, so that a tick that close is served and shown with it.
  std::optional<std::uint64_t> next_wake();
  // Ticks due this close to the next are served together with it; none is early, and none is
  // made later than this.
  static constexpr std::uint64_t kServeTogetherUs = 200;

  Platform& platform_;
  std::vector<Timer*> timers_;
  std::vector<Window*> windows_;
  std::deque<Event> posted_;
  // The lists a pump works through, one of each per depth of nested pumps (a handler may
  // wait, and so pump), kept from pump to pump so that a pump allocates nothing.
  std::deque<std::vector<Timer*>> due_lists_;
  std::deque<std::vector<Window*>> paint_lists_;
  std::size_t timer_depth_ = 0;
  std::size_t paint_depth_ = 0;
  std::uint64_t next_sequence_ = 0;
  bool minimized_ = false;
  bool quit_requested_ = false;
  Window* modal_ = nullptr;
};

}  // namespace trombix
