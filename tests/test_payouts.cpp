// What a spin pays, with its stars, intermediate sums, rolls and sounds, played through the
// machine's events on the virtual clock. The reels are rigged so that each shows the wanted
// symbol wherever it stops.
#include <gtest/gtest.h>

#include <vector>

#include "core/payout.h"
#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/services/resources.h"

namespace trombix {
namespace {

using test::MachineDriver;

// The slots whose star was shown, in order: a star appears at 66 x 66 on its slot's place.
struct StarLog {
  explicit StarLog(MachineDriver& d) {
    d.every_ms([this, &d] {
      const Image& stn = d.f().stn;
      const bool showing = stn.visible() && stn.width() == 66;
      if (showing && !was_showing) {
        for (int slot = 0; slot < 6; ++slot) {
          if (d.f().starpos[slot] == Point{stn.left(), stn.top()}) slots.push_back(slot);
        }
        // In the window the star's middle is the star picture's middle, whatever its size.
        const Bitmap star = load_picture("form1/stn");
        const Bitmap seen = d.shown(stn);
        in_window += seen.pixel(33, 33) == star.pixel(star.width() / 2, star.height() / 2);
      }
      was_showing = showing;
      if (stn.visible()) last = stn.bounds();
    });
  }
  std::vector<int> slots;
  // How many of them showed in the window.
  std::size_t in_window = 0;
  Rect last;
  bool was_showing = false;
};

TEST(Payouts, EveryClassPaysItsPrizeWithItsStarsInSlotOrder) {
  struct Case {
    symbol r1, r2, r3;
    std::int32_t prize;
    std::vector<int> stars;
  };
  const Case cases[] = {
      {10, 10, 10, 150000, {0, 1, 2}},
      {5, 5, 5, 100000, {0, 1, 2}},
      {5, 5, 10, 40000, {0, 1, 2}},
      {5, 10, 5, 40000, {0, 1, 2}},
      {10, 5, 5, 40000, {0, 1, 2}},
      {5, 10, 10, 20000, {1, 2}},
      {10, 10, 5, 20000, {0, 1}},
      {10, 5, 10, 20000, {0, 2}},
      {5, 5, 3, 10000, {0, 1}},
      {5, 3, 5, 10000, {0, 2}},
      {3, 5, 5, 10000, {1, 2}},
      {10, 5, 3, 0, {}},
      {1, 2, 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r1 << " " << c.r2 << " " << c.r3);
    const test::Reader reader;
    const Combination combo = classify({c.r1, c.r2, c.r3});
    EXPECT_EQ(combo.prize, c.prize);
    EXPECT_EQ(combo.stars, c.stars);

    MachineDriver d;
    StarLog stars(d);
    d.rig(c.r1, c.r2, c.r3);
    d.spin_and_stop();
    d.finish_spin();
    EXPECT_EQ(d.m().balance, 500000 - 2500 + c.prize);
    EXPECT_EQ(stars.slots, c.stars);
    EXPECT_EQ(stars.in_window, c.stars.size());
    EXPECT_EQ(d.count("jo"), c.prize ? 1 : 0);
    EXPECT_EQ(d.count("rei"), c.prize ? 2 : 1);  // the stake, then the prize
    EXPECT_EQ(d.count("stern"), static_cast<int>(c.stars.size()));
    EXPECT_EQ(d.effects().back(), c.prize ? "ee" : "fail");
    EXPECT_EQ(d.f().grins.visible(), c.prize > 0);
    EXPECT_EQ(d.f().verloren.visible(), c.prize == 0);
    // The face the player sees, and the reels resting on what was rigged.
    EXPECT_EQ(d.shows(d.f().grins, load_picture("form1/grins"), true), c.prize > 0);
    EXPECT_EQ(d.shows(d.f().verloren, load_picture("form1/verloren"), true), c.prize == 0);
    for (int k = 0; k < kReels; ++k) {
      EXPECT_EQ(reader.resting(d.shown(d.f().reelimage(k))), (std::array<symbol, 3>{c.r1, c.r2, c.r3})[k])
          << k;
    }
  }
}

TEST(Payouts, SideBetsPayTogetherInOneSumAndOneRoll) {
  struct Case {
    std::array<symbol, 3> bets;
    std::int32_t paid;
    std::vector<int> stars;
  };
  const Case cases[] = {
      {{0, 5, 0}, 50000, {4, 1}},               // field 2, then reel 2
      {{3, 5, 8}, 150000, {3, 0, 4, 1, 5, 2}},  // every field with its reel
      {{4, 5, 9}, 50000, {4, 1}},               // wrong fruits pay nothing
  };
  for (const Case& c : cases) {
    MachineDriver d;
    StarLog stars(d);
    d.rig(3, 5, 8);
    d.arrange([&](Machine& s) { s.fieldbet = c.bets; });
    d.spin_and_stop();
    d.finish_spin();
    EXPECT_EQ(d.m().balance, 497500 + c.paid);
    EXPECT_EQ(stars.slots, c.stars);
    EXPECT_EQ(stars.in_window, c.stars.size());
    EXPECT_EQ(d.count("jo"), 1);
    EXPECT_EQ(d.count("rei"), 2);
    EXPECT_EQ(d.count("stern"), static_cast<int>(c.stars.size()));
    EXPECT_TRUE(d.f().grins.visible());
    EXPECT_TRUE(d.shows(d.f().grins, load_picture("form1/grins"), true));
  }
}

TEST(Payouts, GoalByACombinationLeavesTheSideBetsAndTheFaceOut) {
  MachineDriver d;
  StarLog stars(d);
  d.arrange([&](Machine& s) { s.balance = 852500; });
  d.rig(10, 10, 10);
  d.arrange([&](Machine& s) { s.fieldbet = {9, 9, 9}; });
  d.arrange([&](Machine& s) { s.fieldbet[0] = 10; });  // would match, were bets evaluated
  d.spin_and_stop();
  d.finish_spin();
  EXPECT_EQ(d.m().balance, 1000000);
  EXPECT_EQ(stars.slots, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(d.count("gew"), 1);
  EXPECT_EQ(d.count("ee") + d.count("fail"), 0);
  EXPECT_FALSE(d.f().grins.visible());
  EXPECT_TRUE(d.f().gewonnen.visible());
  EXPECT_TRUE(d.f().winner.visible());
  EXPECT_FALSE(d.f().hebel.visible());
  EXPECT_FALSE(d.f().liste.enabled());
  EXPECT_TRUE(d.f().pb2.visible());
  // What the player sees of the win: its sign and the winner, no lever, no face.
  EXPECT_TRUE(d.shows(d.f().gewonnen, load_picture("form1/gewonnen"), true));
  EXPECT_TRUE(d.shows(d.f().winner, load_picture("form1/winner"), true));
  EXPECT_FALSE(d.shows(d.f().hebel, load_picture("form1/hebel"), true));
  EXPECT_FALSE(d.shows(d.f().grins, load_picture("form1/grins"), true));
  EXPECT_EQ(d.effects().back(), "gew");
}

TEST(Payouts, GoalBySideBetsStartsTheWinWithoutAFace) {
  MachineDriver d;
  d.arrange([&](Machine& s) { s.balance = 902500; });
  d.rig(3, 5, 8);
  d.arrange([&](Machine& s) { s.fieldbet = {3, 5, 0}; });
  d.spin_and_stop();
  d.finish_spin();
  EXPECT_EQ(d.m().balance, 1000000);
  EXPECT_EQ(d.count("gew"), 1);
  EXPECT_EQ(d.count("ee") + d.count("fail"), 0);
  EXPECT_FALSE(d.f().grins.visible());
  EXPECT_FALSE(d.f().verloren.visible());
}

TEST(Payouts, SoundsOfAPayingAndOfALosingSpinComeInOrder) {
  {
    MachineDriver d;
    d.rig(5, 5, 3);
    d.arrange([&](Machine& s) { s.fieldbet = {0, 0, 3}; });
    d.pull();
    d.finish_spin();  // the automatic stop ends this spin
    EXPECT_EQ(d.effects(), (std::vector<std::string>{"typ", "rei", "bump", "stern", "stern", "jo", "rei",
                                                     "stern", "stern", "jo", "rei", "ee"}));
  }
  {
    MachineDriver d;
    d.rig(1, 2, 3);
    d.pull();
    d.finish_spin();
    EXPECT_EQ(d.effects(), (std::vector<std::string>{"typ", "rei", "bump", "fail"}));
  }
}

}  // namespace
}  // namespace trombix
