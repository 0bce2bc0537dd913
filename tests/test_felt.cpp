// The machine's felt kept as its tile and the few pieces drawn on it: whatever area is
// painted shows the pixels the whole picture had there.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "base/bitmap.h"
#include "controls/border.h"
#include "headless_platform.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"
#include "toolkit/window.h"
#include "window/felt.h"

namespace trombix {
namespace {

constexpr Color kSentinel = rgb(1, 2, 3);
constexpr int kEdge = 4;  // a raised and a sunken ring of 2 pixels each

// A tile whose every pixel differs from the others, so a misplaced tile shows anywhere.
Bitmap tile() {
  Bitmap t(7, 5);
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) t.set_pixel(x, y, rgb(30 * x, 40 * y, 100));
  }
  return t;
}

class FeltTest : public ::testing::Test {
 protected:
  FeltTest() {
    Canvas c(whole);
    c.brush = Brush::pattern(tile());
    c.fill_rect(Rect::from_size(0, 0, whole.width(), whole.height()));
    border(c, rgb(0, 153, 0), rgb(0, 68, 0), true, kEdge / 2);
    whole.set_pixel(20, 12, rgb(255, 0, 0));
    whole.set_pixel(25, 18, rgb(0, 0, 255));
    felt.cut(whole, tile(), kEdge, std::span<const Rect>(&later, 1));
  }

  // Paints the felt into a bitmap of the sentinel colour, clipped to area.
  Bitmap painted(std::optional<Rect> area = std::nullopt) {
    Bitmap target(whole.width(), whole.height(), kSentinel);
    Canvas c(target);
    if (area) c.set_clip(*area);
    felt.paint(c);
    return target;
  }

  test::HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{40, 30}, false, std::nullopt, Point{0, 0}}};
  Felt felt{window.client()};
  Bitmap whole{40, 30};
  const Rect later{10, 20, 16, 26};  // drawn on after the cut
};

TEST_F(FeltTest, EveryAreaPaintsWhatTheWholePictureHadThere) {
  const Rect areas[] = {
      Rect{0, 0, 40, 30},    // all of it
      Rect{0, 0, 5, 5},      // the corner, the frame's rings meeting
      Rect{2, 10, 9, 14},    // across the left edge band into the bare tile
      Rect{6, 4, 14, 11},    // bare tile across the tile's seams
      Rect{19, 11, 27, 20},  // the pixels drawn on, between them bare tile of the inner piece
      Rect{20, 12, 21, 13},  // one of them alone
      Rect{30, 24, 40, 30},  // the cut tiles at the bottom right, into the frame
  };
  for (const Rect& area : areas) {
    const Bitmap shown = painted(area);
    for (int y = 0; y < whole.height(); ++y) {
      for (int x = 0; x < whole.width(); ++x) {
        const Color want = area.contains(x, y) ? whole.pixel(x, y) : kSentinel;
        ASSERT_EQ(shown.pixel(x, y), want) << x << "," << y << " painting " << area.left << "," << area.top;
      }
    }
  }
  EXPECT_TRUE(felt.opaque());
}

TEST_F(FeltTest, KeepsOnlyTheEdgesAndWhereItIsNotTheBareTile) {
  // The four edge bands, and one piece bounding the drawn pixels and the area drawn later.
  const int bands = 2 * 40 * kEdge + 2 * (30 - 2 * kEdge) * kEdge;
  const int inside = (25 + 1 - 10) * (26 - 12);
  EXPECT_EQ(felt.kept_bytes(), static_cast<std::size_t>(bands + inside) * sizeof(std::uint32_t));
}

TEST_F(FeltTest, WhatIsDrawnLaterOnAKeptPieceShows) {
  Canvas c = felt.canvas_over(later);
  c.brush = Brush::solid(rgb(200, 200, 0));
  c.fill_rect(Rect{11, 21, 15, 25});
  Canvas w(whole);  // the same on the whole picture
  w.brush = Brush::solid(rgb(200, 200, 0));
  w.fill_rect(Rect{11, 21, 15, 25});
  EXPECT_EQ(painted(), whole);
  // Bare tile is not kept, nor is an area reaching out of the piece.
  EXPECT_THROW(felt.canvas_over(Rect{30, 5, 34, 9}), std::out_of_range);
  EXPECT_THROW(felt.canvas_over(Rect{9, 20, 16, 26}), std::out_of_range);
}

}  // namespace
}  // namespace trombix
