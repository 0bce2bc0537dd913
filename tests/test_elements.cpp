#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "headless_platform.h"
#include "toolkit/event_loop.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/region.h"
#include "toolkit/window.h"

namespace trombix {
namespace {

using test::HeadlessPlatform;

// An element that writes down every pointer event it gets.
class Probe : public Image {
 public:
  Probe(Element& parent, std::string name, std::vector<std::string>& log, Rect bounds)
      : Image(parent), name_(std::move(name)), log_(log) {
    set_stretch(true);
    set_bounds(bounds);
    on_mouse_down = [this](MouseButton b, ShiftState, int x, int y) { put("down", b, x, y); };
    on_mouse_up = [this](MouseButton b, ShiftState, int x, int y) { put("up", b, x, y); };
    on_mouse_move = [this](ShiftState, int x, int y) { put("move", MouseButton::None, x, y); };
    on_click = [this] { log_.push_back(name_ + " click"); };
  }

 private:
  void put(const char* what, MouseButton b, int x, int y) {
    std::string s = name_ + " " + what;
    if (b == MouseButton::Right) s += " right";
    log_.push_back(s + " " + std::to_string(x) + "," + std::to_string(y));
  }
  std::string name_;
  std::vector<std::string>& log_;
};

class ElementsTest : public ::testing::Test {
 protected:
  ElementsTest() {
    window.show();
    loop.pump();
  }
  WindowId id() { return window.id(); }
  // Delivers what was queued.
  void settle() { loop.pump(); }
  std::vector<std::string> take() { return std::exchange(log, {}); }

  HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{200, 100}, false, std::nullopt, Point{100, 50}}};
  std::vector<std::string> log;
};

TEST_F(ElementsTest, HitTestingFollowsZOrderVisibilityEnabledAndShape) {
  Probe below(window.client(), "below", log, Rect{0, 0, 100, 100});
  Probe above(window.client(), "above", log, Rect{50, 0, 150, 100});
  Panel shaped(window.client());
  shaped.set_bounds(Rect{120, 10, 160, 50});
  Region star;
  star.add(Rect{10, 10, 20, 20});  // panel coordinates
  shaped.set_shape(star);
  Probe on_panel(shaped, "child", log, Rect{0, 0, 40, 40});

  struct Case {
    Point at;
    Element* expected;
  };
  const Case cases[] = {
      {{10, 10}, &below},  {{60, 10}, &above},  // the later element lies on top
      {{99, 99}, &above},  {{149, 5}, &above},
      {{150, 5}, nullptr}, {{135, 25}, &on_panel},  // inside the panel's shape: its child
      {{125, 15}, &above},                          // outside the shape: what lies below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window.element_at(c.at), c.expected) << c.at.x << "," << c.at.y;
  }
  above.hide();
  EXPECT_EQ(window.element_at(Point{60, 10}), &below);
  above.show();
  above.set_enabled(false);  // a disabled element lets the press through
  EXPECT_EQ(window.element_at(Point{60, 10}), &below);
  shaped.set_enabled(false);  // ... and a disabled panel with everything on it
  EXPECT_EQ(window.element_at(Point{135, 25}), nullptr);
}

TEST_F(ElementsTest, TransparentImageTakesThePointerOverItsWholeRectangle) {
  Image img(window.client());
  Bitmap pic(10, 10, rgb(0, 102, 51));
  pic.set_pixel(5, 5, rgb(255, 0, 0));
  img.set_picture(pic);
  img.set_transparent(true);
  img.set_position(20, 20);
  EXPECT_EQ(window.element_at(Point{20, 29}), &img);  // on the see-through colour
  EXPECT_EQ(img.width(), 10);                         // sized to its picture
}

TEST_F(ElementsTest, PressCapturesUntilReleaseAndClickNeedsReleaseInside) {
  Probe a(window.client(), "a", log, Rect{0, 0, 50, 50});
  Probe b(window.client(), "b", log, Rect{100, 0, 150, 50});
  platform.press(id(), Point{10, 10});
  platform.move(id(), Point{120, 10});   // over b, but a holds the pointer
  platform.move(id(), Point{260, -20});  // even outside the window
  platform.release(id(), Point{130, 20});
  platform.move(id(), Point{130, 21});  // free again: b gets it
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"a down 10,10", "a move 120,10", "a move 260,-20",
                                              "a up 130,20", "b move 30,21"}));
  platform.press(id(), Point{10, 10});
  platform.move(id(), Point{70, 10});
  platform.release(id(), Point{20, 20});  // back inside: a click, before the release
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"a down 10,10", "a move 70,10", "a click", "a up 20,20"}));
  platform.press(id(), Point{10, 10}, MouseButton::Right);
  platform.release(id(), Point{10, 10}, MouseButton::Right);  // no click for other buttons
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"a down right 10,10", "a up right 10,10"}));
}

TEST_F(ElementsTest, CaptureCanBeHandedOver) {
  Probe a(window.client(), "a", log, Rect{0, 0, 50, 50});
  Probe carrier(window.client(), "carrier", log, Rect{100, 0, 150, 50});
  a.on_mouse_down = [&](MouseButton, ShiftState, int, int) {
    log.push_back("a picks");
    window.set_capture(&carrier);
  };
  platform.press(id(), Point{10, 10});
  platform.move(id(), Point{20, 30});
  platform.release(id(), Point{30, 30});
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"a picks", "carrier move -80,30", "carrier up -70,30"}));
  EXPECT_EQ(window.capture(), nullptr);
}

TEST_F(ElementsTest, SecondPressGoesToTheElementUnderThePointer) {
  Probe a(window.client(), "a", log, Rect{0, 0, 50, 50});
  Probe b(window.client(), "b", log, Rect{100, 0, 150, 50});
  platform.press(id(), Point{10, 10});
  platform.press(id(), Point{110, 10}, MouseButton::Right);
  platform.release(id(), Point{110, 10});  // the left release belongs to a
  platform.release(id(), Point{110, 10}, MouseButton::Right);
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"a down 10,10", "b down right 10,10", "a up 110,10",
                                              "b up right 10,10"}));
}

TEST_F(ElementsTest, PointerShapeComesFromTheElementOrTheWindowDefault) {
  window.register_cursor(99, "dfl", Point{0, 0});
  window.register_cursor(100, "fng", Point{0, 0});
  window.set_default_cursor(99);
  Probe plain(window.client(), "plain", log, Rect{0, 0, 50, 50});
  Probe hand(window.client(), "hand", log, Rect{100, 0, 150, 50});
  hand.set_cursor(100);
  auto* native = platform.window(id());
  platform.move(id(), Point{110, 10});
  settle();
  const CursorId hand_id = native->cursor();
  EXPECT_EQ(window.shown_cursor(), 100);
  platform.move(id(), Point{10, 10});
  settle();
  EXPECT_EQ(window.shown_cursor(), 99);
  EXPECT_NE(native->cursor(), hand_id);
  EXPECT_NE(native->cursor(), kNoCursor);
}

TEST_F(ElementsTest, KursorShowsTheNewShapeAtOnceAndDeliversExactlyOneMove) {
  window.register_cursor(99, "dfl", Point{0, 0});
  window.register_cursor(100, "fng", Point{0, 0});
  Probe lever(window.client(), "lever", log, Rect{0, 0, 50, 50});
  lever.set_cursor(99);
  platform.move(id(), Point{5, 6});
  settle();
  take();
  int moves = 0;
  lever.on_mouse_move = [&](ShiftState, int x, int y) {
    ++moves;
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    window.kursor();  // a handler that refreshes the shape must not loop
  };
  lever.set_cursor(100);
  window.kursor();
  window.kursor();
  EXPECT_EQ(window.shown_cursor(), 100);  // at once, before any event
  EXPECT_EQ(moves, 0);
  for (int i = 0; i < 4; ++i) settle();
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(take(), (std::vector<std::string>{"move 5,6"}));
}

TEST_F(ElementsTest, KeysGoToThePreviewThenTheFocusThenTheAccelerators) {
  struct Keyed : Element {
    Keyed(Element& p, std::vector<std::string>& log, char32_t accel) : Element(p), log_(log), accel_(accel) {
      set_bounds(Rect{0, 0, 10, 10});
    }
    bool key_down(const Event&) override {
      log_.push_back("focus key");
      return true;
    }
    bool dialog_char(char32_t ch) override {
      if (ch != accel_) return false;
      log_.push_back(std::string("accel ") + static_cast<char>(ch));
      return true;
    }
    std::vector<std::string>& log_;
    char32_t accel_;
  };
  Keyed first(window.client(), log, 'o');
  Keyed second(window.client(), log, 'l');
  Event key;
  key.type = EventType::KeyDown;
  key.window = id();
  key.key = Key::Return;
  platform.queue(key);
  settle();  // nothing has the focus
  window.set_focus(&first);
  platform.queue(key);
  Event text;
  text.type = EventType::TextInput;
  text.window = id();
  text.text = "L";
  platform.queue(text);
  settle();
  window.key_preview = true;
  window.on_key_preview = [&](const Event& e) {
    log.push_back("preview");
    return e.key == Key::Return;
  };
  platform.queue(key);
  settle();
  EXPECT_EQ(take(), (std::vector<std::string>{"focus key", "accel l", "preview"}));
}

TEST_F(ElementsTest, PaintingHonoursZOrderTransparencyStretchAndShape) {
  window.set_color(rgb(0, 0, 255));
  Image back(window.client());
  back.set_picture(Bitmap(40, 40, rgb(0, 128, 0)));
  Image front(window.client());
  Bitmap pic(4, 4, rgb(9, 9, 9));  // bottom-left colour: see-through
  pic.set_pixel(1, 1, rgb(255, 0, 0));
  front.set_picture(pic);
  front.set_transparent(true);
  front.set_position(10, 10);
  Image big(window.client());
  big.set_stretch(true);
  big.set_picture(pic);
  big.set_bounds(Rect{100, 0, 108, 8});  // twice the picture
  Panel badge(window.client());
  badge.set_color(rgb(255, 255, 0));
  badge.set_bounds(Rect{150, 50, 160, 60});
  Region dot;
  dot.add(Rect{2, 2, 4, 3});
  badge.set_shape(dot);
  loop.pump();
  const Bitmap& shown = platform.window(id())->screen();
  EXPECT_EQ(shown.pixel(10, 10), rgb(0, 128, 0));  // see-through pixel shows what is below
  EXPECT_EQ(shown.pixel(11, 11), rgb(255, 0, 0));
  EXPECT_EQ(shown.pixel(60, 60), rgb(0, 0, 255));  // bare window
  EXPECT_EQ(shown.pixel(102, 3), rgb(255, 0, 0));  // stretched: (1,1) covers 2..3
  EXPECT_EQ(shown.pixel(104, 3), rgb(9, 9, 9));
  EXPECT_EQ(shown.pixel(152, 52), rgb(255, 255, 0));
  EXPECT_EQ(shown.pixel(153, 52), rgb(255, 255, 0));
  EXPECT_EQ(shown.pixel(152, 53), rgb(0, 0, 255));  // outside the shape
  EXPECT_EQ(shown.pixel(150, 50), rgb(0, 0, 255));
  // Hiding repaints what was below.
  front.hide();
  loop.pump();
  EXPECT_EQ(platform.window(id())->screen().pixel(11, 11), rgb(0, 128, 0));
}

TEST_F(ElementsTest, LabelSizesItselfToItsText) {
  Label label(window.client());
  Font f;
  f.set_points(10);
  label.set_font(f);
  label.set_text("Hallo");
  const Size s = text_size(f.face(), "Hallo");
  EXPECT_GT(s.width, 0);
  EXPECT_EQ(label.width(), s.width);
  EXPECT_EQ(label.height(), s.height);
  label.set_text("Hallo Welt");
  EXPECT_GT(label.width(), s.width);
}

// The changed areas of a window: apart they stay apart, overlapping they join, and a full list
// joins the new area where the union grows least; every area added stays covered.
TEST(AreaList, KeepsAreasApartJoinsOverlapsAndStaysShort) {
  AreaList list;
  list.add(Rect{0, 0, 10, 10});
  list.add(Rect{100, 100, 110, 110});
  list.add(Rect{});  // nothing
  ASSERT_EQ(list.rects().size(), 2u);
  list.add(Rect{2, 2, 5, 5});  // held already
  EXPECT_EQ(list.rects().size(), 2u);
  list.add(Rect{5, 5, 20, 12});  // overlaps the first
  ASSERT_EQ(list.rects().size(), 2u);
  EXPECT_TRUE(std::find(list.rects().begin(), list.rects().end(), Rect{0, 0, 20, 12}) != list.rects().end());
  list.add(Rect{0, 0, 200, 200});  // holds both
  ASSERT_EQ(list.rects().size(), 1u);
  EXPECT_EQ(list.rects()[0], (Rect{0, 0, 200, 200}));
  list.clear();
  EXPECT_TRUE(list.empty());

  // Twelve areas far apart in a row: the list stays at its capacity, each area is covered, and
  // the two joined last are the nearest neighbours, not the whole row.
  std::vector<Rect> added;
  for (int i = 0; i < 12; ++i) {
    added.push_back(Rect::from_size(i * 50, i == 11 ? 3 : 0, 10, 10));
    list.add(added.back());
  }
  EXPECT_LE(list.rects().size(), AreaList::kCapacity);
  for (const Rect& a : added) {
    EXPECT_TRUE(std::any_of(list.rects().begin(), list.rects().end(), [&a](const Rect& r) {
      return r.intersect(a) == a;
    })) << a.left;
  }
  for (const Rect& r : list.rects()) EXPECT_LT(r.width(), 300) << r.left;
  for (std::size_t i = 0; i < list.rects().size(); ++i) {
    for (std::size_t j = i + 1; j < list.rects().size(); ++j) {
      EXPECT_TRUE(list.rects()[i].intersect(list.rects()[j]).empty()) << i << " " << j;
    }
  }
}

// A repaint starts at the topmost element that paints all of the area; an image whose picture
// does not fill its rectangle does not count, and what lies below it shows where it paints
// nothing.
TEST_F(ElementsTest, ARepaintSkipsOnlyWhatAnOpaqueElementHidesWholly) {
  window.set_color(rgb(0, 0, 200));
  Image below(window.client());
  below.set_picture(Bitmap(200, 100, rgb(0, 150, 0)));
  Image small(window.client());
  small.set_picture(Bitmap(10, 10, rgb(200, 0, 0)));
  small.set_bounds(Rect{20, 20, 60, 60});  // larger than its picture
  settle();
  const Bitmap& shown = platform.window(id())->screen();
  window.back_buffer().fill(rgb(7, 7, 7));  // whatever was there before
  window.invalidate(Rect{20, 20, 60, 60});
  settle();
  EXPECT_EQ(shown.pixel(25, 25), rgb(200, 0, 0));
  EXPECT_EQ(shown.pixel(45, 45), rgb(0, 150, 0));  // below the image's empty part
  window.back_buffer().fill(rgb(7, 7, 7));
  window.invalidate();
  settle();
  EXPECT_EQ(shown.pixel(0, 0), rgb(0, 150, 0));
  EXPECT_EQ(shown.pixel(199, 99), rgb(0, 150, 0));
  EXPECT_EQ(shown.pixel(29, 29), rgb(200, 0, 0));
  below.hide();
  settle();
  EXPECT_EQ(shown.pixel(0, 0), rgb(0, 0, 200));  // the window's colour again
  EXPECT_EQ(shown.pixel(45, 45), rgb(0, 0, 200));
}

// A memo wraps once and keeps its lines: after it has been painted, a change of its width, its
// font, its lines or its wrapping wraps it anew.
TEST_F(ElementsTest, AMemoWrapsAnewAfterEachChangeThatMovesItsBreaks) {
  Memo memo(window.client());
  memo.set_bounds(Rect::from_size(0, 0, 200, 100));
  memo.set_font(Font{});
  memo.set_word_wrap(true);
  memo.set_lines({"eins zwei drei vier fuenf sechs sieben acht neun zehn", "elf"});
  settle();
  const std::vector<std::string> wide = memo.shown_lines();
  ASSERT_GE(wide.size(), 3u);
  EXPECT_EQ(memo.line_top(1), static_cast<int>(wide.size() - 1) * memo.line_height());

  memo.set_bounds(Rect::from_size(0, 0, 60, 100));
  const std::vector<std::string> narrow = memo.shown_lines();
  EXPECT_GT(narrow.size(), wide.size());
  EXPECT_EQ(memo.line_top(1), static_cast<int>(narrow.size() - 1) * memo.line_height());
  settle();

  Font big;
  big.pixel_size *= 2;
  memo.set_font(big);
  EXPECT_GT(memo.shown_lines().size(), narrow.size());
  memo.set_font(Font{});
  EXPECT_EQ(memo.shown_lines(), narrow);

  memo.set_lines({"elf zwoelf"});
  EXPECT_EQ(memo.shown_lines().front().substr(0, 3), "elf");
  memo.set_word_wrap(false);
  EXPECT_EQ(memo.shown_lines(), (std::vector<std::string>{"elf zwoelf"}));
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

using test::HeadlessWindow;

// Draws the same few elements, then changes them, on a window drawn in the platform's own
// memory and on one drawn on the toolkit's back buffer: each step shows the same on both.
TEST(InPlace, AWindowDrawnInThePlatformsMemoryShowsWhatItsBackBufferWould) {
  HeadlessPlatform platform;
  EventLoop loop{platform};
  struct Scene {
    explicit Scene(EventLoop& loop)
        : window(loop, WindowOptions{"t", Size{120, 80}, false, std::nullopt, Point{0, 0}}),
          back(window.client()),
          spot(window.client()),
          caption(window.client()) {
      window.set_color(rgb(0, 0, 200));
      back.set_picture(Bitmap(60, 50, rgb(0, 128, 0)));
      Bitmap pic(4, 4, rgb(9, 9, 9));  // the see-through colour
      pic.set_pixel(1, 2, rgb(255, 0, 0));
      spot.set_picture(pic);
      spot.set_transparent(true);
      spot.set_position(30, 30);
      caption.set_color(rgb(255, 255, 0));
      caption.set_bounds(Rect{70, 10, 100, 30});
      window.show();
    }
    Window window;
    Image back;
    Image spot;
    Panel caption;
  };
  Scene drawn_in_place(loop);
  Scene on_back_buffer(loop);
  HeadlessWindow& in_place = *platform.window(drawn_in_place.window.id());
  in_place.set_drawn_in_place(true);
  const HeadlessWindow& copied = *platform.window(on_back_buffer.window.id());
  const auto both = [&](auto change) {
    change(drawn_in_place);
    change(on_back_buffer);
    loop.pump();
  };
  both([](Scene&) {});
  EXPECT_EQ(in_place.screen(), copied.screen());
  EXPECT_EQ(drawn_in_place.window.back_buffer().data(), in_place.frame()->data());
  EXPECT_NE(in_place.screen().pixel(31, 32), in_place.screen().pixel(30, 30));
  // Parts repainted: a picture moved over another, a panel's colour.
  both([](Scene& s) {
    s.spot.set_position(50, 40);
    s.caption.set_color(rgb(255, 0, 255));
  });
  EXPECT_EQ(in_place.screen(), copied.screen());
  EXPECT_EQ(in_place.screen().pixel(51, 42), rgb(255, 0, 0));
  // The platform's memory goes, and comes again (as when shared memory fails and SDL's surface
  // takes over): each time the window is drawn whole on what it has now.
  for (const bool on : {false, true}) {
    in_place.set_drawn_in_place(on);
    both([](Scene& s) { s.caption.set_color(rgb(0, 255, 255)); });
    EXPECT_EQ(in_place.screen(), copied.screen()) << on;
  }
  // A new size: new memory, painted whole.
  both([](Scene& s) { s.window.set_client_size(Size{140, 90}); });
  ASSERT_EQ(in_place.screen().width(), 140);
  EXPECT_EQ(in_place.screen(), copied.screen());
  EXPECT_EQ(in_place.screen().pixel(130, 85), rgb(0, 0, 200));
  EXPECT_EQ(drawn_in_place.window.back_buffer().data(), in_place.frame()->data());
}

// The system goes on reading a present from the window's memory after it returns, as an X
// server reads shared memory: every repaint, also one that follows a present at once with no
// wait between (an update() in a handler, then the pump), waits for the read before it
// composes, and shows what a window drawn on its own back buffer shows.
TEST(InPlace, NothingIsComposedWhereThePresentBeforeIsStillBeingRead) {
  HeadlessPlatform platform;
  EventLoop loop{platform};
  struct Scene {
    explicit Scene(EventLoop& loop)
        : window(loop, WindowOptions{"t", Size{100, 60}, false, std::nullopt, Point{0, 0}}),
          panel(window.client()),
          spot(window.client()) {
      window.set_color(rgb(0, 0, 200));
      panel.set_color(rgb(255, 255, 0));
      panel.set_bounds(Rect{10, 10, 50, 40});
      spot.set_picture(Bitmap(6, 6, rgb(255, 0, 0)));
      spot.set_position(20, 20);
      window.show();
    }
    Window window;
    Panel panel;
    Image spot;
  };
  Scene held(loop), copied(loop);
  HeadlessWindow& shown = *platform.window(held.window.id());
  shown.set_drawn_in_place(true);
  shown.set_reads_held(true);
  const HeadlessWindow& reference = *platform.window(copied.window.id());
  loop.pump();
  ASSERT_TRUE(shown.being_read());
  struct Step {
    const char* what;
    std::function<void(Scene&)> change;
  };
  const std::vector<Step> steps{
      {"the whole window", [](Scene& s) { s.window.invalidate(); }},
      {"a panel's colour, the picture over it", [](Scene& s) { s.panel.set_color(rgb(0, 255, 0)); }},
      {"a picture moved", [](Scene& s) { s.spot.set_position(60, 30); }},
      {"the window's colour", [](Scene& s) { s.window.set_color(rgb(90, 90, 90)); }},
  };
  for (const Step& step : steps) {
    for (Scene* s : {&held, &copied}) {
      // Shown at once, as a handler does before a sound, then changed again for the pump.
      s->window.invalidate(Rect{0, 0, 30, 30});
      s->window.update();
      step.change(*s);
    }
    ASSERT_TRUE(shown.being_read()) << step.what;
    loop.pump();
    EXPECT_TRUE(shown.being_read()) << step.what;
    EXPECT_EQ(shown.writes_while_read(), 0) << step.what;
    EXPECT_EQ(shown.screen(), reference.screen()) << step.what;
  }
  // Hidden, its memory goes; shown again, the window is drawn whole on what comes.
  for (Scene* s : {&held, &copied}) s->window.hide();
  loop.pump();
  for (Scene* s : {&held, &copied}) s->window.show();
  loop.pump();
  EXPECT_EQ(shown.writes_while_read(), 0);
  EXPECT_EQ(shown.screen(), reference.screen());
  EXPECT_EQ(shown.screen().pixel(62, 32), rgb(255, 0, 0));
  // What would have been counted: a pixel changed in the memory under a present being read.
  held.window.back_buffer().set_pixel(12, 12, rgb(1, 2, 3));
  shown.settle_frame();
  EXPECT_EQ(shown.writes_while_read(), 1);
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

// A panel that counts how often it is painted.
class CountedPanel : public Panel {
 public:
  using Panel::Panel;
  void paint(Canvas& canvas) override {
    ++paints;
    Panel::paint(canvas);
  }
  int paints = 0;
};

// A hidden window is not painted while it changes; prepainted, it shows its picture at its
// showing without painting it again.
TEST(HiddenWindow, PaintsOnlyWhenShownOrPrepaintedAndShowsThePrepaintedPicture) {
  HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{60, 40}, false, std::nullopt, Point{0, 0}}};
  CountedPanel panel(window.client());
  panel.set_bounds(Rect{10, 10, 30, 30});
  panel.set_color(rgb(255, 0, 0));
  loop.pump();
  EXPECT_EQ(panel.paints, 0);
  panel.set_color(rgb(0, 255, 0));
  loop.pump();
  EXPECT_EQ(panel.paints, 0);
  window.prepaint();
  EXPECT_EQ(panel.paints, 1);
  test::HeadlessWindow& native = *platform.window(window.id());
  EXPECT_EQ(native.present_count(), 0);
  window.show();
  loop.pump();
  EXPECT_EQ(panel.paints, 1);
  EXPECT_EQ(native.present_count(), 1);
  EXPECT_EQ(native.screen().pixel(20, 20), rgb(0, 255, 0));
  // Hidden again, it lets go of its pixels; shown, it is painted whole.
  window.hide();
  panel.set_color(rgb(0, 0, 255));
  loop.pump();
  EXPECT_EQ(panel.paints, 1);
  window.show();
  loop.pump();
  EXPECT_EQ(panel.paints, 2);
  EXPECT_EQ(native.screen().pixel(20, 20), rgb(0, 0, 255));
  EXPECT_EQ(native.screen().pixel(5, 5), window.color());
}

}  // namespace
}  // namespace trombix

namespace trombix {
namespace {

// Composing in the platform's memory waits for the system's read of the last present, which on
// X is an event that wakes the program. A repaint of less than a quarter of the window is
// composed aside and handed over as a copy instead: it waits for nothing and writes nothing
// under the read, and the window shows what one drawn on its own back buffer shows. A quarter
// or more is composed in place, after the wait.
TEST(InPlace, OnlyARepaintOfAQuarterOfTheWindowOrMoreWaitsForTheRead) {
  // 100 x 60 = 6000 pixels: a quarter is 1500. Each area is a panel shown over the window.
  const struct {
    Rect area;
    bool waits;
  } cases[] = {
      {Rect{0, 0, 50, 29}, false},    // 1450
      {Rect{10, 5, 60, 35}, true},    // 1500
      {Rect{20, 20, 26, 26}, false},  // 36, over the picture
      {Rect{0, 0, 100, 60}, true},    // all
  };
  HeadlessPlatform platform;
  EventLoop loop{platform};
  struct Scene {
    Scene(EventLoop& loop, std::span<const Rect> areas)
        : window(loop, WindowOptions{"t", Size{100, 60}, false, std::nullopt, Point{0, 0}}),
          spot(window.client()) {
      window.set_color(rgb(0, 0, 200));
      spot.set_picture(Bitmap(6, 6, rgb(255, 0, 0)));
      spot.set_position(20, 20);
      int colour = 0;
      for (const Rect& area : areas) {
        auto& panel = panels.emplace_back(std::make_unique<Panel>(window.client()));
        panel->set_bounds(area);
        panel->set_color(rgb(colour += 50, 255, 0));
        panel->hide();
      }
      window.show();
    }
    Window window;
    Image spot;
    std::vector<std::unique_ptr<Panel>> panels;
  };
  std::vector<Rect> areas;
  for (const auto& c : cases) areas.push_back(c.area);
  Scene held(loop, areas), copied(loop, areas);
  HeadlessWindow& shown = *platform.window(held.window.id());
  shown.set_drawn_in_place(true);
  shown.set_reads_held(true);
  const HeadlessWindow& reference = *platform.window(copied.window.id());
  loop.pump();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Rect area = cases[i].area;
    const std::string what = std::to_string(area.width()) + "x" + std::to_string(area.height());
    ASSERT_TRUE(shown.being_read()) << what;
    const int settles = shown.settles();
    for (Scene* s : {&held, &copied}) s->panels[i]->show();
    loop.pump();
    EXPECT_EQ(shown.settles() - settles, cases[i].waits ? 1 : 0) << what;
    EXPECT_EQ(shown.writes_while_read(), 0) << what;
    EXPECT_EQ(shown.screen(), reference.screen()) << what;
    EXPECT_EQ(shown.screen().pixel(area.right - 1, area.bottom - 1), held.panels[i]->color()) << what;
  }
}

}  // namespace
}  // namespace trombix
