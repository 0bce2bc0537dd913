// The game clock, the loss at one hour and the win sequence, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/clock.h"
#include "highscore/form2.h"
#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/services/resources.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

class ClockTest : public ::testing::Test {
 protected:
  // Moves the game's start back, so the clock has run for elapsed_ms at this instant.
  void played_for(std::uint64_t elapsed_ms) {
    d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - elapsed_ms; });
  }
  std::string shown() { return f.Label2.text(); }
  // The hour runs out at the first millisecond at which cond holds: the clock's next tick
  // comes at once and finds an hour elapsed.
  void lose_when(std::function<bool()> cond) {
    d.every_ms([this, cond] {
      if (lost_on_cue || !cond()) return;
      lost_on_cue = true;
      played_for(3600000);
      f.Timer5.set_interval(1);
    });
  }
  bool lost_on_cue = false;

  // Whether the window shows the picture of e where e lies (its ground showing through).
  bool in_window(const Image& e, const char* picture) { return d.shows(e, load_picture(picture), true); }
  // The machine as the player sees it when the game is lost, or still on: the time-up sign
  // and the restart button in place of the lever.
  void expect_lost_look(bool lost) {
    EXPECT_EQ(in_window(f.Image5, "form1/Image5"), lost);
    EXPECT_EQ(in_window(f.hebel, "form1/hebel"), !lost);
    EXPECT_EQ(d.shows(f.nochmal, test::strip_frame("form1/nochmal_up", 0, f.nochmal.width()), true), lost);
  }

  // Runs until the clock has just ticked; the next tick comes 1,000 ms from now.
  void sync_with_clock() {
    const std::string before = shown();
    d.run_until([&] { return shown() != before; }, "the clock's next tick", 2000);
  }

  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();
};

TEST(ClockFormat, HoursMinutesSeconds) {
  EXPECT_EQ(formatelapsed(0), "00:00:00");
  EXPECT_EQ(formatelapsed(999), "00:00:00");
  EXPECT_EQ(formatelapsed(1000), "00:00:01");
  EXPECT_EQ(formatelapsed(3599999), "00:59:59");
  EXPECT_EQ(formatelapsed(3600000), "01:00:00");
}

TEST_F(ClockTest, StandsUntilTheFirstPullThenRunsOnBetweenSpins) {
  const Bitmap at_start = d.shown(f.Label2);
  d.run(5000);
  EXPECT_EQ(shown(), "00:00:00");
  EXPECT_EQ(f.Label1.text(), "00:00:00");
  EXPECT_EQ(d.shown(f.Label2), at_start);  // the window's clock stands too
  d.pull();
  const std::uint64_t pulled = m.starttime;
  d.run_until([&] { return shown() != "00:00:00"; }, "the clock's first second", 2000);
  EXPECT_EQ(shown(), "00:00:01");
  EXPECT_NE(d.shown(f.Label2), at_start);  // and shows the second
  EXPECT_EQ(d.loop.now_ms() - pulled, 1000u);
  d.finish_spin();
  d.run(20000);  // between spins the clock goes on
  EXPECT_EQ(shown(), formatelapsed(d.loop.now_ms() - pulled));
  EXPECT_EQ(f.Timer5.interval(), 1000);
}

// At rest the machine and its companions run no timer but the clock: the loop waits for an
// event alone while the clock stands, and wakes once a second while it runs.
TEST_F(ClockTest, AtRestOnlyTheRunningClockWakesTheLoop) {
  d.form3->FormShow();
  d.run(5000);  // whatever the start and the info page's showing set going is over
  d.platform.waits = {};
  int looks = 0;
  d.run_until([&] { return ++looks == 20; }, "twenty looks at the machine at rest", 1000);
  EXPECT_EQ(d.platform.waits.timed, 0u);
  EXPECT_EQ(d.platform.waits.untimed, 19u);

  d.pull();
  d.finish_spin();
  d.run(5000);  // the spin's effects are over
  sync_with_clock();
  const std::uint64_t from = d.loop.now_ms();
  const std::string before = shown();
  d.platform.waits = {};
  d.run_until([&] { return d.platform.waits.timed + d.platform.waits.untimed == 10; },
              "ten waits of the loop", 20000);
  EXPECT_EQ(d.platform.waits.untimed, 0u);
  EXPECT_EQ(d.platform.waits.shortest_ms, 1000);
  EXPECT_EQ(d.loop.now_ms() - from, 10000u);
  EXPECT_EQ(shown(), formatelapsed(d.loop.now_ms() - m.starttime));
  EXPECT_NE(shown(), before);
}

TEST_F(ClockTest, TheLastSecondBeforeTheHourChangesNothing) {
  d.pull();
  d.finish_spin();
  sync_with_clock();
  played_for(3599000 - 1000);  // the next tick shows 00:59:59
  d.run(1000);
  EXPECT_EQ(shown(), "00:59:59");
  EXPECT_FALSE(m.gameover);
  EXPECT_TRUE(f.hebel.visible());
}

// The hour is a number of milliseconds, not of the clock's ticks: a tick that comes late, one
// millisecond short of the hour, still finds the game on.
TEST_F(ClockTest, TheHoursLastMillisecondIsStillPlayed) {
  d.pull();
  d.finish_spin();
  sync_with_clock();
  played_for(3599999 - 1000);
  d.run(1000);
  EXPECT_EQ(shown(), "00:59:59");
  EXPECT_FALSE(m.gameover);
  EXPECT_TRUE(f.hebel.visible());
  EXPECT_FALSE(f.Image5.visible());
  EXPECT_FALSE(f.nochmal.visible());
  EXPECT_EQ(d.count("ende"), 0);
  expect_lost_look(false);
}

TEST_F(ClockTest, TimeRunningOutBetweenSpinsOffersTheRestartAtOnce) {
  d.pull();
  d.finish_spin();
  const std::int32_t balance = m.balance;
  sync_with_clock();
  played_for(3600000 - 1000);
  d.run(1000);
  EXPECT_EQ(shown(), "01:00:00");
  EXPECT_TRUE(m.gameover);
  EXPECT_TRUE(f.nochmal.visible());
  EXPECT_TRUE(f.Image5.visible());
  EXPECT_TRUE(f.verloren.visible());
  EXPECT_FALSE(f.hebel.visible());
  EXPECT_FALSE(f.mille.visible());
  EXPECT_TRUE(f.pb2.visible());
  EXPECT_EQ(f.Timer5.interval(), 0);
  EXPECT_EQ(m.balance, balance);
  EXPECT_EQ(d.effects().back(), "ende");
  expect_lost_look(true);
  // Nothing sounds any more, and the lever cannot be pulled.
  const std::size_t sounds = d.sounds().size();
  d.pull();
  d.run(5000);
  EXPECT_EQ(d.sounds().size(), sounds);
  EXPECT_EQ(shown(), "01:00:00");
}

TEST_F(ClockTest, ALateTickPastTheHourStillLoses) {
  d.pull();
  d.finish_spin();
  played_for(3600000 + 4000);
  d.run(1000);
  EXPECT_TRUE(m.gameover);
}

TEST_F(ClockTest, TimeRunningOutWhileReelsTurnEndsTheSpinUnpaid) {
  d.rig(10, 10, 10);  // would pay
  d.pull();
  sync_with_clock();  // the first tick, a second into the spin
  played_for(3600000 - 1000);
  d.run(1000);
  EXPECT_TRUE(m.gameover);
  EXPECT_EQ(m.stopmask, 7);
  EXPECT_FALSE(f.alle());
  EXPECT_FALSE(f.nochmal.visible());  // the spin is still running
  d.run_until([&] { return f.alle(); }, "every reel to rest after the hour", 20000);
  EXPECT_TRUE(f.nochmal.visible());
  EXPECT_EQ(m.balance, 497500);
  EXPECT_FALSE(f.hebel.visible());
  EXPECT_EQ(d.count("stern"), 0);
  EXPECT_EQ(d.effects().back(), "ende");
  // After the stake's roll: the drum roll closes as the hour ends, before the sign's sound;
  // the reels brake in silence, the forced stop's bump too, and close it once more at rest.
  const auto after_stake = std::find(d.sounds().begin(), d.sounds().end(), "rei");
  ASSERT_NE(after_stake, d.sounds().end());
  EXPECT_EQ(std::vector<std::string>(after_stake + 1, d.sounds().end()),
            (std::vector<std::string>{"music close", "ende", "music close"}));
  expect_lost_look(true);
}

TEST_F(ClockTest, TimeRunningOutWhileAStarGrowsEndsTheEvaluation) {
  d.rig(5, 5, 3);
  d.arrange([&](Machine& s) { s.fieldbet = {5, 0, 0}; });
  lose_when([&] { return f.stn.visible() && f.stn.width() >= 90; });  // half way through a star
  d.spin_and_stop();
  d.finish_spin();
  ASSERT_TRUE(lost_on_cue);
  EXPECT_TRUE(m.gameover);
  EXPECT_FALSE(f.stn.visible());
  EXPECT_EQ(m.balance, 497500);  // nothing more was booked
  EXPECT_EQ(d.count("jo"), 0);
  EXPECT_TRUE(f.nochmal.visible());
}

TEST_F(ClockTest, TimeRunningOutDuringARollLetsTheRollFinishAndBooksNothingMore) {
  d.rig(5, 5, 3);
  d.arrange([&](Machine& s) { s.fieldbet = {0, 0, 3}; });  // a side bet that would pay after the combination
  lose_when([&] { return d.count("jo") == 1 && !f.Timer6.standing(); });  // the prize's roll
  d.spin_and_stop();
  d.finish_spin();
  ASSERT_TRUE(lost_on_cue);
  EXPECT_TRUE(m.gameover);
  EXPECT_EQ(m.balance, 497500 + 10000);  // the running roll's amount stays booked
  EXPECT_EQ(d.count("jo"), 1);           // the side bet is not evaluated
  EXPECT_TRUE(f.Timer6.standing());
  EXPECT_TRUE(f.nochmal.visible());
}

// The booking that reaches the goal wins the game: a clock tick that finds the hour gone while
// that booking still rolls comes too late, from the hour's first millisecond on; one that
// comes a millisecond before shows the time, and the game is won all the same.
TEST(ClockWin, TheHourEndingDuringTheWinningRollLeavesTheGameWon) {
  struct Case {
    std::uint64_t elapsed_at_tick;
    const char* shows;  // nullptr: the clock stands at the booking's time
  };
  const Case cases[] = {{3599999, "00:59:59"}, {3600000, nullptr}, {3600001, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed_at_tick);
    MachineDriver d;
    MachineProbe& f = d.f();
    const Machine& m = d.m();
    bool on_cue = false;
    std::string at_booking;
    d.every_ms([&] {
      if (on_cue || m.balance < 1000000 || f.Timer6.standing()) return;
      on_cue = true;
      at_booking = f.Label2.text();
      // The clock's tick comes in a millisecond, and finds elapsed_at_tick gone.
      d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() + 1 - c.elapsed_at_tick; });
      if (f.Timer5.interval() != 0) f.Timer5.set_interval(1);
    });
    d.arrange([&](Machine& s) { s.balance = 852500; });
    d.rig(10, 10, 10);
    d.spin_and_stop();
    d.finish_spin();
    ASSERT_TRUE(on_cue);
    EXPECT_FALSE(m.gameover);
    EXPECT_EQ(m.balance, 1000000);
    EXPECT_FALSE(f.Image5.visible());
    EXPECT_FALSE(f.verloren.visible());
    EXPECT_TRUE(f.gewonnen.visible());
    EXPECT_TRUE(f.winner.visible());
    const std::string stood = c.shows ? c.shows : at_booking;
    EXPECT_EQ(f.Label2.text(), stood);  // the clock stood from the booking (or that tick) on
    EXPECT_EQ(d.count("ende"), 0);
    d.run(3000);
    EXPECT_EQ(f.m.wincount, 15);
    EXPECT_TRUE(d.form2->visible());
    EXPECT_FALSE(d.form2->viewmode);
    EXPECT_FALSE(m.gameover);
    EXPECT_EQ(f.Label2.text(), stood);
  }
}

TEST_F(ClockTest, RestartShowsZeroAndTheNextPullStartsTheClock) {
  d.pull();
  d.finish_spin();
  played_for(3600000);
  d.run(1000);
  ASSERT_TRUE(m.gameover);
  d.press(f.nochmal, Point{60, 20});
  d.release(f.nochmal, Point{60, 20});
  d.settle();
  EXPECT_FALSE(m.gameover);
  EXPECT_EQ(m.balance, 500000);
  EXPECT_EQ(shown(), "00:00:00");
  EXPECT_TRUE(f.hebel.visible());
  EXPECT_FALSE(f.nochmal.visible());
  EXPECT_EQ(d.effects().back(), "start");
  expect_lost_look(false);
  d.run(3000);
  EXPECT_EQ(shown(), "00:00:00");  // stands until the next pull
  d.pull();
  const std::uint64_t pulled = m.starttime;
  d.run_until([&] { return shown() != "00:00:00"; }, "the clock's first second after the restart", 2000);
  EXPECT_EQ(shown(), "00:00:01");
  EXPECT_EQ(d.loop.now_ms() - pulled, 1000u);
}

TEST_F(ClockTest, WinSequenceJumpsFifteenTimesThenOpensTheListForEntry) {
  std::vector<Point> jumps;
  std::vector<std::uint64_t> at;
  std::vector<Point> shown_at;
  int toggles = 0;
  bool red = false;
  int ticks = 0;
  // What the window shows of it: the star at each of its places (the last tick takes it away),
  // the red winner at each toggle.
  const Bitmap star = load_picture("form1/regi"), red_winner = load_picture("form1/winn2");
  int stars_seen = 0, red_seen = 0;
  d.every_ms([&] {
    if (f.m.wincount != ticks && f.m.wincount > 0) {
      ticks = f.m.wincount;
      jumps.push_back(Point{f.Image6.left(), f.Image6.top()});
      at.push_back(d.loop.now_ms());
      stars_seen += d.shows(f.Image6, star, true) == f.Image6.visible();
    }
    if (f.winn2.visible() != red) {
      red = f.winn2.visible();
      ++toggles;
      red_seen += d.shows(f.winn2, red_winner, true) == red;
    }
    // Wherever the star shows, from the first moment on, it stands where it may jump to.
    if (f.Image6.visible()) shown_at.push_back(Point{f.Image6.left(), f.Image6.top()});
  });
  d.arrange([&](Machine& s) { s.balance = 852500; });
  d.rig(10, 10, 10);
  d.spin_and_stop();
  d.finish_spin();
  const std::string final_time = shown();
  d.run(5000);
  ASSERT_EQ(jumps.size(), 15u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 125u);
  const Size client = f.client_size();
  ASSERT_FALSE(shown_at.empty());
  jumps.insert(jumps.end(), shown_at.begin(), shown_at.end());
  for (const Point& p : jumps) {
    EXPECT_GE(p.x, 60);
    EXPECT_LE(p.x, client.width - 61);
    EXPECT_GE(p.y, 60);
    EXPECT_LE(p.y, client.height - 41);
  }
  EXPECT_EQ(f.m.wincount, 15);
  EXPECT_EQ(toggles, 8);
  EXPECT_EQ(stars_seen, 15);
  EXPECT_EQ(red_seen, 8);
  EXPECT_EQ(d.effects().back(), "gew");
  EXPECT_FALSE(f.winn2.visible());  // 8 toggles end hidden
  EXPECT_FALSE(f.Image6.visible());
  EXPECT_TRUE(d.form2->visible());
  EXPECT_FALSE(d.form2->viewmode);
  // After a win the clock never ticks again.
  EXPECT_EQ(f.Timer5.interval(), 0);
  EXPECT_EQ(shown(), final_time);
}

}  // namespace
}  // namespace trombix
