// The machine's felt kept as its tile and the few pieces where it is not the bare tile:
// whatever area is painted shows the pixels a whole picture of it would have there.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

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
constexpr Color kInk = rgb(200, 200, 0);
constexpr int kRing = 2;          // a raised and a sunken ring of this width each
constexpr int kEdge = 2 * kRing;  // so much of each edge the frame takes

// A tile whose every pixel differs from the others, so a misplaced tile shows anywhere.
Bitmap tile() {
  Bitmap t(7, 5);
  for (int y = 0; y < t.height(); ++y) {
    for (int x = 0; x < t.width(); ++x) t.set_pixel(x, y, rgb(30 * x, 40 * y, 100));
  }
  return t;
}

void frame(Canvas& c) { border(c, rgb(0, 153, 0), rgb(0, 68, 0), true, kRing); }

// Marks on the felt: the same drawn on a whole picture and on the felt's kept pieces.
void mark(Canvas& c) {
  c.brush = Brush::solid(kInk);
  c.fill_rect(Rect{11, 5, 15, 8});
  c.fill_rect(Rect{20, 6, 21, 7});
}
const Rect kMarked{10, 5, 22, 8};  // the marks' area, kept
const Rect kLater{16, 4, 19, 7};   // kept, left bare

// The felt of this size as a whole picture: the tile from the top-left corner, the frame,
// the marks.
Bitmap whole(Size size) {
  Bitmap b(size.width, size.height);
  Canvas c(b);
  c.brush = Brush::pattern(tile());
  c.fill_rect(Rect::from_size(0, 0, size.width, size.height));
  frame(c);
  mark(c);
  return b;
}

class FeltTest : public ::testing::Test {
 protected:
  // Lays the felt at this size and marks it through its pieces.
  void lay(Size size) {
    const Rect keep[] = {kMarked, kLater};
    felt.lay(size, tile(), kEdge, frame, keep);
    Canvas c = felt.canvas_over(kMarked);
    mark(c);
  }
  // Paints the felt into a bitmap of the sentinel colour, clipped to area.
  Bitmap painted(Size size, std::optional<Rect> area = std::nullopt) {
    Bitmap target(size.width, size.height, kSentinel);
    Canvas c(target);
    if (area) c.set_clip(*area);
    felt.paint(c);
    return target;
  }

  test::HeadlessPlatform platform;
  EventLoop loop{platform};
  Window window{loop, WindowOptions{"t", Size{40, 30}, false, std::nullopt, Point{0, 0}}};
  Felt felt{window.client()};
};

TEST_F(FeltTest, EveryAreaPaintsWhatTheWholePictureHasThere) {
  const Rect areas[] = {
      Rect{0, 0, 40, 30},    // all of it
      Rect{0, 0, 5, 5},      // the corner, where the frame's rings meet
      Rect{2, 9, 9, 14},     // across the left edge band into the bare tile
      Rect{6, 9, 14, 16},    // bare tile across the tile's seams
      Rect{9, 3, 23, 9},     // the marks, the area kept bare and the top band
      Rect{20, 6, 21, 7},    // one mark alone
      Rect{30, 24, 40, 30},  // the cut tiles at the bottom right, into the frame
      Rect{35, 0, 40, 30},   // the right edge from top to bottom
  };
  // Tall enough for the bands and the marks, and just as tall as two bands, where the felt is
  // all edge.
  for (const Size size : {Size{40, 30}, Size{37, kMarked.bottom + kEdge}, Size{40, 2 * kEdge}}) {
    lay(size);
    const Bitmap want = whole(size);
    for (const Rect& area : areas) {
      const Bitmap shown = painted(size, area);
      for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
          const Color c = area.contains(x, y) ? want.pixel(x, y) : kSentinel;
          ASSERT_EQ(shown.pixel(x, y), c) << x << "," << y << " painting " << area.left << "," << area.top
                                          << " of " << size.width << " x " << size.height;
        }
      }
    }
    EXPECT_TRUE(felt.opaque());
  }
}

TEST_F(FeltTest, KeepsOnlyTheEdgesTheAreasToDrawOnAndOneRowOfTiles) {
  lay(Size{40, 30});
  const int bands = 2 * 40 * kEdge + 2 * (30 - 2 * kEdge) * kEdge;
  const int kept = kMarked.width() * kMarked.height() + kLater.width() * kLater.height();
  const int band = 40 * tile().height();  // the tile laid across the width
  EXPECT_EQ(felt.kept_bytes(), static_cast<std::size_t>(bands + kept + band) * Bitmap::kBytesPerPixel);
}

TEST_F(FeltTest, OnlyAKeptAreaCanBeDrawnOn) {
  lay(Size{40, 30});
  EXPECT_NO_THROW(felt.canvas_over(Rect{17, 5, 18, 6}));
  EXPECT_THROW(felt.canvas_over(Rect{30, 12, 34, 16}), std::out_of_range);  // bare tile
  EXPECT_THROW(felt.canvas_over(Rect{9, 5, 12, 8}), std::out_of_range);     // reaching out of one
}

TEST_F(FeltTest, WithoutATileThereIsNoFelt) {
  felt.lay(Size{40, 30}, Bitmap(), kEdge, frame, {});
  EXPECT_FALSE(felt.opaque());
  EXPECT_EQ(painted(Size{40, 30}), Bitmap(40, 30, kSentinel));
}

}  // namespace
}  // namespace trombix
