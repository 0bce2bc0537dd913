#pragma once
#include <string>

namespace trombix {

// The SDL video driver to run on, given what SDL_VIDEODRIVER asks for (null or empty when it
// is not set). The machine and its companions stand at positions the program gives them and
// are moved by the window manager on request, which Wayland has no word for: wherever Wayland
// is asked for, alone or among others, the program runs on X11 (XWayland on a Wayland
// desktop). A driver asked for on purpose that is neither (the benchmarks' dummy driver)
// stays as asked, and so does a list of them with Wayland taken out.
std::string video_driver_for(const char* asked);

}  // namespace trombix
