// The program's windows as SDL windows on X, drawn at the platform's scale factor.
#pragma once

#include <memory>
#include <string_view>

#include "base/geometry.h"
#include "platform/platform.h"

struct SDL_Surface;
struct SDL_Window;

namespace trombix {

class SdlPlatform;

std::unique_ptr<PlatformWindow> make_sdl_window(SdlPlatform& platform, const WindowOptions& options);

// A picture resource as an SDL surface, with its alpha; null when missing or unreadable.
SDL_Surface* load_surface(std::string_view resource);
// The screen position of the window's client origin.
Point screen_position(SDL_Window* window);
// The surface with every pixel as a block of factor x factor; null when SDL refuses.
SDL_Surface* enlarged(SDL_Surface* picture, int factor);

}  // namespace trombix
