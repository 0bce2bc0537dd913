#pragma once
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "toolkit/bitmap.h"
#include "toolkit/geometry.h"

namespace trombix {

class EventLoop;

// A top-level window of the toolkit: a borderless system window with a back buffer that the
// program paints into. Changes invalidate a rectangle; the next pump repaints it and presents
// the back buffer, once per pump.
class Window {
 public:
  Window(EventLoop& loop, const WindowOptions& options);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  EventLoop& loop() { return loop_; }
  PlatformWindow& native() { return *native_; }
  WindowId id() const { return native_->id(); }

  Size client_size() const { return Size{back_buffer_.width(), back_buffer_.height()}; }
  void set_client_size(Size size);
  Bitmap& back_buffer() { return back_buffer_; }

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
  bool closed() const { return closed_; }

  // Routes one event of this window to the handlers below.
  virtual void handle_event(const Event& event);

  // Called with every pump that has something to show.
  void paint_pending();

 protected:
  // Draws the area (client coordinates) of the window into the back buffer.
  virtual void paint(Bitmap& target, const Rect& area);
  virtual bool close_query() { return true; }
  virtual void on_close() {}
  virtual void on_moved(Point /*screen*/) {}
  virtual void pointer_down(const Event& /*event*/) {}
  virtual void pointer_move(const Event& /*event*/) {}
  virtual void pointer_up(const Event& /*event*/) {}
  virtual void key_down(const Event& /*event*/) {}
  virtual void key_up(const Event& /*event*/) {}
  virtual void text_input(const Event& /*event*/) {}

 private:
  EventLoop& loop_;
  std::unique_ptr<PlatformWindow> native_;
  Bitmap back_buffer_;
  Rect invalid_;
  Rect drawn_;
  bool closed_ = false;
};

}  // namespace trombix
