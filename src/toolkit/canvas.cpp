#include "toolkit/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <set>
#include <vector>

namespace trombix {

namespace {

// dst[i] = src[i] wherever src[i] is not key, in fixed blocks of unaliased words that the
// compiler turns into a few vector selects; the rest of the row word by word.
constexpr int kKeyedBlock = 8;

inline void keyed_block(const std::uint32_t* __restrict src, std::uint32_t* __restrict dst,
                        std::uint32_t key) {
  for (int j = 0; j < kKeyedBlock; ++j) dst[j] = src[j] == key ? dst[j] : src[j];
}

void keyed_row(const std::uint32_t* src, std::uint32_t* dst, int n, std::uint32_t key) {
  int i = 0;
  for (; i + kKeyedBlock <= n; i += kKeyedBlock) keyed_block(src + i, dst + i, key);
  for (; i < n; ++i)
    if (src[i] != key) dst[i] = src[i];
}

// dst[0..n) = word, in fixed blocks that the compiler stores a vector at a time (a plain loop
// of word stores it leaves one word per store); the rest word by word.
void fill_row(std::uint32_t* dst, int n, std::uint32_t word) {
  std::uint32_t block[kKeyedBlock];
  for (std::uint32_t& w : block) w = word;
  int i = 0;
  for (; i + kKeyedBlock <= n; i += kKeyedBlock) std::memcpy(dst + i, block, sizeof block);
  for (; i < n; ++i) dst[i] = word;
}

Rect normalized(Rect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

Rect bounds_of(const Bitmap& b) { return Rect{0, 0, b.width(), b.height()}; }

// Quarter turns counter-clockwise, 0..3, for an escapement in tenths of a degree.
int quarter_turns(int escapement) {
  int q = static_cast<int>(std::lround(escapement / 900.0)) % 4;
  return q < 0 ? q + 4 : q;
}

// GUI thread only, like the fonts.
struct TextFailures {
  TextFailureReport report;
  std::set<std::string> told;
};

TextFailures& text_failures() {
  static TextFailures failures;
  return failures;
}

void text_failed(const FontFace& face, const std::exception& e) {
  TextFailures& f = text_failures();
  std::string message = "cannot show text in \"" + face.family + "\": " + e.what();
  // A bound, should messages ever differ each time.
  if (f.told.size() >= 64 || !f.told.insert(message).second) return;
  if (f.report) {
    f.report(message);
  } else {
    std::fprintf(stderr, "trombix: %s\n", message.c_str());
  }
}

// The lines of text rendered lately, each kept with its face: a repaint draws the same
// captions and labels again, and rendering a line is the dearest part of drawing it (a
// label whose colour changes keeps its mask, which has no colour). GUI thread only, like the
// fonts. The least recently used line makes room for a new one.
class RenderedLines {
 public:
  // The mask of render_text(face, utf8), valid until the next call; throws as it does.
  const TextMask& get(const FontFace& face, std::string_view utf8) {
    ++clock_;
    for (Line& line : lines_) {
      if (line.text == utf8 && line.face == face) {
        line.used = clock_;
        return line.mask;
      }
    }
    TextMask mask = render_text(face, utf8);
    Line* slot = nullptr;
    if (lines_.size() < kLines) {
      slot = &lines_.emplace_back();
    } else {
      slot = &*std::min_element(lines_.begin(), lines_.end(),
                                [](const Line& a, const Line& b) { return a.used < b.used; });
    }
    slot->face = face;
    slot->text.assign(utf8);
    slot->mask = std::move(mask);
    slot->used = clock_;
    return slot->mask;
  }

 private:
  static constexpr std::size_t kLines = 48;
  struct Line {
    FontFace face;
    std::string text;
    TextMask mask;
    std::uint64_t used = 0;
  };
  std::vector<Line> lines_;
  std::uint64_t clock_ = 0;
};

const TextMask& rendered_text(const FontFace& face, std::string_view utf8) {
  static RenderedLines lines;
  return lines.get(face, utf8);
}

}  // namespace

Size measure_text(const FontFace& face, std::string_view utf8) {
  try {
    return text_size(face, utf8);
  } catch (const std::exception& e) {
    text_failed(face, e);
  }
  try {
    return Size{0, font_metrics(face).height};
  } catch (const std::exception&) {
    return Size{0, 0};  // told already
  }
}

void set_text_failure_report(TextFailureReport report) {
  text_failures().report = std::move(report);
  text_failures().told.clear();
}

Brush Brush::solid(Color color) {
  Brush b;
  b.style_ = Style::solid;
  b.color_ = color;
  return b;
}

Brush Brush::pattern(const Bitmap& tile) {
  Brush b;
  if (tile.empty()) {
    b.style_ = Style::clear;
    return b;
  }
  b.style_ = Style::pattern;
  b.tile_ = std::make_shared<const Bitmap>(tile);
  return b;
}

Brush Brush::clear() {
  Brush b;
  b.style_ = Style::clear;
  return b;
}

Canvas::Canvas(Bitmap& bitmap) : bitmap_(&bitmap), clip_(bounds_of(bitmap)) {}

void Canvas::set_clip(Rect bitmap_rect) { clip_ = normalized(bitmap_rect); }

void Canvas::reset_clip() { clip_ = bounds_of(*bitmap_); }

Rect Canvas::clip() const { return clip_.intersect(bounds_of(*bitmap_)); }

Rect Canvas::clip_box() const {
  const Rect c = clip();
  if (c.empty()) return Rect{};
  return c.offset(-origin_.x, -origin_.y);
}

void Canvas::fill_device(Rect r, Color color) {
  r = r.intersect(clip());
  if (r.empty()) return;
  const std::uint32_t c = Bitmap::to_word(color);
  const int n = r.width();
  for (int y = r.top; y < r.bottom; ++y) fill_row(bitmap_->words(y) + r.left, n, c);
}

void Canvas::fill_device_with_brush(Rect r) {
  switch (brush.style()) {
    case Brush::Style::clear: return;
    case Brush::Style::solid: fill_device(r, brush.color()); return;
    case Brush::Style::pattern: break;
  }
  r = r.intersect(clip());
  if (r.empty()) return;
  const Bitmap& tile = *brush.tile();
  const int tw = tile.width();
  const int th = tile.height();
  for (int y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* trow = tile.words(y % th);
    std::uint32_t* dst = bitmap_->words(y) + r.left;
    int x = r.left;
    while (x < r.right) {
      const int tx = x % tw;
      const int n = std::min(tw - tx, r.right - x);
      std::memcpy(dst, trow + tx, static_cast<std::size_t>(n) * sizeof *dst);
      dst += n;
      x += n;
    }
  }
}

void Canvas::set_pixel(int x, int y, Color color) {
  x += origin_.x;
  y += origin_.y;
  if (!clip().contains(x, y)) return;
  bitmap_->set_pixel(x, y, color);
}

void Canvas::pen_dot(int x, int y) {
  if (pen.width <= 1) {
    if (clip().contains(x, y)) bitmap_->set_pixel(x, y, pen.color);
    return;
  }
  const int w = pen.width;
  const int x0 = x - w / 2;
  const int y0 = y - w / 2;
  fill_device(Rect{x0, y0, x0 + w, y0 + w}, pen.color);
}

void Canvas::line_to(int x, int y) {
  const int x0 = pen_pos_.x + origin_.x;
  const int y0 = pen_pos_.y + origin_.y;
  const int x1 = x + origin_.x;
  const int y1 = y + origin_.y;
  pen_pos_ = Point{x, y};
  const bool thin = pen.width <= 1;

  if (y0 == y1 && thin) {
    // Horizontal one-pixel line: a span, end point left out.
    if (x0 == x1) return;
    const Rect span = x1 > x0 ? Rect{x0, y0, x1, y0 + 1} : Rect{x1 + 1, y0, x0 + 1, y0 + 1};
    fill_device(span, pen.color);
    return;
  }

  // Bresenham from (x0, y0) towards (x1, y1).
  const int dx = std::abs(x1 - x0);
  const int dy = std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  const int steps = std::max(dx, dy);
  const int last = thin ? steps - 1 : steps;  // a one-pixel line leaves out its end point
  int px = x0;
  int py = y0;
  if (dx >= dy) {
    int err = 2 * dy - dx;
    for (int i = 0; i <= last; ++i) {
      pen_dot(px, py);
      if (err > 0) {
        py += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
      px += sx;
    }
  } else {
    int err = 2 * dx - dy;
    for (int i = 0; i <= last; ++i) {
      pen_dot(px, py);
      if (err > 0) {
        px += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
      py += sy;
    }
  }
}

void Canvas::fill_rect(Rect r) {
  r = normalized(r);
  fill_device_with_brush(r.offset(origin_.x, origin_.y));
}

void Canvas::rectangle(Rect r) {
  r = normalized(r).offset(origin_.x, origin_.y);
  if (r.empty()) return;
  // Interior of the one-pixel outline; a wider pen paints over its inner part.
  fill_device_with_brush(Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});

  const int w = std::max(1, pen.width);
  const int a = w / 2;
  const Rect outer{r.left - a, r.top - a, r.right - 1 - a + w, r.bottom - 1 - a + w};
  const Rect hole{r.left - a + w, r.top - a + w, r.right - 1 - a, r.bottom - 1 - a};
  if (hole.empty()) {
    fill_device(outer, pen.color);
    return;
  }
  fill_device(Rect{outer.left, outer.top, outer.right, hole.top}, pen.color);
  fill_device(Rect{outer.left, hole.bottom, outer.right, outer.bottom}, pen.color);
  fill_device(Rect{outer.left, hole.top, hole.left, hole.bottom}, pen.color);
  fill_device(Rect{hole.right, hole.top, outer.right, hole.bottom}, pen.color);
}

void Canvas::draw(int x, int y, const Bitmap& src) {
  copy_rect(Rect::from_size(x, y, src.width(), src.height()), src, bounds_of(src));
}

void Canvas::copy_rect(Rect dst, const Bitmap& src, Rect src_rect) {
  dst = normalized(dst);
  src_rect = normalized(src_rect);
  if (dst.width() != src_rect.width() || dst.height() != src_rect.height()) {
    if (src_rect.empty() || dst.empty()) return;
    if (&src == bitmap_) {
      const Bitmap copy = src;
      copy_rect(dst, copy, src_rect);
      return;
    }
    // Stretch: draw the sub-rectangle through a view of it.
    Bitmap part(src_rect.width(), src_rect.height());
    const Rect inside = src_rect.intersect(bounds_of(src));
    for (int y = inside.top; y < inside.bottom; ++y)
      std::memcpy(part.words(y - src_rect.top) + (inside.left - src_rect.left), src.words(y) + inside.left,
                  static_cast<std::size_t>(inside.width()) * Bitmap::kBytesPerPixel);
    stretch_draw(dst, part);
    return;
  }
  // Same size: the source part that exists, moved to the device and clipped there.
  const int dx = dst.left + origin_.x - src_rect.left;
  const int dy = dst.top + origin_.y - src_rect.top;
  const Rect s = src_rect.intersect(bounds_of(src)).offset(dx, dy).intersect(clip());
  if (s.empty()) return;
  const std::size_t bytes = static_cast<std::size_t>(s.width()) * Bitmap::kBytesPerPixel;
  auto copy_row = [&](int y) {
    std::memmove(bitmap_->words(y) + s.left, src.words(y - dy) + (s.left - dx), bytes);
  };
  // Rows go bottom-up when copying downwards within the same bitmap.
  if (&src == bitmap_ && dy > 0) {
    for (int y = s.bottom - 1; y >= s.top; --y) copy_row(y);
  } else {
    for (int y = s.top; y < s.bottom; ++y) copy_row(y);
  }
}

void Canvas::draw_transparent(int x, int y, const Bitmap& src, Color key) {
  const int dx = x + origin_.x;
  const int dy = y + origin_.y;
  const Rect s = bounds_of(src).offset(dx, dy).intersect(clip());
  if (s.empty()) return;
  const std::uint32_t k = Bitmap::to_word(key);
  const int n = s.width();
  for (int ty = s.top; ty < s.bottom; ++ty) {
    const std::uint32_t* sp = src.words(ty - dy) + (s.left - dx);
    std::uint32_t* dp = bitmap_->words(ty) + s.left;
    if (&src == bitmap_) {
      for (int i = 0; i < n; ++i)
        if (sp[i] != k) dp[i] = sp[i];
    } else {
      keyed_row(sp, dp, n, k);
    }
  }
}

void Canvas::stretch_draw(Rect dst, const Bitmap& src, std::optional<Color> key) {
  dst = normalized(dst).offset(origin_.x, origin_.y);
  if (dst.empty() || src.empty()) return;
  const Rect s = dst.intersect(clip());
  if (s.empty()) return;
  const Bitmap* from = &src;
  Bitmap copy;
  if (&src == bitmap_) {
    copy = src;
    from = &copy;
  }
  const int dw = dst.width();
  const int dh = dst.height();
  std::vector<int> column(static_cast<std::size_t>(s.width()));
  for (int tx = s.left; tx < s.right; ++tx)
    column[tx - s.left] = static_cast<int>(static_cast<long long>(tx - dst.left) * src.width() / dw);
  const std::uint32_t k = Bitmap::to_word(key.value_or(0));
  for (int ty = s.top; ty < s.bottom; ++ty) {
    const int sy = static_cast<int>(static_cast<long long>(ty - dst.top) * src.height() / dh);
    const std::uint32_t* srow = from->words(sy);
    std::uint32_t* dp = bitmap_->words(ty) + s.left;
    for (int i = 0; i < s.width(); ++i) {
      const std::uint32_t sp = srow[column[i]];
      if (key && sp == k) continue;
      dp[i] = sp;
    }
  }
}

Size Canvas::text_extent(std::string_view utf8) const { return measure_text(font.face(), utf8); }

void Canvas::text_out(int x, int y, std::string_view utf8) {
  const TextMask* rendered = nullptr;
  try {
    rendered = &rendered_text(font.face(), utf8);
  } catch (const std::exception& e) {
    text_failed(font.face(), e);
    return;
  }
  const TextMask& mask = *rendered;
  const int w = mask.width;
  const int h = mask.height;
  const int ox = x + origin_.x;
  const int oy = y + origin_.y;
  const int turns = quarter_turns(font.escapement);

  // The cell in device pixels, and for each device pixel its place (mx, my) in the mask:
  // a quarter turn counter-clockwise takes mask pixel (mx, my) to (ox + my, oy - mx).
  Rect cell;
  switch (turns) {
    case 0: cell = Rect{ox, oy, ox + w, oy + h}; break;
    case 1: cell = Rect{ox, oy - w + 1, ox + h, oy + 1}; break;
    case 2: cell = Rect{ox - w + 1, oy - h + 1, ox + 1, oy + 1}; break;
    default: cell = Rect{ox - h + 1, oy, ox + 1, oy + w}; break;
  }
  if (text_background_) fill_device(cell, *text_background_);
  const Rect s = cell.intersect(clip());
  if (s.empty() || w == 0) return;

  const std::uint32_t word = Bitmap::to_word(font.color);
  const int cb = blue_of(font.color);
  const int cg = green_of(font.color);
  const int cr = red_of(font.color);
  auto ink = [&](std::uint8_t* dp, int a) {
    if (a == 255) {
      std::memcpy(dp, &word, sizeof word);
      return;
    }
    const int keep = 255 - a;
    dp[0] = static_cast<std::uint8_t>((dp[0] * keep + cb * a + 127) / 255);
    dp[1] = static_cast<std::uint8_t>((dp[1] * keep + cg * a + 127) / 255);
    dp[2] = static_cast<std::uint8_t>((dp[2] * keep + cr * a + 127) / 255);
  };
  if (turns == 0) {
    // Upright text, the common case: the mask's rows run along the device's, and the runs
    // without ink between the glyphs are passed over eight pixels at a time.
    const int n = s.width();
    for (int ty = s.top; ty < s.bottom; ++ty) {
      const std::uint8_t* mp = mask.coverage.data() + static_cast<std::size_t>(ty - oy) * w + (s.left - ox);
      std::uint8_t* dp = bitmap_->row(ty) + Bitmap::kBytesPerPixel * s.left;
      int i = 0;
      while (i < n) {
        if (i + 8 <= n) {
          std::uint64_t eight;
          std::memcpy(&eight, mp + i, sizeof eight);
          if (eight == 0) {
            i += 8;
            continue;
          }
        }
        if (mp[i] != 0) ink(dp + Bitmap::kBytesPerPixel * i, mp[i]);
        ++i;
      }
    }
    return;
  }
  for (int ty = s.top; ty < s.bottom; ++ty) {
    std::uint8_t* dp = bitmap_->row(ty) + Bitmap::kBytesPerPixel * s.left;
    for (int tx = s.left; tx < s.right; ++tx, dp += Bitmap::kBytesPerPixel) {
      int mx;
      int my;
      switch (turns) {
        case 1:
          mx = oy - ty;
          my = tx - ox;
          break;
        case 2:
          mx = ox - tx;
          my = oy - ty;
          break;
        default:
          mx = ty - oy;
          my = ox - tx;
          break;
      }
      const int a = mask.at(mx, my);
      if (a != 0) ink(dp, a);
    }
  }
}

}  // namespace trombix
