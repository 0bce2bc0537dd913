// The balance display and the machine's other effects, played through its events on the
// virtual clock: the roll from the old amount to the new, the intermediate sum, the stars, the
// palette's grey copy, the badge's blinking, and the amounts as the display writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <vector>

#include "core/format.h"
#include "machine_driver.h"
#include "window/imageops.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

// Every distinct picture the balance display shows once the prize's intermediate sum has
// been announced ("jo"), in order, with the sum's colour at each.
struct DisplayLog {
  explicit DisplayLog(MachineDriver& d) {
    d.every_ms([this, &d] {
      if (d.count("jo") == 0) return;
      const MachineProbe& f = d.f();
      if (!label_seen && f.Label3.visible()) {
        label_seen = true;
        label_text = f.Label3.text();
        label_bounds = f.Label3.bounds();
        label_shown_at = d.loop.now_ms();
        // The window shows its digits in the sum's green.
        const Bitmap seen = d.shown(f.Label3);
        for (int y = 0; y < seen.height(); ++y) {
          for (int x = 0; x < seen.width(); ++x) label_pixels += seen.pixel(x, y) == f.Label3.font().color;
        }
      }
      if (!f.Timer6.standing() && roll_started_at == 0) roll_started_at = d.loop.now_ms();
      const Bitmap& pic = f.anzeige.picture();
      if (frames.empty() || !(frames.back() == pic)) {
        frames.push_back(pic);
        label3.push_back(f.Label3.font().color);
      }
    });
  }
  std::vector<Bitmap> frames;
  std::vector<Color> label3;
  bool label_seen = false;
  std::string label_text;
  Rect label_bounds;
  std::uint64_t label_shown_at = 0;
  int label_pixels = 0;
  std::uint64_t roll_started_at = 0;
};

Bitmap at_rest(std::int32_t balance) {
  MachineDriver d;
  d.arrange([&](Machine& s) { s.balance = balance; });
  d.f().game.makesumme(kRedrawOnly);
  return d.f().anzeige.picture();
}

TEST(Display, ARollHasTextHeightPlusSevenFramesFromOldToNew) {
  const Bitmap rest_old = at_rest(500000);
  const Bitmap rest_new = at_rest(510000);
  MachineDriver d;
  DisplayLog log(d);
  d.arrange([&](Machine& s) { s.balance = 502500; });
  d.rig(5, 5, 3);
  d.spin_and_stop();
  d.finish_spin();
  Font display;
  display.family = "Arial";
  display.set_points(30);
  display.bold = true;
  display.antialias = false;
  const int h = text_size(display.face(), "510.000").height;
  // The display at rest on 500.000, then the roll's frames.
  ASSERT_EQ(static_cast<int>(log.frames.size()), 1 + h + 7);
  EXPECT_EQ(log.frames.front(), rest_old);
  // The first frame: the old amount 3 px lower than at rest, nothing of the new one.
  const Bitmap& first = log.frames[1];
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < first.width(); ++x) ASSERT_EQ(first.pixel(x, y), rgb(1, 0, 0));
  }
  for (int y = 3; y < first.height(); ++y) {
    ASSERT_TRUE(std::equal(first.row(y), first.row(y) + first.stride(), rest_old.row(y - 3))) << y;
  }
  // The last frame: the new amount at rest, nothing of the old one.
  EXPECT_EQ(log.frames.back(), rest_new);
  // The intermediate sum darkens by 2 per frame and is hidden by the last.
  EXPECT_EQ(log.label3[0], rgb(0, 242, 0));
  for (std::size_t i = 2; i < log.label3.size(); ++i) {
    EXPECT_EQ(log.label3[i], darkencolor(log.label3[i - 1], 2));
  }
  EXPECT_EQ(green_of(log.label3.back()), 242 - 2 * (h + 7));
  EXPECT_FALSE(d.f().Label3.visible());
  // The window shows the new amount over the machine's ground (the display's ground lets it
  // through).
  EXPECT_TRUE(d.shows(d.f().anzeige, rest_new, true));
  EXPECT_FALSE(d.shows(d.f().anzeige, rest_old, true));
}

// At rest the display shows the new amount alone, as the last frame of a roll to it does, in
// every locale: a separator that reaches below the digits (the comma) must not peep over the
// top edge from the old amount standing above the image.
TEST(Display, AtRestNothingOfTheOldAmountShowsInAnyLocale) {
  for (const char* locale : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (!std::setlocale(LC_NUMERIC, locale)) {
      ADD_FAILURE() << locale << " is not installed (tools/install-deps test generates it)";
      continue;
    }
    for (std::int32_t balance : {500000, 1234567, -2500}) {
      const Bitmap rest = at_rest(balance);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < rest.width(); ++x) {
          ASSERT_EQ(rest.pixel(x, y), rgb(1, 0, 0)) << locale << " " << balance << " at " << x << "," << y;
        }
      }
      MachineDriver d;
      d.arrange([&](Machine& s) { s.balance = balance - 10000; });
      d.f().game.makesumme(10000);  // rolls to the balance and returns when the roll has ended
      EXPECT_EQ(d.f().anzeige.picture(), rest) << locale << " " << balance;
    }
  }
  std::setlocale(LC_NUMERIC, "C");
}

// At rest the display is the amount's yellow digits over their black shadow, 3 px left and
// below, on the see-through ground: no other colour, the digits' box 11 px from the right edge.
TEST(Display, AtRestTheAmountIsYellowOverItsBlackShadowOnTheSeeThroughGround) {
  MachineDriver d;
  const Bitmap& display = d.f().anzeige.picture();
  const Color ground = rgb(1, 0, 0), shadow = rgb(0, 0, 0), digits = rgb(224, 224, 0);
  int faces = 0, shadows = 0, others = 0, rightmost_face = -1;
  for (int y = 0; y < display.height(); ++y) {
    for (int x = 0; x < display.width(); ++x) {
      const Color c = display.pixel(x, y);
      if (c == digits) {
        ++faces;
        rightmost_face = std::max(rightmost_face, x);
        // Its shadow's pixel shows the shadow, or digits drawn over it.
        if (x >= 3 && y + 3 < display.height()) {
          const Color below_left = display.pixel(x - 3, y + 3);
          EXPECT_TRUE(below_left == shadow || below_left == digits) << x << "," << y;
        }
      } else if (c == shadow) {
        ++shadows;
        // The digits drawn last, over every shadow: each shadow pixel's own digit shows.
        EXPECT_TRUE(x + 3 < display.width() && y >= 3 && display.pixel(x + 3, y - 3) == digits)
            << x << "," << y;
      } else if (c != ground) {
        ++others;
      }
    }
  }
  EXPECT_GT(faces, 100);
  EXPECT_GT(shadows, 100);
  EXPECT_EQ(others, 0);
  EXPECT_LT(rightmost_face, display.width() - 11);
  EXPECT_GE(rightmost_face, display.width() - 11 - 6);  // the last digit's side bearing at most
  // The window shows the digits and the shadow over the machine, the ground letting it through.
  EXPECT_TRUE(d.shows(d.f().anzeige, display, true));
}

TEST(Display, IntermediateSumStandsCentredBetweenThePlates) {
  MachineDriver d;
  DisplayLog log(d);
  d.rig(5, 5, 5);
  d.spin_and_stop();
  d.finish_spin();
  const MachineProbe& f = d.f();
  ASSERT_TRUE(log.label_seen);
  EXPECT_EQ(log.label_text, "100.000");
  EXPECT_EQ(log.label_bounds.left,
            f.fach2.right() + (f.fach.left() - f.fach2.right() - log.label_bounds.width()) / 2);
  EXPECT_EQ(log.label_bounds.top, f.fach.top() + 4);
  EXPECT_GT(log.label_pixels, 50);
  // The sum stands for more than 1,200 ms before its booking rolls.
  EXPECT_GT(log.roll_started_at - log.label_shown_at, 1200u);
}

// Nothing watches the clock here: while the sum stands, the game clock's 1,000 ms timer is the
// only one that runs, and the sum must still give way just after 1,200 ms, whatever fraction of
// a millisecond the spin started at. "jo" sounds as it is shown, "rei" as its roll begins.
TEST(Display, IntermediateSumStandsJustOver1200MsWhileTheClockRuns) {
  for (std::uint64_t phase_us : {0u, 400u, 999u}) {
    MachineDriver d;
    d.rig(5, 5, 5);
    d.pull();
    d.platform.advance_us(phase_us);  // the clock ticks whole milliseconds after the pull
    d.run_until([&] { return d.m().stakebooked; }, "the stake to be booked", 5000);
    for (int k = 0; k < kReels; ++k) {
      d.press(d.f().knopf(k), Point{30, 30});
      d.release(d.f().knopf(k), Point{30, 30});
      d.settle();
    }
    d.finish_spin();
    const auto& sound = d.platform.sound();
    const auto jo = std::find(sound.requests.begin(), sound.requests.end(), "jo");
    ASSERT_NE(jo, sound.requests.end());
    const auto rei = std::find(jo, sound.requests.end(), "rei");
    ASSERT_NE(rei, sound.requests.end());
    const std::uint64_t stood = sound.times_us[static_cast<std::size_t>(rei - sound.requests.begin())] -
                                sound.times_us[static_cast<std::size_t>(jo - sound.requests.begin())];
    EXPECT_GT(stood, 1200000u) << phase_us;
    EXPECT_LT(stood, 1210000u) << phase_us;
    EXPECT_EQ(d.m().balance, 500000 - 2500 + 100000);
  }
}

TEST(Display, BookingsThatChangeNothingDrawOneFrameAtRestAndHideTheSum) {
  for (std::int32_t v : {0, kRedrawOnly}) {
    MachineDriver d;
    d.f().Label3.show();
    const std::size_t sounds = d.sounds().size();
    EXPECT_FALSE(d.f().game.makesumme(v));
    EXPECT_TRUE(d.f().Timer6.standing());
    EXPECT_FALSE(d.f().Label3.visible());
    EXPECT_EQ(d.f().anzeige.picture(), at_rest(500000));
    EXPECT_EQ(d.sounds().size(), sounds);  // no roll, no "rei"
  }
  MachineDriver d;
  d.arrange([&](Machine& s) { s.gameover = true; });
  const Bitmap before = d.f().anzeige.picture();
  EXPECT_FALSE(d.f().game.makesumme(10000));
  EXPECT_EQ(d.m().balance, 500000);
  EXPECT_EQ(d.f().anzeige.picture(), before);
}

TEST(Display, StarOfSlotFourGrowsAroundItsCentre) {
  MachineDriver d;
  std::vector<Rect> sizes;
  d.every_ms([&] {
    const Image& stn = d.f().stn;
    // From the first star on, every place it takes (the last tick hides it at full size).
    if ((stn.visible() || !sizes.empty()) && (sizes.empty() || !(sizes.back() == stn.bounds()))) {
      sizes.push_back(stn.bounds());
    }
  });
  d.rig(3, 5, 8);
  d.arrange([&](Machine& s) { s.fieldbet = {0, 5, 0}; });
  d.spin_and_stop();
  d.finish_spin();
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front(), Rect::from_size(294, 489, 66, 66));  // the field-2 star
  const auto end = std::find(sizes.begin(), sizes.end(), Rect::from_size(262, 457, 130, 130));
  EXPECT_NE(end, sizes.end());
  EXPECT_EQ(end - sizes.begin(), 32);  // 32 ticks of 2 px; the last one hides it at full size
}

TEST(Display, PaletteFrameAndGreyCopyFollowTheMachine) {
  MachineDriver d;
  MachineProbe& f = d.f();
  // The palette's frame as the window shows it, on the felt beside the palette.
  const Point frame{f.pb1.left() - 2, f.pb1.top() + 100};
  const auto shown = [&] { return d.platform.window(d.form->id())->screen().pixel(frame.x, frame.y); };
  EXPECT_EQ(shown(), rgb(180, 148, 0));
  d.pull();
  EXPECT_EQ(shown(), rgb(136, 153, 80));
  EXPECT_TRUE(f.pb2.visible());
  EXPECT_EQ(f.pb2.bounds(), f.pb1.bounds());
  Bitmap grey(160, 480);
  greycopy(f.pb1.picture(), grey);
  EXPECT_EQ(f.pb2.picture(), grey);
  EXPECT_FALSE(f.noben.enabled());
  // In the window: the grey copy lies over the palette, in the frame's spin colour.
  const Bitmap palette = f.pb1.picture();
  EXPECT_TRUE(d.shows(f.pb1, grey));
  const Bitmap& screen = d.platform.window(f.id())->screen();
  EXPECT_EQ(screen.pixel(frame.x, frame.y), rgb(136, 153, 80));
  d.finish_spin();
  EXPECT_EQ(shown(), rgb(180, 148, 0));
  EXPECT_FALSE(f.pb2.visible());
  EXPECT_TRUE(f.noben.enabled());
  EXPECT_TRUE(d.shows(f.pb1, palette));
  EXPECT_EQ(screen.pixel(frame.x, frame.y), rgb(180, 148, 0));
}

TEST(Display, BadgeBlinksNineTimesAndEndsVisible) {
  MachineDriver d;
  MachineProbe& f = d.f();
  std::vector<bool> seen;
  d.arrange([&](Machine& s) { s.badgeshown = true; });
  f.hlp.show();
  f.Timer7.on_tick = [&] {
    f.Timery();
    seen.push_back(f.hlp.visible());
  };
  f.Timer7.set_interval(222);
  d.run(222 * 12);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false, true, true}));
  EXPECT_TRUE(f.Timer7.standing());
  EXPECT_EQ(d.m().blinkcount, 0);
}

TEST(Format, AmountsInTheCLocaleUseThePoint) {
  struct Case {
    std::int32_t v;
    const char* text;
  };
  const Case cases[] = {{500000, "500.000"},
                        {-1500, "-1.500"},
                        {0, "0"},
                        {999, "999"},
                        {1000, "1.000"},
                        {2147483647, "2.147.483.647"},
                        {-2147483647 - 1, "-2.147.483.648"}};
  for (const Case& c : cases) EXPECT_EQ(formatamount(c.v), c.text);
}

TEST(Format, AmountsFollowTheLocalesSeparator) {
  if (!std::setlocale(LC_NUMERIC, "en_US.UTF-8")) GTEST_SKIP() << "en_US.UTF-8 is not installed";
  EXPECT_EQ(formatamount(500000), "500,000");
  EXPECT_EQ(formatamount(-1500), "-1,500");
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace trombix
