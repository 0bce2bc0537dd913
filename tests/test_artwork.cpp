// Checks the generated pictures (tools/art/make-art) for what the code relies on: their sizes,
// the colours read from them, and the hard edges that colour-key transparency needs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/bitmap.h"
#include "base/color.h"
#include "platform/services/resources.h"

namespace trombix {
namespace {

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kLeverGreen = rgb(0, 102, 51);
constexpr Color kPage = rgb(255, 255, 223);

int sum_of(Color c) { return red_of(c) + green_of(c) + blue_of(c); }

int max_channel_diff(Color a, Color b) {
  const int dr = std::abs(red_of(a) - red_of(b));
  const int dg = std::abs(green_of(a) - green_of(b));
  const int db = std::abs(blue_of(a) - blue_of(b));
  return std::max(dr, std::max(dg, db));
}

Color bottom_left(const Bitmap& b) { return b.pixel(0, b.height() - 1); }

std::string symbol_name(int n) { return "o" + std::to_string(n); }

struct PictureSize {
  const char* name;
  int width;
  int height;
};

// Button strips hold their frames side by side: two-frame buttons (normal, greyed) are
// twice the button's width.
const PictureSize kSizes[] = {
    {"o1", 160, 120},
    {"o2", 160, 120},
    {"o3", 160, 120},
    {"o4", 160, 120},
    {"o5", 160, 120},
    {"o6", 160, 120},
    {"o7", 160, 120},
    {"o8", 160, 120},
    {"o9", 160, 120},
    {"o10", 160, 120},
    {"fld", 164, 124},
    {"hig", 80, 80},
    {"hig3", 80, 80},
    {"kn", 60, 59},
    {"kno", 60, 59},
    {"knu", 60, 59},
    {"dfl", 32, 32},
    {"fng", 32, 32},
    {"form1/hebel", 72, 276},
    {"form1/hebelu", 72, 162},
    {"form1/rahmen1", 197, 171},
    {"form1/knopf1", 60, 59},
    {"form1/fach", 199, 54},
    {"form1/fach2", 199, 54},
    {"form1/mille", 368, 34},
    {"form1/winner", 198, 28},
    {"form1/winn2", 198, 28},
    {"form1/gewonnen", 133, 95},
    {"form1/Image5", 238, 29},
    {"form1/Image8", 252, 19},
    {"form1/frage1", 100, 100},
    {"form1/grins", 66, 68},
    {"form1/verloren", 68, 68},
    {"form1/stn", 120, 120},
    {"form1/regi", 39, 39},
    {"form1/mini_up", 84, 41},
    {"form1/mini_down", 84, 41},
    {"form1/info_up", 84, 41},
    {"form1/info_down", 84, 41},
    {"form1/aus_up", 84, 41},
    {"form1/aus_down", 84, 41},
    {"form1/liste_up", 84, 41},
    {"form1/liste_down", 84, 41},
    {"form1/noben_up", 64, 17},
    {"form1/noben_down", 64, 17},
    {"form1/nunten_up", 64, 17},
    {"form1/nunten_down", 64, 17},
    {"form1/nochmal_up", 126, 41},
    {"form1/nochmal_down", 126, 41},
    {"form1/lsp_up", 42, 41},
    {"form1/lsp_down", 42, 41},
    {"form2/bl", 176, 30},
    {"form2/Image1", 279, 16},
    {"form2/aus_up", 42, 41},
    {"form2/aus_down", 42, 41},
    {"form2/ok_up", 128, 41},
    {"form2/ok_down", 128, 41},
    {"form2/loesch_up", 126, 41},
    {"form2/loesch_down", 126, 41},
    {"form3/Image1", 311, 85},
    {"form3/aus_up", 42, 41},
    {"form3/aus_down", 42, 41},
    {"form3/Image2", 42, 41},
    {"form3/Image3", 42, 41},
    {"form3/Image4", 42, 41},
    {"form3/Image5", 42, 41},
    {"form3/Image6", 31, 17},
    {"form3/Image7", 31, 17},
    {"form3/Image8", 42, 41},
};

TEST(Artwork, EveryPictureLoadsAtItsSize) {
  for (const auto& s : kSizes) {
    SCOPED_TRACE(s.name);
    const Bitmap b = load_picture(s.name);
    EXPECT_EQ(b.width(), s.width);
    EXPECT_EQ(b.height(), s.height);
  }
}

// Big-endian 32-bit value of the PNG header at offset.
std::uint32_t be32(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
         std::uint32_t{d[at + 3]};
}

TEST(Artwork, PointerShapesAreRgbaAndHig3HasAPalette) {
  // IHDR follows the 8-byte signature and the chunk's length and type: width at 16,
  // height at 20, bit depth at 24, colour type at 25 (6 = RGBA, 3 = palette).
  for (const char* name : {"dfl", "fng"}) {
    SCOPED_TRACE(name);
    const auto d = find_resource(name);
    ASSERT_TRUE(d.has_value());
    ASSERT_GT(d->size(), 26u);
    EXPECT_EQ(be32(*d, 16), 32u);
    EXPECT_EQ(be32(*d, 20), 32u);
    EXPECT_EQ((*d)[25], 6);
  }
  const auto tile = find_resource("hig3");
  ASSERT_TRUE(tile.has_value());
  ASSERT_GT(tile->size(), 26u);
  EXPECT_EQ((*tile)[24], 8);
  EXPECT_EQ((*tile)[25], 3);
}

// The window's icons, one drawing for each size: RGBA of the size its name says.
TEST(Artwork, TheWindowsIconsComeInTheirSizes) {
  for (const auto& [name, size] :
       {std::pair{"trombix16", 16u}, std::pair{"trombix32", 32u}, std::pair{"trombix48", 48u},
        std::pair{"trombix64", 64u}, std::pair{"trombix", 128u}}) {
    SCOPED_TRACE(name);
    const auto d = find_resource(name);
    ASSERT_TRUE(d.has_value());
    ASSERT_GT(d->size(), 26u);
    EXPECT_EQ(be32(*d, 16), size);
    EXPECT_EQ(be32(*d, 20), size);
    EXPECT_EQ((*d)[25], 6);
  }
}

TEST(Artwork, FrameCornerGivesThePalettePen) {
  EXPECT_EQ(load_picture("form1/rahmen1").pixel(1, 1), rgb(212, 164, 64));
}

TEST(Artwork, LeverGroundIsGreenAboveRedAndBlue) {
  for (const char* name : {"form1/hebel", "form1/hebelu"}) {
    SCOPED_TRACE(name);
    const Bitmap b = load_picture(name);
    EXPECT_EQ(bottom_left(b), kLeverGreen);
    // The corners are ground, where a press drags the window.
    for (const auto& [x, y] : std::array<std::pair<int, int>, 4>{
             {{0, 0}, {b.width() - 1, 0}, {b.width() - 1, b.height() - 1}, {0, b.height() - 1}}}) {
      const Color c = b.pixel(x, y);
      EXPECT_EQ(c, kLeverGreen) << x << "," << y;
      EXPECT_GT(green_of(c), red_of(c));
      EXPECT_GT(green_of(c), blue_of(c));
    }
  }
}

TEST(Artwork, LeverKnobIsTheOnlyRedInItsTopRows) {
  const Bitmap b = load_picture("form1/hebel");
  int hot = 0;
  for (int y = 0; y < 54; ++y) {
    for (int x = 0; x < b.width(); ++x) {
      if (red_of(b.pixel(x, y)) <= 120) continue;
      ++hot;
      EXPECT_TRUE(x >= 17 && x <= 69 && y >= 3) << "red outside the knob at " << x << "," << y;
    }
  }
  // The knob is a ball of some 45 px across: most of its disc must count.
  EXPECT_GT(hot, 1200);
  // Its middle is hot: a press there pulls the lever.
  EXPECT_GT(red_of(b.pixel(43, 28)), 120);
  // Below the top rows the shaft and the stand may be golden; the ground stays cold.
  EXPECT_LE(red_of(b.pixel(2, 60)), 120);
}

// White pixels that the border cannot reach through white lie inside a fruit: the palette
// would key them and the pay-line band would paint them.
int enclosed_white(const Bitmap& b) {
  const int w = b.width();
  const int h = b.height();
  std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
  std::vector<std::pair<int, int>> todo;
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto& s = seen[static_cast<std::size_t>(y * w + x)];
    if (s || b.pixel(x, y) != kWhite) return;
    s = 1;
    todo.emplace_back(x, y);
  };
  for (int x = 0; x < w; ++x) push(x, 0), push(x, h - 1);
  for (int y = 0; y < h; ++y) push(0, y), push(w - 1, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
  }
  int enclosed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (b.pixel(x, y) == kWhite && !seen[static_cast<std::size_t>(y * w + x)]) ++enclosed;
  return enclosed;
}

TEST(Artwork, SymbolsAndStarLieOnPureWhiteAndStayBelowTheNearWhiteLimit) {
  std::vector<std::string> names;
  for (int n = 1; n <= 10; ++n) names.push_back(symbol_name(n));
  names.push_back("form1/stn");
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const Bitmap b = load_picture(name);
    EXPECT_EQ(b.pixel(0, 0), kWhite);
    EXPECT_EQ(b.pixel(b.width() - 1, 0), kWhite);
    EXPECT_EQ(b.pixel(0, b.height() - 1), kWhite);
    EXPECT_EQ(b.pixel(b.width() - 1, b.height() - 1), kWhite);
    int painted = 0;
    int too_bright = 0;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        const Color c = b.pixel(x, y);
        if (c == kWhite) continue;
        ++painted;
        if (sum_of(c) > 760) ++too_bright;
      }
    }
    EXPECT_EQ(too_bright, 0);
    EXPECT_EQ(enclosed_white(b), 0);
    // Something substantial is drawn: a quarter of the picture at least.
    EXPECT_GT(painted, b.width() * b.height() / 4);
  }
}

TEST(Artwork, TenDistinctSymbols) {
  std::vector<Bitmap> all;
  for (int n = 1; n <= 10; ++n) all.push_back(load_picture(symbol_name(n)));
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j)
      EXPECT_FALSE(all[i] == all[j]) << "o" << i + 1 << " equals o" << j + 1;
}

TEST(Artwork, BadgeStarLiesOnBlack) {
  const Bitmap b = load_picture("form1/regi");
  EXPECT_EQ(b.pixel(0, 0), kBlack);
  EXPECT_EQ(b.pixel(38, 0), kBlack);
  EXPECT_EQ(b.pixel(0, 38), kBlack);
  EXPECT_EQ(b.pixel(38, 38), kBlack);
  // The star itself must not be black anywhere, or the shaped badge gets holes.
  EXPECT_NE(b.pixel(19, 19), kBlack);
}

TEST(Artwork, HighScoreTileHasNoBlack) {
  // A press moves the window unless the background pixel there is black (the list area).
  const Bitmap b = load_picture("hig3");
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) ASSERT_NE(b.pixel(x, y), kBlack) << x << "," << y;
}

TEST(Artwork, InfoPicturesStandOnThePageColour) {
  for (const char* name : {"form3/Image1", "form3/Image2", "form3/Image3", "form3/Image4", "form3/Image5",
                           "form3/Image6", "form3/Image7", "form3/Image8"}) {
    SCOPED_TRACE(name);
    const Bitmap b = load_picture(name);
    EXPECT_EQ(bottom_left(b), kPage);
    EXPECT_EQ(b.pixel(0, 0), kPage);
    EXPECT_EQ(b.pixel(b.width() - 1, 0), kPage);
  }
}

// Pictures shown with their bottom-left colour see-through: along the outline every
// drawn pixel must stand clearly apart from the key, or it shows as a fringe of almost-key
// colour. (The info title is keyed on the page colour it stands on, so a blended edge there
// is exactly what the page shows anyway, and it is left out.)
TEST(Artwork, KeyedPicturesHaveHardEdges) {
  std::vector<std::string> names = {
      "form1/hebel",  "form1/hebelu", "kn",           "kno",         "knu",
      "form1/knopf1", "form1/mille",  "form1/winner", "form1/winn2", "form1/gewonnen",
      "form1/Image5", "form1/Image8", "form1/frage1", "form1/grins", "form1/verloren",
      "form1/stn",    "form1/regi",   "form2/Image1"};
  for (int n = 1; n <= 10; ++n) names.push_back(symbol_name(n));
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const Bitmap b = load_picture(name);
    const Color key = bottom_left(b);
    int fringe = 0;
    int key_pixels = 0;
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        const Color c = b.pixel(x, y);
        if (c == key) {
          ++key_pixels;
          continue;
        }
        const bool at_edge =
            (x > 0 && b.pixel(x - 1, y) == key) || (x + 1 < b.width() && b.pixel(x + 1, y) == key) ||
            (y > 0 && b.pixel(x, y - 1) == key) || (y + 1 < b.height() && b.pixel(x, y + 1) == key);
        if (at_edge && max_channel_diff(c, key) < 40) ++fringe;
      }
    }
    EXPECT_EQ(fringe, 0);
    EXPECT_GT(key_pixels, 0);
  }
}

}  // namespace
}  // namespace trombix
