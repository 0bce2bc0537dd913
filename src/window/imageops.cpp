/*
 * Computes the machine's pictures by reading and writing bitmap bytes directly, in blue, green,
 * red order. The mach overloads end in one template that darkens strip rows into a target, whether
 * the strip is a whole bitmap or a CellStrip that looks each row up in borrowed cells. The other
 * functions recolour a bitmap in place, copy it tinted, or turn its outline into a region. Order
 * matters on a shared bitmap: balken looks for pure white, which higru replaces, and mischen
 * blends only the exact keycolor that higru leaves behind.
 */
#include "window/imageops.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace trombix {

namespace {

constexpr int kShadeStart = 200;
constexpr int kShadeStep = 4;
constexpr int kLastFallingRow = 50;
constexpr int kFirstRisingRow = 70;

constexpr int kCellHeight = 120;
constexpr int kBandStart = 42;
constexpr int kBandHeight = 37;
// Counted from the start of the band, not of the cell: 42 + 10 gives cell row 52.
constexpr int kBandMiddleFirst = 10;
constexpr int kBandMiddleLast = 26;

// Three full channels add up to 765, so only sums of 761 to 765 count as near white.
constexpr int kNearWhiteSum = 760;
constexpr int kBlendOffset = 2;

bool is_bgr(const std::uint8_t* p, int b, int g, int r) { return p[0] == b && p[1] == g && p[2] == r; }

void set_bgr(std::uint8_t* p, int b, int g, int r) {
  p[0] = static_cast<std::uint8_t>(b);
  p[1] = static_cast<std::uint8_t>(g);
  p[2] = static_cast<std::uint8_t>(r);
}

// dst[i] = max(src[i] - shade, 0), written as max(v, shade) - shade over fixed blocks of
// unaliased bytes: the compiler turns each block into a few vector instructions. A row
// that is not a whole number of blocks ends with one block laid over the last bytes,
// which only writes some of them twice with the same value.
constexpr int kShadeBlock = 32;

// With shade 200 a byte of 220 becomes 20 and one of 50 becomes 0. Both pointers are declared
// unaliased, so source and target must not overlap.
inline void shade_block(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst,
                        std::uint8_t shade) {
  for (int j = 0; j < kShadeBlock; ++j) {
    const std::uint8_t v = src[j];
    dst[j] = static_cast<std::uint8_t>(std::max(v, shade) - shade);
  }
}

void shade_row(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int n, std::uint8_t shade) {
  // A row shorter than one block goes byte by byte, because the overlapping last block would begin
  // before the row does.
  if (n < kShadeBlock) {
    for (int i = 0; i < n; ++i) dst[i] = static_cast<std::uint8_t>(std::max(src[i], shade) - shade);
    return;
  }
  int i = 0;
  for (; i + kShadeBlock <= n; i += kShadeBlock) shade_block(src + i, dst + i, shade);
  // For n = 100 the loop stops at 96, and this block covers bytes 68 to 99.
  if (i < n) shade_block(src + n - kShadeBlock, dst + n - kShadeBlock, shade);
}

}  // namespace

int clampadd(int value, int delta) { return std::clamp(value + delta, 0, 255); }

int floorsub(int value, int amount) { return std::max(value - amount, 0); }

Color darkencolor(Color color, int amount) {
  // The mask only acts when amount is negative: 250 lowered by -10 is 260, which wraps to 4.
  const int r = floorsub(red_of(color), amount) & 0xFF;
  const int g = floorsub(green_of(color), amount) & 0xFF;
  const int b = floorsub(blue_of(color), amount) & 0xFF;
  return rgb(r, g, b);
}

void mach(const Bitmap& rolle, Bitmap& ziel, int fase) {
  // The shared check accepts a target wider than the strip, so equal widths are enforced here.
  if (rolle.width() != ziel.width()) throw std::out_of_range("reel window outside its strip");
  mach(rolle, ziel, fase, Point{0, 0}, ziel.height());
}

namespace {

template <class Strip>
void shade_window(const Strip& rolle, Bitmap& ziel, int fase, Point at, int n) {
  const int w = rolle.width();
  // Checked before the first row is written, so a refused call leaves the target untouched.
  if (fase < 0 || n < 0 || fase + n > rolle.height() || at.x < 0 || at.y < 0 || at.x + w > ziel.width() ||
      at.y + n > ziel.height())
    throw std::out_of_range("reel window outside its strip or its target");
  const int bytes = rolle.stride();
  const int skip = at.x * Bitmap::kBytesPerPixel;
  // The shade falls by 4 per row from 200 to 0 at row 50, stays 0 to row 70, then rises
  // by 4 per row up to 200 again.
  int a = kShadeStart;
  int x = kShadeStart;
  for (int r = 0; r < n; ++r) {
    shade_row(rolle.row(fase + r), ziel.row(at.y + r) + skip, bytes, static_cast<std::uint8_t>(a));
    if (r <= kLastFallingRow) {
      x -= kShadeStep;
      a = std::max(x, 0);
    } else if (r >= kFirstRisingRow) {
      x += kShadeStep;
      a = std::min(x, kShadeStart);
    } else {
      // Row 50 leaves x at -4. Resetting it here lets the rise start from 0, so row 71 gets shade
      // 4.
      x = 0;
    }
  }
}

}  // namespace

void mach(const Bitmap& rolle, Bitmap& ziel, int fase, Point at, int n) {
  // shade_row relies on source and target being separate memory.
  if (&rolle == &ziel) throw std::invalid_argument("reel window drawn onto its own strip");
  shade_window(rolle, ziel, fase, at, n);
}

void mach(const CellStrip& rolle, Bitmap& ziel, int fase, Point at, int n) {
  shade_window(rolle, ziel, fase, at, n);
}

void CellStrip::set(std::vector<const Bitmap*> cells, int height) {
  for (const Bitmap* cell : cells) {
    // The null test comes first, so front() is known to be non-null by the time its width is read.
    if (!cell || cell->height() != kCellRows || cell->width() != cells.front()->width())
      throw std::invalid_argument("reel strip of cells of unlike sizes");
  }
  if (height < 0 || height > static_cast<int>(cells.size()) * kCellRows)
    throw std::invalid_argument("reel strip higher than its cells");
  // Reached only after both checks, so a throw keeps the previous strip. Twelve cells allow a
  // height up to 1440.
  cells_ = std::move(cells);
  height_ = height;
}

void balken(Bitmap& strip) {
  const int w = strip.width();
  for (int t = 0;; t += kCellHeight) {
    const int s = t + kBandStart;
    // A last cell cut off above its band gets none: at height 1360 the cell from 1320 would start
    // its band at 1362.
    if (s >= strip.height()) break;
    for (int i = 0; i < kBandHeight && s + i < strip.height(); ++i) {
      const bool middle = i >= kBandMiddleFirst && i <= kBandMiddleLast;
      std::uint8_t* p = strip.row(s + i);
      for (int x = 0; x < w; ++x, p += Bitmap::kBytesPerPixel) {
        // Pixels of any other colour stay, so the symbol shows through the band and a second run
        // changes nothing.
        if (!is_bgr(p, 255, 255, 255)) continue;
        if (middle)
          set_bgr(p, 120, 200, 255);
        else
          set_bgr(p, 80, 240, 255);
      }
    }
  }
}

void higru(Bitmap& dst) {
  const int kb = blue_of(keycolor);
  const int kg = green_of(keycolor);
  const int kr = red_of(keycolor);
  for (int y = 0; y < dst.height(); ++y) {
    std::uint8_t* p = dst.row(y);
    for (int x = 0; x < dst.width(); ++x, p += Bitmap::kBytesPerPixel)
      if (p[0] + p[1] + p[2] > kNearWhiteSum) set_bgr(p, kb, kg, kr);
  }
}

void mischen(const Bitmap& src, Bitmap& dst) {
  const int kb = blue_of(keycolor);
  const int kg = green_of(keycolor);
  const int kr = red_of(keycolor);
  // The partner lies two rows further down, so the last two rows of src have none; a src under two
  // rows gives a negative count and no pass.
  const int rows = std::min(dst.height(), src.height() - kBlendOffset);
  const int cols = std::min(dst.width(), src.width() - kBlendOffset);
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* p = dst.row(y);
    const std::uint8_t* q = src.row(y + kBlendOffset) + Bitmap::kBytesPerPixel * kBlendOffset;
    for (int x = 0; x < cols; ++x, p += Bitmap::kBytesPerPixel, q += Bitmap::kBytesPerPixel) {
      if (!is_bgr(p, kb, kg, kr)) continue;
      p[0] = static_cast<std::uint8_t>((p[0] + q[0]) >> 1);
      p[1] = static_cast<std::uint8_t>((p[1] + q[1]) >> 1);
      p[2] = static_cast<std::uint8_t>((p[2] + q[2]) >> 1);
    }
  }
}

void greycopy(const Bitmap& src, Bitmap& dst) {
  Canvas(dst).draw(0, 0, src);
  const int cols = std::min(src.width(), dst.width());
  for (int y = 0; y < dst.height(); ++y) {
    std::uint8_t* p = dst.row(y);
    for (int x = 0; x < cols; ++x, p += Bitmap::kBytesPerPixel) {
      // The weights add up to 256, so the shift keeps luma within 0 to 255.
      const int luma = (77 * p[2] + 151 * p[1] + 28 * p[0]) >> 8;
      const int b = clampadd(luma, -45);
      // Green and red build on the already clamped blue: luma 100 gives blue 55, green 110, red
      // 70, and black gives 0, 55, 15.
      const int g = clampadd(b, 55);
      const int r = clampadd(b, 15);
      set_bgr(p, b, g, r);
    }
  }
}

// The font takes tenths of a degree, so 90 is stored as 900.
void rotatefont(Canvas& cnv, int degrees) { cnv.font.escapement = degrees * 10; }

void makeregion(Region& shape, const Bitmap& picture, Color color) {
  shape.clear();
  const int kb = blue_of(color);
  const int kg = green_of(color);
  const int kr = red_of(color);
  const int w = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* row = picture.row(y);
    int x = 0;
    while (x < w) {
      if (is_bgr(row + Bitmap::kBytesPerPixel * x, kb, kg, kr)) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < w && !is_bgr(row + Bitmap::kBytesPerPixel * x, kb, kg, kr)) ++x;
      // Right and bottom edges are exclusive: in a row five wide with color at 0 and 3, the runs
      // are 1 to 3 and 4 to 5. A row wholly in color adds nothing.
      shape.add(Rect{x0, y, x, y + 1});
    }
  }
}

Region makeregion(const Bitmap& picture, Color color) {
  Region shape;
  makeregion(shape, picture, color);
  return shape;
}

}  // namespace trombix
