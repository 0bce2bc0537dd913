#include "platform/sdl/start_failure.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace trombix {

int report_start_failure(const std::string& message, const std::function<bool(const std::string&)>& own_box) {
  std::fprintf(stderr, "trombix: %s\n", message.c_str());
  std::fflush(stderr);
  // Without a display there is nobody to show a box to; a display that cannot be opened
  // makes both boxes fail at once.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return 1;
  bool shown = false;
  if (own_box) {
    try {
      shown = own_box(message);
    } catch (const std::exception&) {
      shown = false;
    }
  }
  // SDL's box is drawn by Xlib alone, with the server's own fonts, and needs no video
  // subsystem: it shows where the program's windows cannot.
  if (!shown) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TROMBIX", message.c_str(), nullptr);
  return 1;
}

}  // namespace trombix
