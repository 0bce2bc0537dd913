#pragma once
#include <fluidsynth.h>

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace trombix {

// The drum roll plays on the General MIDI drum channel alone, which takes its sounds from the
// percussion kits (bank 128) of the soundfont. A General MIDI set holds some 6 MB of samples of
// which the kits use a tenth.

// What a MIDI file plays on the General MIDI drum channel (the tenth): the kits its program
// changes there choose, with the first kit, which plays before any change and stands in for a
// kit the soundfont lacks; and the keys it strikes. Empty when the bytes are no Standard MIDI
// File this can read.
struct DrumNeeds {
  std::set<int> kits{0};
  std::set<int> keys;
};
std::optional<DrumNeeds> drum_needs(std::span<const char> midi);

// The SoundFont 2 file at path cut down to its percussion kits: their presets, instruments and
// samples, and of the sample data only what those samples play from, in memory. Each kept
// stretch of sample data keeps its neighbourhood, so the kits sound exactly as from the whole
// file. With needs, only the kits named there and of those only the zones that sound one of its
// keys: what that MIDI file plays sounds exactly as from the whole file, other keys and kits
// not at all; a font with none of the kits named keeps every kit. Empty when the file is no
// SoundFont 2 file this can read or holds no kit.
std::optional<std::vector<char>> percussion_soundfont(const std::string& path,
                                                      const std::optional<DrumNeeds>& needs = std::nullopt);

// The settings the drum roll's synthesiser is made with.
void configure_drum_synth(fluid_settings_t* settings);

// Loads the soundfont at path into the synthesiser, only its kits (of those only what needs
// asks for, when given) when percussion_soundfont makes them out, the whole file otherwise.
// FluidSynth's id of the font, or FLUID_FAILED.
int load_drum_soundfont(fluid_synth_t* synth, const std::string& path,
                        const std::optional<DrumNeeds>& needs = std::nullopt);

}  // namespace trombix
