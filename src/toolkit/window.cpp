#include "toolkit/window.h"

#include <algorithm>

#include "toolkit/event_loop.h"

namespace trombix {

Window::Window(EventLoop& loop, const WindowOptions& options)
    : loop_(loop), native_(loop.platform().create_window(options)) {
  back_buffer_.resize(options.size.width, options.size.height);
  invalidate();
  loop_.add_window(this);
}

Window::~Window() { loop_.remove_window(this); }

void Window::set_client_size(Size size) {
  if (size == client_size()) return;
  back_buffer_.resize(size.width, size.height);
  native_->set_size(size);
  invalidate();
}

void Window::invalidate() { invalidate(Rect::from_size(0, 0, back_buffer_.width(), back_buffer_.height())); }

void Window::invalidate(const Rect& area) {
  invalid_ = invalid_.unite(area.intersect(Rect::from_size(0, 0, back_buffer_.width(), back_buffer_.height())));
}

void Window::mark_drawn(const Rect& area) { drawn_ = drawn_.unite(area); }

void Window::show() {
  native_->show();
  invalidate();
}

void Window::hide() { native_->hide(); }

void Window::close() {
  if (closed_ || !close_query()) return;
  on_close();
  closed_ = true;
  native_->hide();
}

void Window::handle_event(const Event& event) {
  switch (event.type) {
    case EventType::PointerDown: pointer_down(event); break;
    case EventType::PointerMove: pointer_move(event); break;
    case EventType::PointerUp: pointer_up(event); break;
    case EventType::KeyDown: key_down(event); break;
    case EventType::KeyUp: key_up(event); break;
    case EventType::TextInput: text_input(event); break;
    case EventType::CloseRequest: close(); break;
    case EventType::WindowMoved: on_moved(event.pos); break;
    default: break;
  }
}

void Window::paint_pending() {
  if (!invalid_.empty()) {
    const Rect area = invalid_;
    invalid_ = Rect{};
    paint(back_buffer_, area);
    drawn_ = drawn_.unite(area);
  }
  if (!drawn_.empty() && native_->visible()) {
    drawn_ = Rect{};
    native_->present(back_buffer_);
  }
}

void Window::paint(Bitmap& target, const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint8_t* p = target.row(y) + 3 * area.left;
    std::fill(p, p + 3 * area.width(), std::uint8_t{0});
  }
}

}  // namespace trombix
