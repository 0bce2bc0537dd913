#pragma once
#include <memory>

#include "platform/platform.h"

namespace trombix {

// The sound of the SDL platform, from the sound module. Loading the module (its forty-odd
// libraries) takes some milliseconds: begin_loading() starts it on a thread of its own, or else
// the first request loads it. The first request waits for the loading and opens the audio
// device. Without the module, or where it does not load, the game goes on silent and says so
// once.
class SdlSound : public SoundDevice {
 public:
  // Once; later calls do nothing.
  virtual void begin_loading() = 0;
};
std::unique_ptr<SdlSound> load_sdl_sound();

}  // namespace trombix
