#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/platform.h"

namespace trombix {

// The sound of the SDL backend is a module of its own, loaded while the program starts:
// SDL_mixer and FluidSynth bring some forty libraries with them, and loading those before
// the program's first line kept the window back by as long as the loading took. Only this
// function crosses between the program and the module.

// The bytes of the resource of that name (the WAVE effects); empty when there is none. The
// program holds the resources and lends the module its lookup.
using SoundResources = std::optional<std::span<const std::uint8_t>> (*)(std::string_view name);

// The module's one exported function: the sound device, with the audio device opened when
// there is one. The caller owns what it returns (never null).
using OpenSound = SoundDevice* (*)(SoundResources resources);
// The entry's name carries the build's mark (a digest of the version, the compiler and what
// crosses between the two): a module of another build, whose classes may be laid out
// otherwise, has no entry of this name and is not used.
#define TROMBIX_OPEN_SOUND_SYMBOL "trombix_open_sound_" TROMBIX_SOUND_INTERFACE
inline constexpr const char* kOpenSoundSymbol = TROMBIX_OPEN_SOUND_SYMBOL;

// The module's file name; it lies beside the program in a build, and in the program's
// library folder (/usr/lib/trombix/ for /usr/games/trombix) once installed.
inline constexpr const char* kSoundModuleFile = "trombix-sound.so";
inline constexpr const char* kInstalledSoundModuleFolder = "../lib/trombix";

}  // namespace trombix
