#include <SDL.h>

#include <cstdio>

#include "platform/sdl/sdl_platform.h"

namespace trombix {

void SdlPlatform::show_error(const std::string& message) {
  // Without a way to show the box the message at least reaches the terminal.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "TROMBIX", message.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "trombix: %s\n", message.c_str());
  }
}

}  // namespace trombix
