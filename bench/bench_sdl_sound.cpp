// What the sound costs when it starts: opening the audio device (as the first request after a
// silence does; run with the SDL_AUDIODRIVER of the machine, dummy when unset), beside the
// audio driver's start alone and the length of one buffer of the stream; and loading the drum
// roll's soundfont cut down to its kits, beside FluidSynth loading the whole file.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/sdl/sound/drum_soundfont.h"
#include "platform/sdl/sound/sdl_sound.h"
#include "platform/services/resources.h"

namespace trombix::bench {
namespace {

const char* const kFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                              "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

std::string soundfont() {
  for (const char* f : kFonts) {
    if (access(f, R_OK) == 0) return f;
  }
  return {};
}

struct DefaultDriver {
  DefaultDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
} default_driver;

// One buffer of the stream (1024 frames at 44.1 kHz): the delay every sound has anyway.
void BM_audio_buffer_period(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1024.0 / 44100.0);
}
BENCHMARK(BM_audio_buffer_period)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_sdl_audio_driver_start(benchmark::State& state) {
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}
BENCHMARK(BM_sdl_audio_driver_start)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_sdl_audio_device_open(benchmark::State& state) {
  for (auto _ : state) {
    std::string failure;
    const auto t = std::chrono::steady_clock::now();
    if (!open_sdl_audio(failure)) {
      state.SkipWithError(failure.c_str());
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    close_sdl_audio();
  }
}
BENCHMARK(BM_sdl_audio_device_open)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void quiet() {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
}

// Times making a synthesiser with the settings setup gives, loading the font into it with load,
// and freeing both again.
template <typename Setup, typename Load>
void time_soundfont_load(benchmark::State& state, Setup setup, Load load) {
  const std::string font = soundfont();
  if (font.empty()) {
    state.SkipWithError("no General MIDI soundfont installed");
    return;
  }
  quiet();
  for (auto _ : state) {
    fluid_settings_t* settings = new_fluid_settings();
    setup(settings);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (load(synth, font) == FLUID_FAILED) state.SkipWithError("the soundfont does not load");
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
  }
}

void BM_drum_soundfont_kits(benchmark::State& state) {
  time_soundfont_load(state, configure_drum_synth, [](fluid_synth_t* synth, const std::string& font) {
    return load_drum_soundfont(synth, font);
  });
}
BENCHMARK(BM_drum_soundfont_kits)->Unit(benchmark::kMillisecond);

// What the game loads: of the kits only what its roll strikes.
void BM_drum_soundfont_roll(benchmark::State& state) {
  const auto rll = find_resource("rll");
  const std::optional<DrumNeeds> needs =
      drum_needs(std::span<const char>(reinterpret_cast<const char*>(rll->data()), rll->size()));
  time_soundfont_load(state, configure_drum_synth, [&needs](fluid_synth_t* synth, const std::string& font) {
    return load_drum_soundfont(synth, font, needs);
  });
}
BENCHMARK(BM_drum_soundfont_roll)->Unit(benchmark::kMillisecond);

void BM_drum_soundfont_whole(benchmark::State& state) {
  time_soundfont_load(
      state,
      [](fluid_settings_t* settings) {
        fluid_settings_setnum(settings, "synth.sample-rate", 44100);
        fluid_settings_setnum(settings, "synth.gain", 0.5);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
      },
      [](fluid_synth_t* synth, const std::string& font) {
        return fluid_synth_sfload(synth, font.c_str(), 1);
      });
}
BENCHMARK(BM_drum_soundfont_whole)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace trombix::bench
