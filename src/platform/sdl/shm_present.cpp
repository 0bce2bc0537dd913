#include "platform/sdl/shm_present.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>

namespace trombix::x11 {

struct ShmPresenter::State {
  Display* display = nullptr;
  ::Window window = 0;
  Visual* visual = nullptr;
  GC gc = nullptr;
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
  bool attached = false;

  void release_image() {
    if (attached) {
      XShmDetach(display, &segment);
      // The server lets go of the segment before it is unmapped here.
      XSync(display, False);
      attached = false;
    }
    if (image) {
      image->data = nullptr;  // the segment's, not Xlib's
      XDestroyImage(image);
      image = nullptr;
    }
    if (segment.shmaddr) {
      shmdt(segment.shmaddr);
      segment.shmaddr = nullptr;
    }
  }
};

namespace {

// The server's refusal of the attachment (a server elsewhere cannot reach our memory).
bool attach_failed = false;
int note_attach_error(Display*, XErrorEvent*) {
  attach_failed = true;
  return 0;
}

}  // namespace

std::unique_ptr<ShmPresenter> ShmPresenter::create(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  Display* display = info.info.x11.display;
  if (!XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return nullptr;
  const Visual* v = attributes.visual;
  if (attributes.depth != 24 || !v || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
      v->blue_mask != 0xFF)
    return nullptr;
  auto state = std::make_unique<State>();
  state->display = display;
  state->window = info.info.x11.window;
  state->visual = attributes.visual;
  XGCValues values{};
  values.graphics_exposures = False;
  state->gc = XCreateGC(display, state->window, GCGraphicsExposures, &values);
  if (!state->gc) return nullptr;
  return std::unique_ptr<ShmPresenter>(new ShmPresenter(std::move(state)));
}

ShmPresenter::ShmPresenter(std::unique_ptr<State> state) : s_(std::move(state)) {}

ShmPresenter::~ShmPresenter() {
  s_->release_image();
  XFreeGC(s_->display, s_->gc);
  XFlush(s_->display);
}

bool ShmPresenter::fit(int width, int height) {
  if (s_->image && s_->image->width == width && s_->image->height == height) return true;
  s_->release_image();
  if (width <= 0 || height <= 0) return false;
  XImage* image = XShmCreateImage(s_->display, s_->visual, 24, ZPixmap, nullptr, &s_->segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return false;
  s_->image = image;
  // Our words are little-endian blue, green, red, and so must the image's pixels be.
  if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
    s_->release_image();
    return false;
  }
  s_->segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (s_->segment.shmid < 0) {
    s_->release_image();
    return false;
  }
  void* memory = shmat(s_->segment.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(s_->segment.shmid, IPC_RMID, nullptr);
    s_->release_image();
    return false;
  }
  s_->segment.shmaddr = static_cast<char*>(memory);
  // Its pages come in now, while the window is made, rather than at its first frame.
  std::memset(memory, 0, static_cast<std::size_t>(image->bytes_per_line) * height);
  s_->segment.readOnly = True;
  image->data = s_->segment.shmaddr;
  // Whether the server takes the segment is known only from its answer: wait for it once.
  XSync(s_->display, False);
  attach_failed = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(note_attach_error);
  const bool sent = XShmAttach(s_->display, &s_->segment);
  XSync(s_->display, False);
  XSetErrorHandler(previous);
  // Gone with the last detachment, ours or the server's, even should the program die.
  shmctl(s_->segment.shmid, IPC_RMID, nullptr);
  if (!sent || attach_failed) {
    s_->release_image();
    return false;
  }
  s_->attached = true;
  return true;
}

int ShmPresenter::width() const { return s_->image ? s_->image->width : 0; }
int ShmPresenter::height() const { return s_->image ? s_->image->height : 0; }
int ShmPresenter::pitch() const { return s_->image ? s_->image->bytes_per_line : 0; }
std::uint8_t* ShmPresenter::pixels() { return reinterpret_cast<std::uint8_t*>(s_->segment.shmaddr); }

void ShmPresenter::put(std::span<const SDL_Rect> rects) {
  if (!s_->attached || rects.empty()) return;
  // Without a notice of the end: each would be an event to read, and to allocate for.
  for (const SDL_Rect& r : rects) {
    XShmPutImage(s_->display, s_->window, s_->gc, s_->image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                 static_cast<unsigned>(r.h), False);
  }
  // Sent at once, with one write. XFlush would then read the connection as well, twice, for
  // events nobody waits for here: the event pump reads it.
  LockDisplay(s_->display);
  _XSend(s_->display, nullptr, 0);
  UnlockDisplay(s_->display);
}

}  // namespace trombix::x11
