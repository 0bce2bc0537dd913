#pragma once
#include <fluidsynth.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trombix {

// The drum roll plays on the General MIDI drum channel alone, which takes its sounds from the
// percussion kits (bank 128) of the soundfont. A General MIDI set holds some 6 MB of samples of
// which the kits use a tenth.

// The SoundFont 2 file at path cut down to its percussion kits: their presets, instruments and
// samples, and of the sample data only what those samples play from, in memory. Each kept
// stretch of sample data keeps its neighbourhood, so the kits sound exactly as from the whole
// file. Empty when the file is no SoundFont 2 file this can read or holds no kit.
std::optional<std::vector<char>> percussion_soundfont(const std::string& path);

// The settings the drum roll's synthesiser is made with.
void configure_drum_synth(fluid_settings_t* settings);

// Loads the soundfont at path into the synthesiser, only its kits when percussion_soundfont
// makes them out, the whole file otherwise. FluidSynth's id of the font, or FLUID_FAILED.
int load_drum_soundfont(fluid_synth_t* synth, const std::string& path);

}  // namespace trombix
