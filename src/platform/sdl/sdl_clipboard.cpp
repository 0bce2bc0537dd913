#include <SDL.h>

#include "platform/sdl/sdl_platform.h"

namespace trombix {

namespace {

// SDL hands out a copy that the caller frees; an empty one when there is nothing or on failure.
std::string take(char* text) {
  if (!text) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

}  // namespace

// On X11 SDL owns the selections for us and answers other programs' requests for them from
// its event queue, so they stay readable while the game runs.
void SdlPlatform::set_clipboard_text(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

std::string SdlPlatform::clipboard_text() { return take(SDL_GetClipboardText()); }

void SdlPlatform::set_primary_selection(const std::string& utf8) {
  SDL_SetPrimarySelectionText(utf8.c_str());
}

std::string SdlPlatform::primary_selection() { return take(SDL_GetPrimarySelectionText()); }

}  // namespace trombix
