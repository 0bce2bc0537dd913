// The drawing surface: pen lines, brushes, bitmap copies, clipping, and text drawn with real
// fonts (solid, clipped, rotated).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "platform/services/font.h"
#include "toolkit/canvas.h"

namespace trombix {
namespace {

constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kRed = rgb(255, 0, 0);
// One step of red away from kBlack, so a leftover pixel of this colour still compares unequal to a
// black fill, although the two look alike.
constexpr Color kBack = rgb(1, 0, 0);

// Collects the coordinates of exact colour matches, so a test can compare a drawn shape as a
// whole, or just its size when only the area matters.
std::set<std::pair<int, int>> pixels_of(const Bitmap& b, Color c) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.pixel(x, y) == c) out.insert({x, y});
  return out;
}

// The smallest rectangle holding every pixel that is not `background`.
Rect ink_box(const Bitmap& b, Color background) {
  // Each differing pixel joins as a 1 x 1 rectangle with exclusive right and bottom edges. If none
  // differs, the box stays as constructed, so callers check empty() before they trust a
  // containment test.
  Rect box;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.pixel(x, y) != background) box = box.unite(Rect{x, y, x + 1, y + 1});
  return box;
}

// A resize sets every pixel to its fill, whether the bitmap grows into new memory (black
// comes zeroed from the allocator, unwritten), keeps its memory or shrinks, after pixels of
// another colour were drawn.
TEST(Bitmap, OneOverBorrowedMemoryDrawsThereAndItsCopiesAreTheirOwn) {
  std::vector<std::uint32_t> memory(6 * 4, Bitmap::to_word(kWhite));
  Bitmap over = Bitmap::over(memory.data(), 6, 4);
  Canvas cnv(over);
  cnv.brush = Brush::solid(kRed);
  cnv.fill_rect(Rect{1, 1, 3, 2});
  // Rows of six words follow one another without padding, so word 6 + 2 is pixel (2, 1), the
  // second of the two that the fill covered.
  EXPECT_EQ(Bitmap::from_word(memory[6 + 2]), kRed);  // drawn in the memory itself
  const Bitmap copy = over;
  // Copy construction above and copy assignment here are separate paths, and both have to take the
  // pixels along rather than the pointer.
  Bitmap assigned;
  assigned = over;
  // The count is unchanged, so the vector needs no larger storage and `over` goes on reading these
  // words. Turning them black must show in `over` and in neither copy.
  memory.assign(memory.size(), Bitmap::to_word(kBlack));
  for (const Bitmap* b : {&copy, static_cast<const Bitmap*>(&assigned)}) {
    EXPECT_NE(b->data(), reinterpret_cast<const std::uint8_t*>(memory.data()));
    EXPECT_EQ(b->pixel(2, 1), kRed);
    EXPECT_EQ(b->pixel(0, 0), kWhite);
  }
  EXPECT_EQ(over.pixel(2, 1), kBlack);
  EXPECT_FALSE(copy == over);
  // Resized, it is a bitmap of its own and leaves the memory alone.
  over.resize(3, 3, kRed);
  // Had the resize written through to the borrowed words, the first one would now be red.
  EXPECT_EQ(Bitmap::from_word(memory[0]), kBlack);
  EXPECT_EQ(over, Bitmap(3, 3, kRed));
}

TEST(Bitmap, EveryResizeSetsEveryPixelToItsFill) {
  struct Case {
    Size from;
    Size to;
    Color fill;
  };
  const Case cases[] = {
      {{10, 10}, {600, 400}, kBlack},  // large: fresh memory of the system's
      {{10, 10}, {40, 30}, kBlack},    // small: from the heap, where freed pixels lie
      {{600, 400}, {600, 400}, kBlack}, {{600, 400}, {20, 10}, kBlack},
      {{10, 10}, {600, 400}, kRed},     {{600, 400}, {300, 200}, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.width) + "x" + std::to_string(c.to.height));
    // Freed pixels of another colour, where a new small bitmap may be placed.
    { Bitmap(c.to.width, c.to.height, kBack); }
    // The old content is white with one red pixel in its last corner, so in the cases that fill
    // with black any pixel kept from before makes the count below fall short.
    Bitmap b(c.from.width, c.from.height, kWhite);
    b.set_pixel(c.from.width - 1, c.from.height - 1, kRed);
    b.resize(c.to.width, c.to.height, c.fill);
    ASSERT_EQ(b.width(), c.to.width);
    ASSERT_EQ(b.height(), c.to.height);
    EXPECT_EQ(pixels_of(b, c.fill).size(), static_cast<std::size_t>(c.to.width) * c.to.height);
    // A resized bitmap must also equal one constructed at that size, whatever size it had before.
    EXPECT_EQ(Bitmap(c.to.width, c.to.height, c.fill), b);
  }
}

TEST(Canvas, OnePixelLinesLeaveOutTheirEndPoint) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    Point from;
    Point to;
    Pixels expected;
  };
  // Lines run in both directions because the point left out depends on the direction, not on the
  // coordinates. On the slope from (0, 0) to (4, 2) the exact heights at x = 1 and x = 3 are 0.5
  // and 1.5, and both ties stay on the lower-numbered row. A line from a point to itself draws
  // nothing.
  const Case cases[] = {
      {{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}}, {{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
      {{2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},         {{2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},         {{4, 0}, {0, 4}, {{4, 0}, {3, 1}, {2, 2}, {1, 3}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}}, {{3, 3}, {3, 3}, {}},
      {{-3, 2}, {3, 2}, {{0, 2}, {1, 2}, {2, 2}}},  // clipped at the bitmap's edge
  };
  for (const Case& c : cases) {
    Bitmap b(8, 6, kBlack);
    Canvas cnv(b);
    cnv.pen.color = kRed;
    cnv.move_to(c.from.x, c.from.y);
    cnv.line_to(c.to.x, c.to.y);
    EXPECT_EQ(pixels_of(b, kRed), c.expected)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    // The pen rests on the end point even though that pixel was not drawn; the next line_to starts
    // there and draws it.
    EXPECT_EQ(cnv.pen_position(), c.to);
  }
}

TEST(Canvas, PolylineDrawsTheJointOnceAndMovesByTheOrigin) {
  Bitmap b(10, 10, kBlack);
  Canvas cnv(b);
  cnv.set_origin(Point{2, 3});
  cnv.pen.color = kWhite;
  cnv.move_to(0, 0);
  cnv.line_to(3, 0);
  cnv.line_to(3, 2);
  // With the origin added, the joint (3, 0) lands on (5, 3). The first line leaves it out as its
  // end and the second draws it as its start, while the final end (5, 5) stays black.
  const std::set<std::pair<int, int>> expected = {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 4}};
  EXPECT_EQ(pixels_of(b, kWhite), expected);
}

TEST(Canvas, PatternBrushIsAnchoredAtTheBitmapCorner) {
  Bitmap tile(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) tile.set_pixel(x, y, rgb(10 + x, 20 + y, 30));
  // Neither 11 is a multiple of the tile's 3 columns nor 9 of its 2 rows, so the pattern also ends
  // in part of a tile.
  Bitmap b(11, 9, kBlack);
  Canvas cnv(b);
  cnv.brush = Brush::pattern(tile);
  // The origin moves the filled rectangle, but neither the pattern nor the clip: the checks below
  // take both in bitmap coordinates.
  cnv.set_origin(Point{1, 1});
  cnv.set_clip(Rect{2, 1, 10, 8});
  cnv.fill_rect(Rect{-5, -5, 20, 20});
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 11; ++x) {
      const bool inside = x >= 2 && x < 10 && y >= 1 && y < 8;
      // Every tile pixel has its own colour, so a shifted anchor shows at once. At (2, 1) the
      // tile's (2, 1) is expected; counted from the origin it would be (1, 0), and from the clip's
      // corner (0, 0).
      EXPECT_EQ(b.pixel(x, y), inside ? tile.pixel(x % 3, y % 2) : kBlack) << x << "," << y;
    }
}

TEST(Canvas, FillsAreClippedAndAClearBrushFillsNothing) {
  Bitmap b(6, 4, kBlack);
  Canvas cnv(b);
  cnv.brush = Brush::solid(kRed);
  cnv.set_clip(Rect{1, 0, 40, 3});
  cnv.fill_rect(Rect{0, 1, 100, 100});
  // The clip and the fill share columns 1 to 5 and rows 1 to 2, which makes ten pixels.
  EXPECT_EQ(pixels_of(b, kRed).size(), 5u * 2u);
  EXPECT_EQ(b.pixel(0, 1), kBlack);
  EXPECT_EQ(b.pixel(1, 3), kBlack);
  // The clip reads back already cut to the bitmap: the right edge given as 40 has become 6.
  EXPECT_EQ(cnv.clip(), (Rect{1, 0, 6, 3}));

  // With the clip lifted the whole bitmap is within reach, so the unchanged count of ten is due to
  // the clear brush alone.
  cnv.reset_clip();
  cnv.brush = Brush::clear();
  cnv.fill_rect(Rect{0, 0, 6, 4});
  EXPECT_EQ(pixels_of(b, kRed).size(), 10u);
}

TEST(Canvas, RectangleOutlineAndInterior) {
  Bitmap b(6, 5, kBlack);
  Canvas cnv(b);
  cnv.pen.color = kRed;
  cnv.brush = Brush::solid(kWhite);
  cnv.rectangle(Rect{1, 1, 5, 5});
  // The right and bottom edges are exclusive, so the figure covers columns and rows 1 to 4. Of its
  // 16 pixels the one-pixel outline takes 12 and the brush fills the remaining 4.
  const std::set<std::pair<int, int>> interior = {{2, 2}, {3, 2}, {2, 3}, {3, 3}};
  EXPECT_EQ(pixels_of(b, kWhite), interior);
  EXPECT_EQ(pixels_of(b, kRed).size(), 12u);
  EXPECT_EQ(b.pixel(4, 4), kRed);
  EXPECT_EQ(b.pixel(5, 4), kBlack);
}

TEST(Canvas, WidePenRectangleRingsTheAreaItSurrounds) {
  // The palette frame: the rectangle (L - 2, T - 2)-(R + 3, B + 3) with a 4 px pen and a
  // clear brush is a 4 px ring just outside the area (L, T)-(R, B).
  Bitmap b(14, 14, kBlack);
  Canvas cnv(b);
  cnv.pen.color = kRed;
  cnv.pen.width = 4;
  cnv.brush = Brush::clear();
  const Rect area{4, 4, 8, 9};
  // The outline runs along the first pixel and the last one inside the exclusive edge, and a 4 px
  // pen covers two pixels before that line, the line and one after. Here the left line at 2 covers
  // 0 to 3 and the right line at 10 covers 8 to 11, just beside the area's columns 4 to 7. That is
  // why the offsets are 2 on one side and 3 on the other.
  cnv.rectangle(Rect{area.left - 2, area.top - 2, area.right + 3, area.bottom + 3});
  const Rect ring{area.left - 4, area.top - 4, area.right + 4, area.bottom + 4};
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x)
      EXPECT_EQ(b.pixel(x, y), ring.contains(x, y) && !area.contains(x, y) ? kRed : kBlack) << x << "," << y;
}

TEST(Canvas, DrawCopyTransparentAndClipped) {
  Bitmap src(3, 2);
  src.set_pixel(0, 0, kRed);
  src.set_pixel(1, 0, kWhite);
  src.set_pixel(2, 0, kRed);
  src.set_pixel(0, 1, rgb(1, 2, 3));
  src.set_pixel(1, 1, kRed);
  src.set_pixel(2, 1, rgb(4, 5, 6));

  Bitmap b(4, 3, kBlack);
  Canvas cnv(b);
  cnv.draw_transparent(1, 1, src, kRed);
  // Source pixels equal to the key leave the target as it was, here and at (2, 2).
  EXPECT_EQ(b.pixel(1, 1), kBlack);
  EXPECT_EQ(b.pixel(2, 1), kWhite);
  EXPECT_EQ(b.pixel(1, 2), rgb(1, 2, 3));
  EXPECT_EQ(b.pixel(2, 2), kBlack);
  EXPECT_EQ(b.pixel(3, 2), rgb(4, 5, 6));

  Bitmap c(4, 3, kBlack);
  Canvas cc(c);
  cc.draw(-1, 2, src);  // only (1, 0), (2, 0) of src land, on row 2
  EXPECT_EQ(c.pixel(0, 2), kWhite);
  EXPECT_EQ(c.pixel(1, 2), kRed);
  EXPECT_EQ(pixels_of(c, kBlack).size(), 10u);

  // The target rectangle comes first and the source rectangle last. This copy has no key, so the
  // red pixel that draw_transparent skipped is copied like any other.
  cc.copy_rect(Rect{0, 0, 2, 1}, src, Rect{1, 1, 3, 2});
  EXPECT_EQ(c.pixel(0, 0), kRed);
  EXPECT_EQ(c.pixel(1, 0), rgb(4, 5, 6));
}

TEST(Canvas, CopyWithinTheSameBitmapOverlapping) {
  Bitmap b(1, 5);
  for (int y = 0; y < 5; ++y) b.set_pixel(0, y, rgb(y, 0, 0));
  Canvas cnv(b);
  // Rows 0 to 3 move down by one onto rows that are still to be read. A plain top-down copy would
  // overwrite row 1 before reading it and spread row 0 over the whole column.
  cnv.copy_rect(Rect{0, 1, 1, 5}, b, Rect{0, 0, 1, 4});
  for (int y = 1; y < 5; ++y) EXPECT_EQ(b.pixel(0, y), rgb(y - 1, 0, 0)) << y;
}

TEST(Canvas, StretchDrawPicksTheNearestPixel) {
  Bitmap src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.set_pixel(x, y, rgb(1 + x, 1 + y, 9));
  struct Case {
    Size dst;
    std::vector<int> columns;  // source column of each target column
    std::vector<int> rows;
  };
  // The source index is the target index times the source size divided by the target size, rounded
  // down. For four columns from three, 0, 3, 6 and 9 over 4 give 0, 0, 1 and 2.
  const Case cases[] = {
      {{6, 4}, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1}},
      {{2, 1}, {0, 1}, {0}},
      {{3, 2}, {0, 1, 2}, {0, 1}},
      {{4, 3}, {0, 0, 1, 2}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // A border one pixel wide surrounds the target. No source pixel is black, so the count of
    // black pixels below proves that the stretch stayed inside its rectangle.
    Bitmap b(c.dst.width + 2, c.dst.height + 2, kBlack);
    Canvas cnv(b);
    cnv.stretch_draw(Rect::from_size(1, 1, c.dst.width, c.dst.height), src);
    for (int y = 0; y < c.dst.height; ++y)
      for (int x = 0; x < c.dst.width; ++x)
        EXPECT_EQ(b.pixel(1 + x, 1 + y), src.pixel(c.columns[x], c.rows[y]))
            << c.dst.width << "x" << c.dst.height << " at " << x << "," << y;
    EXPECT_EQ(pixels_of(b, kBlack).size(),
              static_cast<std::size_t>(b.width() * b.height() - c.dst.width * c.dst.height));
  }

  Bitmap keyed(4, 2, kBlack);
  // This pixel takes the key colour, so target columns that pick source column 1 must keep their
  // black.
  src.set_pixel(1, 0, kWhite);
  Canvas(keyed).stretch_draw(Rect{0, 0, 4, 2}, src, kWhite);
  EXPECT_EQ(keyed.pixel(0, 0), src.pixel(0, 0));
  EXPECT_EQ(keyed.pixel(1, 0), src.pixel(0, 0));  // 1 * 3 / 4 = 0
  EXPECT_EQ(keyed.pixel(2, 0), kBlack);           // 2 * 3 / 4 = 1: the key
  EXPECT_EQ(keyed.pixel(3, 0), src.pixel(2, 0));
}

// --- text --------------------------------------------------------------------------

TEST(Canvas, SolidTextHasOnlyTheTextColourAndItsBackground) {
  Bitmap b(220, 60, kBack);
  Canvas cnv(b);
  cnv.font.family = "Arial";
  cnv.font.set_points(30);
  cnv.font.bold = true;
  cnv.font.antialias = false;
  cnv.font.color = rgb(224, 224, 0);
  cnv.text_out(5, 3, "-2.147.483");
  std::set<Color> colours;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) colours.insert(b.pixel(x, y));
  EXPECT_EQ(colours, (std::set<Color>{kBack, rgb(224, 224, 0)}));

  // Anti-aliased text of the same face does blend its edges.
  Bitmap soft(220, 60, kBack);
  Canvas sc(soft);
  // The font is copied whole and only its smoothing changed, so any additional colours come from
  // that setting.
  sc.font = cnv.font;
  sc.font.antialias = true;
  sc.text_out(5, 3, "-2.147.483");
  std::set<Color> soft_colours;
  for (int y = 0; y < soft.height(); ++y)
    for (int x = 0; x < soft.width(); ++x) soft_colours.insert(soft.pixel(x, y));
  EXPECT_GT(soft_colours.size(), 2u);
}

TEST(Canvas, TextInkLiesInItsCellAndAnOpaqueBackgroundFillsIt) {
  Bitmap b(120, 40, kBlack);
  Canvas cnv(b);
  cnv.font.family = "Arial";
  cnv.font.set_points(8);
  cnv.font.color = kWhite;
  cnv.font.antialias = false;
  cnv.set_origin(Point{3, 2});
  // The extent depends on the font, so it is measured after the font is set. The cell is then
  // expected at (10, 7), the origin (3, 2) plus the text position (7, 5).
  const Size cell = cnv.text_extent("3 von 9");
  cnv.text_out(7, 5, "3 von 9");
  const Rect ink = ink_box(b, kBlack);
  const Rect expected_cell = Rect::from_size(10, 7, cell.width, cell.height);
  EXPECT_FALSE(ink.empty());
  // The intersection equals the ink only if no ink lies outside the cell. An empty box would pass
  // too, hence the check before it.
  EXPECT_EQ(ink.intersect(expected_cell), ink);
  EXPECT_GT(ink.width(), cell.width / 2);  // a whole line, not a single glyph

  Bitmap o(120, 40, kBlack);
  Canvas oc(o);
  oc.font = cnv.font;
  oc.font.color = kRed;
  oc.set_text_background(kWhite);
  oc.text_out(10, 7, "3 von 9");
  EXPECT_EQ(ink_box(o, kBlack), expected_cell);
  // Without smoothing there are no blended colours, so the red glyph pixels and the white ground
  // together must account for the whole cell.
  EXPECT_EQ(pixels_of(o, kRed).size() + pixels_of(o, kWhite).size(),
            static_cast<std::size_t>(cell.width * cell.height));
}

// Each pixel of upright text is its mask's coverage blended into what was there, also where
// the clip cuts the line, and a line drawn again, after the same text in another face, is
// drawn in its own face.
TEST(Canvas, TextIsItsMaskBlendedIntoTheBackgroundInItsOwnFace) {
  struct Case {
    int points;
    bool bold;
    bool antialias;
    Rect clip;
  };
  const std::vector<Case> cases = {
      {30, true, true, Rect{0, 0, 240, 60}}, {30, true, false, Rect{0, 0, 240, 60}},
      {8, false, true, Rect{0, 0, 240, 60}}, {30, true, true, Rect{13, 9, 101, 31}},
      {10, false, true, Rect{3, 0, 17, 60}},
  };
  const std::string text = "12.345,67 DM";
  const Color ink = rgb(224, 187, 19);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.points << " pt, bold " << c.bold << ", antialias " << c.antialias
                                      << ", pass " << pass);
      Bitmap b(240, 60);
      // Nearly every pixel starts with a different colour, so blending with the wrong pixel's
      // background would be noticed. Red reaches 239 and green 177, both within a byte.
      for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) b.set_pixel(x, y, rgb(x, 3 * y, (x * y) % 256));
      const Bitmap before = b;
      Canvas cnv(b);
      cnv.font.set_points(c.points);
      cnv.font.bold = c.bold;
      cnv.font.antialias = c.antialias;
      cnv.font.color = ink;
      cnv.set_clip(c.clip);
      cnv.set_origin(Point{2, 1});
      cnv.text_out(3, 4, text);
      // The mask is rendered separately from the same face and serves as the reference for the
      // drawn pixels.
      const TextMask mask = render_text(cnv.font.face(), text);
      for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
          // Both offsets are 5, the origin plus the text position: 2 + 3 across and 1 + 4 down.
          const int mx = x - 5;
          const int my = y - 5;
          const bool inside =
              c.clip.contains(x, y) && mx >= 0 && my >= 0 && mx < mask.width && my < mask.height;
          const int a = inside ? mask.at(mx, my) : 0;
          const Color was = before.pixel(x, y);
          // Adding 127 before the division rounds to the nearest value. For 187 over 0 at coverage
          // 128, 23936 / 255 is about 93.9 and gives 94, where plain division would give 93.
          // Coverage 255 gives exactly the ink.
          auto mix = [a](int under, int over) { return (under * (255 - a) + over * a + 127) / 255; };
          const Color want = a == 0 ? was
                                    : rgb(mix(red_of(was), red_of(ink)), mix(green_of(was), green_of(ink)),
                                          mix(blue_of(was), blue_of(ink)));
          // Stops at the first wrong pixel, as a misplaced line could otherwise report thousands
          // of them.
          ASSERT_EQ(b.pixel(x, y), want) << "at " << x << ", " << y;
        }
      }
    }
  }
}

TEST(Canvas, TextClippedToTheClipRectangle) {
  Bitmap b(200, 60, kBlack);
  Canvas cnv(b);
  cnv.font.set_points(30);
  cnv.font.color = kWhite;
  // The text starts at (0, 0), above and to the left of this rectangle, so the clip has to cut
  // into the line and not just its end.
  cnv.set_clip(Rect{20, 10, 60, 30});
  cnv.text_out(0, 0, "88888");
  const Rect ink = ink_box(b, kBlack);
  EXPECT_FALSE(ink.empty());
  EXPECT_EQ(ink.intersect(Rect{20, 10, 60, 30}), ink);
}

TEST(Canvas, RotatedTextIsTheCellTurnedAboutItsStart) {
  const char* text = "ZEM-Software   V 1.4";
  Bitmap flat(200, 30, kBlack);
  Canvas fc(flat);
  fc.font.set_points(10);
  fc.font.color = rgb(96, 198, 0);
  fc.font.antialias = false;
  // Drawn at (0, 0), so a pixel's position in this bitmap is also its position in the text cell.
  fc.text_out(0, 0, text);
  const Size cell = fc.text_extent(text);

  // Upward: (x, y) is the top-left corner of the text turned a quarter counter-clockwise,
  // so the glyph tops face left and the text runs up from y.
  const int x = 20;
  const int y = 170;
  Bitmap up(60, 200, kBlack);
  Canvas uc(up);
  uc.font = fc.font;
  // The angle is in tenths of a degree, so 900 is a quarter turn.
  uc.font.escapement = 900;
  uc.text_out(x, y, text);
  // Width and height change places. Column 0 of the flat cell becomes row y and later columns go
  // upward, so the box ends at y + 1 and starts cell.width rows above that.
  const Rect box{x, y - cell.width + 1, x + cell.height, y + 1};
  const Rect ink = ink_box(up, kBlack);
  EXPECT_FALSE(ink.empty());
  EXPECT_EQ(ink.intersect(box), ink);
  for (int my = 0; my < cell.height; ++my)
    for (int mx = 0; mx < cell.width; ++mx)
      ASSERT_EQ(up.pixel(x + my, y - mx), flat.pixel(mx, my)) << mx << "," << my;
  // The first letter is at the bottom.
  const Rect z_ink = ink_box(flat, kBlack);
  EXPECT_LE(ink.bottom, y + 1);
  // The flat text's first inked column, z_ink.left, lands on row y - z_ink.left, and the exclusive
  // bottom edge is one more. With a left margin of 1, the lowest ink row would be 169 and the
  // bottom 170.
  EXPECT_EQ(ink.bottom, y + 1 - z_ink.left);
}

}  // namespace
}  // namespace trombix
