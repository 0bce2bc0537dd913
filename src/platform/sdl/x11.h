#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

// The few things SDL leaves undone on X11. Kept apart because Xlib's macros (None, Success,
// ...) collide with ordinary C++ names.
namespace trombix::x11 {

// Stores WM_NAME and WM_ICON_NAME properly encoded. SDL writes raw UTF-8 bytes under the
// Latin-1 type STRING, so tools that find a window by that name see the caption's no-break
// spaces garbled.
void set_window_name(SDL_Window* window, const std::string& utf8_title);

}  // namespace trombix::x11

namespace trombix::x11 {

// Whether a live window manager moves windows with the pointer on request
// (_NET_WM_MOVERESIZE, announced in _NET_SUPPORTED): asked at each move, since one that was
// killed leaves its announcement on the root window behind.
bool wm_moves_windows(SDL_Window* window);

// Moves the window's client origin to (x, y) on the screen without waiting for the window
// manager: SDL_SetWindowPosition waits up to 100 ms for the server's answer.
bool move_window(SDL_Window* window, int x, int y);

}  // namespace trombix::x11

namespace trombix::x11 {

// The screen position of the window's client origin, asked of the X server. SDL's own idea of
// it can be off under reparenting window managers (seen doubled for a borderless window).
bool window_position(SDL_Window* window, int& x, int& y);

}  // namespace trombix::x11

namespace trombix::x11 {

// The pointer's screen position and whether the left button is down, asked of the X server
// through the display of the window. SDL's own answer is cached and can be stale.
bool query_pointer(SDL_Window* window, int& x, int& y, bool& left_held);

}  // namespace trombix::x11

namespace trombix::x11 {

// Brings the window to the front with the focus as the user's request (_NET_ACTIVE_WINDOW from
// an application), with the time of that request: taken from the startup notification id's
// "_TIME" part, else the user's last input in the program (_NET_WM_USER_TIME). With an id it
// is also stored on the window (_NET_STARTUP_ID) and the launcher's notification is ended.
bool activate(SDL_Window* window, const std::string& startup_id);

// The launcher's startup notification of the first copy (its DESKTOP_STARTUP_ID): the window
// carries the id (_NET_STARTUP_ID) from before it is mapped, so the window manager knows the
// launch it belongs to, and the launch's time (the id's "_TIME" part) as the user's last time
// towards it (_NET_WM_USER_TIME); once the window is shown the notification ends with the
// "remove" message. Neither does anything for an empty id.
void begin_startup(SDL_Window* window, const std::string& startup_id);
void end_startup(SDL_Window* window, const std::string& startup_id);

}  // namespace trombix::x11

namespace trombix::x11 {

// The size of the X screen the window is on. Pointer barriers live in its coordinates, and the
// server refuses one that lies left of or above it.
bool screen_size(SDL_Window* window, int& width, int& height);

}  // namespace trombix::x11

namespace trombix::x11 {

// Takes over Xlib's error handler, process-wide, once SDL has opened the display: an X error
// is written to stderr once per kind (error, request) and the program goes on. Xlib's own
// handler, which SDL's ends in, prints the error and exits. SDL's short-lived handlers around
// requests it expects to fail still take their turn: they put back the handler they found.
void survive_errors();

}  // namespace trombix::x11

namespace trombix::x11 {

// Has Xlib's plain key lookup (XLookupString) on the window's display answer in Latin-1
// whatever the locale. SDL turns that answer from Latin-1 into UTF-8 for every key release,
// and for key presses without an input method; given the UTF-8 that a UTF-8 locale makes Xlib
// answer, its conversion yields four bytes without an end for a key like "ä", which SDL then
// reads past. The input method's own lookup of key presses, which the name box's text comes
// from, is not affected: it asks for Latin-1 itself.
void latin1_key_lookup(SDL_Window* window);

}  // namespace trombix::x11

namespace trombix::x11 {

// What the program asks of the desktop before it makes a window, read through a connection
// of its own to the display the environment names.
struct Desktop {
  // The Xft.dpi resource the desktop loaded into the display (xrdb); none when there is none
  // or it is no positive number.
  std::optional<double> dpi;
  // The XSETTINGS manager's Gdk/WindowScalingFactor, where one runs and sets it.
  std::optional<int> window_scale;
  // The screen's depth, and whether it has a visual of true colour at that depth (a screen of
  // 8 bits has a palette instead). 0 without a display.
  int depth = 0;
  bool true_color = false;
};
Desktop read_desktop();

}  // namespace trombix::x11

namespace trombix::x11 {

// The X connection of the window, as a handle for events_waiting(); null off X.
void* connection_of(SDL_Window* window);

// Whether events from the server wait on the connection, once what Xlib holds for it is sent:
// one read of the connection, where SDL's pump reads it four times whether or not anything
// came. Events already taken from the connection and not yet handed to SDL count too.
bool events_waiting(void* connection);

// The connection's socket, for poll().
int connection_fd(void* connection);

}  // namespace trombix::x11

namespace trombix::x11 {

// A picture of an icon: width x height pixels, each 0xAARRGGBB.
struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

// Gives the window manager and the taskbar the icon in every size at once (_NET_WM_ICON), so
// each shows the size drawn for it rather than one scaled; false off X.
bool set_icons(SDL_Window* window, const std::vector<IconPicture>& icons);

// Whether the display name (DISPLAY) asks for a screen of the server other than the first:
// ":0.1" does, ":0", ":0.0" and "host:1" do not.
bool asks_for_other_screen(const char* display);

}  // namespace trombix::x11
