// The pixel operations of the machine window: reel shading, pay-line band, key-colour
// background and its blend, the greyed palette, the 3-D frame, picture shapes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "controls/border.h"
#include "toolkit/canvas.h"
#include "toolkit/region.h"
#include "window/imageops.h"

namespace trombix {
namespace {

// Runs the drawing helpers on bitmaps plain enough for the expected pixels to be worked out by
// hand, then compares the results exactly. The reel tests build on one another: uniform strips fix
// how dark a row gets, patterned strips fix which row is fetched, and the later forms of mach are
// measured against the earlier ones instead of against written-out numbers. The key colour links
// higru, which writes it over near-white, with mischen, which replaces it by a blend; makeregion
// leaves out whichever colour it is handed. The tests share only constants and two helpers, so
// their order does not matter.
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kYellow = rgb(255, 240, 80);
constexpr Color kOrange = rgb(255, 200, 120);

// Every colour byte of row y equals value, and every pixel's unused fourth byte is 0.
::testing::AssertionResult row_is(const Bitmap& b, int y, int value) {
  const std::uint8_t* p = b.row(y);
  for (int i = 0; i < b.stride(); ++i) {
    // One value stands for all three colour bytes, so this helper suits only rows of a uniform
    // grey. The fourth byte is compared too, which catches an operation that shades whole words
    // and spills into it.
    const int want = i % Bitmap::kBytesPerPixel == 3 ? 0 : value;
    if (p[i] != want)
      return ::testing::AssertionFailure()
             << "row " << y << " byte " << i << " is " << int(p[i]) << ", expected " << want;
  }
  return ::testing::AssertionSuccess();
}

TEST(ImageOps, ClampaddFloorsubAndDarkencolor) {
  EXPECT_EQ(clampadd(250, 10), 255);
  EXPECT_EQ(clampadd(5, -10), 0);
  EXPECT_EQ(clampadd(100, -45), 55);
  EXPECT_EQ(floorsub(1, 2), 0);
  EXPECT_EQ(floorsub(300, 2), 298);  // no upper clamp

  struct Case {
    Color in;
    int amount;
    Color out;
  };
  // The amount is taken from each channel separately and stops at 0, so a small channel borrows
  // nothing from its neighbour: 1, 200, 0 less 2 gives 0, 198, 0.
  const Case cases[] = {
      {rgb(1, 200, 0), 2, rgb(0, 198, 0)},
      {rgb(255, 128, 3), 2, rgb(253, 126, 1)},
      {rgb(2, 2, 2) | 0xFF000000u, 2, rgb(0, 0, 0)},  // the top byte is always 0
  };
  for (const Case& c : cases) EXPECT_EQ(darkencolor(c.in, c.amount), c.out) << std::hex << c.in;
}

TEST(ImageOps, MachShadesEveryChannelOfEachRow) {
  struct Case {
    int row;
    int value;
  };
  // On a white strip a value is 255 minus the row's shade. The shade falls by 4 a row down to row
  // 50, is 0 up to row 70 and climbs by 4 again: row 25 gives 4 * 25 = 100, so 155, and row 100
  // gives 4 * 30 = 120, so 135.
  const Case cases[] = {{0, 55},   {1, 59},   {25, 155}, {49, 251},  {50, 255}, {51, 255},
                        {60, 255}, {70, 255}, {71, 251}, {100, 135}, {119, 59}};
  // The reel's width, and widths whose rows are not a whole number of the inner blocks.
  for (int width : {160, 13, 5}) {
    const Bitmap strip(width, 1360, kWhite);
    Bitmap window(width, 120);
    mach(strip, window, 600);
    for (const Case& c : cases) EXPECT_TRUE(row_is(window, c.row, c.value)) << width;
  }
}

TEST(ImageOps, MachTallerWindowShadesUpTo200) {
  const Bitmap strip(160, 400, kWhite);
  Bitmap window(160, 200);
  // The ramp below row 70 would pass 200 from row 121 on. It is held there, so white never gets
  // darker than 55 however tall the window is.
  mach(strip, window, 0);
  EXPECT_TRUE(row_is(window, 119, 59));
  EXPECT_TRUE(row_is(window, 120, 55));  // 4 * 50 = 200
  EXPECT_TRUE(row_is(window, 121, 55));
  EXPECT_TRUE(row_is(window, 199, 55));
}

TEST(ImageOps, MachNeverGoesBelowBlack) {
  const Bitmap strip(160, 1360, rgb(30, 0, 10));
  // The window starts white so that a row mach failed to write could not pass for black.
  Bitmap window(160, 120, kWhite);
  mach(strip, window, 0);
  for (int y : {0, 10, 110}) EXPECT_TRUE(row_is(window, y, 0)) << y;
  // Row 45 has shade 4 * (50 - 45) = 20. Red 30 keeps 10, while green 0 and blue 10 stop at 0
  // instead of wrapping round to a bright value.
  EXPECT_EQ(window.pixel(0, 45), rgb(10, 0, 0));  // shade 20
  EXPECT_EQ(window.pixel(0, 60), rgb(30, 0, 10));
}

TEST(ImageOps, MachTakesTheRowsFromTheOffset) {
  // Red carries the strip row and green the column, so a wrong offset or a shifted column shows up
  // as a wrong colour.
  Bitmap strip(160, 1360);
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) strip.set_pixel(x, y, rgb(y % 256, x, 7));
  Bitmap window(160, 120);
  mach(strip, window, 1185);
  for (int r = 51; r <= 70; ++r)  // unshaded rows show the strip unchanged
    for (int x : {0, 1, 159}) EXPECT_EQ(window.pixel(x, r), rgb((1185 + r) % 256, x, 7));
  // Window row 100 takes strip row 1285, whose red is 1285 % 256 = 5. Its shade of 120 exceeds all
  // three channels, so the pixel is black.
  EXPECT_EQ(window.pixel(3, 100), rgb(std::max(0, (1285 % 256) - 120), 0, 0));
}

TEST(ImageOps, MachRefusesAWindowOutsideTheStrip) {
  const Bitmap strip(160, 1360);
  Bitmap window(160, 120);
  // The last offset that fits is 1360 - 120 = 1240, and it is still accepted below. One row more
  // would read past the strip's end.
  EXPECT_THROW(mach(strip, window, 1241), std::out_of_range);
  EXPECT_THROW(mach(strip, window, -1), std::out_of_range);
  // The window must be as wide as the strip; a narrower one is refused, not filled with a cut-off
  // picture.
  Bitmap narrow(100, 120);
  EXPECT_THROW(mach(strip, narrow, 0), std::out_of_range);
  EXPECT_NO_THROW(mach(strip, window, 1240));
}

// The turning reel drawn straight into a larger picture gives the pixels of the reel window
// copied there, and leaves everything around it alone.
TEST(ImageOps, MachIntoAnAreaMatchesTheWindowCopiedThere) {
  Bitmap strip(160, 1360);
  for (int y = 0; y < strip.height(); ++y)
    for (int x = 0; x < strip.width(); ++x) strip.set_pixel(x, y, rgb(y % 256, x, (x + y) % 256));
  for (int fase : {0, 600, 1185, 1240}) {
    Bitmap window(160, 120);
    mach(strip, window, fase);
    // Both pictures start with the same odd background colour, so comparing them whole also finds
    // pixels written outside the reel's area.
    Bitmap expected(400, 300, rgb(9, 8, 7));
    Canvas(expected).draw(37, 101, window);
    Bitmap direct(400, 300, rgb(9, 8, 7));
    mach(strip, direct, fase, Point{37, 101}, 120);
    EXPECT_TRUE(direct == expected) << fase;
  }
  Bitmap target(200, 130);
  // The area must lie wholly inside the target, for nothing is clipped: 41 + 160 = 201 is over the
  // width of 200, and 11 + 120 = 131 is over the height of 130. The last line of the test uses 40
  // and 10, which fit exactly.
  EXPECT_THROW(mach(strip, target, 0, Point{41, 0}, 120), std::out_of_range);
  EXPECT_THROW(mach(strip, target, 0, Point{0, 11}, 120), std::out_of_range);
  EXPECT_THROW(mach(strip, target, 1241, Point{0, 0}, 120), std::out_of_range);
  EXPECT_NO_THROW(mach(strip, target, 1240, Point{40, 10}, 120));
}

// A strip kept as its cells turns as the whole strip drawn from the same cells does: the
// phases within a cell, across the cells' seams and down to the last cell, cut off.
TEST(ImageOps, MachOverCellsShowsWhatTheWholeStripWould) {
  std::vector<Bitmap> cells;
  for (int c = 0; c < 3; ++c) {
    Bitmap cell(160, 120);
    // The cell number enters the colours, so taking a row from the wrong cell changes the picture.
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 160; ++x)
        cell.set_pixel(x, y, rgb((y * 3 + c * 50) % 256, (x + c) % 256, (x * y) % 256));
    cells.push_back(std::move(cell));
  }
  // Twelve cells over 1360 rows, as a reel's: the last shows 40 of its rows.
  const int order[12] = {0, 1, 2, 2, 1, 0, 1, 0, 2, 0, 1, 1};
  Bitmap whole(160, 1360);
  // The pointers are taken only now that the vector of cells is complete. Growing it later could
  // move the bitmaps and leave these addresses dangling.
  std::vector<const Bitmap*> parts;
  for (int l = 0; l < 12; ++l) {
    Canvas(whole).draw(0, 120 * l, cells[order[l]]);
    parts.push_back(&cells[order[l]]);
  }
  CellStrip strip;
  strip.set(parts, 1360);
  EXPECT_EQ(strip.height(), 1360);
  // The offsets sit on both sides of the seams. 119 shows one row of the first cell and 119 of the
  // second; 1201 shows 119 rows of the eleventh cell and one of the twelfth; 1240 ends on row
  // 1359, the last that the cut-off cell shows.
  for (int fase : {0, 1, 119, 120, 601, 1199, 1201, 1240}) {
    Bitmap expected(400, 300, rgb(9, 8, 7));
    mach(whole, expected, fase, Point{37, 101}, 120);
    Bitmap got(400, 300, rgb(9, 8, 7));
    mach(strip, got, fase, Point{37, 101}, 120);
    EXPECT_TRUE(got == expected) << fase;
  }
  Bitmap target(400, 300);
  EXPECT_THROW(mach(strip, target, 1241, Point{0, 0}, 120), std::out_of_range);
  EXPECT_THROW(mach(strip, target, -1, Point{0, 0}, 120), std::out_of_range);
  // Cells of another height or width, or too few for the height, make no strip.
  const Bitmap short_cell(160, 119), narrow_cell(150, 120);
  EXPECT_THROW(strip.set({&cells[0], &short_cell}, 200), std::invalid_argument);
  EXPECT_THROW(strip.set({&cells[0], &narrow_cell}, 200), std::invalid_argument);
  // Two cells supply 240 rows, so a height of 241 has no source for its last row, while 240 uses
  // both cells whole.
  EXPECT_THROW(strip.set({&cells[0], &cells[1]}, 241), std::invalid_argument);
  EXPECT_NO_THROW(strip.set({&cells[0], &cells[1]}, 240));
}

TEST(ImageOps, BalkenColoursTheWhiteOfTheBand) {
  struct Case {
    int cell_row;
    Color before;
    Color after;
  };
  // Within a cell of 120 rows the band covers rows 42 to 78: ten yellow, seventeen orange, ten
  // yellow. The cases stand on both sides of each colour change. Only exact white is recoloured,
  // so one channel at 254 is enough to keep a pixel as it was.
  const Case cases[] = {
      {41, kWhite, kWhite},
      {42, kWhite, kYellow},
      {51, kWhite, kYellow},
      {52, kWhite, kOrange},
      {68, kWhite, kOrange},
      {69, kWhite, kYellow},
      {78, kWhite, kYellow},
      {79, kWhite, kWhite},
      {0, kWhite, kWhite},
      {119, kWhite, kWhite},
      {60, rgb(254, 255, 255), rgb(254, 255, 255)},
      {45, rgb(255, 255, 254), rgb(255, 255, 254)},
      {60, kBlack, kBlack},
  };
  for (int cell : {0, 1, 10}) {
    for (const Case& c : cases) {
      // The height is eleven cells, so cell 10 checks that the bands repeat down to the last one.
      Bitmap strip(3, 1320, kWhite);
      const int y = 120 * cell + c.cell_row;
      strip.set_pixel(1, y, c.before);
      balken(strip);
      EXPECT_EQ(strip.pixel(1, y), c.after) << "cell " << cell << " row " << c.cell_row;
    }
  }
}

TEST(ImageOps, BalkenOnAStripEndingInsideOrBeforeABand) {
  // The bitmap ends at row 166 and the second band begins at 120 + 42 = 162, so only its first
  // five rows exist, and they must be coloured without writing beyond the bitmap.
  Bitmap ends_in_band(2, 120 + 42 + 5, kWhite);  // second band has rows 0..4 only
  balken(ends_in_band);
  EXPECT_EQ(ends_in_band.pixel(0, 161), kWhite);
  EXPECT_EQ(ends_in_band.pixel(0, 162), kYellow);
  EXPECT_EQ(ends_in_band.pixel(1, 166), kYellow);

  Bitmap ends_at_band(2, 120 + 42, kWhite);  // second band starts at the bottom: skipped
  balken(ends_at_band);
  EXPECT_EQ(ends_at_band.pixel(0, 42), kYellow);
  for (int y = 120; y < 162; ++y) EXPECT_EQ(ends_at_band.pixel(0, y), kWhite) << y;
}

TEST(ImageOps, HigruThresholdAt760) {
  struct Case {
    Color in;
    Color out;
  };
  // The test is on the sum of the channels, not on each one: a pixel becomes key colour above 760,
  // whichever channel is the darker.
  const Case cases[] = {
      {rgb(255, 255, 250), rgb(255, 255, 250)},  // sum 760 stays
      {rgb(255, 255, 251), keycolor},            // sum 761
      {rgb(251, 255, 255), keycolor},           {kWhite, keycolor}, {rgb(200, 10, 30), rgb(200, 10, 30)},
  };
  Bitmap b(5, 1);
  for (int i = 0; i < 5; ++i) b.set_pixel(i, 0, cases[i].in);
  higru(b);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b.pixel(i, 0), cases[i].out) << i;
}

TEST(ImageOps, MischenBlendsOnlyKeyPixelsWithTheFieldTwoDownTwoRight) {
  // The field is two pixels wider and two higher than the fruit, the least that gives every fruit
  // pixel a partner: fruit 5, 4 reads field 7, 6, its last pixel.
  Bitmap field(8, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x) field.set_pixel(x, y, rgb(10 * x, 10 * y, 100));
  Bitmap fruit(6, 5, keycolor);
  // Blue is one off the key colour, so this pixel must be left alone: the match is exact, without
  // tolerance.
  fruit.set_pixel(1, 1, rgb(235, 210, 171));
  fruit.set_pixel(2, 1, kWhite);
  mischen(field, fruit);
  EXPECT_EQ(fruit.pixel(1, 1), rgb(235, 210, 171));
  EXPECT_EQ(fruit.pixel(2, 1), kWhite);
  // The blend is the mean of key and field, rounded down. Fruit 0, 0 meets field 2, 2, which is
  // 20, 20, 100, and becomes 127, 115, 135.
  for (auto [x, y] : {std::pair{0, 0}, {5, 4}, {3, 2}, {0, 4}})
    EXPECT_EQ(fruit.pixel(x, y), rgb((235 + 10 * (x + 2)) >> 1, (210 + 10 * (y + 2)) >> 1, (170 + 100) >> 1))
        << x << "," << y;

  Bitmap dark(3, 3, rgb(1, 1, 1));
  Bitmap one(1, 1, keycolor);
  mischen(dark, one);
  // An odd sum loses its half: (210 + 1) >> 1 is 105.
  EXPECT_EQ(one.pixel(0, 0), rgb(118, 105, 85));
}

TEST(ImageOps, MischenLeavesPixelsWithoutAFieldPartner) {
  const Bitmap field(4, 4, kBlack);  // too small: only dst (0..1, 0..1) has a partner
  Bitmap fruit(3, 3, keycolor);
  mischen(field, fruit);
  EXPECT_EQ(fruit.pixel(1, 1), rgb(117, 105, 85));
  // This pixel's partner would be field 4, 3, one column past the edge. It keeps the key colour
  // instead of reading outside the field.
  EXPECT_EQ(fruit.pixel(2, 1), keycolor);
  EXPECT_EQ(fruit.pixel(0, 2), keycolor);
}

TEST(ImageOps, GreycopyTintsWhateverDstHeld) {
  struct Case {
    Color in;
    Color out;
  };
  // The results fit a grey shifted by -30, +10 and -45: 128 gives 98, 138, 83. For white the green
  // sum of 265 is held at 255. Black comes out as a grey of 45 would, not as one of 0.
  const Case cases[] = {
      {kWhite, rgb(225, 255, 210)},
      {kBlack, rgb(15, 55, 0)},
      {rgb(128, 128, 128), rgb(98, 138, 83)},
      {keycolor, rgb(183, 223, 168)},
  };
  Bitmap src(4, 2);
  for (int i = 0; i < 4; ++i) {
    src.set_pixel(i, 0, cases[i].in);
    // The second row holds the same colours mirrored, so the result must follow the pixel and not
    // its column.
    src.set_pixel(3 - i, 1, cases[i].in);
  }
  for (Color garbage : {kBlack, kWhite, rgb(12, 240, 99)}) {
    Bitmap dst(4, 2, garbage);
    // One pixel differs from the rest of the old content, so a result that depended on what dst
    // held would show.
    dst.set_pixel(2, 1, rgb(1, 2, 3));
    greycopy(src, dst);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(dst.pixel(i, 0), cases[i].out) << i;
      EXPECT_EQ(dst.pixel(3 - i, 1), cases[i].out) << i;
    }
  }
}

// Paints a bitmap of '.' (background), 'L' and 'S' pixels, and back.
std::vector<std::string> picture_of(const Bitmap& b, Color light, Color shadow) {
  std::vector<std::string> rows;
  for (int y = 0; y < b.height(); ++y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) {
      const Color c = b.pixel(x, y);
      // A colour that is none of the three becomes a question mark, which no expected picture
      // contains, so a stray pixel fails the comparison.
      row += c == light ? 'L' : c == shadow ? 'S' : c == kBlack ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

constexpr Color kLicht = rgb(0, 153, 0);
constexpr Color kSchatten = rgb(0, 68, 0);

TEST(ImageOps, BorderRingsCoverExactlyTheirPixels) {
  struct Case {
    bool innenrand;
    int breite;
    std::vector<std::string> expected;
  };
  // The outer ring is light at the top and left and dark at the bottom and right; the inner ring,
  // drawn when innenrand is true, is the reverse. At width 2 both rings take 4 pixels a side,
  // leaving 4 by 2 of the 12 by 10 free. Width 0 draws nothing.
  const Case cases[] = {
      {true,
       2,
       {"LLLLLLLLLLLS", "LLLLLLLLLLSS", "LLSSSSSSSLSS", "LLSSSSSSLLSS", "LLSS....LLSS", "LLSS....LLSS",
        "LLSSLLLLLLSS", "LLSLLLLLLLSS", "LLSSSSSSSSSS", "LSSSSSSSSSSS"}},
      {false,
       2,
       {"LLLLLLLLLLLS", "LLLLLLLLLLSS", "LL........SS", "LL........SS", "LL........SS", "LL........SS",
        "LL........SS", "LL........SS", "LLSSSSSSSSSS", "LSSSSSSSSSSS"}},
      {true,
       0,
       {"............", "............", "............", "............", "............", "............",
        "............", "............", "............", "............"}},
  };
  for (const Case& c : cases) {
    Bitmap b(12, 10, kBlack);
    Canvas cnv(b);
    // The pen starts at another width to show that border sets it to 1, even when it draws no
    // ring.
    cnv.pen.width = 3;
    border(cnv, kLicht, kSchatten, c.innenrand, c.breite);
    EXPECT_EQ(picture_of(b, kLicht, kSchatten), c.expected)
        << "Innenrand " << c.innenrand << " Breite " << c.breite;
    EXPECT_EQ(cnv.pen.width, 1);
  }
}

TEST(ImageOps, BorderFollowsTheClipBox) {
  Bitmap b(12, 10, kBlack);
  Canvas cnv(b);
  // The ring runs along the clip box, not the bitmap's edge. Right and bottom are exclusive, so
  // its dark sides lie in column 5 and row 4.
  cnv.set_clip(Rect{0, 0, 6, 5});
  border(cnv, kLicht, kSchatten, false, 1);
  const std::vector<std::string> expected = {"LLLLLS......", "L....S......", "L....S......", "L....S......",
                                             "LSSSSS......", "............", "............", "............",
                                             "............", "............"};
  EXPECT_EQ(picture_of(b, kLicht, kSchatten), expected);
}

TEST(ImageOps, RotatefontTurnsOnlyTheDirection) {
  Bitmap b(4, 4);
  Canvas cnv(b);
  cnv.font.family = "Arial";
  cnv.font.set_points(10);
  cnv.font.bold = true;
  cnv.font.color = rgb(96, 198, 0);
  rotatefont(cnv, 90);
  // The direction is kept in tenths of a degree, so 90 becomes 900.
  EXPECT_EQ(cnv.font.escapement, 900);
  EXPECT_EQ(cnv.font.pixel_size, 13);
  EXPECT_TRUE(cnv.font.bold);
  EXPECT_EQ(cnv.font.color, rgb(96, 198, 0));
  cnv.font.set_points(30);  // later size changes keep the rotation
  EXPECT_EQ(cnv.font.escapement, 900);
}

TEST(ImageOps, MakeregionOneRectanglePerRunPerRow) {
  const std::vector<std::string> art = {
      ".....",  // all key: nothing
      "X.XX.",
      "..XXX",  // a run up to the last column
      "XXXXX",
  };
  Bitmap picture(5, 4, kBlack);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x)
      if (art[y][x] == 'X') picture.set_pixel(x, y, rgb(0, 0, 1));  // not black, barely
  const Region shape = makeregion(picture, kBlack);
  // Rectangles come row by row, left to right, with exclusive right and bottom edges. Runs that
  // touch in neighbouring rows are not merged: columns 2 and 3 of row 1 stay apart from columns 2
  // to 4 of row 2. Code that compares rects() depends on this order.
  const std::vector<Rect> expected = {Rect{0, 1, 1, 2}, Rect{2, 1, 4, 2}, Rect{2, 2, 5, 3}, Rect{0, 3, 5, 4}};
  EXPECT_EQ(shape.rects(), expected);
  EXPECT_EQ(shape.bounds(), (Rect{0, 1, 5, 4}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(shape.contains(x, y), art[y][x] == 'X') << x << "," << y;
}

TEST(ImageOps, MakeregionOfAnAllKeyPictureIsEmptyAndReplacesTheOldShape) {
  Region shape;
  // The region starts with an area in it, which must be gone afterwards: this form of makeregion
  // replaces the shape and does not add to it.
  shape.add(Rect{0, 0, 3, 3});
  makeregion(shape, Bitmap(7, 6, keycolor), keycolor);
  EXPECT_TRUE(shape.empty());
  EXPECT_TRUE(shape.bounds().empty());
  EXPECT_FALSE(shape.contains(0, 0));
}

}  // namespace
}  // namespace trombix
