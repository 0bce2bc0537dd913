/*
 * Keeps a tree of rectangles on a window: construction links an element to its parent, and
 * destruction unlinks it. Positions are relative to the parent, so repaint requests walk up the
 * tree to become window coordinates, while painting walks down it with a shrinking clip. The mouse
 * methods pass events to callbacks and turn a left press and release into a click.
 */
#include "toolkit/element.h"

#include <algorithm>

#include "toolkit/canvas.h"
#include "toolkit/window.h"

namespace trombix {

Element::Element(Window& window) : window_(&window) {}

Element::Element(Element& parent) : window_(parent.window_), parent_(&parent) {
  parent.children_.push_back(this);
}

Element::~Element() {
  // Children normally die first (members of the same window object, destroyed in reverse);
  // any left over become orphans that no longer paint or receive events.
  for (Element* child : children_) child->parent_ = nullptr;
  if (parent_) {
    // parent_ must still be set here: without it showing() is false and the area the element
    // covered would not be repainted.
    invalidate();
    parent_->detach_child(this);
  }
  window_->forget(this);
}

void Element::detach_child(Element* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Marks both the old and the new rectangle, so a moved element leaves no trace behind. resized()
// runs after the bounds are stored, for a plain move too; equal bounds do nothing.
void Element::set_bounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  invalidate();
  bounds_ = bounds;
  invalidate();
  resized();
}

void Element::set_position(int left, int top) { set_bounds(Rect::from_size(left, top, width(), height())); }

void Element::set_size(int width, int height) { set_bounds(Rect::from_size(left(), top(), width, height)); }

// Goes straight to the window, because invalidate() does nothing once visible_ is false.
void Element::set_visible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Invalidate whatever the visibility is now: the rectangle must be repainted either way.
  if (parent_) window_->invalidate(window_bounds());
  if (!visible) window_->element_hidden(this);
}

bool Element::showing() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (!e->visible_) return false;
    if (!e->parent_ && e != &window_->client()) return false;  // an orphan
  }
  return true;
}

void Element::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  invalidate();
}

// Adds the offset of each level but stops before the root, whose own bounds are not counted. For a
// child at (10, 5) in a panel at (20, 30) under the root, (1, 2) becomes (31, 37).
Point Element::to_window(Point local) const {
  for (const Element* e = this; e && e->parent_; e = e->parent_) {
    local.x += e->bounds_.left;
    local.y += e->bounds_.top;
  }
  return local;
}

Point Element::from_window(Point client) const {
  const Point origin = to_window(Point{0, 0});
  return Point{client.x - origin.x, client.y - origin.y};
}

Rect Element::window_bounds() const {
  const Point origin = to_window(Point{0, 0});
  return Rect::from_size(origin.x, origin.y, width(), height());
}

void Element::invalidate() { invalidate(Rect::from_size(0, 0, width(), height())); }

void Element::invalidate(const Rect& local) {
  if (!showing()) return;
  const Point origin = to_window(Point{0, 0});
  window_->invalidate(local.intersect(Rect::from_size(0, 0, width(), height())).offset(origin.x, origin.y));
}

bool Element::hit_test(Point local) const { return Rect::from_size(0, 0, width(), height()).contains(local); }

void Element::paint(Canvas& /*canvas*/) {}

// Children get the already reduced area, so their clip never reaches outside an ancestor. Each
// call sets origin and clip again, since the canvas is shared and keeps the values of the element
// painted before.
void Element::paint_tree(Canvas& canvas, const Rect& area) {
  if (!visible_) return;
  const Rect mine = window_bounds().intersect(area);
  if (mine.empty()) return;
  const Point origin = to_window(Point{0, 0});
  canvas.set_origin(origin);
  canvas.set_clip(mine);
  paint(canvas);
  for (Element* child : children_) child->paint_tree(canvas, mine);
}

void Element::mouse_down(MouseButton button, ShiftState shift, Point local) {
  if (button == MouseButton::Left) pressed_left_ = true;
  if (on_mouse_down) on_mouse_down(button, shift, local.x, local.y);
}

void Element::mouse_move(ShiftState shift, Point local) {
  if (on_mouse_move) on_mouse_move(shift, local.x, local.y);
}

void Element::mouse_up(MouseButton button, ShiftState shift, Point local) {
  // A left press and release both on the element make a click, reported before the
  // release handler as the toolkit's controls do.
  const bool clicked = button == MouseButton::Left && pressed_left_ && hit_test(local);
  // Cleared before click(), so a handler that pumps events from inside itself does not find the
  // press still pending.
  if (button == MouseButton::Left) pressed_left_ = false;
  if (clicked) click();
  if (on_mouse_up) on_mouse_up(button, shift, local.x, local.y);
}

void Element::click() {
  if (on_click) on_click();
}

}  // namespace trombix
