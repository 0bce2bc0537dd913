#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <source_location>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "toolkit/event_loop.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"

namespace trombix {
namespace {

using test::HeadlessPlatform;
using Where = std::source_location;

// The loop's waits under test, each under a bound of its own on the virtual clock: a fault that
// keeps one waiting fails its test at once, naming the wait and its line.
class Bounded {
 public:
  Bounded(HeadlessPlatform& platform, EventLoop& loop) : platform_(platform), loop_(loop) {}

  void wait_until(const std::function<bool()>& cond, const char* what, int bound_ms,
                  Where where = Where::current()) {
    const auto bound = platform_.bound(what, bound_ms, where);
    loop_.wait_until(cond);
  }
  // The waits with an end of their own may wake up to a millisecond after it.
  bool wait_until(const std::function<bool()>& cond, std::uint64_t deadline_us,
                  Where where = Where::current()) {
    const std::uint64_t now = platform_.ticks_us();
    const auto bound = platform_.bound("the wait's deadline",
                                       (deadline_us > now ? (deadline_us - now + 999) / 1000 : 0) + 1, where);
    return loop_.wait_until(cond, deadline_us);
  }
  void wait_until_ms(std::uint64_t tick_ms, Where where = Where::current()) {
    const std::uint64_t now = platform_.ticks_ms();
    const auto bound = platform_.bound("the tick counter to read " + std::to_string(tick_ms),
                                       (tick_ms > now ? tick_ms - now : 0) + 1, where);
    loop_.wait_until_ms(tick_ms);
  }
  void wait_for(int ms, Where where = Where::current()) {
    const auto bound = platform_.bound("a wait of " + std::to_string(ms) + " ms", ms + 1, where);
    loop_.wait_for(ms);
  }

 private:
  HeadlessPlatform& platform_;
  EventLoop& loop_;
};

class EventLoopTest : public ::testing::Test {
 protected:
  std::uint64_t elapsed() { return platform.ticks_ms() - start; }

  HeadlessPlatform platform;
  EventLoop loop{platform};
  Bounded bounded{platform, loop};
  std::uint64_t start = platform.ticks_ms();
  std::vector<std::string> log;
};

TEST_F(EventLoopTest, PumpFiresWhatIsDueWithoutMovingTime) {
  Timer a(loop, 10), b(loop, 10), c(loop, 30);
  a.on_tick = [&] { log.push_back("a"); };
  b.on_tick = [&] { log.push_back("b"); };
  c.on_tick = [&] { log.push_back("c"); };
  loop.pump();
  EXPECT_TRUE(log.empty());
  platform.advance(10);
  loop.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(elapsed(), 10u);
  loop.pump();  // nothing more is due at the same instant
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(elapsed(), 10u);
}

TEST_F(EventLoopTest, WaitMovesTheVirtualClockToEachDueTimer) {
  Timer t(loop, 7);
  std::vector<std::uint64_t> at;
  t.on_tick = [&] { at.push_back(elapsed()); };
  bounded.wait_until([&] { return at.size() == 3; }, "three ticks", 100);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{7, 14, 21}));
}

TEST_F(EventLoopTest, WaitEndsOnItsConditionAndReturnsAtOnceWhenItHolds) {
  Timer t(loop, 100);
  int ticks = 0;
  t.on_tick = [&] { ++ticks; };
  bounded.wait_until([] { return true; }, "a condition that holds already", 1);
  EXPECT_EQ(elapsed(), 0u);
  bounded.wait_until([&] { return ticks == 2; }, "two ticks", 1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(elapsed(), 200u);
}

TEST_F(EventLoopTest, WaitWithNothingDueAdvancesOneMillisecondAtATime) {
  int polls = 0;
  bounded.wait_until([&] { return ++polls == 6; }, "six looks", 100);
  EXPECT_EQ(elapsed(), 5u);
}

// Nothing wakes the loop while no timer runs: its wait then has no timeout, and a running
// timer wakes it once per period, no more often.
TEST_F(EventLoopTest, TheWaitHasATimeoutOnlyWhileATimerRuns) {
  Timer standing(loop, 0), disabled(loop, 5);
  disabled.set_enabled(false);
  int looks = 0;
  bounded.wait_until([&] { return ++looks == 4; }, "four looks", 100);
  EXPECT_EQ(platform.waits.untimed, 3u);
  EXPECT_EQ(platform.waits.timed, 0u);

  Timer clock(loop, 1000);
  int ticks = 0;
  clock.on_tick = [&] { ++ticks; };
  platform.waits = {};
  bounded.wait_until([&] { return ticks == 5; }, "five ticks of the clock", 10000);
  EXPECT_EQ(platform.waits.untimed, 0u);
  EXPECT_EQ(platform.waits.timed, 5u);
  EXPECT_EQ(platform.waits.shortest_ms, 1000);

  clock.set_enabled(false);
  platform.waits = {};
  looks = 0;
  bounded.wait_until([&] { return ++looks == 4; }, "four looks with the clock stopped", 100);
  EXPECT_EQ(platform.waits.timed, 0u);
}

TEST_F(EventLoopTest, NestedPumpsAndWaitsInsideTimerHandlers) {
  // The shape of the game's effects: a handler starts an animation timer and waits until it
  // stands, while another timer keeps ticking in the nested loop.
  Timer outer(loop, 50), anim(loop, 0), clock(loop, 20);
  int frames = 0, clock_ticks = 0, outer_ticks = 0;
  clock.on_tick = [&] { ++clock_ticks; };
  anim.on_tick = [&] {
    if (++frames == 5) anim.set_interval(0);
    loop.pump();  // a pump from a handler that runs inside a nested wait
  };
  outer.on_tick = [&] {
    ++outer_ticks;
    outer.set_interval(0);
    anim.set_interval(10);
    bounded.wait_until([&] { return anim.standing(); }, "the animation to stand", 1000);
    log.push_back("done at " + std::to_string(elapsed()));
  };
  bounded.wait_until([&] { return !log.empty(); }, "the nested wait to end", 1000);
  EXPECT_EQ(outer_ticks, 1);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(log[0], "done at 100");
  EXPECT_EQ(clock_ticks, 5);  // 20, 40, ..., 100: the clock ran on inside the wait
}

TEST_F(EventLoopTest, ATimerMayTickAgainInsideItsOwnHandlersWait) {
  Timer t(loop, 10);
  int depth = 0, max_depth = 0, ticks = 0;
  t.on_tick = [&] {
    ++ticks;
    ++depth;
    max_depth = std::max(max_depth, depth);
    if (ticks == 1) bounded.wait_for(25);
    --depth;
  };
  bounded.wait_until([&] { return ticks == 4; }, "four ticks", 1000);
  EXPECT_EQ(max_depth, 2);
  EXPECT_EQ(elapsed(), 40u);
}

TEST_F(EventLoopTest, SleepFiresNothingAndTheLateTickIsNotMadeUp) {
  Timer t(loop, 10);
  std::vector<std::uint64_t> at;
  t.on_tick = [&] { at.push_back(elapsed()); };
  loop.sleep(55);
  EXPECT_TRUE(at.empty());
  EXPECT_EQ(elapsed(), 55u);
  bounded.wait_until([&] { return at.size() == 3; }, "three ticks after the sleep", 1000);
  // One late tick at once, then the timer's grid again: the points missed are skipped.
  EXPECT_EQ(at, (std::vector<std::uint64_t>{55, 60, 70}));
}

// However late the loop wakes (by up to almost a whole interval), a timer keeps its grid: a
// reel's 19 ms timer makes its nominal steps, and over an hour the clock's timer shows every
// second once. Woken a minute late once, a timer ticks once, not in a burst.
TEST_F(EventLoopTest, ATimerKeepsItsPhaseHoweverLateTheLoopWakes) {
  std::mt19937 rng(7);
  platform.wake_late_us = [&](int timeout_ms) {
    return std::uniform_int_distribution<std::uint64_t>(0, static_cast<std::uint64_t>(timeout_ms) * 900)(rng);
  };
  platform.set_clock_limit_ms(2 * 3600 * 1000);
  Timer reel(loop, 19);
  int steps = 0;
  reel.on_tick = [&] { ++steps; };
  bounded.wait_until([&] { return elapsed() >= 19 * 1000; }, "19 s of a reel", 21000);
  EXPECT_GE(steps, 999);
  EXPECT_LE(steps, 1000);
  reel.set_interval(0);

  Timer clock(loop, 1000);
  const std::uint64_t from = platform.ticks_ms();
  const std::uint64_t from_us = platform.ticks_us();
  std::vector<std::uint64_t> shown;
  clock.on_tick = [&] { shown.push_back((platform.ticks_ms() - from) / 1000); };
  bounded.wait_until([&] { return shown.size() == 3600; }, "an hour of the clock", 3601 * 1000);
  for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], i + 1) << "the clock's tick " << i + 1;

  platform.wake_late_us = nullptr;
  const std::size_t before = shown.size();
  loop.sleep(60000);  // the system stood still for a minute
  loop.pump();
  EXPECT_EQ(shown.size(), before + 1);
  bounded.wait_until([&] { return shown.size() == before + 2; }, "the next second", 1001);
  EXPECT_LT((platform.ticks_us() - from_us) % 1000000, 1000u);  // on its grid again
}

// A handler that changes its own timer's interval, as braking does, starts the new interval
// from the due time it serves: a late wake does not stretch the braking.
TEST_F(EventLoopTest, AHandlerSettingItsOwnIntervalCountsFromItsDueTime) {
  std::mt19937 rng(3);
  platform.wake_late_us = [&](int timeout_ms) {
    return std::uniform_int_distribution<std::uint64_t>(0, static_cast<std::uint64_t>(timeout_ms) * 900)(rng);
  };
  Timer t(loop, 10);
  std::vector<std::uint64_t> at;
  t.on_tick = [&] {
    at.push_back(elapsed());
    t.set_interval(t.interval() + 5);
  };
  bounded.wait_until([&] { return at.size() == 20; }, "twenty braking ticks", 2000);
  // Due at 10, 25, 45, 70, ...: each tick comes at its due time or after, before the next.
  std::uint64_t due = 10, interval = 10;
  for (std::size_t i = 0; i < at.size(); ++i) {
    interval += 5;
    EXPECT_GE(at[i], due) << i;
    EXPECT_LT(at[i], due + interval) << i;
    due += interval;
  }
}

TEST_F(EventLoopTest, IntervalChangeMidPeriodStartsANewPeriod) {
  Timer t(loop, 100);
  std::vector<std::uint64_t> at;
  t.on_tick = [&] { at.push_back(elapsed()); };
  bounded.wait_for(60);
  t.set_interval(30);
  bounded.wait_until([&] { return at.size() == 2; }, "two ticks of the new interval", 1000);
  EXPECT_EQ(at, (std::vector<std::uint64_t>{90, 120}));
  // Setting the same interval again is no change and keeps the period.
  bounded.wait_for(10);
  t.set_interval(30);
  bounded.wait_until([&] { return at.size() == 3; }, "the tick of the kept period", 1000);
  EXPECT_EQ(at.back(), 150u);
}

TEST_F(EventLoopTest, DisabledOrZeroIntervalTimerStands) {
  Timer t(loop, 10);
  int ticks = 0;
  t.on_tick = [&] { ++ticks; };
  t.set_enabled(false);
  EXPECT_TRUE(t.standing());
  bounded.wait_for(100);
  EXPECT_EQ(ticks, 0);
  // A wait for a disabled timer to stand ends at once.
  bounded.wait_until([&] { return t.standing(); }, "a disabled timer to stand", 1);
  t.set_enabled(true);  // enabling starts a new period
  EXPECT_FALSE(t.standing());
  bounded.wait_until([&] { return ticks == 1; }, "the first tick once enabled", 1000);
  EXPECT_EQ(elapsed(), 110u);
  t.set_interval(0);
  EXPECT_TRUE(t.standing());
  bounded.wait_for(50);
  EXPECT_EQ(ticks, 1);
}

TEST_F(EventLoopTest, HandlerMayStopOrDestroyAnotherDueTimer) {
  Timer a(loop, 10);
  auto b = std::make_unique<Timer>(loop, 10);
  Timer c(loop, 10);
  a.on_tick = [&] {
    b.reset();
    c.set_interval(0);
    log.push_back("a");
  };
  c.on_tick = [&] { log.push_back("c"); };
  bounded.wait_for(10);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

class RecordingWindow : public Window {
 public:
  RecordingWindow(EventLoop& loop, std::vector<std::string>& log)
      : Window(loop, WindowOptions{"w", Size{20, 10}, false, std::nullopt, std::nullopt}), log_(log) {}
  int paints = 0;
  std::vector<Rect> painted;

 protected:
  void pointer_down(const Event& e) override { log_.push_back("down " + std::to_string(e.pos.x)); }
  void pointer_up(const Event& e) override { log_.push_back("up " + std::to_string(e.pos.x)); }
  void paint(Bitmap& target, const Rect& area) override {
    ++paints;
    painted.push_back(area);
    Window::paint(target, area);
  }

 private:
  std::vector<std::string>& log_;
};

TEST_F(EventLoopTest, InputIsHandledInOrderAndQueuedInputWakesTheWait) {
  RecordingWindow w(loop, log);
  w.show();
  platform.press(w.id(), Point{3, 4});
  platform.release(w.id(), Point{5, 4}, MouseButton::Left, 250);
  loop.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"down 3"}));
  EXPECT_TRUE(platform.left_button_held());
  bounded.wait_until([&] { return log.size() == 2; }, "the release queued for later", 1000);
  EXPECT_EQ(log[1], "up 5");
  EXPECT_EQ(elapsed(), 250u);
  EXPECT_FALSE(platform.left_button_held());
}

TEST_F(EventLoopTest, SleepLeavesInputQueuedForTheNextPump) {
  RecordingWindow w(loop, log);
  platform.press(w.id(), Point{1, 1}, MouseButton::Left, 20);
  loop.sleep(100);
  EXPECT_TRUE(log.empty());
  loop.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"down 1"}));
}

TEST_F(EventLoopTest, PaintingIsLazyAndPresentsOncePerPump) {
  RecordingWindow w(loop, log);
  w.show();
  loop.pump();
  auto* native = platform.window(w.id());
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(w.paints, 1);
  EXPECT_EQ(native->present_count(), 1);
  loop.pump();
  EXPECT_EQ(w.paints, 1);  // nothing invalid, nothing presented
  EXPECT_EQ(native->present_count(), 1);
  w.invalidate(Rect{0, 0, 2, 2});
  w.invalidate(Rect{5, 5, 8, 8});
  w.mark_drawn(Rect{1, 1, 3, 3});
  loop.pump();
  // Areas apart are painted apart, not as the rectangle around both; one present shows them
  // all, the overlapping ones joined.
  EXPECT_EQ(w.paints, 3);
  EXPECT_EQ(std::vector<Rect>(w.painted.begin() + 1, w.painted.end()),
            (std::vector<Rect>{Rect{0, 0, 2, 2}, Rect{5, 5, 8, 8}}));
  EXPECT_EQ(native->present_count(), 2);
  std::vector<Rect> shown = native->presented();
  std::sort(shown.begin(), shown.end(), [](const Rect& a, const Rect& b) { return a.left < b.left; });
  EXPECT_EQ(shown, (std::vector<Rect>{Rect{0, 0, 3, 3}, Rect{5, 5, 8, 8}}));
}

TEST_F(EventLoopTest, OnlyTheChangedAreaIsPresentedUntilTheSystemLosesTheWindowsPixels) {
  RecordingWindow w(loop, log);
  w.show();
  loop.pump();
  auto* native = platform.window(w.id());
  Bitmap& back = w.back_buffer();
  back.set_pixel(1, 1, rgb(9, 9, 9));
  back.set_pixel(15, 8, rgb(7, 7, 7));
  w.mark_drawn(Rect{0, 0, 4, 4});
  loop.pump();
  EXPECT_EQ(native->screen().pixel(1, 1), rgb(9, 9, 9));
  EXPECT_EQ(native->screen().pixel(15, 8), rgb(0, 0, 0));  // outside what was drawn
  Event exposed;
  exposed.type = EventType::Exposed;
  exposed.window = w.id();
  platform.queue(exposed);
  loop.pump();
  EXPECT_EQ(native->screen().pixel(15, 8), rgb(7, 7, 7));
}

TEST_F(EventLoopTest, PostedEventIsHandledAtTheNextPumpNotThisOne) {
  RecordingWindow w(loop, log);
  Event e;
  e.type = EventType::PointerDown;
  e.window = w.id();
  e.pos = Point{7, 0};
  Timer t(loop, 5);
  t.on_tick = [&] {
    t.set_interval(0);
    loop.post(e);
    log.push_back("posted");
  };
  bounded.wait_for(5);
  EXPECT_EQ(log, (std::vector<std::string>{"posted"}));
  loop.pump();
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "down 7"}));
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

using test::HeadlessPlatform;

// Clock waits with a deadline, and timers whose periods start between two milliseconds.
class DeadlineTest : public ::testing::Test {
 protected:
  std::uint64_t us() { return platform.ticks_us() - start_us; }

  HeadlessPlatform platform;
  EventLoop loop{platform};
  Bounded bounded{platform, loop};
  std::uint64_t start_us = platform.ticks_us();
};

TEST_F(DeadlineTest, AClockWaitWakesAtItsDeadlineNotAtTheNextTimer) {
  Timer slow(loop, 1000);  // the only timer, like the game clock between effects
  int ticks = 0;
  slow.on_tick = [&] { ++ticks; };
  const std::uint64_t shown = loop.now_ms();
  bounded.wait_until_ms(shown + 1201);
  EXPECT_EQ(us(), 1201000u);
  EXPECT_EQ(ticks, 1);
  // A condition that never holds ends at the deadline, here between two milliseconds of the
  // platform's waits: at it or less than a millisecond after it.
  EXPECT_FALSE(bounded.wait_until([] { return false; }, platform.ticks_us() + 150));
  EXPECT_GE(us(), 1201150u);
  EXPECT_LT(us(), 1202150u);
  // One that holds ends the wait first.
  EXPECT_TRUE(bounded.wait_until([&] { return ticks == 2; }, platform.ticks_us() + 5000000));
  EXPECT_EQ(us(), 2000000u);
  // A deadline that has passed returns at once, without pumping.
  EXPECT_FALSE(bounded.wait_until([] { return false; }, platform.ticks_us() - 1));
  EXPECT_EQ(us(), 2000000u);
}

TEST_F(DeadlineTest, ATickCounterDeadlineBetweenMillisecondsEndsWhenTheCounterReadsIt) {
  for (std::uint64_t phase : {1u, 400u, 999u}) {
    HeadlessPlatform p;
    EventLoop l{p};
    Bounded bounded_l{p, l};
    Timer clock(l, 1000);
    p.advance_us(phase);
    const std::uint64_t from = p.ticks_us();
    const std::uint64_t shown = l.now_ms();
    bounded_l.wait_until_ms(shown + 1201);
    EXPECT_EQ(l.now_ms(), shown + 1201) << phase;
    // More than 1,200 ms have passed, and the wait woke less than a millisecond after the
    // counter first read its deadline.
    EXPECT_GT(p.ticks_us() - from, 1200000u) << phase;
    EXPECT_LT(p.ticks_us(), (shown + 1202) * 1000u) << phase;
    const std::uint64_t before = p.ticks_us();
    bounded_l.wait_for(7);
    EXPECT_GE(p.ticks_us() - before, 7000u) << phase;
    EXPECT_LT(p.ticks_us() - before, 8000u) << phase;
  }
}

TEST_F(DeadlineTest, TimersNeverTickEarlyAndWakeLessThanAMillisecondLate) {
  // Timers started at different fractions of a millisecond; the platform waits in whole
  // milliseconds, so some ticks come late, but never early and never by a millisecond.
  struct Case {
    std::uint64_t phase_us;
    int first, second;
  };
  const Case cases[] = {{300, 10, 7}, {900, 7, 7}, {1, 16, 19}, {999, 1000, 18}};
  for (const Case& c : cases) {
    HeadlessPlatform p;
    EventLoop l{p};
    Bounded bounded_l{p, l};
    Timer a(l, c.first);
    std::uint64_t a_due = p.ticks_us() + static_cast<std::uint64_t>(c.first) * 1000u;
    p.advance_us(c.phase_us);
    Timer b(l, c.second);
    std::uint64_t b_due = p.ticks_us() + static_cast<std::uint64_t>(c.second) * 1000u;
    int ticks = 0;
    auto check = [&](Timer& t, std::uint64_t& due, int interval) {
      const std::uint64_t now = p.ticks_us();
      EXPECT_GE(now, due) << c.phase_us << " " << interval;
      EXPECT_LT(now, due + 1000u) << c.phase_us << " " << interval;
      due += static_cast<std::uint64_t>(interval) * 1000u;
      ++ticks;
      (void)t;
    };
    a.on_tick = [&] { check(a, a_due, c.first); };
    b.on_tick = [&] { check(b, b_due, c.second); };
    bounded_l.wait_until([&] { return ticks >= 40; }, "forty ticks of the two timers", 10000);
  }
}

TEST_F(DeadlineTest, TicksDueWithinAMomentAreServedByOnePumpAndNoneEarly) {
  // Two timers of one interval, the second started so far behind the first: their ticks fall
  // within 200 µs of each other, or beyond it. (The clock is then set on to a whole
  // millisecond, so that this platform's waits, in whole milliseconds, end at the first
  // timer's due time unless the loop waits for the second.)
  struct Case {
    std::uint64_t behind_us;
    int presents_per_pair;
  };
  const Case cases[] = {{100, 1}, {200, 1}, {201, 2}, {900, 2}};
  for (const Case& c : cases) {
    HeadlessPlatform p;
    EventLoop l{p};
    Bounded bounded_l{p, l};
    std::vector<std::string> unused;
    RecordingWindow w(l, unused);
    w.show();
    l.pump();
    test::HeadlessWindow* native = p.window(w.id());
    ASSERT_NE(native, nullptr);
    Timer a(l, 20);
    std::uint64_t a_due = p.ticks_us() + 20000u;
    p.advance_us(c.behind_us);
    Timer b(l, 20);
    std::uint64_t b_due = p.ticks_us() + 20000u;
    p.advance_us(1000 - c.behind_us);
    int pairs = 0;
    auto tick = [&](std::uint64_t& due, Rect area) {
      EXPECT_GE(p.ticks_us(), due) << c.behind_us;
      due += 20000u;
      w.invalidate(area);
    };
    a.on_tick = [&] { tick(a_due, Rect{0, 0, 2, 2}); };
    b.on_tick = [&] {
      tick(b_due, Rect{10, 5, 12, 7});
      ++pairs;
    };
    const int before = native->present_count();
    bounded_l.wait_until([&] { return pairs == 5; }, "five ticks of each timer", 120);
    EXPECT_EQ(native->present_count() - before, 5 * c.presents_per_pair) << c.behind_us;
    // The last present showed the second timer's area, and with one present per pair the
    // first's as well.
    std::vector<Rect> shown = native->presented();
    std::sort(shown.begin(), shown.end(), [](const Rect& x, const Rect& y) { return x.left < y.left; });
    const std::vector<Rect> both{Rect{0, 0, 2, 2}, Rect{10, 5, 12, 7}};
    const std::vector<Rect> second{Rect{10, 5, 12, 7}};
    EXPECT_EQ(shown, c.presents_per_pair == 1 ? both : second) << c.behind_us;
  }
}

TEST_F(DeadlineTest, APeriodStartedLateInAMillisecondIsNotCutShort) {
  platform.advance_us(900);
  Timer t(loop, 7);
  std::vector<std::uint64_t> fired;
  t.on_tick = [&] { fired.push_back(platform.ticks_us() - start_us); };
  // Something else wakes the loop each time the tick counter has moved on by 7, only 6.1 ms
  // into the period, and again when the period is over; both for the period that the timer's
  // start began and for the one that its tick began.
  for (int period = 1; period <= 2; ++period) {
    platform.advance_us(6100);
    loop.pump();
    EXPECT_EQ(fired.size(), static_cast<std::size_t>(period - 1)) << period;
    platform.advance_us(900);
    loop.pump();
    EXPECT_EQ(fired.size(), static_cast<std::size_t>(period)) << period;
  }
  EXPECT_EQ(fired, (std::vector<std::uint64_t>{7900, 14900}));
}

}  // namespace
}  // namespace trombix
