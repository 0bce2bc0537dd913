#include "window/felt.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace trombix {

namespace {

Bitmap cut_out(const Bitmap& whole, const Rect& r) {
  Bitmap piece(r.width(), r.height());
  Canvas(piece).draw(-r.left, -r.top, whole);
  return piece;
}

}  // namespace

void Felt::cut(const Bitmap& whole, const Bitmap& tile, int edge, std::span<const Rect> keep) {
  const int w = whole.width();
  const int h = whole.height();
  pieces_.clear();
  set_bounds(Rect::from_size(left(), top(), w, h));
  opaque_ = !whole.empty();
  if (tile.empty() || w <= 2 * edge || h <= 2 * edge) {
    // All edges, or no tile: kept whole.
    tile_ = Brush::clear();
    pieces_.push_back(Piece{Rect::from_size(0, 0, w, h), whole});
    return;
  }
  tile_ = Brush::pattern(tile);
  // Where the whole is not the tile laid from its top-left corner, inside the edges: compared
  // a tile's width at a time, and pixel by pixel only where a stretch differs.
  Rect inside;
  const int tw = tile.width();
  const int th = tile.height();
  for (int y = edge; y < h - edge; ++y) {
    const std::uint32_t* a = whole.words(y);
    const std::uint32_t* b = tile.words(y % th);
    for (int x0 = edge - edge % tw; x0 < w - edge; x0 += tw) {
      const int from = std::max(x0, edge);
      const int to = std::min(x0 + tw, w - edge);
      const std::size_t bytes = static_cast<std::size_t>(to - from) * sizeof(std::uint32_t);
      if (std::memcmp(a + from, b + (from - x0), bytes) == 0) continue;
      for (int x = from; x < to; ++x) {
        if (a[x] == b[x - x0]) continue;
        const Rect pixel = Rect::from_size(x, y, 1, 1);
        inside = inside.empty() ? pixel : inside.unite(pixel);
      }
    }
  }
  for (const Rect& r : keep) inside = inside.empty() ? r : inside.unite(r);
  const Rect bands[] = {Rect{0, 0, w, edge}, Rect{0, h - edge, w, h}, Rect{0, edge, edge, h - edge},
                        Rect{w - edge, edge, w, h - edge}};
  for (const Rect& r : bands) pieces_.push_back(Piece{r, cut_out(whole, r)});
  inside = inside.intersect(Rect::from_size(0, 0, w, h));
  if (!inside.empty()) pieces_.push_back(Piece{inside, cut_out(whole, inside)});
}

Canvas Felt::canvas_over(const Rect& area) {
  for (Piece& p : pieces_) {
    if (p.at.intersect(area) != area) continue;
    Canvas c(p.pixels);
    c.set_origin(Point{-p.at.left, -p.at.top});
    return c;
  }
  throw std::out_of_range("nothing of the felt is kept there");
}

std::size_t Felt::kept_bytes() const {
  std::size_t bytes = 0;
  for (const Piece& p : pieces_) bytes += p.pixels.byte_size();
  return bytes;
}

void Felt::paint(Canvas& canvas) {
  const Rect area = canvas.clip_box();
  canvas.brush = tile_;
  canvas.fill_rect(area);
  for (const Piece& p : pieces_) {
    if (!p.at.intersect(area).empty()) canvas.draw(p.at.left, p.at.top, p.pixels);
  }
}

}  // namespace trombix
