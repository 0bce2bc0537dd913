#pragma once
#include <functional>
#include <vector>

#include "base/events.h"
#include "base/geometry.h"

namespace trombix {

class Canvas;
class Window;

// The state of the modifier keys and the left button with a pointer event.
struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;  // the left button is held
};

// Pointer shape numbers: 0 shows the window's default pointer; others are registered with the
// window (Window::register_cursor).
using CursorShape = int;
inline constexpr CursorShape kDefaultCursor = 0;

// Something placed on a window: bounds relative to its parent, visibility, an enabled flag, a
// pointer shape, and pointer events. Children are drawn and hit in creation order, the last
// one on top.
class Element {
 public:
  using ButtonHandler = std::function<void(MouseButton, ShiftState, int x, int y)>;
  using MoveHandler = std::function<void(ShiftState, int x, int y)>;

  explicit Element(Element& parent);
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  Window& window() const { return *window_; }
  Element* parent() const { return parent_; }
  const std::vector<Element*>& children() const { return children_; }

  Rect bounds() const { return bounds_; }
  int left() const { return bounds_.left; }
  int top() const { return bounds_.top; }
  int width() const { return bounds_.width(); }
  int height() const { return bounds_.height(); }
  int right() const { return bounds_.right; }
  int bottom() const { return bounds_.bottom; }
  void set_bounds(const Rect& bounds);
  void set_position(int left, int top);
  void set_left(int left) { set_position(left, top()); }
  void set_top(int top) { set_position(left(), top); }
  void set_size(int width, int height);

  bool visible() const { return visible_; }
  void set_visible(bool visible);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  // Visible together with every parent up to the window.
  bool showing() const;

  bool enabled() const { return enabled_; }
  virtual void set_enabled(bool enabled);

  CursorShape cursor() const { return cursor_; }
  void set_cursor(CursorShape shape) { cursor_ = shape; }

  // Window client coordinates of a point given in this element's coordinates, and back.
  Point to_window(Point local) const;
  Point from_window(Point client) const;
  Rect window_bounds() const;

  // Repaint the element at the next pump.
  void invalidate();
  void invalidate(const Rect& local);

  // Whether a point in the element's coordinates belongs to it for the pointer. The
  // rectangle by default; shaped elements say otherwise.
  virtual bool hit_test(Point local) const;
  // Whether the element paints every pixel of its rectangle (what lies below need not be
  // painted first).
  virtual bool opaque() const { return false; }

  // Draws the element in its own coordinates; the canvas is clipped to it.
  virtual void paint(Canvas& canvas);
  // Paints the element and its children into canvas, clipped to area (window coordinates).
  virtual void paint_tree(Canvas& canvas, const Rect& area);

  // Events, with coordinates relative to the element.
  ButtonHandler on_mouse_down;
  ButtonHandler on_mouse_up;
  MoveHandler on_mouse_move;
  std::function<void()> on_click;

  virtual void mouse_down(MouseButton button, ShiftState shift, Point local);
  virtual void mouse_move(ShiftState shift, Point local);
  virtual void mouse_up(MouseButton button, ShiftState shift, Point local);
  virtual void mouse_leave() {}
  virtual void click();
  // Keys, when the element has the focus. Return true when the key was used.
  virtual bool key_down(const Event& /*event*/) { return false; }
  virtual bool text_input(const Event& /*event*/) { return false; }
  // The dialog-character pass: an accelerator character typed anywhere on the window.
  virtual bool dialog_char(char32_t /*ch*/) { return false; }

 protected:
  // For the window's root element only.
  explicit Element(Window& window);
  // Bounds or visibility of the element changed; the default does nothing.
  virtual void resized() {}

 private:
  friend class Window;
  void detach_child(Element* child);

  Window* window_;
  Element* parent_ = nullptr;
  std::vector<Element*> children_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  CursorShape cursor_ = kDefaultCursor;
  bool pressed_left_ = false;  // a left press was delivered and not yet released
};

}  // namespace trombix
