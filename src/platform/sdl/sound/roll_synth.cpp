/*
 * Turns MIDI bytes held in memory into 16-bit stereo samples with FluidSynth, using the first
 * soundfont that loads. open has to succeed first, since the player and the rendering both need
 * its synthesiser. replace_player swaps players under the same lock that render takes, and render
 * writes to the stream while a player exists or the tail left by the last one is running down.
 */
#include "platform/sdl/sound/roll_synth.h"

#include <iterator>

#include "platform/sdl/sound/file_reader.h"

namespace trombix {
namespace {

// After the roll is closed the synthesiser renders a little longer, so released strokes
// fade out instead of being cut.
constexpr int kTailFrames = kRate;

const char* const kSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",        "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/soundfonts/default.sf2",
};

bool readable(const std::string& path) { return FileReader(path).is_open(); }

// FluidSynth reports on stderr by itself; the device says what matters in one line.
void quiet_fluidsynth() {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
}

}  // namespace

RollSynth::~RollSynth() {
  // Goes in reverse order of creation: the player uses the synthesiser, which uses the settings.
  // After a failed open some of these are still null.
  if (player) delete_fluid_player(player);
  if (synth) delete_fluid_synth(synth);
  if (settings) delete_fluid_settings(settings);
}

bool RollSynth::load_soundfont(const std::vector<std::string>& wanted,
                               const std::optional<DrumNeeds>& needs) {
  std::vector<std::string> candidates = wanted;
  // Paths from the caller replace the default and built-in ones; they are not tried ahead of them.
  if (candidates.empty()) {
    char* preset = nullptr;
    if (fluid_settings_dupstr(settings, "synth.default-soundfont", &preset) == FLUID_OK && preset) {
      candidates.emplace_back(preset);
      fluid_free(preset);
    }
    candidates.insert(candidates.end(), std::begin(kSoundfonts), std::end(kSoundfonts));
  }
  for (const std::string& path : candidates) {
    if (readable(path) && load_drum_soundfont(synth, path, needs) != FLUID_FAILED) return true;
  }
  return false;
}

bool RollSynth::open(const std::vector<std::string>& soundfonts, const std::optional<DrumNeeds>& needs) {
  quiet_fluidsynth();
  settings = new_fluid_settings();
  if (!settings) return false;
  configure_drum_synth(settings);
  synth = new_fluid_synth(settings);
  return synth && load_soundfont(soundfonts, needs);
}

bool RollSynth::sounding() {
  std::lock_guard<std::mutex> guard(lock);
  return player || tail_frames > 0;
}

void RollSynth::render(void* self, Uint8* stream, int len) {
  auto* m = static_cast<RollSynth*>(self);
  std::lock_guard<std::mutex> guard(m->lock);
  if (!m->player && m->tail_frames <= 0) return;
  // A frame is two samples of two bytes, so 4096 bytes make 1024 frames. At that size a tail of
  // 44100 lasts 44 calls and ends at -956, below zero.
  const int frames = len / static_cast<int>(kChannels * sizeof(Sint16));
  fluid_synth_write_s16(m->synth, frames, stream, 0, kChannels, stream, 1, kChannels);
  if (!m->player) m->tail_frames -= frames;
}

void RollSynth::replace_player(bool fresh) {
  std::lock_guard<std::mutex> guard(lock);
  if (player) {
    delete_fluid_player(player);
    player = nullptr;
    // Channel -1 stands for all channels. The tail starts only if there was a player, so closing
    // twice does not prolong it.
    fluid_synth_all_notes_off(synth, -1);
    tail_frames = kTailFrames;
  }
  if (!fresh || midi.empty()) return;
  player = new_fluid_player(synth);
  if (player && fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK) {
    delete_fluid_player(player);
    player = nullptr;
  }
}

}  // namespace trombix
