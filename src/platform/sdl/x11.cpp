#include "platform/sdl/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "platform/sdl/xsettings.h"

namespace trombix::x11 {

namespace {

// The X display and window behind an SDL window; none for no window or one not on X.
struct XWindow {
  Display* display;
  ::Window window;
};

std::optional<XWindow> x_window(SDL_Window* window) {
  if (!window) return std::nullopt;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return XWindow{info.info.x11.display, info.info.x11.window};
}

}  // namespace

void set_window_name(SDL_Window* window, const std::string& utf8_title) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return;
  Display* display = xw->display;
  char* list[] = {const_cast<char*>(utf8_title.c_str())};
  XTextProperty prop;
  // Latin-1 STRING where the text allows it, compound text otherwise.
  if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &prop) != Success) return;
  XSetWMName(display, xw->window, &prop);
  XSetWMIconName(display, xw->window, &prop);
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

// The window that a window property names (a WINDOW of format 32), 0 for none. A window that
// is gone makes the server answer with an error, which handler, put in for the request alone,
// takes: it is no fault of the program's.
int quiet(Display*, XErrorEvent*) { return 0; }

::Window window_property(Display* display, ::Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  XSync(display, False);
  const XErrorHandler before = XSetErrorHandler(quiet);
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data) {
    if (type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  XSync(display, False);
  XSetErrorHandler(before);
  return named;
}

// Whether a window manager runs that announces itself as the EWMH asks: the root names its
// check window, and that window, which lives as long as the manager's connection, names
// itself. A manager that was killed leaves the root's announcement behind, naming a window
// that is gone.
bool wm_alive(Display* display, ::Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window announced = window_property(display, root, check);
  return announced != 0 && window_property(display, announced, check) == announced;
}

}  // namespace

bool wm_moves_windows(SDL_Window* window) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  Display* display = xw->display;
  const ::Window root = DefaultRootWindow(display);
  return wm_alive(display, root) && supported(display, root, "_NET_WM_MOVERESIZE");
}

bool move_window(SDL_Window* window, int x, int y) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  XMoveWindow(xw->display, xw->window, x, y);
  XFlush(xw->display);
  return true;
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool window_position(SDL_Window* window, int& x, int& y) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  Display* display = xw->display;
  ::Window child;
  return XTranslateCoordinates(display, xw->window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool query_pointer(SDL_Window* window, int& x, int& y, bool& left_held) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  Display* display = xw->display;
  ::Window root_return, child;
  int win_x = 0, win_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root_return, &child, &x, &y, &win_x, &win_y,
                     &mask)) {
    return false;
  }
  left_held = (mask & Button1Mask) != 0;
  return true;
}

}  // namespace trombix::x11

namespace trombix::x11 {

namespace {

// The time the launcher put into the id ("..._TIME<server time>"), 0 without one.
unsigned long startup_time(const std::string& id) {
  const std::size_t at = id.rfind("_TIME");
  if (at == std::string::npos) return 0;
  return std::strtoul(id.c_str() + at + 5, nullptr, 10);
}

unsigned long user_time(Display* display, ::Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long time = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_USER_TIME", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data) {
    if (count == 1 && format == 32) time = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  return time;
}

void set_startup_property(Display* display, ::Window window, const std::string& id) {
  XChangeProperty(display, window, XInternAtom(display, "_NET_STARTUP_ID", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
}

// Ends the launcher's startup notification: the "remove" message of the startup notification
// protocol, sent to the root window in pieces of 20 bytes.
void send_startup_end(Display* display, ::Window window, const std::string& id) {
  std::string message = "remove: ID=";
  for (const char c : id) {
    if (c == ' ' || c == '"' || c == '\\') message += '\\';
    message += c;
  }
  message += '\0';
  const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
  for (std::size_t at = 0; at < message.size(); at += 20) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = at == 0 ? begin : more;
    ev.xclient.format = 8;
    std::memcpy(ev.xclient.data.b, message.data() + at, std::min<std::size_t>(20, message.size() - at));
    XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &ev);
  }
}

}  // namespace

bool activate(SDL_Window* window, const std::string& startup_id) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  Display* display = xw->display;
  const ::Window xwindow = xw->window;
  unsigned long time = startup_time(startup_id);
  if (!startup_id.empty()) set_startup_property(display, xwindow, startup_id);
  if (time == 0) time = user_time(display, xwindow);
  XRaiseWindow(display, xwindow);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xwindow;
  ev.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 1;  // asked for by an application
  ev.xclient.data.l[1] = static_cast<long>(time);
  ev.xclient.data.l[2] = 0;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  if (!startup_id.empty()) send_startup_end(display, xwindow, startup_id);
  XFlush(display);
  return true;
}

void begin_startup(SDL_Window* window, const std::string& startup_id) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw || startup_id.empty()) return;
  set_startup_property(xw->display, xw->window, startup_id);
  // The launch is the player's last act towards the window until its first input: the
  // window manager weighs it against the focus of what the player did since.
  if (const unsigned long time = startup_time(startup_id)) {
    const long value = static_cast<long>(time);
    XChangeProperty(xw->display, xw->window, XInternAtom(xw->display, "_NET_WM_USER_TIME", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
  }
}

void end_startup(SDL_Window* window, const std::string& startup_id) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw || startup_id.empty()) return;
  send_startup_end(xw->display, xw->window, startup_id);
  XFlush(xw->display);
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool screen_size(SDL_Window* window, int& width, int& height) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return false;
  XWindowAttributes root;
  if (!XGetWindowAttributes(xw->display, DefaultRootWindow(xw->display), &root)) {
    return false;
  }
  width = root.width;
  height = root.height;
  return true;
}

}  // namespace trombix::x11

namespace trombix::x11 {

namespace {

struct ErrorKind {
  unsigned char error = 0;
  unsigned char request = 0;
  unsigned char minor = 0;
};

// The kinds already written. Xlib calls the handler on the thread that reads the reply, which
// for SDL's display is the event loop's; a kind written twice would be harmless anyway. Past
// the last place nothing more is written: a flood of new kinds does not fill the log.
ErrorKind seen[64];
std::size_t seen_count = 0;

bool first_of_its_kind(const XErrorEvent& e) {
  for (std::size_t i = 0; i < seen_count; ++i) {
    if (seen[i].error == e.error_code && seen[i].request == e.request_code && seen[i].minor == e.minor_code) {
      return false;
    }
  }
  if (seen_count == sizeof seen / sizeof seen[0]) return false;
  seen[seen_count++] = ErrorKind{e.error_code, e.request_code, e.minor_code};
  return true;
}

// Only local look-ups here: a request to the server from inside the handler is not allowed.
int log_and_go_on(Display* display, XErrorEvent* e) {
  if (!first_of_its_kind(*e)) return 0;
  char text[160] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  char request[80] = "";
  if (e->request_code < 128) {
    char number[8];
    std::snprintf(number, sizeof number, "%d", e->request_code);
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
  }
  std::fprintf(stderr, "trombix: X error %s on request %d.%d%s%s%s, going on\n", text, e->request_code,
               e->minor_code, request[0] ? " (" : "", request, request[0] ? ")" : "");
  return 0;
}

}  // namespace

void survive_errors() { XSetErrorHandler(log_and_go_on); }

}  // namespace trombix::x11

namespace trombix::x11 {

void latin1_key_lookup(SDL_Window* window) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return;
  XkbSetXlibControls(xw->display, XkbLC_ForceLatin1Lookup, XkbLC_ForceLatin1Lookup);
}

}  // namespace trombix::x11

namespace trombix::x11 {

namespace {

std::optional<double> resource_dpi(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return std::nullopt;
  std::optional<double> dpi;
  XrmInitialize();
  if (XrmDatabase db = XrmGetStringDatabase(resources)) {
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
      char* end = nullptr;
      const double d = std::strtod(value.addr, &end);
      if (end != value.addr && d > 0) dpi = d;
    }
    XrmDestroyDatabase(db);
  }
  return dpi;
}

// The XSETTINGS manager's window scale, where a manager runs and sets one.
std::optional<int> settings_window_scale(Display* display) {
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  const ::Window manager = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
  if (manager == 0) return std::nullopt;
  const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The manager may be gone between the two requests: its error is no end of the game.
  if (XGetWindowProperty(display, manager, settings, 0, 1 << 16, False, settings, &type, &format, &count,
                         &after, &data) != Success ||
      !data) {
    return std::nullopt;
  }
  std::optional<int> scale;
  if (format == 8) {
    const std::optional<std::int32_t> v =
        xsettings_integer(std::span<const std::uint8_t>(data, count), "Gdk/WindowScalingFactor");
    if (v && *v >= 1) scale = *v;
  }
  XFree(data);
  return scale;
}

}  // namespace

Desktop read_desktop() {
  Desktop desktop;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return desktop;
  desktop.dpi = resource_dpi(display);
  desktop.window_scale = settings_window_scale(display);
  const int screen = DefaultScreen(display);
  desktop.depth = DefaultDepth(display, screen);
  XVisualInfo wanted{};
  wanted.screen = screen;
  wanted.depth = desktop.depth;
  int found = 0;
  if (XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask | VisualDepthMask, &wanted, &found)) {
    for (int i = 0; i < found; ++i)
      desktop.true_color =
          desktop.true_color || visuals[i].c_class == TrueColor || visuals[i].c_class == DirectColor;
    XFree(visuals);
  }
  XCloseDisplay(display);
  return desktop;
}

}  // namespace trombix::x11

namespace trombix::x11 {

void* connection_of(SDL_Window* window) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw) return nullptr;
  return xw->display;
}

bool events_waiting(void* connection) {
  return XEventsQueued(static_cast<Display*>(connection), QueuedAfterFlush) > 0;
}

int connection_fd(void* connection) { return ConnectionNumber(static_cast<Display*>(connection)); }

}  // namespace trombix::x11

namespace trombix::x11 {

bool set_icons(SDL_Window* window, const std::vector<IconPicture>& icons) {
  const std::optional<XWindow> xw = x_window(window);
  if (!xw || icons.empty()) return false;
  // Format 32 properties are handed to Xlib as longs, whatever their size.
  std::vector<long> data;
  for (const IconPicture& icon : icons) {
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (const std::uint32_t p : icon.argb) data.push_back(static_cast<long>(p));
  }
  XChangeProperty(xw->display, xw->window, XInternAtom(xw->display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
  XFlush(xw->display);
  return true;
}

}  // namespace trombix::x11

namespace trombix::x11 {

bool asks_for_other_screen(const char* display) {
  if (!display) return false;
  const char* colon = std::strrchr(display, ':');
  const char* dot = colon ? std::strchr(colon, '.') : nullptr;
  if (!dot) return false;
  char* end = nullptr;
  const long screen = std::strtol(dot + 1, &end, 10);
  return end != dot + 1 && *end == '\0' && screen > 0;
}

}  // namespace trombix::x11
