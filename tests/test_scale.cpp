// How large the SDL backend draws: the factor it chooses, the conversion between the program's
// coordinates and the screen's, and the pixel replication of what it presents.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/scale.h"

namespace trombix {
namespace {

constexpr Size kMachine{899, 650};

TEST(Scale, TheFactorComesFromTheRequestThenTheDesktopThenTheScreenAndAlwaysFits) {
  struct Case {
    std::optional<int> asked;
    std::optional<double> dpi;
    Size monitor;
    int factor;
  };
  const Case cases[] = {
      // The screen's size alone: at most 60 % of its width and 70 % of its height.
      {std::nullopt, std::nullopt, {3840, 2160}, 2},
      {std::nullopt, std::nullopt, {1920, 1080}, 1},
      {std::nullopt, std::nullopt, {1280, 1024}, 1},
      {std::nullopt, std::nullopt, {800, 600}, 1},    // not even 1 x fits: still 1
      {std::nullopt, std::nullopt, {2997, 1858}, 2},  // 1798 <= 60 % of 2997, 1300 <= 70 % of 1858
      {std::nullopt, std::nullopt, {2996, 2160}, 1},
      {std::nullopt, std::nullopt, {3840, 1857}, 1},
      {std::nullopt, std::nullopt, {5120, 2880}, 3},
      {std::nullopt, std::nullopt, {7680, 4320}, 4},
      {std::nullopt, std::nullopt, {15360, 8640}, 4},
      // The desktop's resolution, where it tells one: dpi / 96 to the nearest whole number,
      // halves up (125 % stays 1 x, 150 % and 175 % are 2 x, 250 % is 3 x).
      {std::nullopt, 96.0, {3840, 2160}, 1},
      {std::nullopt, 120.0, {3840, 2160}, 1},
      {std::nullopt, 143.9, {3840, 2160}, 1},
      {std::nullopt, 144.0, {3840, 2160}, 2},
      {std::nullopt, 168.0, {3840, 2160}, 2},
      {std::nullopt, 192.0, {3840, 2160}, 2},
      {std::nullopt, 239.9, {3840, 2160}, 2},
      {std::nullopt, 240.0, {3840, 2160}, 3},
      {std::nullopt, 288.0, {3840, 2160}, 3},
      {std::nullopt, 400.0, {7680, 4320}, 4},
      {std::nullopt, 48.0, {3840, 2160}, 1},   // half the resolution still draws 1 x
      {std::nullopt, 192.0, {1920, 1080}, 1},  // 192 dpi on a logical 1920 x 1080: 1300 rows do not fit
      {std::nullopt, 144.0, {1920, 1080}, 1},  // 150 % on a small panel: 2 x does not fit it
      {std::nullopt, 288.0, {2560, 1600}, 2},
      // Asked for: taken as it is, only never larger than fits.
      {3, std::nullopt, {1920, 1080}, 1},
      {1, 288.0, {3840, 2160}, 1},
      {3, 96.0, {3840, 2160}, 3},
      {4, std::nullopt, {3840, 2160}, 3},
      {4, std::nullopt, {3596, 2600}, 4},
      {4, std::nullopt, {3595, 2600}, 3},
      {2, std::nullopt, {1798, 1299}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.asked.value_or(0) << " asked, " << c.dpi.value_or(0) << " dpi, "
                                      << c.monitor.width << "x" << c.monitor.height);
    EXPECT_EQ(choose_scale(c.asked, c.dpi, c.monitor, kMachine), c.factor);
  }
}

TEST(Scale, ScreenPositionsAreCountedFromTheOriginAndRoundDown) {
  const ScreenScale s{2, Point{1, 0}};
  struct Case {
    Point screen;
    Point program;
  };
  const Case cases[] = {
      {{1, 0}, {0, 0}},     {{2, 1}, {0, 0}},     {{3, 2}, {1, 1}},          {{0, -1}, {-1, -1}},
      {{-1, -2}, {-1, -1}}, {{-2, -3}, {-2, -2}}, {{1021, 430}, {510, 215}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.from_screen_position(c.screen), c.program) << c.screen.x << "," << c.screen.y;
  }
  // A position the program sets lands on the first screen pixel of its block, and reads back.
  for (const Point p : {Point{0, 0}, Point{510, 215}, Point{-3, -7}}) {
    const Point screen = s.to_screen_position(p);
    EXPECT_EQ(screen, (Point{1 + 2 * p.x, 2 * p.y}));
    EXPECT_EQ(s.from_screen_position(screen), p);
    EXPECT_EQ(s.from_screen_position(Point{screen.x + 1, screen.y + 1}), p);
  }
  // Distances between positions the program sets are exact multiples of the factor.
  const ScreenScale three{3, Point{2, 1}};
  const Point a = three.to_screen_position(Point{100, 50});
  const Point b = three.to_screen_position(Point{108, 58});
  EXPECT_EQ(b.x - a.x, 24);
  EXPECT_EQ(b.y - a.y, 24);
  // Within a window: no origin, and a point left of or above it is outside it.
  EXPECT_EQ(three.from_screen(Point{-1, 5}), (Point{-1, 1}));
  EXPECT_EQ(three.to_screen(Point{7, 0}), (Point{21, 0}));
}

TEST(Scale, TheScreensAreaIsThePixelsThatLieWhollyInIt) {
  struct Case {
    ScreenScale scale;
    Rect screen;
    Rect program;
  };
  const Case cases[] = {
      {{1, {0, 0}}, Rect::from_size(0, 0, 1280, 1024), Rect::from_size(0, 0, 1280, 1024)},
      {{2, {0, 0}}, Rect::from_size(0, 0, 3840, 2160), Rect::from_size(0, 0, 1920, 1080)},
      {{2, {1, 0}}, Rect::from_size(0, 0, 3840, 2160), Rect{0, 0, 1919, 1080}},
      {{2, {1, 1}}, Rect::from_size(0, 30, 3840, 2130), Rect{0, 15, 1919, 1079}},
      {{3, {0, 0}}, Rect::from_size(0, 0, 3841, 2162), Rect::from_size(0, 0, 1280, 720)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.scale.from_screen_area(c.screen), c.program);
  EXPECT_EQ(screen_remainder(1021, 2), 1);
  EXPECT_EQ(screen_remainder(-1, 3), 2);
  EXPECT_EQ(screen_remainder(-3, 3), 0);
}

TEST(Scale, EveryPixelBecomesABlockOfItselfWhateverItsSizeAndTheRowsPadding) {
  struct Case {
    int width, height, bytes, factor, src_pad, dst_pad;
  };
  // The windows' pixels (4 bytes, 2 on a 16-bit screen) are widened eight at a time: rows
  // of whole eights, of eights and a rest, and shorter than eight.
  const Case cases[] = {{3, 2, 3, 2, 1, 0},  {4, 3, 4, 3, 0, 8},   {5, 1, 1, 4, 3, 5},
                        {2, 2, 4, 1, 0, 0},  {37, 3, 4, 2, 4, 12}, {16, 2, 4, 3, 0, 4},
                        {19, 2, 2, 3, 2, 6}, {9, 2, 4, 4, 0, 0},   {7, 3, 2, 2, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.width << "x" << c.height << " of " << c.bytes << " bytes, x" << c.factor);
    const int src_pitch = c.width * c.bytes + c.src_pad;
    const int dst_pitch = c.width * c.factor * c.bytes + c.dst_pad;
    std::vector<std::uint8_t> src(static_cast<std::size_t>(src_pitch * c.height));
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 7 + 1);
    // The padding of the rows written keeps what it held.
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(dst_pitch * c.height * c.factor), 0xee);
    replicate_pixels(src.data(), src_pitch, c.width, c.height, c.bytes, c.factor, dst.data(), dst_pitch);
    int wrong = 0;
    for (int y = 0; y < c.height * c.factor; ++y) {
      for (int x = 0; x < c.width * c.factor; ++x) {
        for (int b = 0; b < c.bytes; ++b) {
          const auto got = dst[static_cast<std::size_t>(y * dst_pitch + x * c.bytes + b)];
          const auto want =
              src[static_cast<std::size_t>(y / c.factor * src_pitch + x / c.factor * c.bytes + b)];
          if (got != want) ++wrong;
        }
      }
      for (int p = 0; p < c.dst_pad; ++p) {
        if (dst[static_cast<std::size_t>(y * dst_pitch + c.width * c.factor * c.bytes + p)] != 0xee) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace trombix
