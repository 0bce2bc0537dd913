#include "platform/sdl/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace trombix::x11 {

void set_window_name(SDL_Window* window, const std::string& utf8_title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char* list[] = {const_cast<char*>(utf8_title.c_str())};
  XTextProperty prop;
  // Latin-1 STRING where the text allows it, compound text otherwise.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &prop) != Success) return;
  XSetWMName(display, info.info.x11.window, &prop);
  XSetWMIconName(display, info.info.x11.window, &prop);
  XFree(prop.value);
  XFlush(display);
}

}  // namespace trombix::x11

namespace trombix::x11 {

namespace {

// Whether the running window manager announces the hint in _NET_SUPPORTED.
bool supported(Display* display, ::Window root, const char* hint) {
  const Atom wanted = XInternAtom(display, hint, False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      !data) {
    return false;
  }
  bool found = false;
  const Atom* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  XFree(data);
  return found;
}

}  // namespace

bool wm_moves_windows(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  return supported(display, DefaultRootWindow(display), "_NET_WM_MOVERESIZE");
}

bool move_window(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XMoveWindow(info.info.x11.display, info.info.x11.window, x, y);
  XFlush(info.info.x11.display);
  return true;
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool window_position(SDL_Window* window, int& x, int& y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  ::Window child;
  return XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &x, &y,
                               &child) != 0;
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool query_pointer(SDL_Window* window, int& x, int& y, bool& left_held) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  ::Window root_return, child;
  int win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root_return, &child, &x, &y, &win_x, &win_y, &mask)) {
    return false;
  }
  left_held = (mask & Button1Mask) != 0;
  return true;
}

}  // namespace trombix::x11
