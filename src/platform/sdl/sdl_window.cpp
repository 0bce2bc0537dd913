#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstring>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/image_present.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11.h"
#include "platform/services/resources.h"

namespace trombix {

SDL_Surface* load_surface(std::string_view resource) {
  AlphaPicture picture;
  try {
    picture = load_alpha_picture(resource);
  } catch (const std::exception&) {
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_LockSurface(surface);
  for (int y = 0; y < picture.height; ++y)
    std::memcpy(
        static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
        picture.pixels.data() + 4 * static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
        4 * static_cast<std::size_t>(picture.width));
  SDL_UnlockSurface(surface);
  return surface;
}

Point screen_position(SDL_Window* window) {
  Point p;
  if (!x11::window_position(window, p.x, p.y)) SDL_GetWindowPosition(window, &p.x, &p.y);
  return p;
}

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

namespace {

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
    on_x_ = x11::connection_of(window_) != nullptr;
    changed_.reserve(8);
    set_x11_name(options.title);
    if (!options.utility) {
      set_icons();
      startup_id_ = platform_.take_startup_id();
      x11::begin_startup(window_, startup_id_);
    }
    // Kept above the window it belongs to, and minimised with it.
    if (options.transient_for) {
      if (SDL_Window* owner = SDL_GetWindowFromID(*options.transient_for))
        SDL_SetWindowModalFor(window_, owner);
    }
  }
  ~SdlWindow() override {
    image_.reset();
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
    // The launch is complete once the machine is on the screen.
    if (!startup_id_.empty()) x11::end_startup(window_, std::exchange(startup_id_, std::string()));
  }
  // A hidden window's image is memory shared with the server for nothing: it goes, and the
  // next present after a show makes one anew (a window that could have none keeps SDL's way).
  void hide() override {
    SDL_HideWindow(window_);
    if (image_) {
      image_.reset();
      image_checked_ = false;
    }
  }
  bool visible() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
  void minimize() override { SDL_MinimizeWindow(window_); }
  void restore() override { SDL_RestoreWindow(window_); }
  void raise() override { SDL_RaiseWindow(window_); }
  void activate(const std::string& startup_id) override {
    if (!x11::activate(window_, startup_id)) SDL_RaiseWindow(window_);
  }
  void focus() override { SDL_SetWindowInputFocus(window_); }

  // Our pixels are those of a window on an X display of 24 bits: at the factor 1 the toolkit
  // draws them in the image of the window's own that the X server is handed (see frame()),
  // else each area is a plain copy of its rows (every pixel as a block at a larger factor)
  // into that image, converted on the way for a window of 16 or 30 bits; only the changed
  // rectangles are shown. Off X, and for a window no image can be had for, SDL's
  // window surface takes them, with SDL's conversion for surfaces of other formats.
  void present(const Bitmap& back_buffer, std::span<const Rect> areas) override {
    if (areas.empty()) return;
    const int factor = platform_.scale_factor();
    if (x11::ImagePresenter* image = fitted_image()) {
      if (back_buffer.data() == image->pixels()) {
        clip_areas(areas, image->width(), image->height());
        // A frame composed is most often followed by another (a roll's, a repaint's): the
        // server's notice lets that one find this read without a round trip.
        image->put(changed_, std::exchange(composed_, false));
        return;
      }
      copy_areas(back_buffer, areas,
                 Target{image->pixels(), image->pitch(), image->width(), image->height(), &image->layout()},
                 factor);
      image->put(changed_);
      return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    if (back_buffer.data() == target->pixels) {
      clip_areas(areas, target->w, target->h);
    } else if (target->format->format == SDL_PIXELFORMAT_RGB888) {
      if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
      copy_areas(back_buffer, areas,
                 Target{static_cast<std::uint8_t*>(target->pixels), target->pitch, target->w, target->h,
                        &our_layout_},
                 factor);
      if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
      convert_areas(back_buffer, areas, target, factor);
    }
    if (!changed_.empty())
      SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
  }

  // At the factor 1 the toolkit draws straight into the image of an X window of our pixels,
  // and where SDL's window surface has them and its update waits until the display has them
  // (the dummy driver's), into that surface. A hidden window has no image, and gets none for
  // being painted: the toolkit paints it on pixels of its own until it shows.
  Bitmap* frame() override {
    if (platform_.scale_factor() != 1) return nullptr;
    if (on_x_ && !visible()) return nullptr;
    if (x11::ImagePresenter* image = fitted_image()) {
      if (!image->layout().ours() || image->pitch() != image->width() * Bitmap::kBytesPerPixel)
        return nullptr;
      return frame_over(reinterpret_cast<std::uint32_t*>(image->pixels()), image->width(), image->height());
    }
    if (on_x_) return nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface) ||
        surface->pitch != surface->w * Bitmap::kBytesPerPixel)
      return nullptr;
    return frame_over(static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h);
  }

  // Composing in the image waits until the server has read it; the put of what is composed
  // asks for the server's notice.
  void settle_frame() override {
    if (!image_ || image_->pixels() != frame_.data()) return;
    image_->settle();
    composed_ = true;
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

  // Window pixels of the layout, in rows of pitch bytes.
  struct Target {
    std::uint8_t* pixels;
    int pitch;
    int width;
    int height;
    const PixelLayout* layout;
    std::uint8_t* at(int x, int y) const {
      return pixels + static_cast<std::ptrdiff_t>(y) * pitch +
             static_cast<std::ptrdiff_t>(x) * layout->bytes_per_pixel();
    }
  };

  // The presenter of the X window, its image the window's size; null off X and where no
  // image can be had (SDL's surface from then on).
  x11::ImagePresenter* fitted_image() {
    if (!image_checked_) {
      image_checked_ = true;
      image_ = x11::ImagePresenter::create(window_);
    }
    if (!image_) return nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!image_->fit(w, h)) image_.reset();
    return image_.get();
  }

  Bitmap* frame_over(std::uint32_t* pixels, int width, int height) {
    if (frame_.words(0) != pixels || frame_.width() != width || frame_.height() != height)
      frame_ = Bitmap::over(pixels, width, height);
    return &frame_;
  }

  // The areas, drawn in place, clipped to the window: changed_ becomes them.
  void clip_areas(std::span<const Rect> areas, int width, int height) {
    changed_.clear();
    for (const Rect& area : areas) {
      const Rect on = area.intersect(Rect::from_size(0, 0, width, height));
      if (!on.empty()) changed_.push_back(SDL_Rect{on.left, on.top, on.width(), on.height()});
    }
  }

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
        write_pixels(back_buffer.row(on.top) + on.left * Bitmap::kBytesPerPixel, back_buffer.stride(),
                     on.width(), on.height(), *to.layout, 1, to.at(on.left, on.top), to.pitch, scratch_);
        changed_.push_back(SDL_Rect{on.left, on.top, on.width(), on.height()});
        continue;
      }
      const Rect wanted =
          Rect::from_size(r.left * factor, r.top * factor, r.width() * factor, r.height() * factor);
      if (window.intersect(wanted) != wanted) continue;
      write_pixels(back_buffer.row(r.top) + r.left * Bitmap::kBytesPerPixel, back_buffer.stride(), r.width(),
                   r.height(), *to.layout, factor, to.at(wanted.left, wanted.top), to.pitch, scratch_);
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

  // The program's icon for the taskbar and the window manager, in each size drawn for it (the
  // resource "trombix" is the one of 128 pixels); none that is missing.
  void set_icons() {
    std::vector<x11::IconPicture> icons;
    for (const char* name : {"trombix16", "trombix32", "trombix48", "trombix64", "trombix"}) {
      SDL_Surface* picture = load_surface(name);
      if (!picture) continue;
      if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0)) {
        x11::IconPicture icon{argb->w, argb->h, {}};
        icon.argb.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y)
          std::memcpy(
              icon.argb.data() + static_cast<std::ptrdiff_t>(y) * argb->w,
              static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
              static_cast<std::size_t>(argb->w) * 4);
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        icons.push_back(std::move(icon));
      }
      SDL_FreeSurface(picture);
    }
    if (x11::set_icons(window_, icons)) return;
    // Off X, SDL's one icon, the largest.
    if (SDL_Surface* picture = load_surface("trombix")) {
      SDL_SetWindowIcon(window_, picture);
      SDL_FreeSurface(picture);
    }
  }

  SdlPlatform& platform_;
  SDL_Window* window_ = nullptr;
  Size size_;
  std::optional<Point> placed_;
  // The launcher's startup notification, until the window is first shown.
  std::string startup_id_;
  std::function<bool(Point)> move_test_;
  // The rectangles of a present, on the screen; kept for the next present.
  std::vector<SDL_Rect> changed_;
  SDL_Surface* source_ = nullptr;
  std::unique_ptr<x11::ImagePresenter> image_;
  bool image_checked_ = false;
  const PixelLayout our_layout_ = PixelLayout::of_our_words();
  // A converted row between its copies at a larger factor.
  std::vector<std::uint8_t> scratch_;
  // The memory the window is shown from, as the bitmap the toolkit draws on.
  Bitmap frame_;
  bool on_x_ = false;
  // Something was composed in the image since its last put.
  bool composed_ = false;
};

}  // namespace

std::unique_ptr<PlatformWindow> make_sdl_window(SdlPlatform& platform, const WindowOptions& options) {
  return std::make_unique<SdlWindow>(platform, options);
}

}  // namespace trombix
