// The entry of the sound module: the one symbol it exports.
#include <type_traits>

#include "platform/sdl/sound/sdl_sound.h"
#include "platform/soundmodule/sound_module.h"

// The one symbol it exports, under the name that carries the build's mark.
extern "C" __attribute__((visibility("default"))) trombix::SoundDevice* trombix_open_sound(
    trombix::SoundResources resources) __asm__(TROMBIX_OPEN_SOUND_SYMBOL);

trombix::SoundDevice* trombix_open_sound(trombix::SoundResources resources) {
  return trombix::open_sdl_sound(resources).release();
}

static_assert(std::is_same_v<decltype(&trombix_open_sound), trombix::OpenSound>,
              "the entry is what the program looks it up as");
