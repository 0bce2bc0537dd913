#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/sdl/image_present.h"
#include "platform/sdl/readable_watch.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sound_loader.h"
#include "platform/sdl/video_driver.h"
#include "platform/sdl/x11.h"

namespace trombix {
namespace {

MouseButton to_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::None;
  }
}

Key to_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    default: return (k >= 32 && k < 0x110000 && k != SDLK_DELETE) ? Key::Character : Key::Unknown;
  }
}

}  // namespace

void SdlPlatform::settle_processor_features() { SDL_HasSSE2(); }

namespace {

// SDL's own handler turns SIGINT and SIGTERM alone into its quit event, whatever signal it is
// installed for: a hangup is handed to it as the SIGTERM it means. Raising a signal is safe in
// a handler.
void hangup_as_terminate(int) { raise(SIGTERM); }

}  // namespace

void SdlPlatform::end_on_hangup_as_on_terminate() {
  struct sigaction hangup {};
  if (sigaction(SIGHUP, nullptr, &hangup) != 0 || hangup.sa_handler == SIG_IGN) return;
  // No SA_RESTART: the loop's wait is cut short, as SIGTERM cuts it.
  struct sigaction ours {};
  ours.sa_handler = hangup_as_terminate;
  sigemptyset(&ours.sa_mask);
  sigaction(SIGHUP, &ours, nullptr);
}

void SdlPlatform::leave_session_bus_unlaunched() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  // libdbus's own place for the bus of the user's session, taken before it launches one.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    struct stat st {};
    if (stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

bool SdlPlatform::keep_compose_table_cached() {
  return keep_compose_table_cached(RuntimePlaces::from_environment());
}

bool SdlPlatform::keep_compose_table_cached(const RuntimePlaces& places) {
  if (std::getenv("XCOMPOSECACHE")) return false;
  if (places.uid == 0 || getuid() != geteuid() || getgid() != getegid()) return false;
  // libX11 takes the user's own cache folder when it is there (from $HOME, as it does).
  if (const char* home = std::getenv("HOME")) {
    struct stat st {};
    if (*home && stat((std::string(home) + "/.compose-cache").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      return false;
  }
  const std::optional<std::string> folder = private_cache_dir(places, "compose");
  // libX11 reads what follows an "=" in the variable as the table's name, not as the folder's.
  if (!folder || folder->find('=') != std::string::npos) return false;
  return setenv("XCOMPOSECACHE", folder->c_str(), 0) == 0;
}

SdlPlatform::SdlPlatform() : SdlPlatform(Scaling{1, Size{}}) {}

SdlPlatform::SdlPlatform(const Scaling& scaling, std::string startup_id)
    : startup_id_(std::move(startup_id)) {
  leave_session_bus_unlaunched();
  keep_compose_table_cached();
  settle_processor_features();
  // Above the environment's word: a desktop that asks SDL games for Wayland gets the machine
  // on XWayland (see video_driver_for).
  const std::string driver = video_driver_for(std::getenv("SDL_VIDEODRIVER"));
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  // The machine is an ordinary window: the compositor goes on compositing the desktop while
  // it shows (SDL asks the compositor to step aside for its windows otherwise, and some turn
  // compositing off for the whole desktop then), whatever the environment asks of SDL games.
  SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0", SDL_HINT_OVERRIDE);
  // What a mixer lists the game's sound as.
  SDL_SetHint(SDL_HINT_APP_NAME, "TROMBIX");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "TROMBIX");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "TROMBIX");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  // SDL lists the monitors of every screen of the X server, screen 0's first, and the windows
  // open on the first of them: a DISPLAY that names another screen (":0.1") would be shown on
  // screen 0. Without RandR SDL knows the asked-for screen alone, as one monitor.
  if (x11::asks_for_other_screen(std::getenv("DISPLAY"))) SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A game played with the mouse alone leaves the screen saver and blanking to the desktop: a
  // machine left standing must not keep the screen lit. SDL otherwise turns the screen saver
  // off and, while it pumps events, resets the server's screen saver every 30 seconds.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (driver != "x11") throw DisplayError(std::string("cannot open the display: ") + SDL_GetError());
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
      throw DisplayError(
          "no X display (DISPLAY is not set): the game runs on X11, or on XWayland under Wayland");
    throw DisplayError(std::string("cannot open the X display ") + display + ": " + SDL_GetError());
  }
  // A closed terminal or the end of the login (SIGHUP) ends the game as SIGTERM does: the
  // loop ends, the files of a running copy go, and a write already under way finishes first.
  // A start that asked to ignore it (nohup) still does.
  end_on_hangup_as_on_terminate();
  // A request the server refuses (a barrier it finds out of range, a window already gone) is
  // logged, not the end of the game.
  x11::survive_errors();
  SDL_EnableScreenSaver();
  const x11::Desktop desktop = x11::read_desktop();
  // The windows are drawn in true colour of 16 bits or more (see the window's present); a
  // screen of a palette would show them black.
  if (driver == "x11" && desktop.depth != 0 && (!desktop.true_color || desktop.depth < 15)) {
    SDL_Quit();
    throw DisplayError("the screen has a depth of " + std::to_string(desktop.depth) +
                       " bits: the game is drawn on screens of 16, 24 or 30 bits");
  }
  // The windows open centred on the first monitor: it is the one they must fit.
  SDL_Rect monitor{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &monitor) != 0) SDL_GetDisplayBounds(0, &monitor);
  // The desktop's resolution says how large it draws; where it tells none, its window scale.
  std::optional<double> dpi = desktop.dpi;
  if (!dpi && desktop.window_scale) dpi = 96.0 * *desktop.window_scale;
  factor_ = choose_scale(scaling.asked, scaling.asked ? std::nullopt : dpi, Size{monitor.w, monitor.h},
                         scaling.content);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  deadline_timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  // Sound only once there is a display to play for.
  sound_ = load_sdl_sound();
}

SdlPlatform::~SdlPlatform() {
  watch_.reset();  // its thread posts SDL events
  sound_.reset();  // the audio device closes while SDL still runs
  for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
  SDL_Quit();
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
  if (deadline_timer_ >= 0) close(deadline_timer_);
}

// Both clocks are the system's monotonic clock, the one the deadline timer runs on, so the
// millisecond ticks are exactly the microseconds divided by 1,000. (SDL's high-resolution
// counter is the raw clock, which no kernel timer can wait for.)
std::uint64_t SdlPlatform::ticks_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_nsec) / 1000u;
}

std::uint64_t SdlPlatform::ticks_ms() { return ticks_us() / 1000u; }

std::uint32_t SdlPlatform::counter() { return static_cast<std::uint32_t>(SDL_GetPerformanceCounter()); }

bool SdlPlatform::poll_event(Event& out) {
  // The X connection is read once per pump, by its first call; the calls after it take what
  // that brought (SDL_PollEvent would read the connection again for every event).
  // SDL's pump reads the X connection four times even when nothing came, as it does on every
  // tick of a turning reel: it runs when the one read here finds events, and at the least
  // every kSdlPumpMs for what it does besides (the signals it turns into a quit, a focus
  // change it holds back).
  // Right after a wait that found the connection quiet there is nothing to read yet: what
  // comes meanwhile wakes the next wait at once.
  if (!pumped_) {
    pumped_ = true;
    const bool quiet = std::exchange(connection_quiet_, false);
    const std::uint64_t now = SDL_GetTicks64();
    if (!connection_ || sdl_pump_due_ ||
        (!quiet && x11::events_waiting(connection_) && x11::events_beside_notices(connection_)) ||
        now - sdl_pumped_ms_ >= static_cast<std::uint64_t>(kSdlPumpMs)) {
      SDL_PumpEvents();
      sdl_pumped_ms_ = now;
      sdl_pump_due_ = false;
    }
  }
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (watch_ && watch_->serve(e)) continue;
    out = Event{};
    const SDL_Keymod mods = SDL_GetModState();
    out.modifiers = KeyModifiers{(mods & KMOD_SHIFT) != 0, (mods & KMOD_CTRL) != 0, (mods & KMOD_ALT) != 0};
    switch (e.type) {
      case SDL_MOUSEMOTION:
        out.type = EventType::PointerMove;
        out.window = e.motion.windowID;
        out.pos = screen_scale().from_screen(Point{e.motion.x, e.motion.y});
        out.left_held = (e.motion.state & SDL_BUTTON_LMASK) != 0;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::PointerDown : EventType::PointerUp;
        out.window = e.button.windowID;
        out.pos = screen_scale().from_screen(Point{e.button.x, e.button.y});
        out.button = to_button(e.button.button);
        if (out.button == MouseButton::None) continue;
        out.left_held = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
        out.window = e.key.windowID;
        out.key = to_key(e.key.keysym.sym);
        if (out.key == Key::Character) out.character = static_cast<char32_t>(e.key.keysym.sym);
        return true;
      case SDL_TEXTINPUT:
        out.type = EventType::TextInput;
        out.window = e.text.windowID;
        out.text = e.text.text;
        return true;
      case SDL_WINDOWEVENT:
        out.window = e.window.windowID;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.type = EventType::CloseRequest; return true;
          case SDL_WINDOWEVENT_MOVED:
            out.type = EventType::WindowMoved;
            out.pos = screen_scale().from_screen_position(Point{e.window.data1, e.window.data2});
            return true;
          case SDL_WINDOWEVENT_HIT_TEST: out.type = EventType::MoveStarted; return true;
          case SDL_WINDOWEVENT_MINIMIZED: out.type = EventType::WindowMinimized; return true;
          case SDL_WINDOWEVENT_RESTORED: out.type = EventType::WindowRestored; return true;
          case SDL_WINDOWEVENT_EXPOSED: out.type = EventType::Exposed; return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = EventType::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.type = EventType::FocusLost; return true;
          default: continue;
        }
      case SDL_QUIT: out.type = EventType::Quit; return true;
      default: continue;
    }
  }
  pumped_ = false;
  return false;
}

void SdlPlatform::wait_event(int timeout_ms) {
  // Only waits: the event stays in the queue for poll_event.
  if (!connection_ || wake_[0] < 0) {
    if (timeout_ms < 0) {
      SDL_WaitEvent(nullptr);
    } else {
      SDL_WaitEventTimeout(nullptr, timeout_ms);
    }
    return;
  }
  wait_on_connection(timeout_ms, std::nullopt);
}

void SdlPlatform::wait_event_until_us(std::uint64_t deadline_us) {
  const std::uint64_t now = ticks_us();
  if (deadline_us <= now) return;
  if (!connection_ || wake_[0] < 0 || deadline_timer_ < 0) {
    Platform::wait_event_until_us(deadline_us);
    return;
  }
  const std::uint64_t ms = (deadline_us - now + 999) / 1000;
  wait_on_connection(static_cast<int>(std::min<std::uint64_t>(ms, 1u << 30)), deadline_us);
}

void SdlPlatform::wait_on_connection(int timeout_ms, std::optional<std::uint64_t> deadline_us) {
  // On X the wait is a poll of the connection and of the pipe the threads that post events
  // write to: SDL's wait reads the connection some ten times around its sleep, which cost a
  // turning reel more than its ticks. What SDL's wait wakes for comes through one of them:
  // the server's events, the watch's event; a signal cuts the poll short, and SDL's pump
  // turns it into its quit event. A signal that came while the loop was busy is turned into
  // it by SDL's pump before a long wait, or within kSdlPumpMs by the pumps between short ones.
  if (timeout_ms < 0 || timeout_ms >= kSdlPumpMs) {
    SDL_PumpEvents();
    sdl_pumped_ms_ = SDL_GetTicks64();
  }
  // The server's notices that it has read a frame wake nothing: the wait takes them itself.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
      (x11::events_waiting(connection_) && x11::events_beside_notices(connection_)))
    return;
  pollfd fds[3] = {
      {x11::connection_fd(connection_), POLLIN, 0}, {wake_[0], POLLIN, 0}, {deadline_timer_, POLLIN, 0}};
  nfds_t count = 2;
  if (deadline_us) {
    // Armed at the deadline itself, on the clock it was read from: poll's own timeout would
    // round up to the millisecond and add the kernel's slack.
    itimerspec at{};
    at.it_value.tv_sec = static_cast<time_t>(*deadline_us / 1000000u);
    at.it_value.tv_nsec = static_cast<long>(*deadline_us % 1000000u * 1000u);
    if (timerfd_settime(deadline_timer_, TFD_TIMER_ABSTIME, &at, nullptr) == 0) {
      count = 3;
      timeout_ms = -1;
    }
  }
  const std::uint64_t end_us = ticks_us() + static_cast<std::uint64_t>(std::max(timeout_ms, 0)) * 1000u;
  int ready = 0;
  for (;;) {
    ready = poll(fds, count, timeout_ms);
    if (ready != 1 || fds[0].revents != POLLIN || x11::events_beside_notices(connection_)) break;
    if (timeout_ms > 0) {
      const std::uint64_t now = ticks_us();
      if (now >= end_us) break;
      timeout_ms = static_cast<int>((end_us - now + 999) / 1000);
    }
  }
  if (ready < 0 && errno == EINTR) sdl_pump_due_ = true;
  // Nothing came from the server, and its events that Xlib or xcb had taken in were looked
  // for just before the poll.
  connection_quiet_ = ready >= 0 && fds[0].revents == 0;
  if (fds[1].revents != 0) {
    char buf[64];
    while (read(wake_[0], buf, sizeof buf) > 0) {}
  }
  if (count == 3) {
    // Disarmed, so that a deadline passed while something else woke the wait does not wake
    // the next one.
    const itimerspec off{};
    timerfd_settime(deadline_timer_, 0, &off, nullptr);
  }
}

void SdlPlatform::watch_readable(std::function<std::vector<int>()> descriptors,
                                 std::function<void()> on_ready) {
  watch_.reset();
  if (descriptors)
    watch_ = std::make_unique<ReadableWatch>(std::move(descriptors), std::move(on_ready), wake_[1]);
}

void SdlPlatform::sleep_ms(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::unique_ptr<PlatformWindow> SdlPlatform::create_window(const WindowOptions& options) {
  return make_sdl_window(*this, options);
}

Rect SdlPlatform::screen_bounds() {
  SDL_Rect r{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
  return screen_scale().from_screen_area(Rect::from_size(r.x, r.y, r.w, r.h));
}

ScreenScale SdlPlatform::screen_scale() {
  if (factor_ == 1) return ScreenScale{};
  if (anchor_) {
    const Point at = screen_position(anchor_);
    origin_ = Point{screen_remainder(at.x, factor_), screen_remainder(at.y, factor_)};
  }
  return ScreenScale{factor_, origin_};
}

void SdlPlatform::window_created(SDL_Window* window) {
  if (!anchor_) anchor_ = window;
  if (!connection_) connection_ = x11::connection_of(window);
}

void SdlPlatform::set_anchor(SDL_Window* window) { anchor_ = window; }

void SdlPlatform::forget_window(SDL_Window* window) {
  // The origin stays where the anchor left it until another window takes its place.
  if (anchor_ == window) anchor_ = nullptr;
}

namespace {

// Any window of ours, for the display it lives on.
SDL_Window* some_window() {
  if (SDL_Window* w = SDL_GetMouseFocus()) return w;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  for (Uint32 id = 1; id < 64; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

}  // namespace

Point SdlPlatform::pointer_position() {
  Point p;
  bool left = false;
  if (!x11::query_pointer(some_window(), p.x, p.y, left)) SDL_GetGlobalMouseState(&p.x, &p.y);
  return screen_scale().from_screen_position(p);
}

void SdlPlatform::warp_pointer(Point position) {
  const Point screen = screen_scale().to_screen_position(position);
  SDL_WarpMouseGlobal(screen.x, screen.y);
}

bool SdlPlatform::left_button_held() {
  Point p;
  bool left = false;
  if (x11::query_pointer(some_window(), p.x, p.y, left)) return left;
  return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
}

bool SdlPlatform::button_held(MouseButton button) {
  const Uint32 held = SDL_GetGlobalMouseState(nullptr, nullptr);
  switch (button) {
    case MouseButton::Left: return left_button_held();
    case MouseButton::Right: return (held & SDL_BUTTON_RMASK) != 0;
    case MouseButton::Middle: return (held & SDL_BUTTON_MMASK) != 0;
    case MouseButton::None: break;
  }
  return false;
}

CursorId SdlPlatform::create_cursor(std::string_view resource, Point hot_spot) {
  SDL_Surface* picture = load_surface(resource);
  if (!picture) return kNoCursor;
  if (factor_ > 1) {
    SDL_Surface* big = enlarged(picture, factor_);
    SDL_FreeSurface(picture);
    if (!big) return kNoCursor;
    picture = big;
  }
  // The hot spot is the first screen pixel of its block.
  SDL_Cursor* c = SDL_CreateColorCursor(picture, hot_spot.x * factor_, hot_spot.y * factor_);
  SDL_FreeSurface(picture);
  if (!c) return kNoCursor;
  cursors_.push_back(c);
  return static_cast<CursorId>(cursors_.size() - 1);
}

SDL_Cursor* SdlPlatform::cursor(CursorId id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= cursors_.size()) return nullptr;
  return cursors_[static_cast<std::size_t>(id)];
}

}  // namespace trombix
