#include <gtest/gtest.h>

#include "headless_platform.h"
#include "platform/resources.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {
namespace {

TEST(MainWindow, OpensWithCaptionSizeAndTiledBackground) {
  testing::HeadlessPlatform platform;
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
  // The tile repeats from the top-left corner, including the cut tiles at the right and
  // bottom edges.
  for (int y : {0, 1, 79, 80, 81, 333, 649}) {
    for (int x : {0, 5, 79, 80, 160, 401, 898}) {
      EXPECT_EQ(shown.pixel(x, y), tile.pixel(x % tile.width(), y % tile.height())) << x << "," << y;
    }
  }
}

TEST(MainWindow, ClosesOnTheWindowManagersRequest) {
  testing::HeadlessPlatform platform;
  EventLoop loop(platform);
  TForm1 form(loop);
  form.show();
  Event close;
  close.type = EventType::CloseRequest;
  close.window = form.id();
  platform.queue(close, 40);
  loop.wait_until([&] { return form.closed(); });
  EXPECT_FALSE(platform.window(form.id())->visible());
}

}  // namespace
}  // namespace trombix
