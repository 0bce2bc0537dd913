#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "base/bitmap.h"
#include "base/color.h"
#include "base/geometry.h"
#include "platform/platform.h"
#include "toolkit/element.h"
#include "toolkit/region.h"
#include "toolkit/timer.h"

namespace trombix {

class EventLoop;

// A top-level window of the toolkit: a borderless system window with a back buffer that the
// program paints into, and the elements placed on it. Changes invalidate rectangles, kept as a
// short list; the next pump repaints them and presents them from the back buffer, once per
// pump.
//
// Pointer input goes to the element under the pointer; a press captures the pointer for the
// pressed element until the release, and the capture can be handed to another element.
class Window {
 public:
  Window(EventLoop& loop, const WindowOptions& options);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  EventLoop& loop() { return loop_; }
  PlatformWindow& native() { return *native_; }
  WindowId id() const { return native_->id(); }

  // The element that holds every element of the window, as big as the client area.
  Element& client() { return *root_; }
  const Element& client() const { return *root_; }

  Size client_size() const { return size_; }
  void set_client_size(Size size);
  // What the window's pixels are drawn on: the memory the platform shows the window from,
  // where it has one, else a back buffer of the toolkit's own. Chosen anew when the platform's
  // memory came, changed or went: the new one is then painted whole.
  Bitmap& back_buffer();
  // What shows where no element paints.
  Color color() const { return color_; }
  void set_color(Color c);

  // Repaint the whole window, or a part of it, at the next pump.
  void invalidate();
  void invalidate(const Rect& area);
  // Pixels were written straight into the back buffer: present them at the next pump.
  void mark_drawn(const Rect& area);

  void show();
  void hide();
  bool visible() const { return native_->visible(); }
  Point position() const { return native_->position(); }
  void set_position(Point screen) { native_->set_position(screen); }

  // The window was asked to close; close() closes it when close_query() allows.
  void close();
  // Closes it without asking: the program must end (a signal, the session ending).
  void force_close();
  bool closed() const { return closed_; }

  // --- pointer ---
  // The topmost visible, enabled element whose shape holds the point (client coordinates);
  // null for the bare window. Disabled elements let the press through to what lies below.
  Element* element_at(Point client) const;
  Element* capture() const { return capture_; }
  // Hands the capture to element (the pointer's moves and release go to it).
  void set_capture(Element* element);
  // Takes the capture for the window itself: events go to the element under the pointer,
  // also outside the window. The X pointer is never grabbed.
  void capture_window();
  void release_capture();
  bool window_captured() const { return window_capture_; }
  // Moves the window with the pointer until the left button is released, by following the
  // pointer (one move per pump), unless the system takes the move.
  // The button is the one whose press began it (the left one unless said).
  void begin_move(MouseButton button = MouseButton::Left);
  // The window moves with the pointer: the window manager took a press (see
  // press_moves_window), or the window follows the pointer itself.
  bool moving() const { return follow_.has_value() || wm_move_; }

  // The pointer in client coordinates, and moving it there.
  Point pointer_position() const;
  void warp_pointer(Point client);
  // Confines the pointer to a rectangle of the client area, or lifts the confinement.
  void confine_pointer(std::optional<Rect> client_rect);

  // Registers a pointer shape from a picture resource with its hot spot.
  void register_cursor(CursorShape shape, std::string_view resource, Point hot_spot);
  // The shape shown over the bare window and over elements without a shape of their own.
  void set_default_cursor(CursorShape shape) { default_cursor_ = shape; }
  // The shape now shown.
  CursorShape shown_cursor() const { return shown_cursor_; }
  // Re-evaluates the element under the pointer and its shape at once, and posts one move
  // event at the unchanged position, so shapes the program changed take effect without the
  // player moving the mouse. Pending synthetic moves are coalesced, and a move handler that
  // calls it posts no further move.
  void kursor();

  // --- keyboard ---
  Element* focus() const { return focus_; }
  void set_focus(Element* element) { focus_ = element; }
  // With key preview the window sees key events before the focused element; a true result
  // of the handler consumes the key.
  bool key_preview = false;
  std::function<bool(const Event&)> on_key_preview;

  // Routes one event of this window.
  virtual void handle_event(const Event& event);

  // Called with every pump that has something to show.
  void paint_pending();
  // Something of the shown window is not yet painted or presented.
  bool paint_due() const { return native_->visible() && (!invalid_.empty() || !drawn_.empty()); }
  // Repaints what is invalid and presents it now, without waiting for the pump: for a change
  // the player must see while a handler still runs (a button going down before its sound).
  void update();
  // Paints what is invalid also while the window is hidden, and presents nothing: a window
  // about to be shown has its picture ready then.
  void prepaint();

 protected:
  // Draws the area (client coordinates) of the window into the back buffer: the colour, then
  // the elements.
  virtual void paint(Bitmap& target, const Rect& area);
  virtual bool close_query() { return true; }
  virtual void on_close() {}
  virtual void on_moved(Point /*screen*/) {}
  // A move with the pointer is about to take the window away from where it stood (screen):
  // called once per move, at its first step; a press that does not move the window gives none.
  virtual void on_moving(Point /*from*/) {}
  // Whether a left press at that point of the client area starts a move of the window with
  // the pointer. Asked before the press is delivered, so that a window manager can take the
  // press and its release; it must answer from the current state alone and change nothing.
  virtual bool press_moves_window(Point /*client*/) const { return false; }
  // Pointer events that no element takes.
  virtual void pointer_down(const Event& /*event*/) {}
  virtual void pointer_move(const Event& /*event*/) {}
  virtual void pointer_up(const Event& /*event*/) {}

 private:
  friend class Element;
  // An element is going away or was hidden: drop every reference to it.
  void forget(Element* element);
  void element_hidden(Element* element);
  void route_pointer(const Event& event);
  void route_key(const Event& event);
  void update_hover(Element* under);
  void show_cursor_for(Element* under);
  // Once per pump while the window moves with the pointer: takes the step the pointer asks for
  // or reports the one the window manager made, and ends the move once the button is up.
  void track_move();
  void end_move();
  // Paints the invalid areas on pixels, the window's back_buffer().
  void paint_invalid(Bitmap& pixels);
  // Paints the invalid areas on pixels, which leaves them valid, and gives them.
  AreaList paint_areas(Bitmap& pixels);
  // Whether the invalid areas are composed aside and handed over as a copy, not in the
  // platform's memory; see update().
  bool composes_aside() const;
  // A bitmap of the window's size to compose on aside; its pages are the system's until drawn
  // on, so only what is composed there is held.
  Bitmap& aside();
  Rect bounds() const { return Rect::from_size(0, 0, size_.width, size_.height); }

  EventLoop& loop_;
  std::unique_ptr<PlatformWindow> native_;
  std::unique_ptr<Element> root_;
  Size size_;
  Bitmap back_buffer_;
  Bitmap aside_;
  // The platform's memory last drawn on and its size, null while the back buffer is.
  const std::uint8_t* frame_pixels_ = nullptr;
  Size frame_size_;
  Color color_ = 0;
  // What the next pump repaints, and what it presents (the repainted areas with the ones
  // drawn straight into the back buffer).
  AreaList invalid_;
  AreaList drawn_;
  bool closed_ = false;

  // The element that gets the pointer's moves, and per held button the element that gets its
  // release: a press on a second element while the first is held goes to the second.
  Element* capture_ = nullptr;
  std::map<MouseButton, Element*> pressed_;
  bool window_capture_ = false;
  Element* hover_ = nullptr;
  Element* focus_ = nullptr;
  std::map<CursorShape, CursorId> cursors_;
  CursorShape default_cursor_ = kDefaultCursor;
  CursorShape shown_cursor_ = -1;
  struct Follow {
    Point pointer_start;  // screen
    Point window_start;
  };
  std::optional<Follow> follow_;
  // While the window moves with the pointer, the loop looks at it this often (its ticks only
  // wake the loop; every pump tracks the move). Following the pointer, the system drops a
  // motion that ends where the last one ended in the window's own coordinates, which the
  // following makes the rule; in a window manager's move, neither the release nor, with some
  // window managers, the steps are reported. At rest it stands, so nothing wakes.
  static constexpr int kMoveCheckMs = 10;
  Timer move_check_{loop_};
  bool wm_move_ = false;
  MouseButton move_button_ = MouseButton::Left;  // the button held for the move
  Point move_from_;                              // where the window stood when the move began
  Point move_seen_;                              // where the last pump found it
  bool move_stepped_ = false;
  bool synthetic_move_pending_ = false;
  bool in_synthetic_move_ = false;
};

}  // namespace trombix
