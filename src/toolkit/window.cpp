#include "toolkit/window.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"

namespace trombix {

namespace {

// The element that stands for the client area itself; it paints nothing and is never hit.
class RootElement : public Element {
 public:
  explicit RootElement(Window& window) : Element(window) {}
  bool hit_test(Point /*local*/) const override { return false; }
};

ShiftState shift_of(const Event& e) {
  return ShiftState{e.modifiers.shift, e.modifiers.ctrl, e.modifiers.alt, e.left_held};
}

Element* topmost_at(const Element& parent, Point client) {
  const auto& kids = parent.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Element* e = *it;
    if (!e->visible() || !e->enabled()) continue;
    // An element's shape also bounds where its children can be hit.
    if (!e->hit_test(e->from_window(client))) continue;
    if (Element* child = topmost_at(*e, client)) return child;
    return e;
  }
  return nullptr;
}

bool dialog_char_pass(Element& e, char32_t ch) {
  for (Element* child : e.children()) {
    if (child->visible() && child->enabled() && (child->dialog_char(ch) || dialog_char_pass(*child, ch))) {
      return true;
    }
  }
  return false;
}

}  // namespace

Window::Window(EventLoop& loop, const WindowOptions& options)
    : loop_(loop),
      native_(loop.platform().create_window(options)),
      root_(std::make_unique<RootElement>(*this)) {
  size_ = options.size;
  root_->bounds_ = Rect::from_size(0, 0, options.size.width, options.size.height);
  invalidate();
  loop_.add_window(this);
  native_->set_move_test([this](Point client) {
    // Behind a modal window a press is not ours to hand on.
    if (loop_.modal() && loop_.modal() != this) return false;
    return press_moves_window(client);
  });
}

Window::~Window() {
  native_->set_move_test(nullptr);
  loop_.remove_window(this);
  native_->confine_pointer(std::nullopt);
}

void Window::set_client_size(Size size) {
  if (size == client_size()) return;
  size_ = size;
  root_->bounds_ = Rect::from_size(0, 0, size.width, size.height);
  native_->set_size(size);
  invalidate();
}

void Window::set_color(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate();
}

void Window::invalidate() { invalidate(bounds()); }

void Window::invalidate(const Rect& area) { invalid_.add(area.intersect(bounds())); }

void Window::mark_drawn(const Rect& area) { drawn_.add(area.intersect(bounds())); }

void Window::show() {
  native_->show();
  // A window that was hidden shows nothing yet: present all of it. Its pixels are what was
  // painted last, with what changed since still invalid (or none, and it is painted whole).
  mark_drawn(bounds());
}

// A hidden window holds no pixels of its own: showing it paints it whole anyway. The platform's
// memory may go with the hiding, and what comes at the showing may lie at the same place: it
// is taken as new.
void Window::hide() {
  native_->hide();
  back_buffer_ = Bitmap();
  aside_ = Bitmap();
  frame_pixels_ = nullptr;
  frame_size_ = Size{};
}

void Window::close() {
  if (closed_ || !close_query()) return;
  force_close();
}

void Window::force_close() {
  if (closed_) return;
  on_close();
  closed_ = true;
  native_->confine_pointer(std::nullopt);
  native_->hide();
}

void Window::forget(Element* element) {
  if (capture_ == element) capture_ = nullptr;
  for (auto it = pressed_.begin(); it != pressed_.end();) {
    it = it->second == element ? pressed_.erase(it) : std::next(it);
  }
  if (hover_ == element) hover_ = nullptr;
  if (focus_ == element) focus_ = nullptr;
}

void Window::element_hidden(Element* element) {
  if (hover_ == element) hover_ = nullptr;
  if (focus_ == element) focus_ = nullptr;
}

Element* Window::element_at(Point client) const {
  if (!bounds().contains(client)) return nullptr;
  return topmost_at(*root_, client);
}

void Window::set_capture(Element* element) {
  capture_ = element;
  window_capture_ = false;
  for (auto& [button, target] : pressed_) target = element;
}

void Window::capture_window() {
  capture_ = nullptr;
  pressed_.clear();
  window_capture_ = true;
}

void Window::release_capture() {
  capture_ = nullptr;
  pressed_.clear();
  window_capture_ = false;
}

Point Window::pointer_position() const {
  const Point screen = loop_.platform().pointer_position();
  const Point origin = native_->position();
  return Point{screen.x - origin.x, screen.y - origin.y};
}

void Window::begin_move(MouseButton button) {
  move_button_ = button;
  if (native_->begin_move(button)) return;
  const Point at = native_->position();
  follow_ = Follow{loop_.platform().pointer_position(), at};
  move_check_.set_interval(kMoveCheckMs);
  wm_move_ = false;
  move_from_ = at;
  move_seen_ = at;
  move_stepped_ = false;
}

void Window::track_move() {
  if (!moving()) return;
  // The button's state is asked of the system: a window manager that moves the window takes
  // the release, and none reaches us.
  if (!loop_.platform().button_held(move_button_)) {
    if (wm_move_) {
      const Point at = native_->position();
      if (at != move_seen_) {
        if (!std::exchange(move_stepped_, true)) on_moving(move_from_);
        move_seen_ = at;
        on_moved(at);
      }
    }
    end_move();
    return;
  }
  if (follow_) {
    const Point now = loop_.platform().pointer_position();
    const Point target{follow_->window_start.x + now.x - follow_->pointer_start.x,
                       follow_->window_start.y + now.y - follow_->pointer_start.y};
    if (target == move_seen_) return;
    if (!std::exchange(move_stepped_, true)) on_moving(move_from_);
    move_seen_ = target;
    native_->set_position(target);  // the moved notice follows
    return;
  }
  // Not every window manager reports the steps of its move: look where the window is.
  const Point at = native_->position();
  if (at == move_seen_) return;
  if (!std::exchange(move_stepped_, true)) on_moving(move_from_);
  move_seen_ = at;
  on_moved(at);
}

void Window::end_move() {
  follow_.reset();
  move_check_.set_interval(0);
  wm_move_ = false;
}

void Window::warp_pointer(Point client) {
  const Point origin = native_->position();
  loop_.platform().warp_pointer(Point{origin.x + client.x, origin.y + client.y});
}

void Window::confine_pointer(std::optional<Rect> client_rect) { native_->confine_pointer(client_rect); }

void Window::register_cursor(CursorShape shape, std::string_view resource, Point hot_spot) {
  cursors_[shape] = loop_.platform().create_cursor(resource, hot_spot);
}

void Window::show_cursor_for(Element* under) {
  CursorShape shape = under ? under->cursor() : kDefaultCursor;
  if (shape == kDefaultCursor) shape = default_cursor_;
  if (shape == shown_cursor_) return;
  shown_cursor_ = shape;
  const auto it = cursors_.find(shape);
  native_->set_cursor(it == cursors_.end() ? kNoCursor : it->second);
}

void Window::update_hover(Element* under) {
  if (under == hover_) return;
  Element* old = hover_;
  hover_ = under;
  if (old) old->mouse_leave();
}

void Window::kursor() {
  const Point at = pointer_position();
  if (!capture_) {
    Element* under = element_at(at);
    update_hover(under);
    show_cursor_for(under);
  }
  if (synthetic_move_pending_ || in_synthetic_move_) return;
  synthetic_move_pending_ = true;
  Event move;
  move.type = EventType::PointerMove;
  move.window = id();
  move.pos = at;
  move.left_held = loop_.platform().left_button_held();
  move.synthetic = true;
  loop_.post(move);
}

void Window::handle_event(const Event& event) {
  switch (event.type) {
    case EventType::PointerDown:
    case EventType::PointerMove:
    case EventType::PointerUp: route_pointer(event); break;
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::TextInput: route_key(event); break;
    case EventType::CloseRequest: close(); break;
    case EventType::WindowMoved:
      if (moving() && event.pos != move_from_ && !std::exchange(move_stepped_, true)) on_moving(move_from_);
      if (wm_move_) move_seen_ = event.pos;
      on_moved(event.pos);
      break;
    case EventType::MoveStarted:
      // The window manager took the press: nothing of ours holds the pointer any more.
      release_capture();
      follow_.reset();
      move_check_.set_interval(kMoveCheckMs);
      wm_move_ = true;
      move_from_ = native_->position();
      move_seen_ = move_from_;
      move_stepped_ = false;
      break;
    case EventType::Exposed: mark_drawn(bounds()); break;
    default: break;
  }
}

void Window::route_pointer(const Event& event) {
  if (follow_) {
    // The window follows the pointer; nothing else sees it until the release.
    if (event.type == EventType::PointerUp && event.button == move_button_) end_move();
    return;
  }
  const ShiftState shift = shift_of(event);
  if (event.synthetic) {
    synthetic_move_pending_ = false;
    in_synthetic_move_ = true;
  }
  switch (event.type) {
    case EventType::PointerDown: {
      Element* target = element_at(event.pos);
      if (target) {
        capture_ = target;
        window_capture_ = false;
        pressed_[event.button] = target;
        target->mouse_down(event.button, shift, target->from_window(event.pos));
      } else {
        pointer_down(event);
      }
      break;
    }
    case EventType::PointerMove: {
      if (capture_) {
        capture_->mouse_move(shift, capture_->from_window(event.pos));
        break;
      }
      Element* under = element_at(event.pos);
      update_hover(under);
      show_cursor_for(under);
      if (under) {
        under->mouse_move(shift, under->from_window(event.pos));
      } else {
        pointer_move(event);
      }
      break;
    }
    case EventType::PointerUp: {
      Element* target = nullptr;
      if (auto it = pressed_.find(event.button); it != pressed_.end()) {
        target = it->second;
        pressed_.erase(it);
        if (pressed_.empty()) capture_ = nullptr;
      } else if (!capture_) {
        target = element_at(event.pos);
      } else {
        target = capture_;
      }
      if (target) {
        target->mouse_up(event.button, shift, target->from_window(event.pos));
      } else {
        pointer_up(event);
      }
      if (!capture_) {
        Element* under = element_at(event.pos);
        update_hover(under);
        show_cursor_for(under);
      }
      break;
    }
    default: break;
  }
  in_synthetic_move_ = false;
}

void Window::route_key(const Event& event) {
  if (key_preview && on_key_preview && on_key_preview(event)) return;
  if (event.type == EventType::KeyDown) {
    if (focus_ && focus_->key_down(event)) return;
    // Alt with a character key is an accelerator anywhere on the window.
    if (event.key == Key::Character && event.modifiers.alt) dialog_char_pass(*root_, event.character);
    return;
  }
  if (event.type == EventType::TextInput) {
    if (focus_ && focus_->text_input(event)) return;
    if (!event.text.empty() && static_cast<unsigned char>(event.text[0]) < 0x80) {
      dialog_char_pass(*root_, ascii_lower(char32_t{static_cast<unsigned char>(event.text[0])}));
    }
  }
}

void Window::paint_pending() {
  // At most one move of the system window per pump: the window manager answers each.
  track_move();
  update();
}

Bitmap& Window::back_buffer() {
  Bitmap* frame = native_->frame();
  if (frame && (frame->width() != size_.width || frame->height() != size_.height)) frame = nullptr;
  const std::uint8_t* pixels = frame ? frame->data() : nullptr;
  // Memory made anew for a new size may come at the old place: the size tells.
  const Size drawn = frame ? frame_size_ : Size{back_buffer_.width(), back_buffer_.height()};
  if (pixels != frame_pixels_ || drawn != size_) {
    frame_pixels_ = pixels;
    frame_size_ = frame ? size_ : Size{};
    if (frame) {
      back_buffer_ = Bitmap();  // the window's pixels live in the platform's memory now
    } else {
      back_buffer_.resize(size_.width, size_.height);
    }
    invalidate();
    mark_drawn(bounds());
  }
  return frame ? *frame : back_buffer_;
}

void Window::paint_invalid(Bitmap& pixels) {
  if (invalid_.empty()) return;
  // Composing writes pixels more than once: not while the last present is still being read.
  native_->settle_frame();
  const AreaList areas = paint_areas(pixels);
  for (const Rect& area : areas.rects()) drawn_.add(area);
}

AreaList Window::paint_areas(Bitmap& pixels) {
  // Painting may invalidate again (for the next pump): work on a copy.
  const AreaList areas = invalid_;
  invalid_.clear();
  for (const Rect& area : areas.rects()) paint(pixels, area);
  return areas;
}

// back_buffer() first: pixels made anew make all of the window invalid.
void Window::prepaint() { paint_invalid(back_buffer()); }

// Composing in the platform's memory first waits until the system has read the last present,
// and on X hearing that it has is an event that wakes the program. A small repaint (the
// clock's each second, a button, a label's frame) is composed aside and handed over as a copy,
// whose pixels go in once and need no wait: at rest the clock's second stays the one wake-up.
// What is drawn straight into the platform's memory is presented first, so that a repaint
// over it shows on top, as it would on a back buffer.
void Window::update() {
  // Nothing of a hidden window is painted: what it would show waits for its showing.
  if (!native_->visible()) return;
  Bitmap& pixels = back_buffer();
  const bool aside_now = composes_aside();
  if (!aside_now) paint_invalid(pixels);
  if (!drawn_.empty()) {
    const AreaList areas = drawn_;
    drawn_.clear();
    native_->present(pixels, areas.rects());
  }
  if (aside_now) {
    Bitmap& composed = aside();
    const AreaList areas = paint_areas(composed);
    native_->present(composed, areas.rects());
  }
}

bool Window::composes_aside() const {
  if (!frame_pixels_ || invalid_.empty()) return false;
  long long pixels = 0;
  for (const Rect& r : invalid_.rects()) pixels += static_cast<long long>(r.width()) * r.height();
  // A whole repaint, or most of one, is composed in place: no copy, and no second bitmap's
  // pages held for it.
  return pixels * 4 < static_cast<long long>(size_.width) * size_.height;
}

Bitmap& Window::aside() {
  if (aside_.width() != size_.width || aside_.height() != size_.height)
    aside_ = Bitmap(size_.width, size_.height);
  return aside_;
}

namespace {

// The parts of an area that a set of rectangles leaves uncovered, at most kMax of them: past
// that the rest is kept whole (painting more than needed is never wrong). Never allocates.
class Uncovered {
 public:
  static constexpr int kMax = 32;
  explicit Uncovered(const Rect& area) {
    if (!area.empty()) parts_[count_++] = area;
  }
  void cut(const Rect& hole) {
    const int n = count_;
    for (int i = 0; i < n && count_ <= kMax - 4; ++i) {
      const Rect r = parts_[i];
      const Rect h = r.intersect(hole);
      if (h.empty()) continue;
      // r without h: the bands above and below it, and left and right of it between them.
      parts_[i] = Rect{};
      add(Rect{r.left, r.top, r.right, h.top});
      add(Rect{r.left, h.bottom, r.right, r.bottom});
      add(Rect{r.left, h.top, h.left, h.bottom});
      add(Rect{h.right, h.top, r.right, h.bottom});
    }
    // Closes the gaps the cut parts left.
    int kept = 0;
    for (int i = 0; i < count_; ++i)
      if (!parts_[i].empty()) parts_[kept++] = parts_[i];
    count_ = kept;
  }
  const Rect* begin() const { return parts_; }
  const Rect* end() const { return parts_ + count_; }
  bool empty() const { return count_ == 0; }

 private:
  void add(const Rect& r) {
    if (!r.empty()) parts_[count_++] = r;
  }
  Rect parts_[kMax];
  int count_ = 0;
};

bool paints_all_of(const Element* e) { return e->visible() && e->opaque(); }

}  // namespace

void Window::paint(Bitmap& target, const Rect& area) {
  Canvas canvas(target);
  const std::vector<Element*>& children = root_->children();
  // Whatever lies under the topmost element that paints all of the area is hidden by it: the
  // painting starts there, without the window's colour below.
  auto first = children.end();
  for (auto it = children.end(); it != children.begin();) {
    --it;
    if (paints_all_of(*it) && (*it)->window_bounds().intersect(area) == area) {
      first = it;
      break;
    }
  }
  if (first == children.end()) {
    canvas.set_clip(area);
    canvas.brush = Brush::solid(color_);
    canvas.fill_rect(area);
    first = children.begin();
  }
  // Each element is painted where no element above it that paints all of its own rectangle
  // covers it (the background under the reels, say, is not painted only to be painted over).
  for (auto it = first; it != children.end(); ++it) {
    if (!(*it)->visible()) continue;
    Uncovered parts(area.intersect((*it)->window_bounds()));
    for (auto above = std::next(it); above != children.end() && !parts.empty(); ++above) {
      if (paints_all_of(*above)) parts.cut((*above)->window_bounds());
    }
    for (const Rect& part : parts) (*it)->paint_tree(canvas, part);
  }
}

}  // namespace trombix
