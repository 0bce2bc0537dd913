#include "platform/sdl/image_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <optional>
#include <vector>

namespace trombix::x11 {

struct ImagePresenter::State {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  int depth = 0;
  PixelLayout layout = PixelLayout::of_our_words();
  GC gc = nullptr;
  XImage* image = nullptr;
  // Shared memory is tried until the server refuses it once.
  bool try_shared = false;
  XShmSegmentInfo segment{};
  bool attached = false;
  // The image's pixels when they are not shared.
  std::vector<std::uint8_t> own;
  // The request of the last put from shared memory: the server has read all of them once it
  // has processed that one.
  unsigned long last_put = 0;

  void release_image() {
    if (attached) {
      XShmDetach(display, &segment);
      // The server lets go of the segment before it is unmapped here.
      XSync(display, False);
      attached = false;
    }
    if (image) {
      image->data = nullptr;  // the segment's or ours, not Xlib's
      XDestroyImage(image);
      image = nullptr;
    }
    if (segment.shmaddr) {
      shmdt(segment.shmaddr);
      segment.shmaddr = nullptr;
    }
    own.clear();
    own.shrink_to_fit();
  }

  // Our words are little-endian, and so must the image's pixels be.
  bool image_fits_layout() const {
    return image->bits_per_pixel == layout.bytes_per_pixel() * 8 && image->byte_order == LSBFirst;
  }

  bool fit_shared(int width, int height);
  bool fit_own(int width, int height);
};

namespace {

// The server's refusal of the attachment (a server elsewhere cannot reach our memory).
bool attach_failed = false;
int note_attach_error(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

// The bits of a pixel of the depth, as the server lays them out in a ZPixmap image.
int bits_per_pixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count && formats; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bits;
}

}  // namespace

std::unique_ptr<ImagePresenter> ImagePresenter::create(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
  Visual* v = attributes.visual;
  if (!v || (v->c_class != TrueColor && v->c_class != DirectColor)) return nullptr;
  const int bits = bits_per_pixel(display, attributes.depth);
  const std::optional<PixelLayout> layout =
      PixelLayout::of(bits / 8, static_cast<std::uint32_t>(v->red_mask),
                      static_cast<std::uint32_t>(v->green_mask), static_cast<std::uint32_t>(v->blue_mask));
  if (!layout || bits % 8 != 0) return nullptr;
  auto state = std::make_unique<State>();
  state->display = display;
  state->window = info.info.x11.window;
  state->visual = v;
  state->depth = attributes.depth;
  state->layout = *layout;
  state->try_shared = XShmQueryExtension(display);
  XGCValues values{};
  values.graphics_exposures = False;
  state->gc = XCreateGC(display, state->window, GCGraphicsExposures, &values);
  if (!state->gc) return nullptr;
  return std::unique_ptr<ImagePresenter>(new ImagePresenter(std::move(state)));
}

ImagePresenter::ImagePresenter(std::unique_ptr<State> state) : s_(std::move(state)) {}

ImagePresenter::~ImagePresenter() {
  s_->release_image();
  XFreeGC(s_->display, s_->gc);
  XFlush(s_->display);
}

bool ImagePresenter::fit(int width, int height) {
  if (s_->image && s_->image->width == width && s_->image->height == height) return true;
  s_->release_image();
  if (width <= 0 || height <= 0) return false;
  if (s_->try_shared) {
    if (s_->fit_shared(width, height)) return true;
    s_->try_shared = false;
  }
  return s_->fit_own(width, height);
}

bool ImagePresenter::State::fit_shared(int width, int height) {
  image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment,
                          static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return false;
  if (!image_fits_layout()) {
    release_image();
    return false;
  }
  const std::size_t bytes =
      static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) {
    release_image();
    return false;
  }
  void* memory = shmat(segment.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment.shmid, IPC_RMID, nullptr);
    release_image();
    return false;
  }
  segment.shmaddr = static_cast<char*>(memory);
  // Its pages come in now, while the window is made, rather than at its first frame.
  std::memset(memory, 0, bytes);
  segment.readOnly = True;
  image->data = segment.shmaddr;
  // Whether the server takes the segment is known only from its answer: wait for it once.
  XSync(display, False);
  attach_failed = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(note_attach_error);
  const bool sent = XShmAttach(display, &segment);
  XSync(display, False);
  XSetErrorHandler(previous);
  // Gone with the last detachment, ours or the server's, even should the program die.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!sent || attach_failed) {
    release_image();
    return false;
  }
  attached = true;
  return true;
}

bool ImagePresenter::State::fit_own(int width, int height) {
  image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                       static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) return false;
  if (!image_fits_layout()) {
    release_image();
    return false;
  }
  own.assign(static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height), 0);
  image->data = reinterpret_cast<char*>(own.data());
  return true;
}

bool ImagePresenter::shared() const { return s_->attached; }
int ImagePresenter::width() const { return s_->image ? s_->image->width : 0; }
int ImagePresenter::height() const { return s_->image ? s_->image->height : 0; }
int ImagePresenter::pitch() const { return s_->image ? s_->image->bytes_per_line : 0; }
const PixelLayout& ImagePresenter::layout() const { return s_->layout; }
std::uint8_t* ImagePresenter::pixels() {
  return s_->image ? reinterpret_cast<std::uint8_t*>(s_->image->data) : nullptr;
}

void ImagePresenter::put(std::span<const SDL_Rect> rects, bool notice) {
  if (!s_->image || rects.empty()) return;
  // A notice only where asked: each is an event to read, and to allocate for. The last put's
  // notice tells of all, as the server takes them in order.
  for (const SDL_Rect& r : rects) {
    const auto w = static_cast<unsigned>(r.w), h = static_cast<unsigned>(r.h);
    if (s_->attached) {
      const Bool last = notice && &r == &rects.back() ? True : False;
      XShmPutImage(s_->display, s_->window, s_->gc, s_->image, r.x, r.y, r.x, r.y, w, h, last);
      s_->last_put = NextRequest(s_->display) - 1;
    } else {
      XPutImage(s_->display, s_->window, s_->gc, s_->image, r.x, r.y, r.x, r.y, w, h);
    }
  }
  // Sent at once, with one write. XFlush would then read the connection as well, twice, for
  // events nobody waits for here: the event pump reads it.
  LockDisplay(s_->display);
  _XSend(s_->display, nullptr, 0);
  UnlockDisplay(s_->display);
}

// Without shared memory Xlib has written the pixels out before XPutImage returns.
void ImagePresenter::settle() {
  if (!s_->attached || LastKnownRequestProcessed(s_->display) >= s_->last_put) return;
  events_beside_notices(s_->display);
  if (LastKnownRequestProcessed(s_->display) >= s_->last_put) return;
  XSync(s_->display, False);
}

bool events_beside_notices(void* connection) {
  auto* display = static_cast<Display*>(connection);
  if (XEventsQueued(display, QueuedAfterReading) == 0) return false;
  // Those ahead of any other event: from the queue alone, without reading the connection
  // again. One behind another event goes with it to the event pump, which passes it over.
  const int base = XShmGetEventBase(display);
  if (base < 0) return true;
  XEvent e;
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XPeekEvent(display, &e);
    if (e.type != base + ShmCompletion) return true;
    XNextEvent(display, &e);
  }
  return false;
}

}  // namespace trombix::x11
