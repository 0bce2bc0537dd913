#include "platform/sdl/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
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
