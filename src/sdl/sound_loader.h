#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace trombix {

// The sound of the SDL platform. The sound module is loaded on a thread of its own while the
// program goes on starting; the first request waits for that and opens the audio device.
// Without the module, or where it does not load, the game goes on silent and says so once.
std::unique_ptr<SoundDevice> load_sdl_sound();

// Where the module of the program at that path is looked for, in turn: beside the program (a
// build), then in its installed library folder.
std::vector<std::string> sound_module_places(const std::string& program);

}  // namespace trombix
