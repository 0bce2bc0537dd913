#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace trombix {

// The effects through SDL_mixer, one at a time on a single channel, and the drum roll through
// FluidSynth with a General MIDI soundfont, rendered into the same audio stream. Without a
// soundfont the effects still play and the music stays silent.
class SdlSound : public SoundDevice {
 public:
  // What the device is doing, for tests and diagnostics.
  // The effect that sounds now, in lower case; empty when none does.
  virtual std::string effect_playing() const = 0;
  virtual bool has_music() const = 0;
  virtual bool music_playing() const = 0;
  // Tempo in beats per minute and position in ticks of the open roll; 0 when none is open.
  virtual int music_bpm() const = 0;
  virtual int music_tick() const = 0;
};

// Opens the audio device; null when there is none. The first of soundfonts that loads serves
// the music; empty looks in the places where Debian installs General MIDI sets.
std::unique_ptr<SdlSound> open_sdl_sound(const std::vector<std::string>& soundfonts = {});

// The sound of the SDL platform: the real device, or a silent one where no audio device
// can be opened.
std::unique_ptr<SoundDevice> make_sdl_sound();

}  // namespace trombix
