/*
 * Simulates windows, input and time in memory, so a test decides what reaches the program and
 * when. Events wait in one queue sorted by virtual time; poll_event hands out the due ones after
 * tracking the pointer and letting the simulated window manager take its share, while waits and
 * sleeps move the clock. Each window enters a bare pointer to itself in the platform's map and
 * removes it on destruction, so the platform must outlive its windows. Presenting copies pixels to
 * the window's screen and, with held reads, keeps a second copy that reveals later writes.
 */
#include "headless_platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/text.h"

namespace trombix::test {

HeadlessWindow::HeadlessWindow(HeadlessPlatform& platform, WindowId id, const WindowOptions& options)
    : platform_(platform), id_(id), options_(options), title_(options.title), size_(options.size) {
  const Rect s = platform.screen_bounds();
  // Without a requested position the window is centred: 640 by 480 on a 1920 by 1080 screen lands
  // at (640, 300).
  position_ = options.position.value_or(
      Point{s.left + (s.width() - size_.width) / 2, s.top + (s.height() - size_.height) / 2});
  platform_.windows_[id_] = this;
}

void HeadlessWindow::set_position(Point screen) {
  // An unchanged position queues no event, so a handler that sets the same place again cannot keep
  // itself going.
  if (screen == position_) return;
  position_ = screen;
  Event moved;
  moved.type = EventType::WindowMoved;
  moved.window = id_;
  moved.pos = screen;
  platform_.queue(moved);
}

void HeadlessWindow::focus() { platform_.focused_ = id_; }

HeadlessWindow::~HeadlessWindow() { platform_.windows_.erase(id_); }

void HeadlessWindow::present(const Bitmap& back_buffer, std::span<const Rect> areas) {
  // The screen takes the back buffer's size, not size_, because the areas are in the back buffer's
  // coordinates.
  if (screen_.width() != back_buffer.width() || screen_.height() != back_buffer.height()) {
    screen_.resize(back_buffer.width(), back_buffer.height());
  }
  presented_.assign(areas.begin(), areas.end());
  // Only a present of the memory that frame() hands out is held, recognised by its address; any
  // other bitmap is just copied.
  const bool held = reads_held_ && &back_buffer == &memory_;
  // The server reads the presents in order: what it had not read of the last is read first.
  if (held) end_read();
  for (const Rect& area : areas) {
    const Rect r = area.intersect(Rect::from_size(0, 0, back_buffer.width(), back_buffer.height()));
    if (held && !r.empty()) reading_.push_back(Read{r, {}});
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy(back_buffer.words(y) + r.left, back_buffer.words(y) + r.right, screen_.words(y) + r.left);
      if (held)
        reading_.back().pixels.insert(reading_.back().pixels.end(), back_buffer.words(y) + r.left,
                                      back_buffer.words(y) + r.right);
    }
  }
  ++present_count_;
}

// Compares the pixels saved at the present with what memory_ holds now. A row counts once however
// many of its pixels differ; an area 10 wide and 3 high saved 30 pixels, and was steps on by 10
// per row. The saved areas must still fit memory_, which is why frame() drops them before it
// changes the size.
void HeadlessWindow::end_read() {
  for (const Read& read : reading_) {
    auto was = read.pixels.begin();
    for (int y = read.area.top; y < read.area.bottom; ++y) {
      if (!std::equal(memory_.words(y) + read.area.left, memory_.words(y) + read.area.right, was))
        ++writes_while_read_;
      was += read.area.width();
    }
  }
  reading_.clear();
}

Bitmap* HeadlessWindow::frame() {
  if (!in_place_) return nullptr;
  if (memory_.width() != size_.width || memory_.height() != size_.height) {
    // Memory of the old size goes once the system has let go of it.
    reading_.clear();
    memory_ = Bitmap(size_.width, size_.height);
  }
  return &memory_;
}

// start_us_ can copy now_us_ because the class declares now_us_ first; 1000 ms becomes 1000000 us
// in both.
HeadlessPlatform::HeadlessPlatform(std::uint64_t start_ms) : now_us_(start_ms * 1000u), start_us_(now_us_) {}

HeadlessPlatform::~HeadlessPlatform() {
  if (!runtime_folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime_folder_, ignored);
  }
}

std::optional<std::string> HeadlessPlatform::runtime_folder() {
  if (runtime_folder_.empty()) {
    // mkdtemp writes the final name over the six X in place, so it needs a writable string. On
    // failure runtime_folder_ stays empty: the next call tries again and the destructor removes
    // nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "trombix-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::nullopt;
    runtime_folder_ = pattern + "/";
  }
  return runtime_folder_;
}

// Every change of the clock after construction comes through here. The checks run before now_us_
// is assigned, so a throw leaves the clock where it was. With a start of 1000 ms and a limit of
// 600000 ms, 601000 ms still passes and 601001 ms throws.
void HeadlessPlatform::set_now(std::uint64_t t_us) {
  if ((t_us - start_us_) / 1000u > clock_limit_) {
    const std::string waiting = bounds_.waiting_for();
    throw std::runtime_error((waiting.empty() ? std::string() : waiting + ": ") +
                             "virtual clock ran past its limit of " + std::to_string(clock_limit_) +
                             " ms: a wait never ended");
  }
  bounds_.check(t_us);
  if (t_us != now_us_) polls_at_instant_ = 0;
  now_us_ = t_us;
}

bool HeadlessPlatform::wm_takes(Event& event) {
  for (auto& [id, w] : windows_) {
    if (!w->wm_drag_) continue;
    // While it moves a window the window manager has the pointer: nothing reaches the program.
    if (event.type == EventType::PointerMove) {
      // Reckoned from the start of the drag, not from the last step: a window grabbed at (300,
      // 200) with the pointer at (500, 400) stands at (310, 195) once the pointer is at (510,
      // 395). Writing position_ directly queues no WindowMoved.
      w->position_ = Point{w->wm_drag_->window_start.x + pointer_.x - w->wm_drag_->pointer_start.x,
                           w->wm_drag_->window_start.y + pointer_.y - w->wm_drag_->pointer_start.y};
    } else if (event.type == EventType::PointerUp && event.button == MouseButton::Left) {
      w->wm_drag_.reset();
    }
    return true;
  }
  if (event.type != EventType::PointerDown || event.button != MouseButton::Left) return false;
  HeadlessWindow* w = window(event.window);
  if (!w || !w->wm_moves_ || !w->move_test_ || !w->move_test_(event.pos)) return false;
  w->wm_drag_ = HeadlessWindow::Drag{pointer_, w->position_};
  ++w->move_requests_;
  // The press is rewritten in place and false is returned, so the program receives MoveStarted
  // instead of the press. left_held_ stays true until the release is delivered.
  event = Event{};
  event.type = EventType::MoveStarted;
  event.window = w->id_;
  return false;
}

bool HeadlessPlatform::poll_event(Event& event) {
  // Every pump polls; a loop that pumps on while the clock stands never ends.
  if (++polls_at_instant_ > kPumpsAtOneInstant) {
    polls_at_instant_ = 0;
    const std::string waiting = bounds_.waiting_for();
    throw WaitTooLong((waiting.empty() ? std::string("a wait") : waiting) +
                      ": the virtual clock stood still for " + std::to_string(kPumpsAtOneInstant) + " pumps");
  }
  // on_drained runs at most once per poll. The loop then looks at the queue again for what the
  // hook added; without the flag a hook that adds nothing due would be called forever.
  bool drained = false;
  while (true) {
    if (queue_.empty() || queue_.front().at_us > now_us_) {
      if (drained || !on_drained) return false;
      drained = true;
      on_drained();
      continue;
    }
    event = queue_.front().event;
    queue_.pop_front();
    // pointer_input must run first, since wm_takes reads the pointer_ it updates. An event the
    // window manager takes is dropped and the loop goes on to the next.
    if (!pointer_input(event)) return true;
    if (!wm_takes(event)) return true;
  }
}

bool HeadlessPlatform::pointer_input(Event& event) {
  if (event.type == EventType::PointerDown || event.type == EventType::PointerUp ||
      event.type == EventType::PointerMove) {
    // Client coordinates count from where the window stands at delivery, not at queueing. An event
    // for an unknown window leaves the pointer alone but still changes the held buttons.
    if (HeadlessWindow* w = window(event.window)) {
      pointer_ = Point{w->position().x + event.pos.x, w->position().y + event.pos.y};
    }
    if (event.button == MouseButton::Left) {
      if (event.type == EventType::PointerDown) left_held_ = true;
      if (event.type == EventType::PointerUp) left_held_ = false;
    } else if (event.button != MouseButton::None) {
      if (event.type == EventType::PointerDown) held_.insert(event.button);
      if (event.type == EventType::PointerUp) held_.erase(event.button);
    }
    // Stamped after the update, so a left press carries true and its release false.
    event.left_held = left_held_;
    return true;
  }
  return false;
}

void HeadlessPlatform::wait_event(int timeout_ms) {
  if (timeout_ms < 0) {
    ++waits.untimed;
  } else {
    ++waits.timed;
    waits.shortest_ms = std::min(waits.shortest_ms, timeout_ms);
  }
  // The hook runs before the queue is checked, so an event it queues for now ends the wait without
  // moving the clock.
  if (on_block) on_block(false);
  for (auto& [id, w] : windows_) w->end_read();
  if (!queue_.empty() && queue_.front().at_us <= now_us_) return;
  // With nothing due the clock moves by 1 ms, so a wait for a condition still makes progress.
  std::uint64_t until = now_us_ + static_cast<std::uint64_t>(timeout_ms < 0 ? 1 : timeout_ms) * 1000u;
  if (!queue_.empty()) until = std::min(until, queue_.front().at_us);
  // A busy system wakes the waiter late.
  if (timeout_ms >= 0 && wake_late_us) until += wake_late_us(timeout_ms);
  set_now(std::max(until, now_us_));
}

// Queued events do not shorten a sleep; they wait for the next poll. With zero or less the hook
// still runs and held reads still end, but the clock stays.
void HeadlessPlatform::sleep_ms(int ms) {
  if (on_block) on_block(true);
  for (auto& [id, w] : windows_) w->end_read();
  if (ms > 0) advance(ms);
}

std::unique_ptr<PlatformWindow> HeadlessPlatform::create_window(const WindowOptions& options) {
  // Ids count up and are not reused, which makes the order of the map the order of creation.
  return std::make_unique<HeadlessWindow>(*this, next_id_++, options);
}

void HeadlessPlatform::warp_pointer(Point screen) { pointer_ = screen; }

CursorId HeadlessPlatform::create_cursor(std::string_view resource, Point /*hot_spot*/) {
  cursors_.emplace_back(resource);
  // The id is the index in cursors_, so asking for the same resource twice gives two ids.
  return static_cast<CursorId>(cursors_.size() - 1);
}

void HeadlessPlatform::queue(const Event& event, int delay_ms) {
  const std::uint64_t at = now_us_ + static_cast<std::uint64_t>(std::max(delay_ms, 0)) * 1000u;
  // Keep the queue in time order; events of the same time keep the order they were queued in.
  auto it = std::upper_bound(queue_.begin(), queue_.end(), at,
                             [](std::uint64_t t, const Queued& q) { return t < q.at_us; });
  queue_.insert(it, Queued{at, event});
}

void HeadlessPlatform::pointer_event(EventType type, WindowId window, Point client, MouseButton button,
                                     int delay_ms) {
  Event e;
  e.type = type;
  e.window = window;
  e.pos = client;
  e.button = button;
  queue(e, delay_ms);
}

void HeadlessPlatform::press(WindowId window, Point client, MouseButton button, int delay_ms) {
  pointer_event(EventType::PointerDown, window, client, button, delay_ms);
}

void HeadlessPlatform::release(WindowId window, Point client, MouseButton button, int delay_ms) {
  pointer_event(EventType::PointerUp, window, client, button, delay_ms);
}

void HeadlessPlatform::move(WindowId window, Point client, int delay_ms) {
  pointer_event(EventType::PointerMove, window, client, MouseButton::None, delay_ms);
}

void HeadlessPlatform::press(WindowId window, Point client, MouseButton button, KeyModifiers modifiers,
                             int delay_ms) {
  Event e;
  e.type = EventType::PointerDown;
  e.window = window;
  e.pos = client;
  e.button = button;
  e.modifiers = modifiers;
  queue(e, delay_ms);
}

void HeadlessPlatform::press_key(WindowId window, Key key, int delay_ms) {
  press_key(window, key, KeyModifiers{}, delay_ms);
}

void HeadlessPlatform::press_key(WindowId window, Key key, KeyModifiers modifiers, int delay_ms) {
  Event e;
  e.type = EventType::KeyDown;
  e.window = window;
  e.key = key;
  e.modifiers = modifiers;
  queue(e, delay_ms);
}

void HeadlessPlatform::press_shortcut(WindowId window, char32_t character, KeyModifiers modifiers,
                                      int delay_ms) {
  Event e;
  e.type = EventType::KeyDown;
  e.window = window;
  e.key = Key::Character;
  e.character = character;
  e.modifiers = modifiers;
  queue(e, delay_ms);
}

// The key and its text are queued with the same delay and rely on the queue keeping that order.
// All characters share one due time too, so the whole text can arrive without the clock moving.
void HeadlessPlatform::type_text(WindowId window, const std::string& utf8, int delay_ms) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t n = utf8_length_at(utf8, i);
    Event down;
    down.type = EventType::KeyDown;
    down.window = window;
    down.key = Key::Character;
    down.character = static_cast<unsigned char>(utf8[i]);
    queue(down, delay_ms);
    Event text;
    text.type = EventType::TextInput;
    text.window = window;
    text.text = utf8.substr(i, n);
    queue(text, delay_ms);
    i += n;
  }
}

HeadlessWindow* HeadlessPlatform::window(WindowId id) const {
  // Gives null once a window is destroyed, though events queued for its id are still delivered.
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<HeadlessWindow*> HeadlessPlatform::windows() const {
  std::vector<HeadlessWindow*> out;
  for (const auto& [id, w] : windows_) out.push_back(w);
  return out;
}

}  // namespace trombix::test
