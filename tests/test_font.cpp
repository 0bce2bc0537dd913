// The font layer: point sizes, the faces the families resolve to, a missing family, and the
// measures of text.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/font.h"

namespace trombix {
namespace {

FontFace arial(int points, bool bold, bool antialias) {
  FontFace f;
  f.family = "Arial";
  f.pixel_size = points_to_pixels(points);
  f.bold = bold;
  f.antialias = antialias;
  return f;
}

TEST(Font, PointsAt96Dpi) {
  EXPECT_EQ(points_to_pixels(8), 11);
  EXPECT_EQ(points_to_pixels(10), 13);
  EXPECT_EQ(points_to_pixels(12), 16);
  EXPECT_EQ(points_to_pixels(30), 40);
}

TEST(Font, FamiliesResolveToTheirMetricCompatibleFaces) {
  struct Case {
    const char* family;
    bool bold;
    const char* file;
  };
  const Case cases[] = {
      {"Arial", false, "LiberationSans-Regular"},
      {"Arial", true, "LiberationSans-Bold"},
      {"Courier New", true, "LiberationMono-Bold"},
  };
  for (const Case& c : cases) {
    FontFace f;
    f.family = c.family;
    f.bold = c.bold;
    EXPECT_NE(font_file(f).find(c.file), std::string::npos) << c.family << ": " << font_file(f);
  }
}

TEST(Font, UnknownFamilyIsAnErrorNamingIt) {
  FontFace f;
  f.family = "No Such Family Trombix";
  try {
    text_size(f, "x");
    FAIL() << "a fallback font was taken";
  } catch (const FontNotFound& e) {
    EXPECT_EQ(e.family(), "No Such Family Trombix");
    EXPECT_NE(std::string(e.what()).find("No Such Family Trombix"), std::string::npos);
  }
}

TEST(Font, MeasuredTextHasTheFontsLineHeight) {
  const FontFace display = arial(30, true, false);
  const FontMetrics m = font_metrics(display);
  EXPECT_GT(m.height, 40);  // the line is taller than the 40 px character height
  EXPECT_LT(m.height, 50);
  const Size digits = text_size(display, "500.000");
  EXPECT_EQ(digits.height, m.height);
  EXPECT_GT(digits.width, text_size(display, "500").width);
  EXPECT_EQ(text_size(display, "").width, 0);
}

}  // namespace
}  // namespace trombix
