#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "headless_platform.h"
#include "machine_probe.h"
#include "platform/services/resources.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {
namespace {

TEST(MainWindow, OpensWithCaptionSizeAndTiledBackground) {
  test::HeadlessPlatform platform;
  EventLoop loop(platform);
  TForm1 form(loop);
  form.show();
  loop.pump();

  auto* native = platform.window(form.id());
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->title(), "\u00A0TROMBIX\u00A0");
  EXPECT_EQ(native->size(), (Size{899, 650}));
  EXPECT_FALSE(native->options().utility);  // the one window with a taskbar entry
  // Centred on the 1920 x 1080 virtual screen.
  EXPECT_EQ(native->position(), (Point{(1920 - 899) / 2, (1080 - 650) / 2}));

  const Bitmap tile = load_picture("hig");
  const Bitmap& shown = native->screen();
  ASSERT_EQ(shown.width(), 899);
  ASSERT_EQ(shown.height(), 650);
  // Inside the 8-pixel frame the tile repeats from the top-left corner, including the cut
  // tiles at the right and bottom edges, wherever the felt shows: outside every element
  // lying on it, the palette's frame and the version text running up its left side.
  test::MachineProbe probe(form);
  std::vector<Rect> covered;
  for (const Element* e : form.client().children()) {
    if (e != &probe.hig && e->visible()) covered.push_back(e->bounds());
  }
  const Rect palette = probe.pb1.bounds();
  covered.push_back(Rect{palette.left - 24, palette.top - 4, palette.right + 5, palette.bottom + 5});
  const auto felt_shows = [&](int x, int y) {
    return std::none_of(covered.begin(), covered.end(), [&](const Rect& r) {
      return r.contains(Point{x, y});
    });
  };
  // It shows at the tile's seams and the cut tiles, where a misplaced tile would show.
  for (int y : {8, 79, 80, 81, 400, 641}) {
    for (int x : {8, 79, 80, 160, 401, 890}) EXPECT_TRUE(felt_shows(x, y)) << x << "," << y;
  }
  for (int y = 8; y < 642; ++y) {
    for (int x = 8; x < 891; ++x) {
      if (!felt_shows(x, y)) continue;
      ASSERT_EQ(shown.pixel(x, y), tile.pixel(x % tile.width(), y % tile.height())) << x << "," << y;
    }
  }
  // The frame: raised (light top and left, shadow right and bottom), then sunken inside it.
  const Color light = rgb(0, 153, 0), shadow = rgb(0, 68, 0);
  struct Probe {
    int x, y;
    Color c;
  };
  const Probe frame[] = {
      {100, 0, light},   {0, 100, light},    {898, 100, shadow}, {100, 649, shadow}, {100, 3, light},
      {3, 100, light},   {895, 100, shadow}, {100, 646, shadow}, {100, 4, shadow},   {4, 100, shadow},
      {894, 100, light}, {100, 645, light},  {100, 7, shadow},   {7, 100, shadow},   {891, 100, light},
      {100, 642, light}, {898, 0, shadow},  // the top-right corner belongs to the shadow side
  };
  for (const Probe& p : frame) EXPECT_EQ(shown.pixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(MainWindow, ClosesOnTheWindowManagersRequest) {
  test::HeadlessPlatform platform;
  EventLoop loop(platform);
  TForm1 form(loop);
  form.show();
  Event close;
  close.type = EventType::CloseRequest;
  close.window = form.id();
  platform.queue(close, 40);
  {
    const auto bound = platform.bound("the machine to close on the request", 1000);
    loop.wait_until([&] { return form.closed(); });
  }
  EXPECT_FALSE(platform.window(form.id())->visible());
}

// Every area the machine repaints is painted anew whole, whatever the back buffer held: no
// element claims to cover what it leaves unpainted. The whole window, and each element's own
// rectangle as it repaints itself.
TEST(MainWindow, ARepaintPaintsEveryPixelOfItsArea) {
  test::HeadlessPlatform platform;
  EventLoop loop(platform);
  TForm1 form(loop);
  form.show();
  loop.pump();
  const Bitmap& shown = platform.window(form.id())->screen();
  const Bitmap before = shown;
  std::vector<Rect> areas{Rect{0, 0, 899, 650}};
  for (const Element* e : form.client().children())
    if (e->visible()) areas.push_back(e->window_bounds());
  for (const Rect& area : areas) {
    Canvas garbage(form.back_buffer());
    garbage.brush = Brush::solid(rgb(1, 2, 3));
    garbage.fill_rect(area);
    form.invalidate(area);
    loop.pump();
    EXPECT_TRUE(shown == before) << area.left << "," << area.top << " " << area.width() << "x"
                                 << area.height();
  }
}

}  // namespace
}  // namespace trombix
