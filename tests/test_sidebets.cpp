// The bet palette and the prediction fields, played by pointer on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/services/resources.h"
#include "window/imageops.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

class SideBetsTest : public ::testing::Test {
 protected:
  // Picks the fruit of palette cell `cell` and moves it so that the floating panel's top-left
  // corner lands at `to`; returns the pointer point (client) of that position.
  Point drag_to(int cell, Point to) {
    const Point grab{80, 120 * cell + 60};
    d.press(f.pb1, grab);
    d.settle();
    EXPECT_TRUE(f.Panel1.visible());
    const Point at{to.x + f.m.grab.x, to.y + f.m.grab.y};
    d.platform.move(f.id(), at);
    d.settle();
    return at;
  }
  void drop(Point at) {
    d.platform.release(f.id(), at);
    d.settle();
  }
  void click(TPictBtn& b) {
    d.press(b, Point{10, 8});
    d.release(b, Point{10, 8});
    d.settle();
  }

  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();
};

using test::shows_fruit;

TEST_F(SideBetsTest, PickLiftsTheFruitUnderThePointerAndConfinesIt) {
  d.press(f.pb1, Point{80, 180});  // cell 1: fruit 2
  d.settle();
  EXPECT_TRUE(f.Panel1.visible());
  EXPECT_EQ(f.m.dragfruit, 2);
  EXPECT_EQ(f.Panel1.bounds(), Rect::from_size(f.pb1.left() - 10, f.pb1.top() + 120 - 10, 160, 120));
  // The pointer moved 10 px up and left with the panel: the same picture point stays under it.
  EXPECT_EQ(f.pointer_position(), (Point{f.pb1.left() + 80 - 10, f.pb1.top() + 180 - 10}));
  EXPECT_EQ(f.m.grab.x, 80);
  EXPECT_EQ(f.m.grab.y, 60);
  EXPECT_TRUE(d.platform.window(f.id())->confinement().has_value());
  EXPECT_EQ(d.effects().back(), "bell");
  EXPECT_TRUE(shows_fruit(d.shown(f.Panel1), 0, 2));
  // No second pick and no pull while the fruit is in the air.
  d.move(f.hebel, d.knob());
  d.settle();
  d.press(f.hebel, d.knob());
  d.settle();
  EXPECT_TRUE(f.alle());
}

TEST_F(SideBetsTest, PressesThatMayNotPickAreIgnoredSilently) {
  d.press(f.pb1, Point{80, 60}, MouseButton::Right);
  d.release(f.pb1, Point{80, 60}, MouseButton::Right);
  d.settle();
  EXPECT_FALSE(f.Panel1.visible());
  EXPECT_TRUE(d.sounds().empty());
  d.pull();  // during a spin the grey copy lies over the palette and takes the press
  d.press(f.pb1, Point{80, 60});
  d.settle();
  EXPECT_FALSE(f.Panel1.visible());
}

TEST_F(SideBetsTest, DropZonesAreInclusiveFiftyPixelsAroundEachBetPicture) {
  struct Case {
    Point corner;
    int field;  // -1: flies back
  };
  const Case cases[] = {{{100, 500}, 0},  {{101, 460}, -1}, {{60, 501}, -1}, {{0, 420}, 0},
                        {{297, 450}, 1},  {{197, 420}, 1},  {{394, 450}, 2}, {{494, 500}, 2},
                        {{495, 450}, -1}, {{60, 419}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.corner.x << "," << c.corner.y);
    MachineDriver x;
    MachineProbe& g = x.f();
    x.press(g.pb1, Point{80, 60});
    x.settle();
    // The panel keeps 8 px from the edges; corners nearer are reached as near as allowed.
    const Point at{c.corner.x + g.m.grab.x, c.corner.y + g.m.grab.y};
    x.platform.move(g.id(), at);
    x.settle();
    ASSERT_EQ(g.Panel1.left(), std::max(c.corner.x, 8));
    x.platform.release(g.id(), at);
    x.settle();
    for (int k = 0; k < kReels; ++k) EXPECT_EQ(x.m().fieldbet[k], k == c.field ? 1 : 0);
    EXPECT_FALSE(g.Panel1.visible());
    EXPECT_EQ(x.effects().back(), c.field >= 0 ? "ziel" : "tas");
    const std::vector<std::string> dropped{"bell", "ziel"}, flown_back{"bell", "zur", "tas"};
    EXPECT_EQ(x.effects(), c.field >= 0 ? dropped : flown_back);
    // The field shows the fruit blended in, or its empty ground.
    for (int k = 0; k < kReels; ++k) {
      EXPECT_EQ(x.shows(g.innen(k), g.innen(k).picture()) && g.innen(k).visible(), k == c.field) << k;
    }
    EXPECT_FALSE(x.platform.window(g.id())->confinement().has_value());
  }
}

TEST_F(SideBetsTest, OnlyTheReleaseOfTheLiftingButtonDropsTheFruit) {
  const Point at = drag_to(2, Point{50, 462});  // fruit 3 over field 1
  d.platform.press(f.id(), at, MouseButton::Right);
  d.platform.release(f.id(), at, MouseButton::Right);
  d.settle();
  EXPECT_TRUE(f.Panel1.visible());
  EXPECT_TRUE(f.m.fruitdrag);
  EXPECT_EQ(m.fieldbet[0], 0);
  EXPECT_EQ(d.count("ziel"), 0);
  drop(at);
  EXPECT_FALSE(f.Panel1.visible());
  EXPECT_EQ(m.fieldbet[0], 3);
  EXPECT_EQ(d.count("ziel"), 1);
  // A right click over the field after the drop changes nothing either.
  d.platform.press(f.id(), at, MouseButton::Right);
  d.platform.release(f.id(), at, MouseButton::Right);
  d.settle();
  EXPECT_EQ(d.count("ziel"), 1);
}

TEST_F(SideBetsTest, TheBetPictureIsTheFruitBlendedIntoItsField) {
  drag_to(2, Point{247, 462});  // fruit 3 onto field 2
  drop(Point{247 + f.m.grab.x, 462 + f.m.grab.y});
  ASSERT_TRUE(f.innen2.visible());
  Bitmap fruit = load_picture("o3");
  higru(fruit);
  mischen(load_picture("fld"), fruit);
  EXPECT_EQ(f.innen2.picture(), fruit);
  EXPECT_TRUE(d.shows(f.innen2, fruit));
  // A second fruit on the same field replaces the first.
  drag_to(0, Point{250, 470});
  drop(Point{250 + f.m.grab.x, 470 + f.m.grab.y});
  EXPECT_EQ(m.fieldbet[1], 1);
  EXPECT_EQ(d.count("ziel"), 2);
  Bitmap first = load_picture("o1");
  higru(first);
  mischen(load_picture("fld"), first);
  EXPECT_TRUE(d.shows(f.innen2, first));  // the window shows the new bet, not the old one
}

TEST_F(SideBetsTest, PanelKeepsEightPixelsFromEveryEdge) {
  drag_to(0, Point{300, 300});
  const Size client = f.client_size();
  struct Case {
    Point pointer;
    Point corner;
  };
  const Case cases[] = {{{-50, 300}, {8, 240}},
                        {{2000, 300}, {client.width - 8 - 160, 240}},
                        {{300, -40}, {220, 8}},
                        {{300, 2000}, {220, client.height - 8 - 120}}};
  for (const Case& c : cases) {
    const Point before{f.Panel1.left(), f.Panel1.top()};
    d.platform.move(f.id(), c.pointer);
    d.settle();
    EXPECT_EQ((Point{f.Panel1.left(), f.Panel1.top()}), c.corner) << c.pointer.x << "," << c.pointer.y;
    EXPECT_TRUE(shows_fruit(d.shown(f.Panel1), 0, 1)) << "the fruit shows where the panel stands";
    // The pointer is pulled back to the grab point of where the panel stood before the move,
    // on the corrected axis.
    const Point p = f.pointer_position();
    if (c.pointer.x < 0 || c.pointer.x > client.width) {
      EXPECT_EQ(p.x, before.x + f.m.grab.x);
    }
    if (c.pointer.y < 0 || c.pointer.y > client.height) {
      EXPECT_EQ(p.y, before.y + f.m.grab.y);
    }
    d.platform.move(f.id(), Point{300 + f.m.grab.x, 240 + f.m.grab.y});  // back to the middle
    d.settle();
  }
  // At each limit itself the panel stands where the pointer puts it and the pointer stays; one
  // pixel further the panel stops at the limit and the pointer goes back to the grab point.
  const int right = client.width - 8 - 160, bottom = client.height - 8 - 120;
  const Point limits[] = {{8, 240}, {right, 240}, {300, 8}, {300, bottom}};
  const Point beyond[] = {{7, 240}, {right + 1, 240}, {300, 7}, {300, bottom + 1}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Point at{limits[i].x + f.m.grab.x, limits[i].y + f.m.grab.y};
    d.platform.move(f.id(), at);
    d.settle();
    EXPECT_EQ((Point{f.Panel1.left(), f.Panel1.top()}), limits[i]);
    EXPECT_EQ(f.pointer_position(), at);
    d.platform.move(f.id(), Point{300 + f.m.grab.x, 240 + f.m.grab.y});
    d.settle();
    d.platform.move(f.id(), Point{beyond[i].x + f.m.grab.x, beyond[i].y + f.m.grab.y});
    d.settle();
    EXPECT_EQ((Point{f.Panel1.left(), f.Panel1.top()}), limits[i]);
    EXPECT_EQ(f.pointer_position(),
              (Point{beyond[i].x == limits[i].x ? beyond[i].x + f.m.grab.x : 300 + f.m.grab.x,
                     beyond[i].y == limits[i].y ? beyond[i].y + f.m.grab.y : 240 + f.m.grab.y}));
    d.platform.move(f.id(), Point{300 + f.m.grab.x, 240 + f.m.grab.y});
    d.settle();
  }
}

TEST_F(SideBetsTest, FruitReleasedFarAwayGlidesBackExactlyOntoItsCell) {
  const Point at = drag_to(3, Point{8, 240});
  std::vector<Point> path;
  d.every_ms([&] {
    const Point p{f.Panel1.left(), f.Panel1.top()};
    if (f.Panel1.visible() && (path.empty() || !(path.back() == p))) path.push_back(p);
  });
  const std::uint64_t released = d.loop.now_ms();
  drop(at);
  EXPECT_FALSE(f.Panel1.visible());
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.back(), (Point{f.pb1.left(), f.pb1.top() + 360}));
  for (std::size_t i = 1; i < path.size(); ++i) {
    const int dx = path[i].x - path[i - 1].x;
    const int far_x = std::abs(f.pb1.left() - path[i - 1].x) > 200;
    EXPECT_TRUE(dx == (far_x ? 12 : 5) || path[i].x == f.pb1.left()) << i;
  }
  // The pointer pushed 10 px right and down takes the panel along to (18, 250) first; from
  // there 690 px: 41 steps of 12 px, then 40 of 5 px, each followed by a 10 ms pause.
  EXPECT_EQ(d.loop.now_ms() - released, 810u);
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
  EXPECT_EQ(d.effects().back(), "tas");
  EXPECT_EQ(d.effects(), (std::vector<std::string>{"bell", "zur", "tas"}));
  // Home again: the palette shows the fruit in its cell, and no field shows a bet.
  EXPECT_TRUE(shows_fruit(d.shown(f.pb1), 360, 4));
  for (int k = 0; k < kReels; ++k) EXPECT_FALSE(d.shows(f.innen(k), f.innen(k).picture())) << k;
}

TEST_F(SideBetsTest, ScrollingShowsFruitsSixToNineAtTheEnd) {
  for (int i = 0; i < 5; ++i) click(f.noben);
  EXPECT_EQ(m.paletteoffset, 5);
  EXPECT_FALSE(f.noben.enabled());
  EXPECT_TRUE(f.nunten.enabled());
  EXPECT_EQ(d.count("butt"), 5);
  Bitmap cell = load_picture("o9");
  higru(cell);
  bool same = true;
  for (int y = 2; y < 100 && same; ++y) {  // below the caption, above the separator
    same = std::equal(cell.words(y) + 60, cell.words(y) + 160, f.pb1.picture().words(360 + y) + 60);
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(shows_fruit(d.shown(f.pb1), 360, 9));
  EXPECT_TRUE(shows_fruit(d.shown(f.pb1), 0, 6));
  drag_to(3, Point{444, 462});
  drop(Point{444 + f.m.grab.x, 462 + f.m.grab.y});
  EXPECT_EQ(m.fieldbet[2], 9);
  click(f.noben);  // disabled: nothing
  EXPECT_EQ(m.paletteoffset, 5);
  for (int i = 0; i < 5; ++i) click(f.nunten);
  EXPECT_EQ(m.paletteoffset, 0);
  EXPECT_FALSE(f.nunten.enabled());
  EXPECT_TRUE(shows_fruit(d.shown(f.pb1), 0, 1));
  // Each move a click, the refused one at the end silent.
  EXPECT_EQ(d.count("butt"), 10);
}

// The look of a palette arrow from its picture strip: the live one first, then the dead one.
Bitmap arrow_look(const char* name, bool live) {
  return test::strip_frame(std::string("form1/") + name + "_up", live ? 0 : 1, 32);
}

// A spin greys the palette and its arrows; at its end each arrow is live again only where the
// palette can still move its way: on both sides of each end.
TEST_F(SideBetsTest, AfterASpinEachArrowIsLiveWhereThePaletteCanMove) {
  struct Case {
    int offset;
    bool up, down;
  };
  const Case cases[] = {{0, true, false}, {1, true, true}, {4, true, true}, {5, false, true}};
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset);
    while (at < c.offset) {
      click(f.noben);
      ++at;
    }
    ASSERT_EQ(m.paletteoffset, c.offset);
    d.pull();
    EXPECT_FALSE(f.noben.enabled());
    EXPECT_FALSE(f.nunten.enabled());
    EXPECT_TRUE(d.shows(f.noben, arrow_look("noben", false), true));
    EXPECT_TRUE(d.shows(f.nunten, arrow_look("nunten", false), true));
    d.finish_spin();
    EXPECT_EQ(f.noben.enabled(), c.up);
    EXPECT_EQ(f.nunten.enabled(), c.down);
    EXPECT_TRUE(d.shows(f.noben, arrow_look("noben", c.up), true));
    EXPECT_TRUE(d.shows(f.nunten, arrow_look("nunten", c.down), true));
  }
}

TEST_F(SideBetsTest, ABetStaysForTheFollowingSpinsAndTheRestartClearsIt) {
  d.rig(3, 5, 8);
  drag_to(2, Point{50, 462});  // fruit 3 onto field 1
  drop(Point{50 + f.m.grab.x, 462 + f.m.grab.y});
  ASSERT_EQ(m.fieldbet[0], 3);
  for (int spin = 1; spin <= 2; ++spin) {
    d.spin_and_stop();
    EXPECT_FALSE(f.frage1.visible());
    EXPECT_TRUE(f.frage2.visible());
    d.finish_spin();
    EXPECT_EQ(m.balance, 500000 + spin * (50000 - 2500));
    EXPECT_TRUE(f.innen1.visible());
  }
  f.game.restart();
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
  EXPECT_FALSE(f.innen1.visible());
  d.pull();
  EXPECT_TRUE(f.frage1.visible() && f.frage2.visible() && f.frage3.visible());
}

TEST_F(SideBetsTest, TheLossAbandonsAFruitInTheAir) {
  drag_to(2, Point{50, 462});  // fruit 3 onto field 1
  drop(Point{50 + f.m.grab.x, 462 + f.m.grab.y});
  ASSERT_EQ(m.fieldbet[0], 3);
  d.pull();
  d.finish_spin();
  drag_to(0, Point{300, 300});  // fruit 1, in the air when the hour runs out
  d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000; });
  d.run(1000);
  EXPECT_TRUE(m.gameover);
  EXPECT_FALSE(f.Panel1.visible());
  EXPECT_FALSE(f.m.fruitdrag);
  EXPECT_FALSE(d.platform.window(f.id())->confinement().has_value());
  // The fruit in the air is placed nowhere; the bet already placed stays, only its picture goes.
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{3, 0, 0}));
  EXPECT_FALSE(f.innen1.visible());
  // A release of the abandoned drag places nothing either.
  d.platform.release(f.id(), Point{300 + f.m.grab.x, 462 + f.m.grab.y});
  d.settle();
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{3, 0, 0}));
  d.run(5000);
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{3, 0, 0}));
  d.press(f.nochmal, Point{60, 20});
  d.release(f.nochmal, Point{60, 20});
  d.settle();
  EXPECT_FALSE(m.gameover);
  EXPECT_EQ(m.fieldbet, (std::array<symbol, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace trombix
