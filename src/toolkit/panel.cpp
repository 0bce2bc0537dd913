/*
 * Fills a coloured rectangle and, given a shape, limits both hits and the painting of the panel
 * with its children to the shape's rectangles.
 */
#include "toolkit/panel.h"

#include "toolkit/canvas.h"

namespace trombix {

void Panel::set_color(Color color) {
  if (color == color_) return;
  color_ = color;
  invalidate();
}

void Panel::set_shape(std::optional<Region> shape) {
  shape_ = std::move(shape);
  invalidate();
}

bool Panel::hit_test(Point local) const {
  if (!Element::hit_test(local)) return false;
  return !shape_ || shape_->contains(local);
}

void Panel::paint(Canvas& canvas) {
  canvas.brush = Brush::solid(color_);
  canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
}

void Panel::paint_tree(Canvas& canvas, const Rect& area) {
  if (!shape_) {
    Element::paint_tree(canvas, area);
    return;
  }
  if (!visible()) return;
  const Point origin = to_window(Point{0, 0});
  const Rect mine = window_bounds().intersect(area);
  for (const Rect& r : shape_->rects()) {
    // The shape is kept in the panel's coordinates, the area in the window's.
    const Rect part = r.offset(origin.x, origin.y).intersect(mine);
    if (part.empty()) continue;
    // Set anew for each part, because painting a child may leave its own origin and clip on the
    // canvas.
    canvas.set_origin(origin);
    canvas.set_clip(part);
    paint(canvas);
    for (Element* child : children()) child->paint_tree(canvas, part);
  }
}

}  // namespace trombix
