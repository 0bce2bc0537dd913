#pragma once
#include <vector>

#include "base/bitmap.h"
#include "base/color.h"
#include "toolkit/canvas.h"
#include "toolkit/region.h"

namespace trombix {

// The background of the fruit pictures once higru has run; the only colour mischen blends.
inline constexpr Color keycolor = rgb(235, 210, 170);

// value + delta, clamped to 0..255.
int clampadd(int value, int delta);
// value - amount, or 0 when that is negative; no upper clamp.
int floorsub(int value, int amount);
// Each of red, green and blue lowered by amount through floorsub, kept to 8 bits.
Color darkencolor(Color color, int amount);

// A reel strip kept as its cells rather than whole: its rows are those of the cell pictures
// (each cell rows high, as wide as the strip), top to bottom, the last cut off where the strip
// ends. The cells are borrowed: they must outlive the strip's use. Allocates only in set().
class CellStrip {
 public:
  static constexpr int kCellRows = 120;

  // The cells, top to bottom, and the strip's height; every cell is kCellRows high and as
  // wide as the first (std::invalid_argument otherwise), and the cells hold every row.
  void set(std::vector<const Bitmap*> cells, int height);
  int width() const { return cells_.empty() ? 0 : cells_.front()->width(); }
  int height() const { return height_; }
  int stride() const { return width() * Bitmap::kBytesPerPixel; }
  const std::uint8_t* row(int y) const { return cells_[y / kCellRows]->row(y % kCellRows); }

 private:
  std::vector<const Bitmap*> cells_;
  int height_ = 0;
};

// The reel window: rows fase .. fase + ziel.height() - 1 of the strip into ziel, darkened
// at the top and bottom so the reel looks like a turning drum. Allocates nothing. The
// strip and the window have the same width, and the strip holds every row asked for
// (std::out_of_range otherwise).
void mach(const Bitmap& rolle, Bitmap& ziel, int fase);
// The same window, rows rows high, drawn into ziel with its top-left corner at at, which ziel
// must hold wholly (std::out_of_range otherwise): the turning reel straight onto the window.
void mach(const Bitmap& rolle, Bitmap& ziel, int fase, Point at, int rows);
// The same from a strip kept as its cells.
void mach(const CellStrip& rolle, Bitmap& ziel, int fase, Point at, int rows);

// The pay-line band across every 120-row cell of a reel strip: the pure white pixels of
// cell rows 42 .. 78 turn yellow, with an orange middle in rows 52 .. 68.
void balken(Bitmap& strip);

// Near-white pixels (blue + green + red above 760) become keycolor.
void higru(Bitmap& dst);

// Every keycolor pixel of dst becomes the average of itself and the src pixel 2 right and
// 2 down, so a fruit shown at (2, 2) on the field continues the field's texture. Pixels
// whose partner lies outside src stay.
void mischen(const Bitmap& src, Bitmap& dst);

// dst becomes the green-tinted grey copy of src (the sizes are expected equal).
void greycopy(const Bitmap& src, Bitmap& dst);

// Turns the canvas's font by degrees counter-clockwise; every other attribute stays.
void rotatefont(Canvas& cnv, int degrees);

// The shape of a picture: one one-pixel-high rectangle per run of pixels that differ
// from color, row by row. The region is emptied first.
void makeregion(Region& shape, const Bitmap& picture, Color color);
Region makeregion(const Bitmap& picture, Color color);

}  // namespace trombix
