// The info page over the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_driver.h"
#include "platform/services/resources.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

TEST(InfoWindow, OpensOverTheMachineWithAnEightPixelMarginAndClosesWithItsClick) {
  MachineDriver d;
  MachineProbe& f = d.f();
  TForm3& info = *d.form3;
  EXPECT_EQ(info.client_size(), (Size{883, 634}));
  EXPECT_FALSE(info.visible());
  d.press(f.info, Point{20, 20});
  d.release(f.info, Point{20, 20});
  d.settle();
  ASSERT_TRUE(info.visible());
  EXPECT_EQ(info.position(), (Point{f.position().x + 8, f.position().y + 8}));
  EXPECT_EQ(d.effects().back(), "butt");                     // the press of the info button
  EXPECT_EQ(d.effects(), std::vector<std::string>{"butt"});  // the click itself is silent
  // What the player sees: the page's window with its title and the seven button pictures.
  EXPECT_TRUE(d.platform.window(info.id())->visible());
  EXPECT_TRUE(d.shows(info.Image1, load_picture("form3/Image1"), true));
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(d.shows(info.iconimages[i], load_picture("form3/Image" + std::to_string(i + 2)))) << i;
  }
  // Nothing on the machine is disabled meanwhile.
  EXPECT_TRUE(f.aus.enabled());
  EXPECT_TRUE(f.hebel.visible());
  // The close button plays its click to the end, then the page goes.
  d.press(info.aus, Point{20, 20});
  d.release(info.aus, Point{20, 20});
  d.settle();
  EXPECT_FALSE(info.visible());
  EXPECT_EQ(d.effects().back(), "butt wait");
  EXPECT_FALSE(d.platform.window(info.id())->visible());
}

TEST(InfoWindow, ALeftPressAnywhereOnThePageMovesTheMachine) {
  MachineDriver d;
  TForm3& info = *d.form3;
  info.FormShow();
  d.settle();
  MachineProbe& f = d.f();
  struct Case {
    Point at;
    MouseButton button;
    int moves;
  };
  const Case cases[] = {
      {{20, 300}, MouseButton::Left, 1},   // the bare page
      {{300, 400}, MouseButton::Left, 1},  // the text: its disabled panel lets the press through
      {{441, 40}, MouseButton::Left, 1},   // the title picture
      {{60, 230}, MouseButton::Left, 1},   // an icon
      {{300, 400}, MouseButton::Right, 0},
  };
  // The window manager moves the page with the pointer; the machine follows and the page
  // keeps its margin over it.
  for (const Case& c : cases) {
    const Point before = f.position();
    const Point to{c.at.x + 10, c.at.y + 5};
    d.press(info, c.at, c.button);
    d.move(info, to);
    d.release(info, to, c.button);
    d.settle();
    d.settle();
    const Point expected{before.x + 10 * c.moves, before.y + 5 * c.moves};
    EXPECT_EQ(f.position(), expected) << c.at.x << "," << c.at.y;
    EXPECT_EQ(info.position(), (Point{f.position().x + 8, f.position().y + 8})) << c.at.x << "," << c.at.y;
  }
}

// A companion that something else moves while no move of ours is under way (a window
// manager's move that went on after its press, a move by keyboard) goes back to its place by
// the machine, which stays where it is.
TEST(InfoWindow, CompanionsMovedBySomethingElseGoBackToTheirPlace) {
  MachineDriver d;
  MachineProbe& f = d.f();
  TForm3& info = *d.form3;
  TForm2& list = *d.form2;
  info.FormShow();
  list.FormShow();
  d.settle();
  const Point machine = f.position();
  const Point info_place = info.position();
  const Point list_place = list.position();
  ASSERT_EQ(info_place, (Point{machine.x + 8, machine.y + 8}));
  for (Window* w : {static_cast<Window*>(&info), static_cast<Window*>(&list)}) {
    d.platform.window(w->id())->set_position(Point{w->position().x - 181, w->position().y + 393});
    d.settle();
    d.settle();
    EXPECT_EQ(f.position(), machine);
    EXPECT_EQ(info.position(), info_place);
    EXPECT_EQ(list.position(), list_place);
  }
}

TEST(InfoWindow, TheRulesWrapToTheTextAreaAndKeepTheirRunsOfBlanks) {
  MachineDriver d;
  const Memo& memo = d.form3->Memo1;
  EXPECT_EQ(memo.width(), 798);
  EXPECT_EQ(memo.lines().size(), 28u);
  const auto shown = memo.shown_lines();
  ASSERT_GT(shown.size(), memo.lines().size());  // the first paragraph wraps
  for (const std::string& line : shown) {
    std::string visible = line;
    while (!visible.empty() && visible.back() == ' ') visible.pop_back();
    EXPECT_LE(text_size(memo.font().face(), visible).width, memo.width()) << line;
  }
  EXPECT_EQ(memo.lines()[3].find('='), 6u);
  EXPECT_EQ(memo.lines()[3].rfind('='), 61u);
  EXPECT_NE(memo.lines()[14].find("2.500"), std::string::npos);
}

}  // namespace
}  // namespace trombix
