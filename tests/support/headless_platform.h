#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

#include "clock_bounds.h"
#include "platform/platform.h"

namespace trombix::test {

class HeadlessPlatform;

// Writes down every sound request, in order: "typ" for an effect that returns at once,
// "butt wait" for one the caller waits for, "music open <path>", "music play",
// "music tempo 200", "music close"; and beside each, the virtual microsecond it came at.
class RecordingSound : public SoundDevice {
 public:
  explicit RecordingSound(const std::uint64_t& clock_us) : clock_us_(clock_us) {}
  void play_effect(std::string_view resource, bool wait) override {
    record(std::string(resource) + (wait ? " wait" : ""));
  }
  void music_open(const std::string& path) override { record("music open " + path); }
  void music_play() override { record("music play"); }
  void music_tempo(int bpm) override { record("music tempo " + std::to_string(bpm)); }
  void music_close() override { record("music close"); }

  std::vector<std::string> requests;
  std::vector<std::uint64_t> times_us;

 private:
  void record(std::string request) {
    // Tests may clear the requests; the times follow them.
    times_us.resize(requests.size());
    requests.push_back(std::move(request));
    times_us.push_back(clock_us_);
  }
  const std::uint64_t& clock_us_;
};

// A window that presents into memory, so tests read what the player would see.
class HeadlessWindow : public PlatformWindow {
 public:
  HeadlessWindow(HeadlessPlatform& platform, WindowId id, const WindowOptions& options);
  ~HeadlessWindow() override;

  WindowId id() const override { return id_; }
  void set_title(const std::string& title) override { title_ = title; }
  std::string title() const override { return title_; }
  void set_size(Size size) override { size_ = size; }
  Size size() const override { return size_; }
  // Reports the move as the system does, for the companions that follow the window.
  void set_position(Point screen) override;
  Point position() const override { return position_; }
  void show() override {
    visible_ = true;
    minimized_ = false;
  }
  // Memory drawn in place goes with the hiding, as an X window's shared image does; it comes
  // again at the same place, as such memory can, with none of what it showed.
  void hide() override {
    visible_ = false;
    end_read();
    if (in_place_ && !memory_.empty()) memory_.fill(0);
  }
  bool visible() const override { return visible_; }
  void minimize() override { minimized_ = true; }
  void restore() override { minimized_ = false; }
  void raise() override { ++raise_count_; }
  void activate(const std::string& startup_id) override {
    ++raise_count_;
    activations_.push_back(startup_id);
  }
  // The startup ids of every activation, in order.
  const std::vector<std::string>& activations() const { return activations_; }
  void present(const Bitmap& back_buffer, std::span<const Rect> areas) override;
  // With it the window offers memory of its own to be drawn on in place, made anew at each new
  // size, as SDL's window surface is; what shows is still only what each present hands over.
  void set_drawn_in_place(bool on) { in_place_ = on; }
  Bitmap* frame() override;
  // With it, the system goes on reading each present from frame() memory after the present
  // returns, as an X server reads shared memory, until settle_frame() or the next wait or sleep
  // (by then it has long read it). Each row of a presented area that changes meanwhile counts in
  // writes_while_read(): one written more than once could show a picture half drawn.
  void set_reads_held(bool on) { reads_held_ = on; }
  void settle_frame() override {
    ++settles_;
    end_read();
  }
  // How often the toolkit waited for a read to end before composing in frame() memory.
  int settles() const { return settles_; }
  // A present from frame() memory is being read.
  bool being_read() const { return !reading_.empty(); }
  int writes_while_read() const { return writes_while_read_; }
  void set_cursor(CursorId cursor) override { cursor_ = cursor; }
  void confine_pointer(std::optional<Rect> client_rect) override { confinement_ = client_rect; }
  bool begin_move(MouseButton) override {
    ++move_requests_;
    return wm_moves_;
  }
  // Whether a window manager takes the move requests; without one the toolkit follows the
  // pointer itself. With one, a left press that the window's move test claims starts the
  // window manager's move: the window gets MoveStarted instead, follows the pointer's moves
  // without reporting them, and the release ends the move unseen.
  void set_wm_moves(bool on) { wm_moves_ = on; }
  void set_move_test(std::function<bool(Point client)> test) override { move_test_ = std::move(test); }
  // Whether the window manager is moving this window now.
  bool wm_moving() const { return wm_drag_.has_value(); }
  void focus() override;
  int move_requests() const { return move_requests_; }
  std::optional<Rect> confinement() const { return confinement_; }

  // What the window shows: every presented area, as it was presented.
  const Bitmap& screen() const { return screen_; }
  int present_count() const { return present_count_; }
  // The areas of the last present.
  const std::vector<Rect>& presented() const { return presented_; }
  bool minimized() const { return minimized_; }
  CursorId cursor() const { return cursor_; }
  const WindowOptions& options() const { return options_; }

 private:
  friend class HeadlessPlatform;
  HeadlessPlatform& platform_;
  WindowId id_;
  WindowOptions options_;
  std::string title_;
  Size size_;
  Point position_;
  bool visible_ = false;
  bool minimized_ = false;
  int raise_count_ = 0;
  int present_count_ = 0;
  std::vector<Rect> presented_;
  CursorId cursor_ = kNoCursor;
  std::optional<Rect> confinement_;
  int move_requests_ = 0;
  bool wm_moves_ = true;
  Bitmap screen_;
  bool in_place_ = false;
  Bitmap memory_;
  // The server has read the present: any pixel of it changed since counts.
  void end_read();
  bool reads_held_ = false;
  struct Read {
    Rect area;
    std::vector<std::uint32_t> pixels;
  };
  std::vector<Read> reading_;
  int writes_while_read_ = 0;
  int settles_ = 0;
  std::function<bool(Point)> move_test_;
  std::vector<std::string> activations_;
  struct Drag {
    Point pointer_start;
    Point window_start;
  };
  std::optional<Drag> wm_drag_;
};

// The platform for tests: a virtual clock that only waits and sleeps move on, input that the
// test queues (optionally at a later virtual time), and windows that present into memory.
class HeadlessPlatform : public Platform {
 public:
  // The clock starts at a non-zero value so that no code can take 0 for "never".
  explicit HeadlessPlatform(std::uint64_t start_ms = 1000);
  ~HeadlessPlatform() override;

  std::uint64_t ticks_ms() override { return now_us_ / 1000u; }
  std::uint64_t ticks_us() override { return now_us_; }
  std::uint32_t counter() override { return static_cast<std::uint32_t>(now_us_); }
  bool poll_event(Event& event) override;
  void wait_event(int timeout_ms) override;
  void sleep_ms(int ms) override;
  std::unique_ptr<PlatformWindow> create_window(const WindowOptions& options) override;
  Rect screen_bounds() override { return screen_; }
  Point pointer_position() override { return pointer_; }
  void warp_pointer(Point screen) override;
  bool left_button_held() override { return left_held_; }
  bool button_held(MouseButton button) override {
    return button == MouseButton::Left ? left_held_ : held_.count(button) > 0;
  }
  CursorId create_cursor(std::string_view resource, Point hot_spot) override;
  RecordingSound& sound() override { return sound_; }
  // A private temporary folder of this platform, removed with it.
  std::optional<std::string> runtime_folder() override;
  // The headless platform keeps the watch but never reports a descriptor ready.
  void watch_readable(std::function<std::vector<int>()> descriptors,
                      std::function<void()> on_ready) override {
    watched = std::move(descriptors);
    on_watched_ready = std::move(on_ready);
  }
  std::function<std::vector<int>()> watched;
  std::function<void()> on_watched_ready;
  // The clipboard and the primary selection, kept here so tests can fill and read them.
  void set_clipboard_text(const std::string& utf8) override { clipboard = utf8; }
  std::string clipboard_text() override { return clipboard; }
  void set_primary_selection(const std::string& utf8) override { primary = utf8; }
  std::string primary_selection() override { return primary; }
  std::string clipboard;
  std::string primary;

  // --- the test's side ---
  // Queues an event, delivered at the first pump at or after now + delay_ms.
  void queue(const Event& event, int delay_ms = 0);
  // Pointer input at client coordinates of a window; the pointer's screen position and the
  // held left button follow these events as they are delivered.
  void press(WindowId window, Point client, MouseButton button = MouseButton::Left, int delay_ms = 0);
  void release(WindowId window, Point client, MouseButton button = MouseButton::Left, int delay_ms = 0);
  void move(WindowId window, Point client, int delay_ms = 0);
  // A press with modifier keys held (Shift with a click).
  void press(WindowId window, Point client, MouseButton button, KeyModifiers modifiers, int delay_ms = 0);
  // Keyboard input to a window: a key that goes down, and text typed character by character as
  // a keyboard delivers it (the key going down, then its text).
  void press_key(WindowId window, Key key, int delay_ms = 0);
  // A key with modifiers held: Shift with an arrow, or a shortcut such as Ctrl+C (a character
  // key, given lower case, that types no text while Ctrl is held).
  void press_key(WindowId window, Key key, KeyModifiers modifiers, int delay_ms = 0);
  void press_shortcut(WindowId window, char32_t character, KeyModifiers modifiers, int delay_ms = 0);
  void type_text(WindowId window, const std::string& utf8, int delay_ms = 0);
  // Moves the clock on, as time passing outside the program would.
  void advance(int ms) { advance_us(static_cast<std::uint64_t>(ms) * 1000u); }
  void advance_us(std::uint64_t us) { set_now(now_us_ + us); }

  std::size_t pending_events() const { return queue_.size(); }
  // Called where the program blocks, at each wait for an event and each sleep, before the
  // clock moves on: a test looks at what the program has shown by then, or slips an event in.
  std::function<void(bool sleep)> on_block;
  // Called as a pump finds no more events to deliver; what it queues for now is delivered in
  // the same pump, before its timers.
  std::function<void()> on_drained;
  // How late a timed wait wakes, in microseconds, given its timeout: none unless set.
  std::function<std::uint64_t(int timeout_ms)> wake_late_us;
  // The waits for an event since the test last cleared them: those that only an event ends,
  // and those with a timeout, with the shortest timeout among them.
  struct Waits {
    std::uint64_t untimed = 0;
    std::uint64_t timed = 0;
    int shortest_ms = std::numeric_limits<int>::max();
  };
  Waits waits;

  void set_screen(Rect screen) { screen_ = screen; }
  HeadlessWindow* window(WindowId id) const;
  // The window that last took the keyboard focus.
  WindowId focused_window() const { return focused_; }
  // The windows in creation order.
  std::vector<HeadlessWindow*> windows() const;
  // Guards tests against a wait that can never end: the clock may run this far at most from
  // the platform's start. Ten virtual minutes unless set: no test but the soak, which sets its
  // own, runs its clock for more than 40 s, and ten minutes of a wait that creeps on in steps
  // of a millisecond pass in well under a second.
  void set_clock_limit_ms(std::uint64_t limit) { clock_limit_ = limit; }
  // Bounds the clock for a wait of the test while the guard lives: a wait that would run it
  // more than bound_ms past now throws WaitTooLong, naming what and where. Bounds nest.
  ClockBounds::Guard bound(std::string what, std::uint64_t bound_ms,
                           std::source_location where = std::source_location::current()) {
    return bounds_.add(std::move(what), now_us_, bound_ms, where);
  }
  // A wait that wakes at once and never ends leaves the clock standing while the loop pumps on:
  // this many pumps at one instant throw WaitTooLong too. No test pumps nearly as often
  // without time passing.
  static constexpr std::uint64_t kPumpsAtOneInstant = 1000000;

 private:
  friend class HeadlessWindow;
  struct Queued {
    std::uint64_t at_us;
    Event event;
  };
  void set_now(std::uint64_t t_us);
  // The window manager's side of a move with the pointer; true when it takes the event.
  bool wm_takes(Event& event);
  // Follows pointer input with the pointer and the left button; false for other events.
  bool pointer_input(Event& event);
  void pointer_event(EventType type, WindowId window, Point client, MouseButton button, int delay_ms);

  std::uint64_t now_us_;
  std::uint64_t start_us_;

  std::uint64_t clock_limit_ = 10ull * 60 * 1000;
  ClockBounds bounds_;
  std::uint64_t polls_at_instant_ = 0;
  std::deque<Queued> queue_;
  std::map<WindowId, HeadlessWindow*> windows_;
  WindowId next_id_ = 1;
  Rect screen_ = Rect::from_size(0, 0, 1920, 1080);
  Point pointer_;
  bool left_held_ = false;
  std::set<MouseButton> held_;  // the other buttons held
  std::vector<std::string> cursors_;
  RecordingSound sound_{now_us_};
  WindowId focused_ = 0;
  std::string runtime_folder_;
};

}  // namespace trombix::test
