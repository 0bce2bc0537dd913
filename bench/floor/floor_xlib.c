/* The floor of a start on plain Xlib: one borderless window of the given size, named as a
 * window manager sees names, mapped, one frame put from client memory at its first exposure,
 * and then nothing but waiting until the end. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int w = atoi(argv[1]), h = atoi(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) return 1;
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const Window win = XCreateSimpleWindow(d, root, (DisplayWidth(d, screen) - w) / 2,
                                         (DisplayHeight(d, screen) - h) / 2, (unsigned)w, (unsigned)h, 0, 0, 0);
  static const char name[] = "floor Xlib";
  XChangeProperty(d, win, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, (const unsigned char*)name, (int)strlen(name));
  /* No decorations: the hints SDL sets for a borderless window. */
  const long motif[5] = {2, 0, 0, 0, 0};
  const Atom motif_atom = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, win, motif_atom, motif_atom, 32, PropModeReplace, (const unsigned char*)motif, 5);
  XSelectInput(d, win, ExposureMask);
  XMapWindow(d, win);
  Visual* visual = DefaultVisual(d, screen);
  char* pixels = malloc((size_t)w * (size_t)h * 4);
  if (!pixels) return 1;
  memset(pixels, 0x40, (size_t)w * (size_t)h * 4);
  XImage* image = XCreateImage(d, visual, (unsigned)DefaultDepth(d, screen), ZPixmap, 0, pixels, (unsigned)w,
                               (unsigned)h, 32, 0);
  const GC gc = DefaultGC(d, screen);
  int shown = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == Expose && !shown) {
      XPutImage(d, win, gc, image, 0, 0, 0, 0, (unsigned)w, (unsigned)h);
      XFlush(d);
      shown = 1;
    }
  }
}
