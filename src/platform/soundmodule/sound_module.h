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
inline constexpr const char* kOpenSoundSymbol = "trombix_open_sound";

// The module's file name; it lies beside the program in a build, and in the program's
// library folder (/usr/lib/trombix/ for /usr/games/trombix) once installed.
inline constexpr const char* kSoundModuleFile = "trombix-sound.so";
inline constexpr const char* kInstalledSoundModuleFolder = "../lib/trombix";

}  // namespace trombix
