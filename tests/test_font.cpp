// The font layer: point sizes, the faces the families resolve to, a missing family, the
// measures of text, and the faces made ready beforehand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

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

// The faces and texts of the machine's first frame: the palette's captions, the clock, the
// solid balance digits.
const std::vector<FontFace>& prepared_faces() {
  static const std::vector<FontFace> faces{arial(8, false, true), arial(30, true, true),
                                           arial(30, true, false)};
  return faces;
}
const char* const kTexts[] = {"1 von 9", "00:00:00", "500.000", "Gewinn: 12"};

// Each text's measure and coverage in each face, one byte string.
std::string rendered_everything() {
  std::string out;
  for (const FontFace& face : prepared_faces()) {
    const FontMetrics m = font_metrics(face);
    out +=
        std::to_string(m.height) + "/" + std::to_string(m.ascent) + "/" + std::to_string(m.line_skip) + ";";
    for (const char* text : kTexts) {
      const Size size = text_size(face, text);
      const TextMask mask = render_text(face, text);
      out += std::to_string(size.width) + "x" + std::to_string(size.height) + ":";
      out.append(mask.coverage.begin(), mask.coverage.end());
    }
  }
  return out;
}

// What a process that never prepared a font renders: a child of this one, before any font of
// this process is used.
std::string rendered_unprepared() {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const std::string out = rendered_everything();
    std::size_t written = 0;
    while (written < out.size()) {
      const ssize_t n = write(fds[1], out.data() + written, out.size() - written);
      if (n <= 0) _exit(1);
      written += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[65536];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "the child failed";
}

// The texts are used at once, while the preparation is still under way, and again after it:
// both times exactly what a program that prepared nothing shows.
TEST(FontPreparation, TextsDrawnMeanwhileAndAfterAreThoseOfAnUnpreparedStart) {
  const std::string unprepared = rendered_unprepared();
  ASSERT_GT(unprepared.size(), 1000u) << unprepared;
  std::string meanwhile;
  {
    FontPreparation preparation(prepared_faces(), "0123456789:. von Gewinn");
    meanwhile = rendered_everything();
  }
  EXPECT_TRUE(meanwhile == unprepared) << "the texts drawn during the preparation differ";
  EXPECT_TRUE(rendered_everything() == unprepared) << "the texts drawn after the preparation differ";
}

// A face that cannot be had is no failure of the preparation: its first use fails as it would
// have, naming the family, and the other faces serve.
TEST(FontPreparation, AMissingFamilyFailsAtItsFirstUseAsWithoutPreparation) {
  FontFace missing;
  missing.family = "No Such Family Trombix";
  {
    FontPreparation preparation({missing, arial(8, false, true)}, "1 von 9");
    try {
      text_size(missing, "x");
      FAIL() << "a fallback font was taken";
    } catch (const FontNotFound& e) {
      EXPECT_EQ(e.family(), "No Such Family Trombix");
    }
    EXPECT_GT(text_size(arial(8, false, true), "1 von 9").width, 0);
  }
  EXPECT_THROW(render_text(missing, "x"), FontNotFound);
}

}  // namespace
}  // namespace trombix
