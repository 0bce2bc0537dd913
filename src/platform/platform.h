#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/events.h"
#include "base/geometry.h"

namespace trombix {

using CursorId = int;
inline constexpr CursorId kNoCursor = -1;

struct WindowOptions {
  std::string title;
  Size size;
  // Utility windows skip the taskbar and stay above the window they belong to.
  bool utility = false;
  std::optional<WindowId> transient_for;
  // Where the window appears first; centred on the screen when empty.
  std::optional<Point> position;
};

// A borderless top-level window of the system. All coordinates of position() and
// set_position() are those of the client area's top-left corner on the screen.
class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;
  virtual WindowId id() const = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual std::string title() const = 0;
  virtual void set_size(Size size) = 0;
  virtual Size size() const = 0;
  virtual void set_position(Point screen) = 0;
  virtual Point position() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool visible() const = 0;
  virtual void minimize() = 0;
  virtual void restore() = 0;
  virtual void raise() = 0;
  // Brings the window to the front with the keyboard focus at the user's request from
  // outside: another start of the program. startup_id is the launcher's startup notification
  // of that start (empty for none); desktops that refuse to let windows steal the focus accept
  // it, or the time of the user's last input, as proof of the request.
  virtual void activate(const std::string& startup_id) = 0;
  // Shows the pixels of back_buffer (the window's size) inside the areas at once, without
  // waiting for a vertical sync; the rest of the window keeps what it showed. The areas lie
  // within the back buffer.
  virtual void present(const Bitmap& back_buffer, std::span<const Rect> areas) = 0;
  // The memory the window is shown from, as a bitmap of the client area's size to draw on in
  // place, so that a present copies nothing. Null where the platform has none (what is
  // presented is then copied from the toolkit's own back buffer). It may change, or go, with the
  // window's size, its showing and hiding.
  // The system may still be reading what a present handed over when the present returns.
  // Pixels written as they are to stay, each once (as a copy writes them), may go into it at
  // any time: a read that meets them shows part of the next frame early, never one half drawn.
  // Composing, which writes a pixel more than once (a fill, then what lies on it), first calls
  // settle_frame(), which returns once nothing of the frame is being read.
  virtual Bitmap* frame() { return nullptr; }
  virtual void settle_frame() {}
  virtual void set_cursor(CursorId cursor) = 0;
  // Asked on every left press, before the press is delivered: whether it starts a move of the
  // window. Where a window manager moves windows for us, a true answer hands the press to it:
  // the window manager moves the window until the release, the window gets MoveStarted instead
  // of the press, and neither the press nor its release arrive. Where none does, the system
  // does not ask, and the press arrives as usual. The test must answer from the program's
  // current state alone and change nothing.
  virtual void set_move_test(std::function<bool(Point client)> test) = 0;
  // A press that arrived asks for a move of the window with the pointer. True when the system
  // moves it; false when the toolkit must follow the pointer itself.
  virtual bool begin_move(MouseButton button) = 0;
  // Gives the window the keyboard focus.
  virtual void focus() = 0;
  // Keeps the pointer inside a rectangle of the client area; empty lifts the confinement.
  virtual void confine_pointer(std::optional<Rect> client_rect) = 0;
};

// Sound effects and the drum roll. Failures are silent: a missing device or file leaves the
// game running without sound.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Plays the WAVE resource of that name; with wait the call returns when it has ended.
  // Starting an effect stops the one still playing.
  virtual void play_effect(std::string_view resource, bool wait) = 0;
  // The drum roll, a Standard MIDI file: open (closing one still open), start from the
  // beginning without waiting, change the tempo in beats per minute, close.
  virtual void music_open(const std::string& path) = 0;
  virtual void music_play() = 0;
  virtual void music_tempo(int bpm) = 0;
  virtual void music_close() = 0;
};

// Everything the toolkit and the game need of the operating system.
class Platform {
 public:
  virtual ~Platform() = default;

  // Monotonic milliseconds since an arbitrary start; never goes back.
  virtual std::uint64_t ticks_ms() = 0;
  // The same clock in microseconds: ticks_ms() is always ticks_us() / 1000.
  virtual std::uint64_t ticks_us() = 0;
  // The low 32 bits of a fast counter; the game seeds its generator from it.
  virtual std::uint32_t counter() = 0;

  // Takes the next pending input or window event, if any; never waits.
  virtual bool poll_event(Event& event) = 0;
  // Blocks until an event is pending or timeout_ms have passed; -1 waits for an event only.
  // It may return early; the caller looks at the clock again.
  virtual void wait_event(int timeout_ms) = 0;
  // The same until the clock of ticks_us() reads deadline_us, as closely as the system can
  // wake at a microsecond: never later than it must, and it may return early as well. Where
  // the system has no finer wait, the millisecond wait, rounded up so that it never wakes
  // before the deadline.
  virtual void wait_event_until_us(std::uint64_t deadline_us) {
    const std::uint64_t now = ticks_us();
    if (deadline_us <= now) return;
    const std::uint64_t ms = (deadline_us - now + 999) / 1000;
    wait_event(static_cast<int>(ms < (1u << 30) ? ms : (1u << 30)));
  }
  // Blocks for ms milliseconds and handles nothing.
  virtual void sleep_ms(int ms) = 0;
  // Watches file descriptors for the loop's waits: whenever one of those descriptors() names
  // can be read, or its other end has closed, on_ready is called once from the next
  // poll_event, which wakes a wait for it; then descriptors() is asked again. Nothing wakes
  // for them in between, however long. A new watch replaces the old one; one without
  // descriptors ends it.
  virtual void watch_readable(std::function<std::vector<int>()> descriptors,
                              std::function<void()> on_ready) = 0;

  virtual std::unique_ptr<PlatformWindow> create_window(const WindowOptions& options) = 0;
  // The usable area of the screen the windows appear on.
  virtual Rect screen_bounds() = 0;

  // Pointer: position on the screen, warp, the held left button.
  virtual Point pointer_position() = 0;
  virtual void warp_pointer(Point screen) = 0;
  virtual bool left_button_held() = 0;
  // Whether that button is held now; the left one as left_button_held() tells.
  virtual bool button_held(MouseButton button) { return button == MouseButton::Left && left_button_held(); }
  // A pointer shape from a 32 x 32 picture resource with transparency and its hot spot.
  virtual CursorId create_cursor(std::string_view resource, Point hot_spot) = 0;

  virtual SoundDevice& sound() = 0;

  // The user's private folder for files that live while the program runs (with a trailing
  // separator); empty when there is none.
  virtual std::optional<std::string> runtime_folder() = 0;

  // The system clipboard (copy, cut and paste), and the primary selection of X desktops: the
  // text last selected in any program, pasted with the middle button. Text is UTF-8; reading
  // gives an empty text when there is none.
  virtual void set_clipboard_text(const std::string& utf8) = 0;
  virtual std::string clipboard_text() = 0;
  virtual void set_primary_selection(const std::string& utf8) = 0;
  virtual std::string primary_selection() = 0;
};

}  // namespace trombix
