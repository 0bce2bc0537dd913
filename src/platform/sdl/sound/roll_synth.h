// The drum roll's synthesiser: FluidSynth with the percussion kits of a General MIDI
// soundfont, rendering the roll's MIDI file into the audio stream.
#pragma once

#include <SDL.h>
#include <fluidsynth.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/sound/drum_soundfont.h"

namespace trombix {

inline constexpr int kRate = 44100;
inline constexpr int kChannels = 2;

// It outlives the audio devices it renders for.
struct RollSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  // Shared with the audio callback, which renders while holding the lock.
  std::mutex lock;
  fluid_player_t* player = nullptr;
  int tail_frames = 0;

  std::vector<char> midi;  // the open roll's file
  bool started = false;

  RollSynth() = default;
  RollSynth(const RollSynth&) = delete;
  RollSynth& operator=(const RollSynth&) = delete;
  ~RollSynth();

  // The synthesiser with its soundfont; false when there is none. What the roll plays from
  // is read whole, so the file may go away afterwards. With needs, only what they name of the
  // kits is loaded (see percussion_soundfont).
  bool open(const std::vector<std::string>& soundfonts, const std::optional<DrumNeeds>& needs = std::nullopt);
  // Whether the roll or the fading strokes after it still sound.
  bool sounding();
  // Runs on the audio thread: the roll goes into the stream first, the effect is mixed over it.
  static void render(void* self, Uint8* stream, int len);
  // Puts a player at the beginning of the open roll in place of the current one, or none;
  // the audio callback waits meanwhile.
  void replace_player(bool fresh);

 private:
  bool load_soundfont(const std::vector<std::string>& wanted, const std::optional<DrumNeeds>& needs);
};

}  // namespace trombix
