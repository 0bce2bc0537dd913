/*
 * Exercises picture buttons in a headless window and compares their state, painted pixels and
 * handler calls with what is expected. The fixture owns the platform, the event loop and one shown
 * window; a test places buttons on that window, sends pointer or key events through the platform,
 * pumps the loop and then looks. The picture strips are flat colours, a different one per frame,
 * so a single pixel tells which strip and frame was painted. Handler calls collect in a log shared
 * by the fixture's helpers, and reading it empties it, so a check sees just what happened since
 * the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controls/pictbtn.h"
#include "headless_platform.h"
#include "platform/services/font.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"
#include "toolkit/window.h"

namespace trombix {
namespace {

using test::HeadlessPlatform;

// Differs from all strip colours and from white, so reading it back shows that no button has
// painted there.
constexpr Color kBack = rgb(10, 10, 10);  // the window where nothing is drawn
constexpr Color kWhite = rgb(255, 255, 255);
// Frames 0, 1, 2 of the up and the down strip.
const std::vector<Color> kUp = {rgb(200, 0, 0), rgb(0, 200, 0), rgb(0, 0, 200)};
// No colour is shared with kUp, so one pixel gives both the strip and the frame: rgb(0, 200, 200)
// can only be frame 1 of the down strip.
const std::vector<Color> kDown = {rgb(200, 200, 0), rgb(0, 200, 200), rgb(200, 0, 200)};

// A picture strip of frames side by side, each frame_width wide and filled with its colour.
Bitmap strip(int frame_width, int height, const std::vector<Color>& frames) {
  // The size is that of the whole strip: three frames 30 wide give 90 columns, with frame 1 in
  // columns 30 to 59.
  Bitmap b(frame_width * static_cast<int>(frames.size()), height);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < frame_width; ++x) b.set_pixel(static_cast<int>(i) * frame_width + x, y, frames[i]);
    }
  }
  return b;
}

// Frame count per type: one for pbOne, three for pbAll, two for pbOver and pbNotEnabled. The
// strips built from it must match the way the button divides its picture, since the button's width
// is one frame.
int frames_of(TPicts t) { return t == pbOne ? 1 : t == pbAll ? 3 : 2; }

// Members are built in the order platform, loop, window, and the later ones use the earlier, so
// that order has to stay. Buttons are locals of the test bodies and are therefore gone before the
// window they sit on.
class PictBtnTest : public ::testing::Test {
 protected:
  PictBtnTest() {
    window.set_color(kBack);
    window.show();
    loop.pump();
  }

  WindowId id() const { return window.id(); }
  // Pumping first lets waiting events and repaints take effect, which is why tests may send a move
  // and read a colour straight away. It also means that a handler can run inside this call, so it
  // is not a mere look at the screen.
  Color screen(Point p) {
    loop.pump();
    return platform.window(id())->screen().pixel(p.x, p.y);
  }
  // The colour shown in the middle of a button.
  Color shown(const TPictBtn& b) { return screen(Point{b.left() + b.width() / 2, b.top() + b.height() / 2}); }
  // Turns button coordinates into window coordinates without clipping, so it can name points off
  // the button: (60, 10) on a button at (20, 30) gives (80, 40).
  Point at(const TPictBtn& b, int x, int y) const { return Point{b.left() + x, b.top() + y}; }
  Point centre(const TPictBtn& b) const { return at(b, b.width() / 2, b.height() / 2); }

  // The pointer comes to the point, then presses and releases there.
  void click(Point p, MouseButton button = MouseButton::Left) {
    // The state between press and release can't be checked through this helper; tests that need it
    // send the two themselves and pump in between.
    platform.move(id(), p);
    platform.press(id(), p, button);
    platform.release(id(), p, button);
    loop.pump();
  }

  // Writes the button's events into the log, with the button name when given.
  void watch(TPictBtn& b, const std::string& name = "") {
    // The handlers outlive this call, so they hold the prefix by value. The log is reached through
    // the fixture, which outlives the buttons.
    const std::string pre = name.empty() ? "" : name + " ";
    b.on_mouse_down = [this, pre](MouseButton m, ShiftState, int, int) {
      log.push_back(pre + (m == MouseButton::Right ? "down right" : "down"));
    };
    b.on_mouse_up = [this, pre](MouseButton m, ShiftState, int, int) {
      log.push_back(pre + (m == MouseButton::Right ? "up right" : "up"));
    };
    // A click carries no mouse button, so one made with the right button is logged as plain
    // "click" between "down right" and "up right".
    b.on_click = [this, pre] { log.push_back(pre + "click"); };
  }
  // Empties the log while returning it; without that, the second step of a case would see the
  // events of the first as well.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  // A 40 x 20 button at (20, 30) with one-frame up and down strips.
  void picture(TPictBtn& b, Point where = Point{20, 30}) {
    // No size is set: it comes from the strips. A fresh button is of type pbOne, so the 40 x 20
    // strip is one frame and the button becomes 40 x 20.
    b.set_position(where.x, where.y);
    b.SetPictUp(strip(40, 20, {kUp[0]}));
    b.SetPictDown(strip(40, 20, {kDown[0]}));
  }

  HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{300, 200}, false, std::nullopt, Point{100, 50}}};
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;
// The order matters: a completed release reports the click before the mouse up.
const Events kFull = {"down", "click", "up"};
// A press whose release reports nothing, neither click nor up.
const Events kPressOnly = {"down"};

// --- the four modes ---

TEST_F(PictBtnTest, ModesDecideWhatAPressAndAReleaseDo) {
  // One press and release: the state while the button is held, the state afterwards, and the
  // events of both together.
  struct Step {
    bool down_while_held;
    bool down_after;
    Events events;
  };
  // Two rounds on the same button, because a latching button's second round starts from where the
  // first left it.
  struct Case {
    const char* name;
    bool snap;
    std::uint8_t group;
    bool allow_up;
    Step first, second;
  };
  // While held, the button is down in all modes; they differ after the release. Latching goes up,
  // down, down on the first click, then stays down through the second press and comes up at its
  // release. A grouped button without AllowUp can't be raised by clicking it again, and its
  // releases are silent.
  const Case cases[] = {
      {"push", false, 0, false, {true, false, kFull}, {true, false, kFull}},
      {"latching", true, 0, false, {true, true, kFull}, {true, false, kFull}},
      {"grouped", true, 1, false, {true, true, kPressOnly}, {true, true, kPressOnly}},
      {"grouped, AllowUp", true, 1, true, {true, true, kFull}, {true, false, kFull}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPictBtn b(window.client());
    picture(b);
    b.SetSnap(c.snap);
    b.SetGroup(c.group);
    b.SetAllowUp(c.allow_up);
    watch(b);
    for (const Step& s : {c.first, c.second}) {
      platform.move(id(), centre(b));
      platform.press(id(), centre(b));
      loop.pump();
      EXPECT_EQ(b.Down(), s.down_while_held);
      EXPECT_EQ(shown(b), s.down_while_held ? kDown[0] : kUp[0]);
      platform.release(id(), centre(b));
      loop.pump();
      EXPECT_EQ(b.Down(), s.down_after);
      EXPECT_EQ(shown(b), s.down_after ? kDown[0] : kUp[0]);
      EXPECT_EQ(take(), s.events);
    }
  }
}

// A press on the button ends with a release off its shape. A push button comes up and reports the
// mouse up but no click; a latching one stays down and reports nothing more.
TEST_F(PictBtnTest, ReleaseOutsideTheShape) {
  // The key colour of a transparent strip is its top-left pixel; the left quarter of the
  // button is see-through.
  const Color key = rgb(235, 210, 170);
  // Columns 0 to 9 get the key colour, so (5, 10) is within the rectangle yet off the shape, while
  // the centre (20, 10), where the press goes, stays solid.
  Bitmap up = strip(40, 20, {kUp[0]});
  Bitmap down = strip(40, 20, {kDown[0]});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 10; ++x) {
      up.set_pixel(x, y, key);
      down.set_pixel(x, y, key);
    }
  }
  struct Case {
    const char* name;
    bool snap;
    bool transparent;
    Point release;    // button coordinates
    bool move_first;  // the pointer is moved to the release point before the release
    bool down_after;
    Events events;
  };
  // Rows with and without a prior move expect the same result, so the release point itself has to
  // count, not the last move seen. The point (40, 20) is one past the last column 39 and row 19
  // and still counts as inside.
  const Case cases[] = {
      {"push, off the rectangle", false, false, {60, 10}, true, false, {"down", "up"}},
      {"push, off the rectangle, no move", false, false, {60, 10}, false, false, {"down", "up"}},
      {"push, on the see-through colour", false, true, {5, 10}, true, false, {"down", "up"}},
      {"push, right edge line counts inside", false, false, {40, 20}, true, false, kFull},
      {"latching, off the rectangle", true, false, {60, 10}, true, true, kPressOnly},
      {"latching, off the rectangle, no move", true, false, {-3, 10}, false, true, kPressOnly},
      {"latching, on the see-through colour", true, true, {5, 10}, true, true, kPressOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPictBtn b(window.client());
    b.set_position(20, 30);
    b.SetTransparency(c.transparent);
    b.SetPictUp(up);
    b.SetPictDown(down);
    b.SetSnap(c.snap);
    watch(b);
    platform.move(id(), centre(b));
    platform.press(id(), centre(b));
    if (c.move_first) platform.move(id(), at(b, c.release.x, c.release.y));
    platform.release(id(), at(b, c.release.x, c.release.y));
    loop.pump();
    EXPECT_EQ(b.Down(), c.down_after);
    EXPECT_EQ(take(), c.events);
    if (c.snap) {
      // The release changed nothing, so the press's "next release keeps it down" still
      // holds: the next completed click keeps it down, the one after raises it.
      click(centre(b));
      EXPECT_TRUE(b.Down());
      click(centre(b));
      EXPECT_FALSE(b.Down());
      EXPECT_EQ(take(), (Events{"down", "click", "up", "down", "click", "up"}));
    }
  }
}

// The pointer arrives while the button can't take it and does not move again, so the button gets
// no fresh move to learn that the pointer is over it. The press must be accepted all the same.
TEST_F(PictBtnTest, ButtonAppearingUnderAStillPointerTakesTheClick) {
  struct Case {
    const char* name;
    bool hidden;  // else disabled
  };
  for (const Case& c : {Case{"shown", true}, Case{"enabled", false}}) {
    SCOPED_TRACE(c.name);
    TPictBtn b(window.client());
    picture(b);
    watch(b);
    if (c.hidden)
      b.hide();
    else
      b.set_enabled(false);
    // Pumped before the button is shown or enabled, so that the move is over and done with by
    // then. Left waiting, it would reach a button that is already able to take it.
    platform.move(id(), centre(b));
    loop.pump();
    if (c.hidden)
      b.show();
    else
      b.set_enabled(true);
    platform.press(id(), centre(b));
    platform.release(id(), centre(b));
    loop.pump();
    EXPECT_EQ(take(), kFull);
  }
}

// A refused press leaves the button up and logs nothing, for the release too. The accepted rows
// stand beside the refused ones to show that it is the named condition that decides.
TEST_F(PictBtnTest, PressesThatAreNotAcceptedReportNothing) {
  const Color key = rgb(235, 210, 170);
  Bitmap up = strip(40, 20, {kUp[0]});
  // The top-left pixel sets the key colour and (5, 5) repeats it as a one-pixel hole. A press at
  // (5, 5) is refused and one at (6, 5) is taken, so the test of the shape goes pixel by pixel.
  up.set_pixel(0, 0, key);
  up.set_pixel(5, 5, key);
  struct Case {
    const char* name;
    bool pictures;
    bool enabled;
    bool transparent;
    Point press;
    MouseButton button;
    bool down;
    Events events;
  };
  const Case cases[] = {
      {"right button with pictures", true, true, false, {20, 10}, MouseButton::Right, false, {}},
      {"disabled", true, false, false, {20, 10}, MouseButton::Left, false, {}},
      {"on the see-through colour", true, true, true, {5, 5}, MouseButton::Left, false, {}},
      {"beside the see-through colour", true, true, true, {6, 5}, MouseButton::Left, false, kFull},
      {"right button without pictures",
       false,
       true,
       false,
       {20, 10},
       MouseButton::Right,
       false,
       {"down right", "click", "up right"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPictBtn b(window.client());
    b.set_position(20, 30);
    if (c.pictures) {
      b.SetTransparency(c.transparent);
      b.SetPictUp(up);
      b.SetPictDown(strip(40, 20, {kDown[0]}));
    }
    b.set_enabled(c.enabled);
    watch(b);
    const Point p = at(b, c.press.x, c.press.y);
    platform.move(id(), p);
    platform.press(id(), p, c.button);
    loop.pump();
    // An accepted press logs at least "down", so a row with events is also one where the button
    // must be down while held.
    EXPECT_EQ(b.Down(), !c.events.empty());
    EXPECT_EQ(shown(b), !c.pictures ? kWhite : b.Down() ? kDown[0] : kUp[0]);
    platform.release(id(), p, c.button);
    loop.pump();
    EXPECT_EQ(b.Down(), c.down);
    EXPECT_EQ(take(), c.events);
  }
}

// --- frames ---

TEST_F(PictBtnTest, FrameFollowsPictTypeEnabledAndPointer) {
  // The numbers are frame indices, valid for the up and the down strip alike.
  struct Case {
    TPicts type;
    int outside, over, disabled, disabled_over;
  };
  // Disabled wins over the pointer: pbAll shows frame 2 rather than 1 when both apply, and pbOver,
  // having no disabled frame, falls back to 0. The two-frame types use frame 1 for the one special
  // state they know.
  const Case cases[] = {
      {pbOne, 0, 0, 0, 0},
      {pbOver, 0, 1, 0, 0},
      {pbNotEnabled, 0, 0, 1, 1},
      {pbAll, 0, 1, 2, 2},
  };
  // Still within the 300 x 200 window, so the pointer leaves the button without leaving the
  // window.
  const Point away{250, 150};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TPictBtn b(window.client());
    b.set_position(20, 30);
    b.SetPictType(c.type);
    const int n = frames_of(c.type);
    b.SetPictUp(strip(30, 20, std::vector<Color>(kUp.begin(), kUp.begin() + n)));
    b.SetPictDown(strip(30, 20, std::vector<Color>(kDown.begin(), kDown.begin() + n)));
    // The later checks read the middle of one frame, which is meaningless if the strip was divided
    // differently.
    ASSERT_EQ(b.width(), 30);
    platform.move(id(), away);
    loop.pump();
    EXPECT_EQ(shown(b), kUp[c.outside]) << "outside";
    platform.move(id(), centre(b));
    EXPECT_EQ(shown(b), kUp[c.over]) << "over";
    // The down strip uses the same frame.
    b.SetDown(true);
    EXPECT_EQ(shown(b), kDown[c.over]) << "down, over";
    b.SetDown(false);
    b.set_enabled(false);
    EXPECT_EQ(shown(b), kUp[c.disabled_over]) << "disabled, over";
    platform.move(id(), away);
    loop.pump();
    // The pointer left while the button was disabled. Enabling and disabling again makes it enter
    // the disabled state with the pointer outside, the case the next check is about.
    b.set_enabled(true);
    b.set_enabled(false);
    EXPECT_EQ(shown(b), kUp[c.disabled]) << "disabled";
    b.set_enabled(true);
    EXPECT_EQ(shown(b), kUp[c.outside]) << "enabled again";
    platform.move(id(), centre(b));
    platform.move(id(), away);  // leaving restores the normal frame
    EXPECT_EQ(shown(b), kUp[c.outside]) << "left again";
    b.hide();
    loop.pump();
  }
}

TEST_F(PictBtnTest, SeeThroughColourCountsAsOutsideForThePointer) {
  const Color key = rgb(235, 210, 170);
  // Two frames of 30 columns, and only frame 0 gets the key colour, in columns 0 to 7. At (4, 10)
  // frame 1 is solid, yet the pointer counts as outside there even when it comes from a place
  // where frame 1 was on show.
  Bitmap up = strip(30, 20, {kUp[0], kUp[1]});
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 8; ++x) up.set_pixel(x, y, key);
  }
  TPictBtn b(window.client());
  b.set_position(20, 30);
  b.SetTransparency(true);
  b.SetPictType(pbOver);
  b.SetPictUp(up);
  std::vector<Point> moves;
  b.on_mouse_move = [&](ShiftState, int x, int y) { moves.push_back(Point{x, y}); };
  struct Case {
    Point to;  // button coordinates
    int frame;
  };
  // The same button goes through all rows, in and out twice: (4, 10) leaves through the
  // see-through part and (50, 10) through the edge of the rectangle.
  const Case cases[] = {{{20, 10}, 1}, {{4, 10}, 0}, {{12, 3}, 1}, {{50, 10}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to.x);
    platform.move(id(), at(b, c.to.x, c.to.y));
    EXPECT_EQ(shown(b), kUp[c.frame]);
  }
  // Moves are reported only while the pointer is inside.
  EXPECT_EQ(moves, (std::vector<Point>{{20, 10}, {12, 3}}));
  // The see-through pixels show what lies below.
  EXPECT_EQ(screen(at(b, 2, 10)), kBack);
}

// The width is the strip's width divided by the frame count, rounded down: 85 / 2 gives 42 with
// one column over, 86 / 3 gives 28 with two over.
TEST_F(PictBtnTest, StripWidthsThatDoNotDivideEvenly) {
  struct Case {
    int strip_width;
    TPicts type;
    int width;
  };
  const Case cases[] = {
      {84, pbNotEnabled, 42}, {85, pbNotEnabled, 42}, {85, pbAll, 28}, {86, pbAll, 28}, {85, pbOne, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.strip_width) + "/" + std::to_string(frames_of(c.type)));
    // Every column knows the frame it belongs to: frame i is i * width .. (i + 1) * width - 1,
    // and the left-over columns at the right end belong to none.
    Bitmap pic(c.strip_width, 12, rgb(1, 2, 3));
    for (int x = 0; x < c.strip_width; ++x) {
      // For a strip of 85 in three frames of 28, column 84 yields frame 3, beyond the end of kUp,
      // hence the bound below. In two frames of 42 it yields frame 2, whose colour is not the one
      // expected either.
      const int frame = x / c.width;
      for (int y = 0; y < 12; ++y) pic.set_pixel(x, y, frame < 3 ? kUp[frame] : rgb(1, 2, 3));
    }
    TPictBtn b(window.client());
    b.set_position(20, 30);
    b.SetPictType(c.type);
    b.SetPictUp(pic);
    EXPECT_EQ(b.width(), c.width);
    EXPECT_EQ(b.height(), 12);
    // Where the type has a disabled frame, it is the last one, where an error in the frame width
    // adds up most.
    const int disabled = c.type == pbAll ? 2 : c.type == pbNotEnabled ? 1 : 0;
    b.set_enabled(false);
    // First and last column of that frame. For 85 in three frames these are strip columns 56 and
    // 83; an offset wrong by one would show another colour at one end.
    for (int x : {0, c.width - 1}) EXPECT_EQ(screen(at(b, x, 6)), kUp[disabled]) << x;
    EXPECT_EQ(screen(at(b, c.width, 6)), kBack);  // the button ends there
    // The next button takes the same place and may be narrower. After a width of 42 comes one of
    // 28, whose check at column 28 expects the bare window, so the old button must be painted away
    // first.
    b.hide();
    loop.pump();
  }
}

TEST_F(PictBtnTest, ButtonWithoutPictures) {
  struct Case {
    Size asked;
    bool transparent;
    Size size;
    Color fill;
  };
  const Color own = rgb(90, 60, 30);
  // Each side is raised to its minimum by itself: 5 x 3 becomes 20 x 10, while 5 x 30 becomes 20 x
  // 30. The fill is white, or the button's own colour when it is transparent.
  const Case cases[] = {
      {{5, 3}, false, {20, 10}, kWhite},
      {{5, 30}, true, {20, 30}, own},
      {{70, 20}, false, {70, 20}, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked.width);
    TPictBtn b(window.client());
    b.set_position(10, 10);
    b.SetColor(own);
    b.SetTransparency(c.transparent);
    b.set_size(c.asked.width, c.asked.height);
    EXPECT_EQ(b.width(), c.size.width);
    EXPECT_EQ(b.height(), c.size.height);
    EXPECT_EQ(screen(Point{10, 10}), c.fill);
    // The far corner is the last pixel inside, hence the minus one: (29, 19) for 20 x 10 at (10,
    // 10).
    EXPECT_EQ(screen(Point{10 + c.size.width - 1, 10 + c.size.height - 1}), c.fill);
    // Without pictures a press and a release always count.
    watch(b);
    click(Point{12, 12});
    EXPECT_EQ(take(), kFull);
    b.hide();
    loop.pump();
  }
}

TEST_F(PictBtnTest, FreshButtonIsSeventyByTwentyAndUp) {
  TPictBtn b(window.client());
  EXPECT_EQ(b.width(), 70);
  EXPECT_EQ(b.height(), 20);
  EXPECT_FALSE(b.Down());
  EXPECT_FALSE(b.Snap());
  EXPECT_EQ(b.PictType(), pbOne);
  EXPECT_TRUE(b.ShowAccelChar());
  EXPECT_TRUE(b.CaptionMove());
  EXPECT_EQ(b.DisabledFont(), rgb(128, 128, 128));
  // With both positions left at -1000, the tests below expect the caption centred.
  EXPECT_EQ(b.CaptionLeft(), -1000);
  EXPECT_EQ(b.CaptionTop(), -1000);
  EXPECT_EQ(b.Group(), 0);
}

// --- caption and accelerator ---

Font caption_font() {
  Font f;
  f.family = "Arial";
  f.pixel_size = 13;
  // Without smoothing, a pixel is either ink or paper, so the caption tests can compare it with
  // the font's colour exactly.
  f.antialias = false;
  f.color = rgb(0, 0, 0);
  return f;
}

// Draws the expected button by itself and compares all 100 x 30 pixels. With accelerators on,
// "&Ende" is centred as "Ende" with a line under the E; with them off, the ampersand is text like
// the rest, counts in the width and nothing is underlined.
TEST_F(PictBtnTest, CaptionIsMeasuredWithoutItsAmpersandAndUnderlinesTheAccelerator) {
  struct Case {
    bool accel;
    std::string drawn;
    bool underline;
  };
  const Case cases[] = {{true, "Ende", true}, {false, "&Ende", false}};
  const Font font = caption_font();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accel);
    TPictBtn b(window.client());
    b.set_position(20, 30);
    b.SetShowAccelChar(c.accel);
    b.SetFont(font);
    b.SetPictUp(strip(100, 30, {kWhite}));
    b.SetCaption("&Ende");
    // What the button should show: the text centred by its own measure, and in the row
    // below the baseline a line exactly under the E.
    const Size t = text_size(font, c.drawn);
    const int x = (100 - t.width) / 2;
    const int y = (30 - t.height) / 2;
    Bitmap expected(100, 30, kWhite);
    Canvas canvas(expected);
    canvas.font = font;
    canvas.set_text_background(std::nullopt);
    canvas.text_out(x, y, c.drawn);
    // y is the top of the text, so adding the ascent leads to the baseline.
    const int line = y + font_metrics(font).ascent + 1;
    if (c.underline) {
      for (int i = 0; i < text_size(font, "E").width; ++i) expected.set_pixel(x + i, line, font.color);
    }
    loop.pump();
    const Bitmap& scr = platform.window(id())->screen();
    int wrong = 0;
    for (int yy = 0; yy < 30; ++yy) {
      for (int xx = 0; xx < 100; ++xx) wrong += scr.pixel(20 + xx, 30 + yy) != expected.pixel(xx, yy);
    }
    EXPECT_EQ(wrong, 0);
    b.hide();
    loop.pump();
  }
}

// Follows one ink pixel of the caption through pressing, switching the caption's movement off, and
// disabling.
TEST_F(PictBtnTest, CaptionMovesWithThePressAndGreysWhenDisabled) {
  const Font font = caption_font();
  TPictBtn b(window.client());
  b.set_position(20, 30);
  b.SetFont(font);
  b.SetPictUp(strip(100, 30, {kWhite}));
  b.SetCaptionLeft(10);
  b.SetCaptionTop(5);
  b.SetCaption("I");
  // The first column of ink of the "I", wherever the font puts it in its cell.
  const TextMask mask = render_text(font, "I");
  int ink_x = -1, ink_y = -1;
  // Finds the leftmost ink in the topmost row that has any. Nothing of the letter lies above it,
  // so when the caption shifts one right and down, the old spot must turn to paper; a pixel
  // further down could be covered by the shifted stroke.
  for (int yy = 0; yy < mask.height && ink_x < 0; ++yy) {
    for (int xx = 0; xx < mask.width; ++xx) {
      if (mask.at(xx, yy)) {
        ink_x = xx;
        ink_y = yy;
        break;
      }
    }
  }
  ASSERT_GE(ink_x, 0);
  const Point ink = at(b, 10 + ink_x, 5 + ink_y);
  EXPECT_EQ(screen(ink), font.color);
  b.SetDown(true);  // drawn one pixel right and down
  EXPECT_EQ(screen(ink), kWhite);
  EXPECT_EQ(screen(Point{ink.x + 1, ink.y + 1}), font.color);
  // The button is still down here, so the caption returning to its old spot is due to this switch
  // and not to the button coming up.
  b.SetCaptionMove(false);
  b.invalidate();
  EXPECT_EQ(screen(ink), font.color);
  b.set_enabled(false);
  EXPECT_EQ(screen(ink), rgb(128, 128, 128));
  b.SetDisabledFont(rgb(0, 0, 255));
  EXPECT_EQ(screen(ink), rgb(0, 0, 255));
}

// The changed text is what Caption() gives back, not just what is drawn. The accelerator switch is
// set first, so it is already in force when the caption arrives.
TEST_F(PictBtnTest, LoneAmpersandGetsABlankWhenAcceleratorsShow) {
  struct Case {
    bool accel;
    const char* caption;
  };
  const Case cases[] = {{true, "& "}, {false, "&"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accel);
    TPictBtn b(window.client());
    b.SetShowAccelChar(c.accel);
    b.SetCaption("&");
    EXPECT_EQ(b.Caption(), c.caption);
  }
}

// A matching key gives a click alone, without mouse down or up, leaves the button up and moves the
// focus to it. A key that does not match changes neither log nor focus.
TEST_F(PictBtnTest, AcceleratorClicksWithoutPressing) {
  struct Case {
    const char* name;
    std::string caption;
    bool accel;
    bool enabled;
    std::string typed;  // text typed, or Alt with the key when alt
    bool alt;
    bool clicks;
  };
  // The accelerator is the character after the ampersand, compared without regard to case: "Al&so"
  // answers to S. In "Ende&" nothing follows the ampersand, so there is no accelerator.
  const Case cases[] = {
      {"lower case", "&Ende", true, true, "e", false, true},
      {"upper case", "&Ende", true, true, "E", false, true},
      {"with Alt", "&Ende", true, true, "e", true, true},
      {"another letter", "&Ende", true, true, "n", false, false},
      {"accelerators off", "&Ende", false, true, "e", false, false},
      {"disabled", "&Ende", true, false, "e", false, false},
      {"in the middle", "Al&so", true, true, "S", false, true},
      {"ampersand at the end", "Ende&", true, true, "e", false, false},
      {"no ampersand", "Ende", true, true, "e", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPictBtn b(window.client());
    picture(b);
    b.SetFont(caption_font());
    b.SetShowAccelChar(c.accel);
    b.SetCaption(c.caption);
    b.set_enabled(c.enabled);
    watch(b);
    // Starting without focus makes the later check telling: if the button has it, the accelerator
    // gave it.
    window.set_focus(nullptr);
    Event e;
    e.window = id();
    // With Alt the letter comes as a key press with a modifier, otherwise as typed text, so the
    // two rows reach the button by different events.
    if (c.alt) {
      e.type = EventType::KeyDown;
      e.key = Key::Character;
      e.character = static_cast<char32_t>(c.typed[0]);
      e.modifiers.alt = true;
    } else {
      e.type = EventType::TextInput;
      e.text = c.typed;
    }
    platform.queue(e);
    loop.pump();
    EXPECT_EQ(take(), c.clicks ? Events{"click"} : Events{});
    EXPECT_EQ(window.focus(), c.clicks ? &b : nullptr);
    EXPECT_FALSE(b.Down());
    b.hide();
  }
}

// The exception must not escape from the loop, and the button still ends up with the focus.
// Counting before the throw proves that the handler did run.
TEST_F(PictBtnTest, AcceleratorSwallowsAFailingHandler) {
  TPictBtn b(window.client());
  b.SetCaption("&Ende");
  int calls = 0;
  b.on_click = [&] {
    ++calls;
    throw std::runtime_error("refused");
  };
  Event e;
  e.window = id();
  e.type = EventType::TextInput;
  e.text = "e";
  platform.queue(e);
  EXPECT_NO_THROW(loop.pump());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(window.focus(), &b);
}

// --- groups ---

TEST_F(PictBtnTest, GroupsBelongToOneWindow) {
  // Placed to the right of the fixture's window, which spans 300 from x = 100, so the two don't
  // overlap.
  Window other{loop, WindowOptions{"u", Size{200, 100}, false, std::nullopt, Point{500, 50}}};
  other.show();
  TPictBtn a(window.client()), b(window.client()), c(window.client()), elsewhere(other.client());
  picture(a, Point{10, 10});
  picture(b, Point{60, 10});
  picture(c, Point{110, 10});
  picture(elsewhere, Point{10, 10});
  // Snap is not set here; joining a group is enough for a press to keep the button down, as the
  // steps expect.
  a.SetGroup(1);
  b.SetGroup(1);
  c.SetGroup(2);
  elsewhere.SetGroup(1);
  // This button and the one in the other window go down beforehand as witnesses: they must stay
  // down whatever happens in a and b's group.
  c.SetDown(true);
  elsewhere.SetDown(true);
  watch(a, "a");
  watch(b, "b");

  // A step uses one of the two pointers and leaves the other null; a and b are the states expected
  // afterwards.
  struct Step {
    TPictBtn* pressed;  // or from outside through the property
    TPictBtn* set_down;
    bool a, b;
  };
  const Step steps[] = {
      {&a, nullptr, true, false},
      {&b, nullptr, false, true},  // the second raises the first
      {&a, nullptr, true, false},
      {nullptr, &b, false, true},  // so does setting Down from outside
  };
  for (const Step& s : steps) {
    if (s.pressed) click(centre(*s.pressed));
    if (s.set_down) s.set_down->SetDown(true);
    loop.pump();
    EXPECT_EQ(a.Down(), s.a);
    EXPECT_EQ(b.Down(), s.b);
    EXPECT_EQ(shown(a), s.a ? kDown[0] : kUp[0]);
    EXPECT_EQ(shown(b), s.b ? kDown[0] : kUp[0]);
    EXPECT_TRUE(c.Down()) << "another group number";
    EXPECT_TRUE(elsewhere.Down()) << "another window";
  }
  // Four steps but three events: setting Down from code calls no handler, nor does being raised by
  // another member of the group.
  EXPECT_EQ(take(), (Events{"a down", "b down", "a down"}));
  // A button that joins a group while down raises the group's other member.
  c.SetGroup(1);
  EXPECT_FALSE(b.Down());
  EXPECT_TRUE(c.Down());
  EXPECT_TRUE(elsewhere.Down());
}

TEST_F(PictBtnTest, SnapOffLeavesTheGroupAndComesUp) {
  TPictBtn a(window.client()), b(window.client());
  picture(a, Point{10, 10});
  picture(b, Point{60, 10});
  a.SetGroup(1);
  b.SetGroup(1);
  click(centre(a));
  ASSERT_TRUE(a.Down());
  EXPECT_EQ(shown(a), kDown[0]);

  a.SetSnap(false);
  EXPECT_FALSE(a.Down());
  EXPECT_EQ(a.Group(), 0);
  EXPECT_FALSE(a.Snap());
  EXPECT_EQ(shown(a), kUp[0]);  // repainted
  EXPECT_FALSE(b.Down());       // nobody else was touched
  EXPECT_EQ(b.Group(), 1);

  // It is a push button now, and no longer in b's group.
  watch(a, "a");
  // b goes down first as the witness. Were a still in its group, pressing a would raise b; instead
  // both are down at once.
  click(centre(b));
  platform.move(id(), centre(a));
  platform.press(id(), centre(a));
  loop.pump();
  EXPECT_TRUE(a.Down());
  EXPECT_TRUE(b.Down());
  platform.release(id(), centre(a));
  loop.pump();
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  EXPECT_EQ(take(), (Events{"a down", "a click", "a up"}));
}

// --- start-up from a window description ---

TEST_F(PictBtnTest, SoundSwitchStartsDownAndItsFirstClickRaisesIt) {
  // The description says Down before Snap; a button set up the other way round keeps the
  // first click's Down.
  struct Case {
    const char* name;
    bool described;
    std::vector<bool> after_clicks;
  };
  // Both start down. The described button reads up, down, up after its three clicks; the other one
  // keeps the first click's Down and so runs one click behind.
  const Case cases[] = {
      {"from its description", true, {false, true, false}},
      {"Snap set first", false, {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPictBtn lsp(window.client());
    Events ups;
    if (c.described) {
      TPictBtn::Props p;
      p.bounds = Rect::from_size(119, 20, 42, 41);
      p.PictType = pbOne;
      p.AllowUp = true;
      // The order of these assignments means nothing, as apply sees the finished values and takes
      // them in its own order. In the other branch the order of the calls is what counts.
      p.Down = true;
      p.Snap = true;
      p.PictDown = strip(42, 41, {kDown[0]});
      p.PictUp = strip(42, 41, {kUp[0]});
      // Records the state as the handler sees it, so the check on ups proves that Down is already
      // settled when the mouse up is reported.
      p.OnMouseUp = [&](MouseButton, ShiftState, int, int) { ups.push_back(lsp.Down() ? "on" : "off"); };
      lsp.apply(p);
    } else {
      lsp.set_position(119, 20);
      lsp.SetPictDown(strip(42, 41, {kDown[0]}));
      lsp.SetPictUp(strip(42, 41, {kUp[0]}));
      lsp.SetAllowUp(true);
      lsp.SetSnap(true);
      lsp.SetDown(true);
      lsp.on_mouse_up = [&](MouseButton, ShiftState, int, int) { ups.push_back(lsp.Down() ? "on" : "off"); };
    }
    EXPECT_EQ(lsp.width(), 42);
    EXPECT_EQ(lsp.height(), 41);
    EXPECT_TRUE(lsp.Down());
    EXPECT_EQ(shown(lsp), kDown[0]);
    Events expected_ups;
    for (bool down : c.after_clicks) {
      click(centre(lsp));
      EXPECT_EQ(lsp.Down(), down);
      EXPECT_EQ(shown(lsp), down ? kDown[0] : kUp[0]);
      expected_ups.push_back(down ? "on" : "off");
    }
    EXPECT_EQ(ups, expected_ups);
    lsp.hide();
    loop.pump();
  }
}

TEST_F(PictBtnTest, DescriptionTakesItsFontAtLoaded) {
  // While a description is applied the caption is laid out with the font it ends with.
  const Font font = caption_font();
  TPictBtn b(window.client());
  TPictBtn::Props p;
  p.bounds = Rect::from_size(20, 30, 100, 30);
  p.PictUp = strip(100, 30, {kWhite});
  p.Caption = "I";
  p.Font = font;
  b.apply(p);
  const TextMask mask = render_text(font, "I");
  const Size t = text_size(font, "I");
  const int x = (100 - t.width) / 2, y = (30 - t.height) / 2;
  int inked = 0, wrong = 0;
  for (int yy = 0; yy < mask.height; ++yy) {
    for (int xx = 0; xx < mask.width; ++xx) {
      const bool ink = mask.at(xx, yy) != 0;
      inked += ink;
      // Counts errors both ways: ink that is not on the screen, and ink colour where the letter
      // has none.
      wrong += (screen(at(b, x + xx, y + yy)) == font.color) != ink;
    }
  }
  // With an empty mask the comparison would pass without having checked any ink.
  EXPECT_GT(inked, 0);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

// What the player sees while the handlers run: a handler may play its sound to the end or
// hide the window before the loop paints again.
TEST_F(PictBtnTest, GoingDownAndUpIsShownBeforeTheHandlersRun) {
  TPictBtn b(window.client());
  picture(b);
  loop.pump();
  std::vector<Color> seen;
  // Reads the screen directly, not through shown(), which would pump the loop and could do the
  // very repaint that has to have happened already.
  auto look = [&] { seen.push_back(platform.window(id())->screen().pixel(b.left() + 20, b.top() + 10)); };
  b.on_mouse_down = [&](MouseButton, ShiftState, int, int) { look(); };
  b.on_click = look;
  click(centre(b));
  // The click handler sees the up picture, so the button is raised and painted before the click is
  // reported.
  EXPECT_EQ(seen, (std::vector<Color>{kDown[0], kUp[0]}));
}

}  // namespace
}  // namespace trombix
