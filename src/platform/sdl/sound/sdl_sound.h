#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/soundmodule/sound_module.h"

namespace trombix {

// The effects through SDL_mixer, one at a time on a single channel, and the drum roll through
// FluidSynth with a General MIDI soundfont, rendered into the same audio stream. Without a
// soundfont the effects still play and the music stays silent.
//
// An open audio device mixes its stream many times a second even when all is silent, so the
// device closes after a few seconds of silence and opens again on the next request, which
// then starts late by the time the device takes to open, from its first sample.
//
// Without an audio device the game goes on silent. A device that goes away while the game
// runs (SDL reports it removed) is closed, with one line on stderr; the requests that follow
// try to open one again, at most once every few seconds, so that sound comes back with the
// device and a missing one costs next to nothing per effect. Trying is silent; a device that
// opens again says so in one line.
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
  // SDL's id of the audio device that is open; 0 while there is none.
  virtual std::uint32_t audio_device() const = 0;
};

// The least time between two tries to open the audio device while there is none; a try that
// takes long to fail waits a hundred times its own length.
inline constexpr std::uint64_t kAudioRetryMs = 3000;

// How long the device stays open without a sound (milliseconds).
inline constexpr std::uint64_t kAudioSilenceMs = 5000;

// Opens SDL's audio and SDL_mixer on the default output, in the stream format the synthesiser
// writes; false, with the reason in failure, when there is no device.
bool open_sdl_audio(std::string& failure);
// Closes what open_sdl_audio opened.
void close_sdl_audio();

// How the device reaches the sound card, and the clock its tries go by (milliseconds); a test
// puts its own in their place. The silence after which the device closes goes by the real
// clock.
struct AudioSeams {
  std::function<bool(std::string& failure)> open = open_sdl_audio;
  std::function<std::uint64_t()> now_ms;  // SDL's ticks when empty
  std::uint64_t silence_ms = kAudioSilenceMs;
};

// The device, with the audio device opened when there is one. The first of soundfonts that
// loads serves the music; empty looks in the places where Debian installs General MIDI sets.
// The soundfont starts loading, on a thread of its own, when an audio device first opens; the
// music requests wait for it.
// The effects are the WAVE resources that resources finds.
std::unique_ptr<SdlSound> open_sdl_sound(SoundResources resources,
                                         const std::vector<std::string>& soundfonts = {},
                                         AudioSeams seams = {});

// Sends SDL's report that the audio device of that id was removed, as SDL's audio drivers send
// it when a device is unplugged: how a test takes a device away. False when SDL takes no events.
bool send_audio_removed(std::uint32_t device, bool capture = false);

}  // namespace trombix
