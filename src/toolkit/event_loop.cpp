#include "toolkit/event_loop.h"

#include <algorithm>
#include <utility>

#include "toolkit/timer.h"
#include "toolkit/window.h"

namespace trombix {

namespace {

// The list of this depth, empty, for as long as the guard lives; deeper lists are added as
// nested pumps need them and stay for the next time.
template <class T>
class ScratchList {
 public:
  ScratchList(std::deque<std::vector<T>>& lists, std::size_t& depth) : depth_(depth) {
    if (depth_ == lists.size()) lists.emplace_back();
    list_ = &lists[depth_++];
    list_->clear();
  }
  ~ScratchList() { --depth_; }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;
  std::vector<T>& operator*() { return *list_; }

 private:
  std::size_t& depth_;
  std::vector<T>* list_;
};

}  // namespace

EventLoop::EventLoop(Platform& platform) : platform_(platform) {}

EventLoop::~EventLoop() = default;

void EventLoop::add_timer(Timer* timer) {
  timer->sequence_ = next_sequence_++;
  timers_.push_back(timer);
}

void EventLoop::remove_timer(Timer* timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
}

void EventLoop::remove_window(Window* window) {
  if (modal_ == window) modal_ = nullptr;
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

void EventLoop::post(const Event& event) { posted_.push_back(event); }

void EventLoop::pump() {
  // Events the toolkit posted before this pump; those posted while it runs wait for the next.
  if (!posted_.empty()) {
    std::deque<Event> posted;
    posted.swap(posted_);
    for (const Event& e : posted) dispatch(e);
  }
  Event e;
  while (platform_.poll_event(e)) dispatch(e);
  fire_due_timers();
  paint_windows();
}

void EventLoop::dispatch(const Event& event) {
  switch (event.type) {
    case EventType::WindowMinimized:
      // Each window of the application reports it; the application is minimised once.
      if (!std::exchange(minimized_, true) && on_minimize) on_minimize();
      break;
    case EventType::WindowRestored:
      if (std::exchange(minimized_, false) && on_restore) on_restore();
      break;
    case EventType::Quit:
      quit_requested_ = true;
      if (on_quit) on_quit();
      return;
    case EventType::PointerDown:
    case EventType::PointerUp:
    case EventType::PointerMove:
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::TextInput:
    case EventType::MoveStarted:
      if (modal_ && modal_->id() != event.window) return;
      break;
    default: break;
  }
  // A handler may destroy windows; look the target up afresh for every event.
  for (Window* w : windows_) {
    if (w->id() == event.window) {
      w->handle_event(event);
      return;
    }
  }
}

void EventLoop::fire_due_timers() {
  const std::uint64_t now = now_us();
  ScratchList<Timer*> scratch(due_lists_, timer_depth_);
  std::vector<Timer*>& due = *scratch;
  for (Timer* t : timers_) {
    if (!t->standing() && t->due_ <= now) due.push_back(t);
  }
  std::sort(due.begin(), due.end(), [](const Timer* a, const Timer* b) {
    return a->due_ != b->due_ ? a->due_ < b->due_ : a->sequence_ < b->sequence_;
  });
  for (Timer* t : due) {
    // An earlier handler may have stopped, changed or destroyed this timer.
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    if (t->standing() || t->due_ > now) continue;
    // The next point of the timer's grid after now: a late tick is not made up, the points
    // it missed are skipped, and the phase is kept. It is set before the handler runs, so a
    // pump nested in the handler sees the timer as not due.
    const std::uint64_t served = t->due_;
    const std::uint64_t period = Timer::period_us(t->interval_);
    t->due_ = served + period * ((now_us() - served) / period + 1);
    t->serving_ = served;
    t->in_tick_ = true;
    if (t->on_tick) t->on_tick();
    // The handler may have destroyed its timer.
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->in_tick_ = false;
  }
}

void EventLoop::paint_windows() {
  // Copy: painting may not create windows, but be safe against it.
  ScratchList<Window*> scratch(paint_lists_, paint_depth_);
  std::vector<Window*>& windows = *scratch;
  windows = windows_;
  for (Window* w : windows) {
    if (std::find(windows_.begin(), windows_.end(), w) != windows_.end()) w->paint_pending();
  }
}

std::optional<std::uint64_t> EventLoop::next_due() {
  std::optional<std::uint64_t> next;
  for (const Timer* t : timers_) {
    if (t->standing()) continue;
    if (!next || t->due_ < *next) next = t->due_;
  }
  return next;
}

void EventLoop::present() {
  for (Window* w : windows_) w->update();
}

std::optional<std::uint64_t> EventLoop::next_wake() {
  const std::optional<std::uint64_t> first = next_due();
  if (!first) return first;
  // Ticks due within a moment of the first are served with it by one pump, and shown by one
  // present: the reels' ticks fall that close now and then, and each present costs the X
  // server a request. The wait ends at the last of them, so none is served before it is due.
  std::uint64_t last = *first;
  for (const Timer* t : timers_) {
    if (!t->standing() && t->due_ > last && t->due_ <= *first + kServeTogetherUs) last = t->due_;
  }
  return last;
}

void EventLoop::wait_step(std::optional<std::uint64_t> deadline_us) {
  if (!posted_.empty()) return;
  // What changed since the last pump is seen before the wait, not when something wakes it.
  present();
  std::optional<std::uint64_t> until = next_wake();
  if (deadline_us && (!until || *deadline_us < *until)) until = deadline_us;
  if (!until) {
    platform_.wait_event(-1);
    return;
  }
  if (*until <= now_us()) return;
  platform_.wait_event_until_us(*until);
}

void EventLoop::wait_until(const std::function<bool()>& cond) {
  while (!cond()) {
    wait_step(std::nullopt);
    pump();
  }
}

bool EventLoop::wait_until(const std::function<bool()>& cond, std::uint64_t deadline_us) {
  while (!cond()) {
    if (now_us() >= deadline_us) return false;
    wait_step(deadline_us);
    pump();
  }
  return true;
}

void EventLoop::wait_until_ms(std::uint64_t tick_ms) {
  // The tick counter is the microsecond clock divided by 1,000: it reads tick_ms from the
  // microsecond tick_ms * 1,000 on.
  wait_until([this, tick_ms] { return now_ms() >= tick_ms; }, tick_ms * 1000);
}

void EventLoop::wait_for(int ms) {
  const std::uint64_t deadline = now_us() + Timer::period_us(std::max(ms, 0));
  wait_until([] { return false; }, deadline);
}

}  // namespace trombix
