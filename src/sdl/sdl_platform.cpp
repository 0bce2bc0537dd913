#include "sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "sdl/sdl_sound.h"
#include "sdl/shm_present.h"
#include "sdl/x11.h"
#include "services/resources.h"

namespace trombix {
namespace {

// A picture resource as an SDL surface, with its alpha; null when missing or unreadable.
SDL_Surface* load_surface(std::string_view resource) {
  const auto bytes = find_resource(resource);
  if (!bytes) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// The screen position of the window's client origin.
Point screen_position(SDL_Window* window) {
  Point p;
  if (!x11::window_position(window, p.x, p.y)) SDL_GetWindowPosition(window, &p.x, &p.y);
  return p;
}

// The surface with every pixel as a block of factor x factor; null when SDL refuses.
SDL_Surface* enlarged(SDL_Surface* picture, int factor) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  SDL_Surface* big =
      SDL_CreateRGBSurfaceWithFormat(0, argb->w * factor, argb->h * factor, 32, SDL_PIXELFORMAT_ARGB8888);
  if (big) {
    SDL_LockSurface(argb);
    SDL_LockSurface(big);
    replicate_pixels(static_cast<const std::uint8_t*>(argb->pixels), argb->pitch, argb->w, argb->h, 4, factor,
                     static_cast<std::uint8_t*>(big->pixels), big->pitch);
    SDL_UnlockSurface(big);
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return big;
}

class SdlWindow : public PlatformWindow {
 public:
  SdlWindow(SdlPlatform& platform, const WindowOptions& options) : platform_(platform) {
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (options.utility) flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
    const ScreenScale scale = platform_.screen_scale();
    Point at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED)};
    if (options.position) at = scale.to_screen_position(*options.position);
    const Point size = scale.to_screen(Point{options.size.width, options.size.height});
    window_ = SDL_CreateWindow(options.title.c_str(), at.x, at.y, size.x, size.y, flags);
    if (!window_) throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
    size_ = options.size;
    // Before the window's first key reaches SDL's event pump.
    x11::latin1_key_lookup(window_);
    platform_.window_created(window_);
    changed_.reserve(8);
    set_x11_name(options.title);
    if (!options.utility) set_icon("trombix");
    // Kept above the window it belongs to, and minimised with it.
    if (options.transient_for) {
      if (SDL_Window* owner = SDL_GetWindowFromID(*options.transient_for))
        SDL_SetWindowModalFor(window_, owner);
    }
  }
  ~SdlWindow() override {
    shm_.reset();
    if (source_) SDL_FreeSurface(source_);
    platform_.forget_window(window_);
    if (window_) SDL_DestroyWindow(window_);
  }

  WindowId id() const override { return SDL_GetWindowID(window_); }
  void set_title(const std::string& title) override {
    SDL_SetWindowTitle(window_, title.c_str());
    set_x11_name(title);
  }
  std::string title() const override { return SDL_GetWindowTitle(window_); }
  void set_size(Size size) override {
    size_ = size;
    const int factor = platform_.scale_factor();
    SDL_SetWindowSize(window_, size.width * factor, size.height * factor);
  }
  Size size() const override { return size_; }
  // A hidden window keeps its place and takes it when it is shown: window managers place
  // newly mapped windows themselves otherwise.
  void set_position(Point screen) override {
    if (!visible()) {
      placed_ = screen;
      return;
    }
    if (screen == position()) return;
    move_to(screen);
  }
  Point position() const override {
    if (!visible() && placed_) return *placed_;
    return platform_.screen_scale().from_screen_position(screen_position(window_));
  }
  void show() override {
    SDL_ShowWindow(window_);
    if (placed_) {
      move_to(*placed_);
      placed_.reset();
    }
  }
  void hide() override { SDL_HideWindow(window_); }
  bool visible() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
  void minimize() override { SDL_MinimizeWindow(window_); }
  void restore() override { SDL_RestoreWindow(window_); }
  void raise() override { SDL_RaiseWindow(window_); }
  void activate(const std::string& startup_id) override {
    if (!x11::activate(window_, startup_id)) SDL_RaiseWindow(window_);
  }
  void focus() override { SDL_SetWindowInputFocus(window_); }

  // Our pixels are those of a window on an X display of 24 bits: each area is a plain copy
  // of its rows (every pixel as a block at a larger factor) into memory the X server reads
  // itself where it can, or else into SDL's window surface, and only the changed rectangles
  // are shown. Surfaces of other formats take SDL's conversion.
  void present(const Bitmap& back_buffer, std::span<const Rect> areas) override {
    if (areas.empty()) return;
    const int factor = platform_.scale_factor();
    if (!shm_checked_) {
      shm_checked_ = true;
      shm_ = x11::ShmPresenter::create(window_);
    }
    if (shm_) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      if (shm_->fit(w, h)) {
        copy_areas(back_buffer, areas, Target{shm_->pixels(), shm_->pitch(), shm_->width(), shm_->height()},
                   factor);
        shm_->put(changed_);
        return;
      }
      shm_.reset();  // SDL's surface from now on
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    if (target->format->format == SDL_PIXELFORMAT_RGB888) {
      if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
      copy_areas(back_buffer, areas,
                 Target{static_cast<std::uint8_t*>(target->pixels), target->pitch, target->w, target->h},
                 factor);
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
      convert_areas(back_buffer, areas, target, factor);
    }
    if (!changed_.empty())
      SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
  }

  // The window manager's moves start from the press itself, through the hit test: only then
  // does SDL know that the window manager takes the press and its release. A press that
  // reached the program is followed by the toolkit.
  bool begin_move(MouseButton) override { return false; }

  void set_move_test(std::function<bool(Point client)> test) override {
    move_test_ = std::move(test);
    SDL_SetWindowHitTest(window_, move_test_ ? &SdlWindow::hit_test : nullptr, this);
  }

  // SDL builds the confinement of pointer barriers at its own idea of the window's place, and
  // the X server refuses a barrier left of or above the screen: the rectangle, in the window's
  // screen pixels, is brought to the screen's part of it, which is all the pointer can reach
  // anyway. Nothing of it on the screen confines nothing.
  void confine_pointer(std::optional<Rect> client_rect) override {
    std::optional<Rect> on_screen;
    if (client_rect) {
      const ScreenScale scale = platform_.screen_scale();
      const Rect wanted{scale.to_screen(client_rect->left), scale.to_screen(client_rect->top),
                        scale.to_screen(client_rect->right), scale.to_screen(client_rect->bottom)};
      sync_sdl_position();
      Point at;
      SDL_GetWindowPosition(window_, &at.x, &at.y);
      Size screen;
      if (x11::screen_size(window_, screen.width, screen.height)) {
        const Rect r = wanted.intersect(Rect::from_size(-at.x, -at.y, screen.width, screen.height));
        if (!r.empty()) on_screen = r;
      } else {
        on_screen = wanted;
      }
    }
    if (on_screen) {
      const SDL_Rect r{on_screen->left, on_screen->top, on_screen->width(), on_screen->height()};
      SDL_SetWindowMouseRect(window_, &r);
    } else {
      SDL_SetWindowMouseRect(window_, nullptr);
    }
  }

  void set_cursor(CursorId cursor) override {
    if (SDL_Cursor* c = platform_.cursor(cursor)) SDL_SetCursor(c);
  }

 private:
  void set_x11_name(const std::string& title) { x11::set_window_name(window_, title); }

  // SDL asks this on a left press. Where no window manager takes the move the press stays an
  // ordinary press, and the toolkit moves the window itself.
  static SDL_HitTestResult hit_test(SDL_Window*, const SDL_Point* area, void* data) {
    auto* self = static_cast<SdlWindow*>(data);
    const Point client = self->platform_.screen_scale().from_screen(Point{area->x, area->y});
    if (!self->move_test_ || !self->move_test_(client)) return SDL_HITTEST_NORMAL;
    if (!x11::wm_moves_windows(self->window_)) return SDL_HITTEST_NORMAL;
    self->sync_sdl_position();
    // The window manager moves this one by the pointer's steps, which the factor need not
    // divide: the others follow it exactly.
    self->platform_.set_anchor(self->window_);
    return SDL_HITTEST_DRAGGABLE;
  }

  // SDL tells the window manager where the move starts from its own idea of the window's
  // place, which a reparenting window manager can leave wrong after mapping (seen doubled for
  // a borderless window); the window would jump by the error at the first step.
  void sync_sdl_position() {
    Point real;
    if (!x11::window_position(window_, real.x, real.y)) return;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    if (x != real.x || y != real.y) SDL_SetWindowPosition(window_, real.x, real.y);
  }

  // Without waiting for the window manager's answer, which SDL_SetWindowPosition does.
  void move_to(Point position) {
    const Point screen = platform_.screen_scale().to_screen_position(position);
    if (!x11::move_window(window_, screen.x, screen.y)) SDL_SetWindowPosition(window_, screen.x, screen.y);
  }

  // Window pixels of our own layout, in rows of pitch bytes.
  struct Target {
    std::uint8_t* pixels;
    int pitch;
    int width;
    int height;
    std::uint8_t* at(int x, int y) const {
      return pixels + static_cast<std::ptrdiff_t>(y) * pitch +
             static_cast<std::ptrdiff_t>(x) * Bitmap::kBytesPerPixel;
    }
  };

  // The areas at factor 1 clipped to the window; at a larger one an area must fit whole.
  // changed_ becomes the rectangles written, in screen pixels.
  void copy_areas(const Bitmap& back_buffer, std::span<const Rect> areas, const Target& to, int factor) {
    changed_.clear();
    const Rect window = Rect::from_size(0, 0, to.width, to.height);
    for (const Rect& area : areas) {
      const Rect r = area.intersect(Rect::from_size(0, 0, back_buffer.width(), back_buffer.height()));
      if (r.empty()) continue;
      if (factor == 1) {
        const Rect on = r.intersect(window);
        if (on.empty()) continue;
        const std::size_t bytes = static_cast<std::size_t>(on.width()) * Bitmap::kBytesPerPixel;
        for (int y = on.top; y < on.bottom; ++y)
          std::memcpy(to.at(on.left, y), back_buffer.row(y) + on.left * Bitmap::kBytesPerPixel, bytes);
        changed_.push_back(SDL_Rect{on.left, on.top, on.width(), on.height()});
        continue;
      }
      const Rect wanted =
          Rect::from_size(r.left * factor, r.top * factor, r.width() * factor, r.height() * factor);
      if (window.intersect(wanted) != wanted) continue;
      replicate_pixels(back_buffer.row(r.top) + r.left * Bitmap::kBytesPerPixel, back_buffer.stride(),
                       r.width(), r.height(), Bitmap::kBytesPerPixel, factor, to.at(wanted.left, wanted.top),
                       to.pitch);
      changed_.push_back(SDL_Rect{wanted.left, wanted.top, wanted.width(), wanted.height()});
    }
  }

  void convert_areas(const Bitmap& back_buffer, std::span<const Rect> areas, SDL_Surface* target,
                     int factor) {
    changed_.clear();
    for (const Rect& area : areas) {
      const Rect r = area.intersect(Rect::from_size(0, 0, back_buffer.width(), back_buffer.height()));
      if (r.empty()) continue;
      if (factor == 1) {
        const Rect on = r.intersect(Rect::from_size(0, 0, target->w, target->h));
        if (on.empty()) continue;
        convert_rows(back_buffer, on, target);
        changed_.push_back(SDL_Rect{on.left, on.top, on.width(), on.height()});
        continue;
      }
      const Rect window = Rect::from_size(0, 0, target->w, target->h);
      const Rect wanted =
          Rect::from_size(r.left * factor, r.top * factor, r.width() * factor, r.height() * factor);
      if (window.intersect(wanted) != wanted) continue;
      present_enlarged(back_buffer, r, target, factor);
      changed_.push_back(SDL_Rect{wanted.left, wanted.top, wanted.width(), wanted.height()});
    }
  }

  static std::uint8_t* pixel_at(SDL_Surface* surface, int x, int y) {
    return static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch +
           static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel;
  }

  // The back buffer as an SDL surface for SDL's conversion, made again only when the buffer
  // moved or changed its size.
  SDL_Surface* source_of(const Bitmap& back_buffer) {
    if (!source_ || source_->pixels != back_buffer.data() || source_->w != back_buffer.width() ||
        source_->h != back_buffer.height()) {
      if (source_) SDL_FreeSurface(source_);
      // The surface only borrows the pixels.
      source_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(back_buffer.data()),
                                                   back_buffer.width(), back_buffer.height(), 32,
                                                   back_buffer.stride(), SDL_PIXELFORMAT_RGB888);
      if (source_) SDL_SetSurfaceBlendMode(source_, SDL_BLENDMODE_NONE);
    }
    return source_;
  }

  void convert_rows(const Bitmap& back_buffer, const Rect& r, SDL_Surface* target) {
    SDL_Surface* source = source_of(back_buffer);
    if (!source) return;
    SDL_Rect from{r.left, r.top, r.width(), r.height()};
    SDL_Rect to = from;
    SDL_BlitSurface(source, &from, target, &to);
  }

  // The area of the back buffer in a window of another pixel format, every pixel as a block
  // of factor x factor: first converted to the window's format, then enlarged into it.
  void present_enlarged(const Bitmap& back_buffer, const Rect& r, SDL_Surface* target, int factor) {
    SDL_Surface* source = source_of(back_buffer);
    if (!source) return;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.width(), r.height(), target->format->BitsPerPixel,
                                                       target->format->format);
    if (!part) return;
    SDL_Rect from{r.left, r.top, r.width(), r.height()};
    SDL_Rect to{0, 0, r.width(), r.height()};
    SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(source, &from, part, &to) == 0) {
      SDL_LockSurface(part);
      replicate_pixels(static_cast<const std::uint8_t*>(part->pixels), part->pitch, r.width(), r.height(),
                       target->format->BytesPerPixel, factor,
                       pixel_at(target, r.left * factor, r.top * factor), target->pitch);
      SDL_UnlockSurface(part);
    }
    SDL_FreeSurface(part);
  }

  // The program's icon for the taskbar and the window manager; none when it is missing.
  void set_icon(std::string_view resource) {
    if (SDL_Surface* icon = load_surface(resource)) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    }
  }

  SdlPlatform& platform_;
  SDL_Window* window_ = nullptr;
  Size size_;
  std::optional<Point> placed_;
  std::function<bool(Point)> move_test_;
  // The rectangles of a present, on the screen; kept for the next present.
  std::vector<SDL_Rect> changed_;
  SDL_Surface* source_ = nullptr;
  std::unique_ptr<x11::ShmPresenter> shm_;
  bool shm_checked_ = false;
};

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

// A thread that blocks in poll() on the watched descriptors and a pipe of its own, and posts
// an SDL event when one of them can be read. It then watches only its pipe until the loop has
// handled the event and handed it the descriptors anew, so one readiness makes one event.
class SdlPlatform::Watch {
 public:
  Watch(std::function<std::vector<int>()> descriptors, std::function<void()> on_ready, int wake_loop)
      : descriptors_(std::move(descriptors)), on_ready_(std::move(on_ready)), wake_loop_(wake_loop) {
    event_type_ = SDL_RegisterEvents(1);
    if (event_type_ == static_cast<Uint32>(-1) || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      wake_[0] = wake_[1] = -1;
      return;
    }
    fds_ = descriptors_();
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Without the thread the game still plays; only a later copy's call goes unheard.
      std::fprintf(stderr, "trombix: cannot watch for later copies: no thread\n");
    }
  }
  ~Watch() {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
      }
      poke();
      thread_.join();
    }
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // For poll_event: whether e is this watch's event; if so, it has been served.
  bool serve(const SDL_Event& e) {
    if (wake_[0] < 0 || e.type != event_type_) return false;
    if (on_ready_) on_ready_();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fds_ = descriptors_();
      armed_ = true;
    }
    poke();
    return true;
  }

 private:
  void poke() {
    const char c = 1;
    while (write(wake_[1], &c, 1) < 0 && errno == EINTR) {}
  }

  void run() {
    std::vector<pollfd> polled;
    for (;;) {
      polled.clear();
      polled.push_back(pollfd{wake_[0], POLLIN, 0});
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) return;
        if (armed_) {
          for (int fd : fds_) polled.push_back(pollfd{fd, POLLIN, 0});
        }
      }
      if (poll(polled.data(), polled.size(), -1) < 0) continue;
      if (polled[0].revents != 0) {
        char buf[64];
        while (read(wake_[0], buf, sizeof buf) > 0) {}
        continue;
      }
      bool ready = false;
      for (std::size_t i = 1; i < polled.size(); ++i) ready = ready || polled[i].revents != 0;
      if (!ready) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
      }
      SDL_Event e{};
      e.type = event_type_;
      SDL_PushEvent(&e);
      // The loop may wait on the X connection rather than in SDL's wait, which the push
      // would have woken.
      if (wake_loop_ >= 0) {
        const char c = 1;
        while (write(wake_loop_, &c, 1) < 0 && errno == EINTR) {}
      }
    }
  }

  std::function<std::vector<int>()> descriptors_;
  std::function<void()> on_ready_;
  int wake_loop_ = -1;
  Uint32 event_type_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<int> fds_;
  bool armed_ = true;
  bool quit_ = false;
  std::thread thread_;
};

SdlPlatform::SdlPlatform() : SdlPlatform(Scaling{1, Size{}}) {}

SdlPlatform::SdlPlatform(const Scaling& scaling) {
  // Window positions and the window manager's move request need X11; under Wayland the
  // program runs through XWayland.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A game played with the mouse alone leaves the screen saver and blanking to the desktop: a
  // machine left standing must not keep the screen lit. SDL otherwise turns the screen saver
  // off and, while it pumps events, resets the server's screen saver every 30 seconds.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw DisplayError(std::string("cannot open the display: ") + SDL_GetError());
  }
  // A request the server refuses (a barrier it finds out of range, a window already gone) is
  // logged, not the end of the game.
  x11::survive_errors();
  SDL_EnableScreenSaver();
  // The windows open centred on the first monitor: it is the one they must fit.
  SDL_Rect monitor{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &monitor) != 0) SDL_GetDisplayBounds(0, &monitor);
  factor_ = choose_scale(scaling.asked, scaling.asked ? std::nullopt : x11::desktop_dpi(),
                         Size{monitor.w, monitor.h}, scaling.content);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  // Sound only once there is a display to play for.
  sound_ = make_sdl_sound();
}

SdlPlatform::~SdlPlatform() {
  watch_.reset();  // its thread posts SDL events
  sound_.reset();  // the audio device closes while SDL still runs
  for (SDL_Cursor* c : cursors_) SDL_FreeCursor(c);
  SDL_Quit();
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
}

// Both clocks come from the high-resolution counter, so the millisecond ticks are exactly the
// microseconds divided by 1,000.
std::uint64_t SdlPlatform::ticks_us() {
  const std::uint64_t count = SDL_GetPerformanceCounter();
  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  return count / frequency * 1000000u + count % frequency * 1000000u / frequency;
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
  if (!pumped_) {
    pumped_ = true;
    const std::uint64_t now = SDL_GetTicks64();
    if (!connection_ || sdl_pump_due_ || x11::events_waiting(connection_) ||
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
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || x11::events_waiting(connection_)) return;
  pollfd fds[2] = {{x11::connection_fd(connection_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) < 0 && errno == EINTR) sdl_pump_due_ = true;
  if (fds[1].revents != 0) {
    char buf[64];
    while (read(wake_[0], buf, sizeof buf) > 0) {}
  }
}

void SdlPlatform::watch_readable(std::function<std::vector<int>()> descriptors,
                                 std::function<void()> on_ready) {
  watch_.reset();
  if (descriptors) watch_ = std::make_unique<Watch>(std::move(descriptors), std::move(on_ready), wake_[1]);
}

void SdlPlatform::sleep_ms(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::unique_ptr<PlatformWindow> SdlPlatform::create_window(const WindowOptions& options) {
  return std::make_unique<SdlWindow>(*this, options);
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
