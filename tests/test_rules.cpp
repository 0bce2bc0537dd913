// The rules alone, against a stand-in for the machine's window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "arrange.h"
#include "core/clock.h"
#include "core/format.h"
#include "fake_view.h"

namespace trombix {
namespace {

class Rules : public ::testing::Test {
 protected:
  Rules() {
    view.game = &game;
    game.makestrips();
    game.makesumme(kRedrawOnly);
  }

  void rig(symbol r1, symbol r2, symbol r3) {
    const symbol r[] = {r1, r2, r3};
    test::arrange(game, [&](Machine& s) {
      for (int k = 0; k < kReels; ++k) s.reelorder[k].fill(r[k]);
    });
  }
  // The pointer comes over the knob, and the lever is pressed there.
  void pull() {
    view.lever_at = LeverPoint{true, false};
    game.mkursor(view.lever_at);
    game.druck(view.lever_at);
  }
  // Lifts the fruit of palette cell `cell` and drops it with its corner at `corner`.
  void drag(int cell, Point corner) {
    view.pointerat = Point{kPaletteLeft + 80, kPaletteTop + cell * kCellHeight + 60};
    game.pick(true, cell * kCellHeight + 60);
    const Point grab = game.state().grab;
    view.pointerat = Point{corner.x + grab.x, corner.y + grab.y};
    game.fruitmove(true);
    game.drop(true);
  }
  int count(const std::string& effect) const {
    return static_cast<int>(std::count(snd.played.begin(), snd.played.end(), effect));
  }

  fake::FakeView view;
  fake::FakeEffects snd;
  Game game{view, snd};
};

TEST_F(Rules, AWholeSpinWithAPairAndASideBet) {
  drag(1, Point{kBetLeft[0], 460});  // fruit 2 on the first field
  ASSERT_EQ(game.state().fieldbet[0], 2);
  EXPECT_EQ(view.bets[0], 2);
  EXPECT_FALSE(view.fruitshown);
  EXPECT_FALSE(view.confined);
  rig(2, 2, 7);
  pull();
  EXPECT_EQ(game.state().balance, 497500);
  EXPECT_EQ(view.balance, formatamount(497500));
  EXPECT_EQ(view.stops, (std::array<StopLook, kReels>{StopLook::live, StopLook::live, StopLook::live}));
  EXPECT_EQ(view.questions, (std::array<bool, kReels>{false, true, true}));  // the bet field has none
  EXPECT_FALSE(view.enabled[Button::liste]);
  for (int k = 0; k < kReels; ++k) {
    game.stoppress(k);
    game.stoprelease(k);
  }
  ASSERT_TRUE(view.run_until([&] { return game.state().spindone && game.state().leverready; }, 20000));
  // The pair pays 10,000 with stars over reels 1 and 2; the bet pays 50,000 with a star over its
  // field and its reel.
  EXPECT_EQ(view.stars, (std::vector<int>{0, 1, 3, 0}));
  EXPECT_EQ(view.sums, (std::vector<std::int32_t>{10000, 50000}));
  EXPECT_EQ(game.state().balance, 557500);
  EXPECT_EQ(view.balance, formatamount(557500));
  EXPECT_TRUE(view.sights[Sight::smile]);
  EXPECT_EQ(count("ee"), 1);
  EXPECT_EQ(count("fail"), 0);
  EXPECT_EQ(count("rei"), 3);  // the stake, the pair and the bet roll
  EXPECT_EQ(view.leverlook, Lever::up);
  EXPECT_EQ(view.stops, (std::array<StopLook, kReels>{StopLook::dead, StopLook::dead, StopLook::dead}));
  EXPECT_EQ(game.state().stopmask, kBetweenSpins);
  EXPECT_TRUE(view.enabled[Button::liste]);
  EXPECT_TRUE(view.enabled[Button::noben]);
  EXPECT_FALSE(view.enabled[Button::nunten]);
  // The bet stays for the next spin.
  EXPECT_EQ(game.state().fieldbet[0], 2);
}

TEST_F(Rules, APullNeedsTheHandAndAFreeMachine) {
  struct Case {
    const char* what;
    LeverPoint at;
    bool fruit_in_air;
    int moves;  // a press on the green ground moves the machine
  };
  const Case cases[] = {
      {"off the knob", LeverPoint{false, false}, false, 0},
      {"on the ground", LeverPoint{false, true}, false, 1},
      {"a fruit in the air", LeverPoint{true, false}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::FakeView v;
    fake::FakeEffects s;
    Game g(v, s);
    v.game = &g;
    test::arrange(g, [&](Machine& m) { m.fruitshown = c.fruit_in_air; });
    g.mkursor(c.at);
    g.druck(c.at);
    EXPECT_EQ(g.state().balance, kStartBalance);
    EXPECT_TRUE(g.alle());
    EXPECT_TRUE(s.played.empty());
    EXPECT_EQ(v.moves, c.moves);
    EXPECT_EQ(g.pressmoves(false, true, c.at), c.moves == 1);
  }
}

TEST_F(Rules, TheHourRunsOutBetweenSpinsAndTheRestartGivesEverythingBack) {
  pull();
  ASSERT_TRUE(view.run_until([&] { return game.state().spindone && game.state().leverready; }));
  const std::int32_t balance = game.state().balance;
  view.run(static_cast<int>(kTimeLimitMs));
  EXPECT_TRUE(game.state().gameover);
  EXPECT_EQ(view.time, "01:00:00");
  EXPECT_TRUE(view.sights[Sight::timeup]);
  EXPECT_TRUE(view.sights[Sight::lost]);
  EXPECT_FALSE(view.sights[Sight::goal]);
  EXPECT_EQ(view.leverlook, Lever::hidden);
  EXPECT_TRUE(view.nochmalshown);
  EXPECT_EQ(view.lists, 0);
  EXPECT_EQ(count("ende"), 1);
  EXPECT_FALSE(game.state().clockrunning);
  // Nothing runs on: an hour later nothing has changed.
  const std::size_t played = snd.played.size();
  view.run(60000);
  EXPECT_EQ(snd.played.size(), played);
  EXPECT_EQ(game.state().balance, balance);

  game.restart();
  EXPECT_FALSE(game.state().gameover);
  EXPECT_EQ(game.state().balance, kStartBalance);
  EXPECT_EQ(view.balance, formatamount(kStartBalance));
  EXPECT_EQ(view.time, "00:00:00");
  EXPECT_TRUE(view.sights[Sight::goal]);
  EXPECT_FALSE(view.sights[Sight::timeup]);
  EXPECT_EQ(view.leverlook, Lever::up);
  EXPECT_FALSE(view.nochmalshown);
  pull();
  EXPECT_EQ(game.state().balance, kStartBalance + kStake);
}

TEST_F(Rules, TheWinningBookingStopsTheClockJumpsTheStarAndOpensTheList) {
  // the prize after the stake reaches the goal
  test::arrange(game, [](Machine& m) { m.balance = kGoal - 100000 - kStake; });
  rig(3, 3, 3);  // three equal fruits pay 100,000
  pull();
  ASSERT_TRUE(view.run_until([&] { return game.state().spindone; }, 20000));
  EXPECT_EQ(game.state().balance, kGoal);
  EXPECT_TRUE(view.sights[Sight::won]);
  EXPECT_TRUE(view.sights[Sight::winstar]);
  EXPECT_FALSE(game.state().clockrunning);
  EXPECT_EQ(view.leverlook, Lever::hidden);
  EXPECT_EQ(count("gew"), 1);
  EXPECT_EQ(view.lists, 0);
  // Fifteen jumps of 125 ms, the bars toggling on every odd one; then the list opens.
  view.run(125);
  EXPECT_TRUE(view.sights[Sight::winnerred]);
  view.run(13 * 125);
  EXPECT_EQ(view.lists, 0);
  view.run(125);
  EXPECT_EQ(game.state().wincount, 15);
  EXPECT_EQ(view.lists, 1);
  EXPECT_FALSE(view.sights[Sight::winnerred]);  // eight toggles end where they began
  EXPECT_FALSE(view.sights[Sight::winstar]);
  // The hour cannot end a won game.
  view.run(static_cast<int>(kTimeLimitMs));
  EXPECT_FALSE(game.state().gameover);
  EXPECT_EQ(view.lists, 1);
}

}  // namespace
}  // namespace trombix
