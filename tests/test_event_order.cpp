// The rules in orders of events that play seldom brings: the hour's last tick in the pull's own
// pump, the machine closed in the middle of a spin, the focus lost mid-drag, and what each
// wait shows before it blocks. On the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/style.h"
#include "core/clock.h"
#include "core/payout.h"
#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/services/resources.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

class EventOrder : public ::testing::Test {
 protected:
  std::string shown() { return f.Label2.text(); }
  void played_for(std::uint64_t elapsed_ms) {
    d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - elapsed_ms; });
  }
  // Runs until the clock has just ticked: the next tick falls due 1,000 ms from now.
  void sync_with_clock() {
    const std::string before = shown();
    d.run_until([&] { return shown() != before; }, "the clock's next tick", 2000);
  }
  void click(const Element& e, Point at = Point{10, 8}) {
    d.press(e, at);
    d.release(e, at);
  }
  bool any_reel_turns() { return !f.Timer1.standing() || !f.Timer2.standing() || !f.Timer3.standing(); }
  std::vector<std::string> sounds_since(std::size_t from) {
    return {d.sounds().begin() + static_cast<std::ptrdiff_t>(from), d.sounds().end()};
  }

  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();
};

// The clock's last tick falls due at the very instant of the press on the lever: the pull's
// first pump serves it, and the loss must stand.
TEST_F(EventOrder, TheHourRunningOutInThePullsOwnPumpLeavesTheGameLost) {
  d.pull();
  d.finish_spin();
  const std::int32_t balance = m.balance;
  d.move(f.hebel, d.knob());
  d.settle();
  d.settle();
  ASSERT_TRUE(m.handshown);
  sync_with_clock();
  played_for(3600000 - 1000);
  // The press comes with the tick: both fall due 1,000 ms from now, the press first.
  d.platform.press(f.id(), f.hebel.to_window(d.knob()), MouseButton::Left, 1000);
  d.platform.release(f.id(), f.hebel.to_window(d.knob()), MouseButton::Left, 1000);
  const std::size_t before = d.sounds().size();
  d.run(1000);
  ASSERT_TRUE(m.gameover);
  d.run(10000);
  EXPECT_EQ(shown(), "01:00:00");  // the clock stands at the hour
  EXPECT_EQ(f.Timer5.interval(), 0);
  EXPECT_EQ(m.balance, balance);  // no stake taken
  EXPECT_FALSE(any_reel_turns());
  EXPECT_TRUE(f.Image5.visible());
  EXPECT_TRUE(f.verloren.visible());
  EXPECT_TRUE(f.nochmal.visible());
  EXPECT_FALSE(f.hebel.visible());
  EXPECT_FALSE(f.hebelu.visible());
  for (int k = 0; k < kReels; ++k) EXPECT_EQ(f.knopf(k).cursor(), kArrow) << "stop button " << k + 1;
  EXPECT_FALSE(f.form.window_captured());
  // The pull's click and the end sound, and no drum roll after them.
  const std::vector<std::string> after = sounds_since(before);
  EXPECT_EQ(std::count(after.begin(), after.end(), "music play"), 0);
  EXPECT_EQ(d.effects().back(), "ende");
  EXPECT_TRUE(f.info.enabled());

  // A new game starts clean: its balance is the start's, and nothing of the cut pull pays.
  click(f.nochmal);
  d.run(20000);
  EXPECT_EQ(m.balance, kStartBalance);
  EXPECT_FALSE(m.gameover);
  EXPECT_EQ(shown(), "00:00:00");  // the clock waits for the new game's first pull
  d.pull();
  d.finish_spin();
  EXPECT_LE(m.balance, kStartBalance + kStake + 150000 + 3 * kSideBetPrize);
  EXPECT_GE(m.balance, kStartBalance + kStake);
}

// The machine's close, at each stage of a paying spin with a matching bet, ends the game there:
// nothing more sounds, is booked, shown or evaluated, and the spin's waits return at once.
TEST_F(EventOrder, ClosingTheMachineMidSpinEndsEverythingAtOnce) {
  struct Stage {
    const char* what;
    std::function<bool(MachineProbe&)> reached;
  };
  const std::vector<Stage> stages = {
      {"the reels turning", [](MachineProbe& p) { return !p.Timer1.standing() && p.m.stakebooked; }},
      {"a star growing", [](MachineProbe& p) { return p.stn.visible(); }},
      {"the intermediate sum standing", [](MachineProbe& p) { return p.Label3.visible(); }},
      {"the prize rolling", [](MachineProbe& p) { return p.m.spindone && !p.Timer6.standing(); }},
  };
  for (const Stage& stage : stages) {
    for (bool by_button : {true, false}) {
      SCOPED_TRACE(std::string(stage.what) +
                   (by_button ? ", by the close button" : ", by the window manager"));
      MachineDriver x;
      MachineProbe& p = x.f();
      x.rig(4, 4, 4);
      x.pull();
      std::size_t sounds_at_close = 0;
      std::int32_t balance_at_close = 0;
      std::uint64_t closed_at = 0;
      std::size_t sounds_before_close = 0;
      x.every_ms([&] {
        if (closed_at != 0 || !stage.reached(p)) return;
        closed_at = x.loop.now_ms();
        balance_at_close = p.m.balance;
        sounds_before_close = x.sounds().size();
        if (by_button) {
          x.press(p.aus, Point{10, 8});
          x.release(p.aus, Point{10, 8});
        } else {
          Event close;
          close.type = EventType::CloseRequest;
          close.window = p.id();
          x.platform.queue(close);
        }
      });
      x.run_until([&] { return p.closed(); }, "the machine to close", 15000);
      ASSERT_NE(closed_at, 0u);
      // The waits of the spin returned with the close.
      EXPECT_LE(x.loop.now_ms() - closed_at, 20u);
      sounds_at_close = x.sounds().size();
      // The close button's click plays to its end before the machine goes; the roll is closed
      // whichever way the machine closed, and nothing else sounds.
      std::vector<std::string> heard(x.sounds().begin() + static_cast<std::ptrdiff_t>(sounds_before_close),
                                     x.sounds().end());
      ASSERT_FALSE(heard.empty());
      EXPECT_EQ(heard.back(), "music close");
      std::erase(heard, "music close");
      EXPECT_EQ(heard, by_button ? std::vector<std::string>{"butt wait"} : std::vector<std::string>{});
      EXPECT_FALSE(x.platform.window(p.id())->visible());
      x.run(10000);
      EXPECT_EQ(x.sounds().size(), sounds_at_close);
      EXPECT_EQ(p.m.balance, balance_at_close);
      EXPECT_FALSE(p.grins.visible());
      EXPECT_FALSE(p.verloren.visible());
      for (Timer* t : {&p.Timer1, &p.Timer2, &p.Timer3, &p.Timer4, &p.Timer5, &p.Timer6, &p.Timer7}) {
        EXPECT_TRUE(t->standing());
      }
      EXPECT_FALSE(p.visible());
    }
  }
}

// Every wait of a paying spin blocks only once what the rules showed before it is painted and
// presented: the intermediate sum is on the screen for its whole 1.2 s, the last reel's
// resting picture during the pause that follows it.
TEST_F(EventOrder, EveryWaitBlocksOnlyOnceWhatChangedIsOnTheScreen) {
  std::vector<std::string> late;
  std::uint64_t sum_presented = 0, sum_shown = 0;
  d.platform.on_block = [&](bool sleep) {
    for (const Window* w : {static_cast<const Window*>(&f.form), static_cast<const Window*>(d.form2.get()),
                            static_cast<const Window*>(d.form3.get())}) {
      if (w->paint_due())
        late.push_back((sleep ? "a sleep at " : "a wait at ") + std::to_string(d.loop.now_ms()));
    }
    if (sum_presented == 0 && f.Label3.visible()) sum_presented = d.loop.now_ms();
  };
  d.every_ms([&] {
    if (sum_shown == 0 && f.Label3.visible()) sum_shown = d.loop.now_ms();
  });
  d.rig(4, 4, 4);
  d.spin_and_stop();
  d.finish_spin();
  EXPECT_EQ(late, std::vector<std::string>{});
  ASSERT_NE(sum_shown, 0u);
  EXPECT_NE(sum_presented, 0u);
}

// The focus goes to another window in the middle of a drag: the release lands there, so the
// fruit goes home as a release away from the fields would send it, and the pointer is free.
TEST_F(EventOrder, AFruitInTheAirGoesHomeWhenTheFocusLeaves) {
  d.press(f.pb1, Point{80, 60});
  d.settle();
  ASSERT_TRUE(f.Panel1.visible());
  const Point field{f.Feld1.left() + 20 + f.m.grab.x, f.Feld1.top() + 10 + f.m.grab.y};
  d.platform.move(f.id(), field);
  d.settle();
  Event lost;
  lost.type = EventType::FocusLost;
  lost.window = f.id();
  d.platform.queue(lost);
  d.run(3000);
  EXPECT_FALSE(f.Panel1.visible());
  EXPECT_FALSE(m.fruitdrag);
  EXPECT_FALSE(m.fruitshown);
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
  EXPECT_FALSE(d.platform.window(f.id())->confinement().has_value());
  EXPECT_EQ(d.effects().back(), "tas");
  EXPECT_EQ(d.effects(), (std::vector<std::string>{"bell", "zur", "tas"}));
  // In the window the fruit is home in its cell and no field shows a bet.
  EXPECT_TRUE(test::shows_fruit(d.shown(f.pb1), 0, 1));
  EXPECT_FALSE(d.shows(f.innen1, f.innen1.picture()));
  // The release comes later, elsewhere: nothing lands, and the palette gives the next fruit.
  d.platform.release(f.id(), field);
  d.settle();
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
  d.press(f.pb1, Point{80, 60});
  d.settle();
  EXPECT_TRUE(f.Panel1.visible());
}

// The release of the drag's button went to another window unseen: the next move over the
// fruit finds the button up, and the fruit goes home.
TEST_F(EventOrder, AFruitWhoseReleaseWasMissedGoesHomeAtTheNextMove) {
  d.press(f.pb1, Point{80, 60});
  d.settle();
  ASSERT_TRUE(f.Panel1.visible());
  // Released over another program's window, which the game does not see.
  const WindowId elsewhere = 4000;
  d.platform.release(elsewhere, Point{5, 5});
  d.platform.move(f.id(), Point{300, 300});
  d.run(3000);
  EXPECT_FALSE(f.Panel1.visible());
  EXPECT_FALSE(m.fruitdrag);
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
}

// A stop button held while the focus leaves is let go, as its release would: its reel gets
// its stop request and the button no longer shows pressed.
TEST_F(EventOrder, AHeldStopButtonIsLetGoWhenTheFocusLeaves) {
  d.pull();
  ASSERT_TRUE(any_reel_turns());
  d.press(f.knopf2, Point{30, 30});
  d.settle();
  ASSERT_TRUE(m.stopheld[1]);
  EXPECT_FALSE(m.stopped(1));
  Event lost;
  lost.type = EventType::FocusLost;
  lost.window = f.id();
  d.platform.queue(lost);
  d.settle();
  EXPECT_FALSE(m.stopheld[1]);
  EXPECT_TRUE(m.stopped(1));
  EXPECT_EQ(f.knopf2.cursor(), kArrow);
  // The button shows done in the window, and letting it go is silent: its blib came with the press.
  EXPECT_TRUE(d.shows(f.knopf2, load_picture("kno"), true));
  EXPECT_EQ(d.count("blib"), 1);
  d.finish_spin();
  EXPECT_TRUE(m.spindone);
}

// A right or middle press on the lever's green ground is handed on as a left one: where the
// machine follows the pointer itself, it moves until that button is released.
TEST_F(EventOrder, ARightOrMiddlePressOnTheLeverGroundMovesTheIdleMachine) {
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    MachineDriver x;
    MachineProbe& p = x.f();
    x.platform.window(p.id())->set_wm_moves(false);
    const Point ground{2, p.hebel.picture().height() - 2};
    const Point from = p.position();
    x.press(p.hebel, ground, button);
    x.settle();
    x.move(p.hebel, Point{ground.x + 40, ground.y + 30});
    x.run(50);
    EXPECT_EQ(p.position(), (Point{from.x + 40, from.y + 30}));
    x.release(p.hebel, Point{ground.x + 40, ground.y + 30}, button);
    x.run(50);
    EXPECT_FALSE(p.moving());
    const Point moved = p.position();
    x.move(p.hig, Point{100, 600});
    x.run(50);
    EXPECT_EQ(p.position(), moved);  // released, the machine stays
    EXPECT_TRUE(p.alle());           // and no spin started
  }
}

// After a winning completion the palette lies grey under the win: its arrows stay off until
// the list has come and gone.
TEST_F(EventOrder, TheArrowsStayOffOverTheGreyPaletteOfAWonGame) {
  d.arrange([](Machine& s) { s.balance = 852500; });
  d.rig(10, 10, 10);
  d.spin_and_stop();
  d.run_until([&] { return m.spindone; }, "the winning spin's completion", 20000);
  EXPECT_TRUE(f.pb2.visible());
  bool live = false;
  d.every_ms([&] {
    if (!d.form2->visible()) live = live || f.noben.enabled() || f.nunten.enabled();
  });
  d.run_until([&] { return d.form2->visible(); }, "the list to open for the entry", 5000);
  EXPECT_FALSE(live);
}

// A tick of the clock during the winning roll still counts: the list records the clock as it
// stood when the win sequence began, and the machine's clock stops there.
TEST_F(EventOrder, TheWonTimeIsTheClockAsTheWinSequenceBegins) {
  d.arrange([](Machine& s) { s.balance = 852500; });
  d.rig(10, 10, 10);
  d.pull();
  std::string at_roll, at_win;
  bool ticked_in_roll = false;
  d.every_ms([&] {
    if (at_roll.empty() && m.balance >= kGoal && !f.Timer6.standing()) {
      at_roll = shown();
      // The clock's next tick comes now, in the roll, five seconds on.
      d.arrange([&](Machine& s) { s.starttime -= 5000; });
      if (f.Timer5.interval() != 0) f.Timer5.set_interval(1);
    }
    if (!at_roll.empty() && !ticked_in_roll && shown() != at_roll) ticked_in_roll = !f.Timer6.standing();
    if (at_win.empty() && f.gewonnen.visible()) at_win = shown();
  });
  for (int k = 0; k < kReels; ++k) {
    d.press(f.knopf(k), Point{30, 30});
    d.release(f.knopf(k), Point{30, 30});
  }
  d.run_until([&] { return !at_win.empty(); }, "the win sequence", 20000);
  ASSERT_FALSE(at_roll.empty());
  EXPECT_TRUE(ticked_in_roll);
  EXPECT_NE(at_win, at_roll);
  d.run_until([&] { return d.form2->visible(); }, "the list to open for the entry", 5000);
  EXPECT_EQ(f.form.elapsedtext(), at_win);
  d.run(5000);
  EXPECT_EQ(shown(), at_win);  // the clock stands from the win on
  EXPECT_EQ(f.Timer5.interval(), 0);
  EXPECT_FALSE(m.gameover);
}

}  // namespace
}  // namespace trombix
