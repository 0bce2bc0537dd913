#pragma once
#include <memory>

#include "platform/platform.h"

namespace trombix {

// The sound of the SDL platform. The sound module is loaded on a thread of its own while the
// program goes on starting; the first request waits for that and opens the audio device.
// Without the module, or where it does not load, the game goes on silent and says so once.
std::unique_ptr<SoundDevice> load_sdl_sound();

}  // namespace trombix
