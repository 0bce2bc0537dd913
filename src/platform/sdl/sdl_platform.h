#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/scale.h"
#include "platform/sdl/sound_loader.h"
#include "platform/services/runtime_dir.h"

struct SDL_Cursor;
struct SDL_Window;

namespace trombix {

class ReadableWatch;

// The platform on SDL2's x11 video driver. Construction fails with DisplayError when no
// display can be opened.
//
// The windows can be drawn larger on screens of many pixels, each pixel of the program as a
// block of factor x factor pixels. The program above this backend knows nothing of it: it
// keeps working in its own pixels, and this backend converts sizes, positions, the pointer,
// the pointer shapes and what is presented.
class SdlPlatform : public Platform {
 public:
  struct DisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // How large to draw: the factor asked for, if any, and the client size of the largest
  // window, which must fit the monitor at the factor chosen (see choose_scale).
  struct Scaling {
    std::optional<int> asked;
    Size content;
  };

  // To be called before the program starts a thread of its own; the constructor calls it as
  // well, for programs that start none before it. Where no session bus runs, SDL's start looks for an input
  // method on it, and libdbus forks dbus-launch to start a bus for that: 5 ms of the start, a
  // bus daemon left running after the game, and a child that has this thread alone, with every
  // lock other threads held at that moment held for ever (the sanitizer's allocator hung so).
  // An input method cannot be on a bus that did not run, so the program's session-bus address
  // becomes one that no transport takes: the lookup fails at once.
  static void leave_session_bus_unlaunched();

  // To be called before the program starts a thread of its own, as the one above: it sets the
  // environment. SDL's start opens the input method, for which libX11 parses the locale's
  // Compose table (half a megabyte of text for UTF-8, some 5 to 10 ms of every start) unless it
  // finds the table cached: the cache goes into a private folder of the program's caches, so
  // that every start after the first maps it instead. Left alone where the user names a cache
  // (XCOMPOSECACHE) or keeps libX11's own (~/.compose-cache), and for root or a program whose
  // ids were changed, for which libX11 keeps none. True when it set XCOMPOSECACHE.
  static bool keep_compose_table_cached();
  static bool keep_compose_table_cached(const RuntimePlaces& places);

  // To be called before the program starts a thread of its own, as the one above. SDL finds
  // out the processor's features when it is first asked, unguarded: a thread that asks while
  // another is finding out may be told there are none, and SDL's audio conversion, which
  // chooses its converters once, from what it was told, then has none at all and no effect
  // loads (one start in twenty was silent so, once the sound opened beside the start).
  static void settle_processor_features();

  // Makes SIGHUP do what SIGTERM does (SDL turns that into its quit event), unless SIGHUP is
  // ignored.
  static void end_on_hangup_as_on_terminate();

  // At the factor 1. startup_id is the launcher's startup notification of this copy (its
  // DESKTOP_STARTUP_ID), which the first window that is not a utility window takes and ends.
  SdlPlatform();
  explicit SdlPlatform(const Scaling& scaling, std::string startup_id = {});
  ~SdlPlatform() override;

  std::uint64_t ticks_ms() override;
  std::uint64_t ticks_us() override;
  std::uint32_t counter() override;
  bool poll_event(Event& event) override;
  void wait_event(int timeout_ms) override;
  void wait_event_until_us(std::uint64_t deadline_us) override;
  void sleep_ms(int ms) override;
  void watch_readable(std::function<std::vector<int>()> descriptors, std::function<void()> on_ready) override;
  std::unique_ptr<PlatformWindow> create_window(const WindowOptions& options) override;
  Rect screen_bounds() override;
  Point pointer_position() override;
  void warp_pointer(Point screen) override;
  bool left_button_held() override;
  bool button_held(MouseButton button) override;
  CursorId create_cursor(std::string_view resource, Point hot_spot) override;
  SoundDevice& sound() override { return *sound_; }
  // Starts loading the sound on a thread of its own, which the first sound otherwise waits for
  // on the game's thread. Meant for once the first window stands: its libraries' mappings slow
  // what the program does meanwhile.
  void begin_sound_loading() { sound_->begin_loading(); }
  std::optional<std::string> runtime_folder() override { return runtime_dir(); }
  void set_clipboard_text(const std::string& utf8) override;
  std::string clipboard_text() override;
  void set_primary_selection(const std::string& utf8) override;
  std::string primary_selection() override;

  SDL_Cursor* cursor(CursorId id) const;

  int scale_factor() const { return factor_; }
  // The startup notification to end, once: empty after the first call.
  std::string take_startup_id() { return std::exchange(startup_id_, std::string()); }
  // The conversion between the program's coordinates and the screen's now: the anchor
  // window's place on the screen fixes the origin.
  ScreenScale screen_scale();
  // The window that the program's screen positions are exact for: the first one, and then
  // each that the window manager or the player moves. The others are placed by the program
  // relative to it, so their distances to it are exact multiples of the factor.
  void set_anchor(SDL_Window* window);
  // A window was created (the first becomes the anchor), or goes away.
  void window_created(SDL_Window* window);
  void forget_window(SDL_Window* window);

 private:
  // SDL's pump runs at the least this often while the loop pumps, and before any wait this
  // long or longer: for what it does besides reading the connection.
  static constexpr int kSdlPumpMs = 100;
  int factor_ = 1;
  std::string startup_id_;
  SDL_Window* anchor_ = nullptr;
  Point origin_;
  // The pump's first poll_event read the X connection; the next pump's first reads it again.
  bool pumped_ = false;
  // The X connection of the first window, read by the pump before it hands over to SDL's,
  // and waited on by wait_event.
  void* connection_ = nullptr;
  // When SDL's own pump last ran, in SDL's milliseconds; whether the next pump must run it
  // (a wait was cut short by a signal, which SDL turns into its quit event in its pump).
  std::uint64_t sdl_pumped_ms_ = 0;
  bool sdl_pump_due_ = false;
  // The last wait's poll ended with nothing to read on the connection: the pump after it
  // need not read it.
  bool connection_quiet_ = false;
  // A pipe that wakes wait_event when another thread has put an event into SDL's queue.
  int wake_[2] = {-1, -1};
  // A timer of the kernel on the clock of ticks_us(), armed at a wait's deadline and polled
  // with the connection: the wait wakes at the microsecond, not in whole milliseconds.
  int deadline_timer_ = -1;
  // The wait on the X connection, the pipe and, when deadline_us is given, the deadline timer;
  // timeout_ms as poll takes it when it is not.
  void wait_on_connection(int timeout_ms, std::optional<std::uint64_t> deadline_us);
  std::vector<SDL_Cursor*> cursors_;
  // The thread that waits for the watched descriptors.
  std::unique_ptr<ReadableWatch> watch_;
  std::unique_ptr<SdlSound> sound_;
};

}  // namespace trombix
