// The spin cycle played through the machine's own pointer events on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/style.h"
#include "core/machine.h"
#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/services/resources.h"
#include "toolkit/canvas.h"
#include "window/imageops.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

class SpinTest : public ::testing::Test {
 protected:
  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();
};

TEST_F(SpinTest, StartsAtRestWithApplePearsAndLemon) {
  EXPECT_EQ(m.balance, 500000);
  EXPECT_EQ(m.stopmask, 15);
  EXPECT_TRUE(m.leverready);
  // Reel 3's fixed shuffle from the generator seeded with 12345678.
  EXPECT_EQ(m.reelorder[2], (std::array<symbol, 11>{7, 6, 2, 10, 4, 3, 8, 9, 1, 5, 7}));
  EXPECT_EQ(m.reelorder[1], (std::array<symbol, 11>{6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 6}));
  EXPECT_EQ(restingsymbol(m, 0), 1);
  EXPECT_EQ(restingsymbol(m, 1), 3);
  EXPECT_EQ(restingsymbol(m, 2), 5);
  EXPECT_EQ(f.hebel.cursor(), kArrow);
}

TEST_F(SpinTest, AnyButtonOnTheKnobWithTheHandPulls) {
  const Bitmap up = load_picture("form1/hebel"), down = load_picture("form1/hebelu");
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
    MachineDriver fresh;
    EXPECT_TRUE(fresh.shows(fresh.f().hebel, up, true));
    // The player sees the lever pulled down while it stands, and up again once the reels turn.
    std::uint64_t down_since = 0, down_until = 0;
    fresh.platform.on_block = [&](bool) {
      const bool pulled = MachineDriver::same_picture(fresh.presented(fresh.f().hebelu), down, true);
      if (pulled && !down_since) down_since = fresh.platform.ticks_ms();
      if (!pulled && down_since && !down_until) down_until = fresh.platform.ticks_ms();
    };
    fresh.pull(b);
    fresh.run_until([&] { return fresh.m().stakebooked; }, "the stake to be booked", 5000);
    fresh.platform.on_block = nullptr;
    EXPECT_GT(down_since, 0u);
    EXPECT_EQ(down_until - down_since, 250u);
    EXPECT_TRUE(fresh.shows(fresh.f().hebel, up, true));
    EXPECT_EQ(fresh.f().Timer1.interval(), 19);
    EXPECT_EQ(fresh.f().Timer2.interval(), 18);
    EXPECT_EQ(fresh.f().Timer3.interval(), 16);
    EXPECT_EQ(fresh.m().balance, 497500);
    EXPECT_FALSE(fresh.m().leverready);
    EXPECT_EQ(fresh.m().stopmask, 0);
    ASSERT_FALSE(fresh.sounds().empty());
    EXPECT_EQ(fresh.sounds().front(), "typ");
  }
}

TEST_F(SpinTest, HoverOverTheKnobShowsTheHandOnlyWhileTheLeverIsReady) {
  d.move(f.hebel, d.knob());
  d.settle();
  EXPECT_EQ(f.hebel.cursor(), kHand);
  EXPECT_EQ(f.shown_cursor(), kHand);  // at once, through the refreshed shape
  d.move(f.hebel, d.shaft());
  d.settle();
  EXPECT_EQ(f.hebel.cursor(), kArrow);
  // Moving over the knob with the left button held keeps the shape; the release chooses.
  d.press(f.hebel, d.shaft());  // refused: the arrow shows there
  d.settle();
  d.move(f.hebel, d.knob());
  d.settle();
  EXPECT_EQ(f.hebel.cursor(), kArrow);
  d.release(f.hebel, d.knob());
  d.settle();
  EXPECT_EQ(f.hebel.cursor(), kHand);
}

TEST_F(SpinTest, PressesThatMayNotPullStartNothingAndAreSilent) {
  struct Case {
    const char* what;
    std::function<void(MachineDriver&)> setup;
    bool on_knob;
  };
  const Case cases[] = {
      {"the shaft below row 54",
       [](MachineDriver& x) {
         x.move(x.f().hebel, x.shaft());
         x.settle();
       },
       false},
      {"the arrow showing (no move before)", [](MachineDriver&) {}, true},
      {"a fruit in the air",
       [](MachineDriver& x) {
         x.arrange([&](Machine& s) { s.fruitshown = true; });
         x.f().Panel1.show();
         x.move(x.f().hebel, x.knob());
         x.settle();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MachineDriver x;
    c.setup(x);
    x.sounds().clear();
    x.press(x.f().hebel, c.on_knob ? x.knob() : x.shaft());
    x.settle();
    EXPECT_EQ(x.m().balance, 500000);
    EXPECT_TRUE(x.f().alle());
    EXPECT_TRUE(x.sounds().empty());
    EXPECT_TRUE(x.shows(x.f().hebel, load_picture("form1/hebel"), true));  // the lever stays up
  }
  // During a spin the knob shows the arrow and a press does nothing more.
  d.pull();
  const std::int32_t after_stake = m.balance;
  d.move(f.hebel, d.knob());
  d.settle();
  EXPECT_EQ(f.hebel.cursor(), kArrow);
  d.press(f.hebel, d.knob());
  d.settle();
  EXPECT_EQ(m.balance, after_stake);
}

TEST_F(SpinTest, TheReleaseStopsAndPressingAnotherButtonReleasesTheHeldOne) {
  const Bitmap live = load_picture("kn"), held = load_picture("knu"), done = load_picture("kno");
  EXPECT_TRUE(d.shows(f.knopf1, done, true));  // no reel to stop before the pull
  d.pull();
  EXPECT_TRUE(d.shows(f.knopf1, live, true));
  d.sounds().clear();
  d.press(f.knopf1, Point{30, 30});
  d.settle();
  EXPECT_TRUE(m.stopheld[0]);
  EXPECT_FALSE(m.stopped(0));  // the press alone makes no stop request
  EXPECT_EQ(f.knopf1.picture(), load_picture("knu"));
  EXPECT_TRUE(d.shows(f.knopf1, held, true));
  EXPECT_EQ(d.effects(), std::vector<std::string>{"blib"});  // at the press, not the release
  d.press(f.knopf2, Point{30, 30}, MouseButton::Right);
  d.settle();
  EXPECT_TRUE(m.stopped(0));  // reel 1 gets its request at the press of button 2
  EXPECT_EQ(m.reelbrake[0], 3);
  EXPECT_EQ(f.knopf1.picture(), load_picture("kno"));
  EXPECT_TRUE(d.shows(f.knopf1, done, true));
  EXPECT_FALSE(m.stopped(1));
  EXPECT_EQ(f.knopf2.picture(), load_picture("knu"));
  EXPECT_TRUE(d.shows(f.knopf2, held, true));
  EXPECT_TRUE(d.shows(f.knopf3, live, true));
  EXPECT_EQ(d.effects(), (std::vector<std::string>{"blib", "blib"}));
  d.release(f.knopf1, Point{30, 30});  // the left button, held since the first press
  d.settle();
  EXPECT_FALSE(m.stopped(1));
  d.release(f.knopf2, Point{30, 30}, MouseButton::Right);
  d.settle();
  EXPECT_TRUE(m.stopped(1));
  EXPECT_EQ(m.reeldelay[1], 0);
  // A press on a dead button changes nothing and is silent.
  d.sounds().clear();
  d.press(f.knopf1, Point{30, 30});
  d.release(f.knopf1, Point{30, 30});
  d.settle();
  EXPECT_TRUE(d.sounds().empty());
  EXPECT_EQ(f.knopf1.picture(), load_picture("kno"));
  EXPECT_TRUE(d.shows(f.knopf1, done, true));
}

// The completion releases the pointer capture, so a stop button held through the end of the
// spin and released off it never hears its release; the hold must end with the spin anyway.
TEST_F(SpinTest, AStopButtonHeldUntilTheSpinEndsBrakesNothingInTheNextSpin) {
  d.pull();
  d.run_until([&] { return m.stakebooked; }, "the stake to be booked", 5000);
  d.press(f.knopf1, Point{30, 30});
  d.settle();
  ASSERT_TRUE(m.stopheld[0]);
  d.finish_spin();  // the automatic stop brakes every reel while button 1 is still held
  EXPECT_EQ(m.stopheld, (std::array<bool, 3>{false, false, false}));
  d.release(f.hig, Point{5, 5});  // off the button
  d.settle();
  d.pull();
  d.run_until([&] { return m.stakebooked; }, "the stake to be booked", 5000);
  d.press(f.knopf2, Point{30, 30});
  d.settle();
  EXPECT_FALSE(m.stopped(0));  // nobody touched reel 1 in this spin
  EXPECT_EQ(m.reelbrake[0], 1);
  EXPECT_EQ(f.knopf1.picture(), load_picture("kn"));
  d.release(f.knopf2, Point{30, 30});
  d.settle();
  EXPECT_TRUE(m.stopped(1));
  EXPECT_FALSE(m.stopped(0));
}

// The picture a resting reel must show for a symbol: its cell with the pay-line band,
// shaded as the reel window shades it.
Bitmap resting_picture(symbol s) {
  Bitmap cell = load_picture("o" + std::to_string(s));
  balken(cell);
  Bitmap window(160, 120);
  mach(cell, window, 0);
  return window;
}

TEST_F(SpinTest, EachReelRestsExactlyOnTheSymbolItsPictureShows) {
  const test::Reader reader;
  for (int spin = 0; spin < 3; ++spin) {
    d.spin_and_stop();
    d.finish_spin();
    for (int k = 0; k < kReels; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(m.reelpos[k] % 120, m.reelstep[k]);
      const symbol shown = m.reelresult[k];
      EXPECT_EQ(shown, m.reelorder[k][m.reelpos[k] / 120]);
      const Bitmap expected = resting_picture(shown);
      const Bitmap& pic = f.reelimage(k).picture();
      bool same = true;
      for (int y = 0; y < 120 && same; ++y) {
        same = std::equal(expected.row(y), expected.row(y) + expected.stride(), pic.row(y));
      }
      EXPECT_TRUE(same) << "reel " << k + 1 << " does not show symbol " << shown;
      EXPECT_EQ(reader.resting(d.shown(f.reelimage(k))), shown) << "in the window";
    }
  }
}

// Braking ticks from a stop request until the reel rests, from a given position.
int braking_ticks(int reel, int pos, int interval, int brake, int delay) {
  Machine m;
  m.reelpos[reel] = pos;
  m.stopmask = static_cast<std::uint8_t>(1u << reel);
  m.reelbrake[reel] = brake;
  m.reeldelay[reel] = delay;
  for (int tick = 1; tick < 500; ++tick) {
    if (advancereel(m, reel, interval)) return tick;
  }
  return -1;
}

TEST(Braking, TickCountsUntilTheReelRests) {
  struct Case {
    int reel, pos, interval, brake, delay, ticks;
  };
  const Case cases[] = {
      // Own button: 3 ms per tick; slow enough from the 14th (reel 1) or 15th tick on.
      {0, 45, 19, 3, 0, 14},  // aligned at once when slow enough
      {0, 60, 19, 3, 0, 21},  // 7 ticks later at most
      {1, 100, 18, 3, 0, 15},
      {1, 110, 18, 3, 0, 26},  // 11 ticks later
      {2, 72, 16, 3, 0, 15},
      {2, 84, 16, 3, 0, 24},  // 9 ticks later
      // The automatic stop: 1 ms per tick, reels 2 and 3 also wait for their drawn delay.
      {0, 105, 19, 1, 0, 42},
      {1, 10, 18, 1, 5, 48},
      {2, 72, 16, 1, 10, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reel " << c.reel + 1 << " from " << c.pos);
    EXPECT_EQ(braking_ticks(c.reel, c.pos, c.interval, c.brake, c.delay), c.ticks);
  }
}

// Each reel shows its last step before the strip's end, then starts over at 0, which looks
// the same as 1,200: from two steps before that end, every step of the way.
TEST(Braking, EachReelShowsItsLastStepBeforeStartingOver) {
  const int step[] = {15, 10, 12};
  for (int k = 0; k < kReels; ++k) {
    SCOPED_TRACE(k);
    Machine m;
    m.reelpos[k] = 1200 - 2 * step[k];
    int interval = 19;
    std::vector<int> seen;
    for (int tick = 0; tick < 3; ++tick) {
      EXPECT_FALSE(advancereel(m, k, interval));  // no stop asked for
      seen.push_back(m.reelpos[k]);
    }
    EXPECT_EQ(seen, (std::vector<int>{1200 - step[k], 0, step[k]}));
  }
}

TEST(Braking, NeverRestsOnTheTickThatWrapped) {
  // Slow enough from the first tick, and the wrap lands on 0, never one step past a cell.
  Machine m;
  m.reelpos[0] = 1185;
  m.stopmask = 1;
  m.reelbrake[0] = 3;
  int interval = 100;
  EXPECT_FALSE(advancereel(m, 0, interval));
  EXPECT_EQ(m.reelpos[0], 0);
  EXPECT_TRUE(advancereel(m, 0, interval));
  EXPECT_EQ(m.reelpos[0], 15);
}

TEST_F(SpinTest, AutomaticStopComesAt5000PlusRAfterThePull) {
  // The generator is reseeded from the counter once the pulled lever has stood its 250 ms;
  // its first draw is r, the next two the braking delays of reels 2 and 3. For the counter
  // 20,240,611 the generator's draws give r = 288 and the delays 8 and 3 (worked out from its
  // definition, apart from this code).
  d.platform.advance_us(20240611 - 250000 - d.platform.ticks_us());
  const int r = 288;
  const int delay2 = 8;
  const int delay3 = 3;
  d.pull();
  d.run_until([&] { return m.stakebooked; }, "the stake to be booked", 5000);
  const std::uint64_t pull_end = d.loop.now_ms();
  const int armed = f.Timer4.interval();
  EXPECT_EQ(armed, 5000 + r);
  EXPECT_EQ(m.reeldelay[1], delay2);
  EXPECT_EQ(m.reeldelay[2], delay3);
  d.run_until([&] { return m.stopmask == 7; }, "the automatic stop", 10000);
  EXPECT_EQ(d.loop.now_ms() - pull_end, static_cast<std::uint64_t>(armed));
  EXPECT_EQ(f.Timer4.interval(), 0);
  EXPECT_EQ(d.count("bump"), 1);  // reels still turn
  EXPECT_EQ(d.count("music tempo 200"), 1);
  d.finish_spin();
  EXPECT_EQ(m.stopmask, 15);
  // The bump comes with the forced stop, the roll quickens then and closes as the last reel
  // rests; every reel rests on a whole symbol in the window.
  std::vector<std::string> heard;
  for (const std::string& s : d.sounds()) {
    if (s == "bump" || s.rfind("music", 0) == 0) heard.push_back(s);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"music open " + f.musicfile(), "music play", "bump",
                                             "music tempo 200", "music close"}));
  const test::Reader reader;
  for (int k = 0; k < kReels; ++k) EXPECT_EQ(reader.resting(d.shown(f.reelimage(k))), m.reelresult[k]) << k;
}

TEST_F(SpinTest, NoBumpWhenTheReelsRestBeforeTheAutomaticStop) {
  d.spin_and_stop();
  d.finish_spin();
  EXPECT_EQ(f.Timer4.interval(), 0);
  d.run(8000);
  EXPECT_EQ(d.count("bump"), 0);
  EXPECT_EQ(d.count("music tempo 200"), 0);
  EXPECT_EQ(m.stopmask, 15);
}

TEST_F(SpinTest, CompletionRunsOncePerSpin) {
  for (int spin = 1; spin <= 3; ++spin) {
    d.spin_and_stop();
    d.finish_spin();
    d.run(10000);
    // Every completed spin ends with exactly one face sound.
    EXPECT_EQ(d.count("fail") + d.count("ee"), spin);
    EXPECT_EQ(d.count("music close"), spin);
  }
}

TEST_F(SpinTest, ReelsRestingDuringTheStakesRollCompleteOnceAfterThePull) {
  // Brake every reel hard and align it while the stake still rolls.
  Timer hook(d.loop, 0);
  hook.on_tick = [&] {
    hook.set_interval(0);
    ASSERT_FALSE(m.stakebooked);
    d.arrange([&](Machine& s) { s.stopmask = 7; });
    d.arrange([&](Machine& s) { s.reelbrake = {60, 60, 60}; });
    d.arrange([&](Machine& s) { s.reelpos = {0, 0, 0}; });
  };
  d.move(f.hebel, d.knob());
  d.settle();
  d.settle();
  hook.set_interval(5);
  d.press(f.hebel, d.knob());
  d.settle();
  // The pull has returned: the spin is complete and no automatic stop is armed.
  EXPECT_TRUE(m.spindone);
  EXPECT_TRUE(m.leverready);
  EXPECT_EQ(f.Timer4.interval(), 0);
  EXPECT_EQ(d.count("fail") + d.count("ee"), 1);
  d.run(8000);
  EXPECT_EQ(d.count("fail") + d.count("ee"), 1);
  EXPECT_EQ(d.count("bump"), 0);
}

TEST_F(SpinTest, BackgroundAndLeverGroundAskForTheWindowMoveOnlyBetweenSpins) {
  auto* native = d.platform.window(f.id());
  const Bitmap& lever = f.hebel.picture();
  const Point ground{2, lever.height() - 2};
  auto click = [&](const Element& e, Point p, MouseButton b) {
    d.press(e, p, b);
    d.release(e, p, b);
    d.settle();
  };
  click(f.hig, Point{300, 620}, MouseButton::Left);
  EXPECT_EQ(native->move_requests(), 1);
  click(f.hebel, ground, MouseButton::Right);  // handed on as a left press
  EXPECT_EQ(native->move_requests(), 2);
  click(f.hig, Point{300, 620}, MouseButton::Right);  // the background wants the left button
  EXPECT_EQ(native->move_requests(), 2);
  d.pull();
  ASSERT_FALSE(f.alle());
  click(f.hig, Point{300, 620}, MouseButton::Left);
  click(f.hebel, ground, MouseButton::Left);
  EXPECT_EQ(native->move_requests(), 2);
  d.finish_spin();
  click(f.Image8, Point{5, 5}, MouseButton::Left);
  EXPECT_EQ(native->move_requests(), 3);
}

// A move of the machine takes the pointer from the press on (a window manager's never tells
// its release): the press must leave no element holding the pointer. Straight after the move
// the knob shows the hand to the pointer over it, and a press there pulls.
TEST(MachineMove, AfterAMoveTheKnobAnswersThePointerAtOnce) {
  for (const bool wm : {true, false}) {
    SCOPED_TRACE(wm ? "the window manager's move" : "the machine following the pointer");
    MachineDriver d;
    MachineProbe& f = d.f();
    d.platform.window(f.id())->set_wm_moves(wm);
    d.press(f.hig, Point{300, 620});
    d.settle();
    ASSERT_EQ(d.platform.window(f.id())->move_requests(), 1);
    d.release(f.hig, Point{300, 620});
    d.settle();
    ASSERT_FALSE(f.moving());
    d.move(f.hebel, d.knob());
    d.settle();
    d.settle();
    EXPECT_EQ(f.hebel.cursor(), kHand);
    EXPECT_EQ(f.shown_cursor(), kHand);
    d.press(f.hebel, d.knob());
    d.release(f.hebel, d.knob());
    d.settle();
    EXPECT_EQ(d.m().balance, 497500);
    EXPECT_EQ(d.effects().front(), "typ");
  }
}

TEST_F(SpinTest, WithoutAWindowManagersMoveTheMachineFollowsThePointerWithItsCompanions) {
  d.platform.window(f.id())->set_wm_moves(false);
  const Point start = f.position();
  d.press(f.hig, Point{300, 620});
  d.settle();
  ASSERT_TRUE(f.moving());
  d.platform.move(f.id(), Point{340, 650});
  d.settle();
  d.settle();  // the move notice brings the companions along
  EXPECT_EQ(f.position(), (Point{start.x + 40, start.y + 30}));
  EXPECT_EQ(d.form3->position(), (Point{f.position().x + 8, f.position().y + 8}));
  EXPECT_EQ(d.form2->position().x + d.form2->client_size().width, f.position().x + f.pb1.left() - 4);
  d.release(f.hig, Point{0, 0});
  d.settle();
  EXPECT_FALSE(f.moving());
  d.platform.move(f.id(), Point{100, 100});
  d.settle();
  EXPECT_EQ(f.position(), (Point{start.x + 40, start.y + 30}));
}

// While the machine moves with the pointer the loop looks at it every few milliseconds, also
// when no motion is reported (the system drops one that ends where the last one ended in the
// window's coordinates, and a window manager reports neither its release nor always its
// steps); once the button is up, the loop waits for events alone again.
TEST(MachineMove, WhileTheMachineMovesTheLoopLooksAtItOftenAndAfterwardsNotAtAll) {
  for (const bool wm : {true, false}) {
    MachineDriver d;
    MachineProbe& f = d.f();
    d.platform.window(f.id())->set_wm_moves(wm);
    d.run(5000);
    const Point start = f.position();
    const Point felt{15, 300};
    d.platform.press(f.id(), felt);
    d.settle();
    ASSERT_TRUE(f.moving()) << wm;
    d.platform.waits = {};
    if (!wm) {
      // The pointer moves on with no motion reported.
      d.platform.warp_pointer(Point{start.x + felt.x + 30, start.y + felt.y + 20});
      d.run_until(
          [&] {
            return f.position() == Point{start.x + 30, start.y + 20};
          },
          "the machine to follow the pointer", 1000);
    } else {
      int looks = 0;
      d.run_until([&] { return ++looks == 5; }, "five looks at the moving machine", 1000);
    }
    EXPECT_EQ(d.platform.waits.untimed, 0u) << wm;
    EXPECT_GT(d.platform.waits.timed, 0u) << wm;
    EXPECT_LE(d.platform.waits.shortest_ms, 10) << wm;
    d.platform.release(f.id(), felt);
    d.run_until([&] { return !f.moving(); }, "the move to end with the release", 1000);
    d.platform.waits = {};
    int looks = 0;
    d.run_until([&] { return ++looks == 5; }, "five looks at the machine at rest again", 1000);
    EXPECT_EQ(d.platform.waits.timed, 0u) << wm;
  }
}

// A move is watched from its first real step, with the place it started from; a press that
// does not move the machine starts no watch, with a window manager or without one.
TEST(MachineMove, TheMoveIsWatchedFromItsFirstStepNotFromThePress) {
  struct Case {
    bool wm;
    Point by;
  };
  const Case cases[] = {{true, {0, 0}}, {true, {20, 10}}, {false, {0, 0}}, {false, {20, 10}}};
  for (const Case& c : cases) {
    MachineDriver d;
    MachineProbe& f = d.f();
    d.platform.window(f.id())->set_wm_moves(c.wm);
    const Point start = f.position();
    const Point felt{15, 300};
    d.platform.press(f.id(), felt);
    d.settle();
    const bool moves = c.by != Point{0, 0};
    if (moves) d.platform.move(f.id(), Point{felt.x + c.by.x, felt.y + c.by.y});
    d.settle();
    d.platform.release(f.id(), Point{felt.x + c.by.x, felt.y + c.by.y});
    d.settle();
    d.settle();
    EXPECT_EQ(f.position(), (Point{start.x + c.by.x, start.y + c.by.y})) << c.wm;
    EXPECT_FALSE(f.moving()) << c.wm;
    EXPECT_EQ(f.movewatch, moves) << c.wm << " " << c.by.x;
    if (moves) {
      EXPECT_EQ((Point{f.moveleft, f.movetop}), start) << c.wm;
    }
  }
}

// Each window of the application reports the restore; the player hears one click.
TEST_F(SpinTest, OneRestorePlaysOneClickHoweverManyWindowsReportIt) {
  d.form2->FormShow();
  d.form3->FormShow();
  d.settle();
  const int before = d.count("butt");
  for (EventType type : {EventType::WindowMinimized, EventType::WindowRestored}) {
    for (WindowId w : {f.id(), d.form2->id(), d.form3->id()}) {
      Event e;
      e.type = type;
      e.window = w;
      d.platform.queue(e);
    }
    d.settle();
  }
  EXPECT_EQ(d.count("butt") - before, 1);
  for (WindowId w : {f.id(), d.form2->id(), d.form3->id()})
    EXPECT_FALSE(d.platform.window(w)->minimized()) << w;
}

TEST_F(SpinTest, FirstPullStartsTheClockAndPullingLeavesItRunning) {
  EXPECT_EQ(f.Timer5.interval(), 0);
  d.pull();
  const std::uint64_t started = m.starttime;
  EXPECT_EQ(f.Timer5.interval(), 1000);
  d.finish_spin();
  d.pull();
  EXPECT_EQ(m.starttime, started);
}

TEST_F(SpinTest, StakeIsBookedWhateverTheBalance) {
  d.arrange([&](Machine& s) { s.balance = 1000; });
  d.pull();
  d.run_until([&] { return m.stakebooked; }, "the stake to be booked", 5000);
  EXPECT_EQ(m.balance, -1500);
}

}  // namespace
}  // namespace trombix
