/*
 * Keeps a tiled background without storing it at full size. lay() builds one tile-high band across
 * the width plus a list of pieces that differ from the bare tile; canvas_over() lends a canvas on
 * one of those pieces, and paint() copies the band downward and then draws the pieces over it. So
 * lay() must come before canvas_over(), and another lay() discards whatever was drawn on the
 * pieces.
 */
#include "window/felt.h"

#include <algorithm>
#include <stdexcept>

namespace trombix {

namespace {

// The tile laid over area of the felt, as it lies there: from the felt's top-left corner.
Bitmap laid(const Bitmap& tile, const Rect& area) {
  // The modulo below needs a tile that is not empty and an area with no negative coordinates.
  Bitmap piece(area.width(), area.height());
  const int tw = tile.width();
  const int th = tile.height();
  for (int y = 0; y < piece.height(); ++y) {
    const std::uint32_t* from = tile.words((area.top + y) % th);
    std::uint32_t* to = piece.words(y);
    for (int x = 0; x < piece.width(); ++x) to[x] = from[(area.left + x) % tw];
  }
  return piece;
}

Bitmap cut_out(const Bitmap& whole, const Rect& r) {
  Bitmap piece(r.width(), r.height());
  Canvas(piece).draw(-r.left, -r.top, whole);
  return piece;
}

}  // namespace

void Felt::lay(Size size, const Bitmap& tile, int edge, const std::function<void(Canvas&)>& frame,
               std::span<const Rect> keep) {
  const int w = size.width;
  const int h = size.height;
  pieces_.clear();
  set_bounds(Rect::from_size(left(), top(), w, h));
  band_ = Bitmap();
  opaque_ = !tile.empty() && w > 0 && h > 0;
  if (!opaque_) return;
  band_ = laid(tile, Rect{0, 0, w, tile.height()});
  const Rect all = Rect::from_size(0, 0, w, h);
  if (w <= 2 * edge || h <= 2 * edge) {
    // All edges: kept whole.
    Piece whole{all, laid(tile, all)};
    Canvas c(whole.pixels);
    frame(c);
    pieces_.push_back(std::move(whole));
    return;
  }
  // The top and bottom bands from a strip across, the left and right ones from a strip down.
  Bitmap across = laid(tile, Rect{0, 0, w, 2 * edge});
  Bitmap down = laid(tile, Rect{0, 0, 2 * edge, h});
  for (Bitmap* strip : {&across, &down}) {
    Canvas c(*strip);
    frame(c);
  }
  pieces_.push_back(Piece{Rect{0, 0, w, edge}, cut_out(across, Rect{0, 0, w, edge})});
  // The strip's lower half serves as the bottom band: with edge 8 and h 700, strip rows 8 to 16
  // become felt rows 692 to 700. The tile there has the wrong phase, which the frame must cover.
  pieces_.push_back(Piece{Rect{0, h - edge, w, h}, cut_out(across, Rect{0, edge, w, 2 * edge})});
  pieces_.push_back(Piece{Rect{0, edge, edge, h - edge}, cut_out(down, Rect{0, edge, edge, h - edge})});
  pieces_.push_back(
      Piece{Rect{w - edge, edge, w, h - edge}, cut_out(down, Rect{edge, edge, 2 * edge, h - edge})});
  const Rect inside{edge, edge, w - edge, h - edge};
  for (const Rect& r : keep) {
    // Clipped to the inside, so bare tile never paints over the frame bands.
    const Rect at = r.intersect(inside);
    if (!at.empty()) pieces_.push_back(Piece{at, laid(tile, at)});
  }
}

Canvas Felt::canvas_over(const Rect& area) {
  for (Piece& p : pieces_) {
    // The intersection equals area only if the piece holds it wholly.
    if (p.at.intersect(area) != area) continue;
    Canvas c(p.pixels);
    c.set_origin(Point{-p.at.left, -p.at.top});
    return c;
  }
  throw std::out_of_range("nothing of the felt is kept there");
}

std::size_t Felt::kept_bytes() const {
  std::size_t bytes = band_.byte_size();
  for (const Piece& p : pieces_) bytes += p.pixels.byte_size();
  return bytes;
}

void Felt::paint(Canvas& canvas) {
  if (!opaque_) return;
  const Rect area = canvas.clip_box();
  const int th = band_.height();
  for (int y = area.top; y < area.bottom;) {
    const int ty = y % th;
    // Stops at the band's end or the area's: with th 64, rows 100 to 200 go as runs of 28, 64 and
    // 8.
    const int rows = std::min(th - ty, area.bottom - y);
    canvas.copy_rect(Rect{area.left, y, area.right, y + rows}, band_,
                     Rect{area.left, ty, area.right, ty + rows});
    y += rows;
  }
  for (const Piece& p : pieces_) {
    if (!p.at.intersect(area).empty()) canvas.draw(p.at.left, p.at.top, p.pixels);
  }
}

}  // namespace trombix
