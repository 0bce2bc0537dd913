#include "sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "base/text.h"
#include "services/resources.h"

namespace trombix {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFrames = 1024;
// Effects share one mixer channel, so a new one cuts off the one still playing.
constexpr int kEffectChannel = 0;
// After the roll is closed the synthesiser renders a little longer, so released strokes
// fade out instead of being cut.
constexpr int kTailFrames = kRate;

const char* const kSoundfonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",        "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/soundfonts/default.sf2",
};

void say(const std::string& line) { std::fprintf(stderr, "trombix: %s\n", line.c_str()); }

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// FluidSynth reports on stderr by itself; the device says what matters in one line.
void quiet_fluidsynth() {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
}

// The audio libraries report every device they fail to open on stderr themselves (ALSA
// without a sound card prints a screenful); while the device is opened their output goes
// nowhere, and the device says in one line what it means for the game.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class SilentSound : public SoundDevice {
 public:
  void play_effect(std::string_view, bool) override {}
  void music_open(const std::string&) override {}
  void music_play() override {}
  void music_tempo(int) override {}
  void music_close() override {}
};

struct State {
  std::map<std::string, Mix_Chunk*> chunks;
  bool warned_effect = false;
  bool warned_music_file = false;

  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  // Shared with the audio callback, which renders while holding the lock.
  std::mutex lock;
  fluid_player_t* player = nullptr;
  int tail_frames = 0;

  std::vector<char> midi;  // the open roll's file
  bool started = false;

  // The platform may have shut SDL down before its devices go: the audio thread is gone then,
  // and SDL_mixer's requests to the closed device do nothing.
  ~State() {
    Mix_HaltChannel(-1);
    Mix_HookMusic(nullptr, nullptr);
    if (player) delete_fluid_player(player);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
    for (auto& [name, chunk] : chunks) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // The effect of that name, loaded once; null when there is no such sound.
  Mix_Chunk* chunk(std::string_view resource) {
    const std::string name = ascii_lower(resource);
    auto it = chunks.find(name);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const auto bytes = find_resource(name);
    if (bytes) {
      if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
        c = Mix_LoadWAV_RW(rw, 1);
    }
    if (!c && !warned_effect) {
      warned_effect = true;
      say("the sound effect \"" + name + "\" cannot be played" +
          (bytes ? std::string(": ") + Mix_GetError() : ""));
    }
    chunks.emplace(name, c);
    return c;
  }

  bool load_soundfont(const std::vector<std::string>& wanted) {
    std::vector<std::string> candidates = wanted;
    if (candidates.empty()) {
      char* preset = nullptr;
      if (fluid_settings_dupstr(settings, "synth.default-soundfont", &preset) == FLUID_OK && preset) {
        candidates.emplace_back(preset);
        fluid_free(preset);
      }
      candidates.insert(candidates.end(), std::begin(kSoundfonts), std::end(kSoundfonts));
    }
    for (const std::string& path : candidates) {
      if (readable(path) && fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) return true;
    }
    return false;
  }

  // The roll's synthesiser; false when there is no soundfont.
  bool open_music(const std::vector<std::string>& soundfonts) {
    quiet_fluidsynth();
    settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    // The player follows the samples we render, not a clock of its own.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = new_fluid_synth(settings);
    if (!synth || !load_soundfont(soundfonts)) {
      if (synth) delete_fluid_synth(synth);
      synth = nullptr;
      return false;
    }
    return true;
  }

  // Runs on the audio thread: the roll goes into the stream first, the effect is mixed over it.
  static void render(void* self, Uint8* stream, int len) {
    auto* s = static_cast<State*>(self);
    std::lock_guard<std::mutex> guard(s->lock);
    if (!s->synth || (!s->player && s->tail_frames <= 0)) return;
    const int frames = len / static_cast<int>(kChannels * sizeof(Sint16));
    fluid_synth_write_s16(s->synth, frames, stream, 0, kChannels, stream, 1, kChannels);
    if (!s->player) s->tail_frames -= frames;
  }

  // Puts a player at the beginning of the open roll in place of the current one, or none;
  // the audio callback waits meanwhile.
  void replace_player(bool fresh) {
    std::lock_guard<std::mutex> guard(lock);
    if (player) {
      delete_fluid_player(player);
      player = nullptr;
      fluid_synth_all_notes_off(synth, -1);
      tail_frames = kTailFrames;
    }
    if (!fresh || !synth || midi.empty()) return;
    player = new_fluid_player(synth);
    if (player && fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK) {
      delete_fluid_player(player);
      player = nullptr;
    }
  }
};

class SdlSoundDevice : public SdlSound {
 public:
  explicit SdlSoundDevice(std::unique_ptr<State> state) : s_(std::move(state)) {}

  void play_effect(std::string_view resource, bool wait) override;
  void music_open(const std::string& path) override;
  void music_play() override;
  void music_tempo(int bpm) override;
  void music_close() override;

  std::string effect_playing() const override;
  bool has_music() const override { return s_->synth != nullptr; }
  bool music_playing() const override {
    return s_->player && fluid_player_get_status(s_->player) == FLUID_PLAYER_PLAYING;
  }
  int music_bpm() const override { return s_->player ? fluid_player_get_bpm(s_->player) : 0; }
  int music_tick() const override { return s_->player ? fluid_player_get_current_tick(s_->player) : 0; }

 private:
  std::unique_ptr<State> s_;
};

}  // namespace

std::unique_ptr<SdlSound> open_sdl_sound(const std::vector<std::string>& soundfonts) {
  std::string failure;
  {
    QuietStderr quiet;
    // The stream stays in exactly this format (no changes allowed), which the synthesiser
    // writes directly.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kFrames, nullptr, 0) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) {
    say("no sound: " + failure);
    return nullptr;
  }
  Mix_AllocateChannels(1);
  auto state = std::make_unique<State>();
  if (state->open_music(soundfonts)) {
    Mix_HookMusic(&State::render, state.get());
  } else {
    say("no General MIDI soundfont found (install timgm6mb-soundfont): the drum roll stays silent");
  }
  return std::make_unique<SdlSoundDevice>(std::move(state));
}

void SdlSoundDevice::play_effect(std::string_view resource, bool wait) {
  Mix_Chunk* c = s_->chunk(resource);
  if (!c) return;
  if (Mix_PlayChannel(kEffectChannel, c, 0) < 0) return;
  if (!wait) return;
  // Waits for the effect's own length, and a little more; a stalled device cannot hang the game.
  int rate = kRate;
  Uint16 format = AUDIO_S16SYS;
  int channels = kChannels;
  Mix_QuerySpec(&rate, &format, &channels);
  const Uint32 frame_bytes = static_cast<Uint32>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  const Uint64 length_ms = frame_bytes ? 1000ull * c->alen / frame_bytes / static_cast<Uint32>(rate) : 0;
  const Uint64 deadline = SDL_GetTicks64() + length_ms + 250;
  while (Mix_Playing(kEffectChannel) && SDL_GetTicks64() < deadline) SDL_Delay(2);
  Mix_HaltChannel(kEffectChannel);
}

void SdlSoundDevice::music_open(const std::string& path) {
  music_close();
  if (!s_->synth) return;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) bytes.clear();
  if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) {
    if (!s_->warned_music_file) {
      s_->warned_music_file = true;
      say("the drum roll \"" + path + "\" cannot be read: it stays silent");
    }
    return;
  }
  s_->midi = std::move(bytes);
  s_->started = false;
  s_->replace_player(true);
}

void SdlSoundDevice::music_play() {
  if (!s_->player) return;
  if (s_->started) {
    // Once more from the beginning.
    s_->replace_player(true);
    if (!s_->player) return;
  }
  s_->started = true;
  std::lock_guard<std::mutex> guard(s_->lock);
  fluid_player_play(s_->player);
}

void SdlSoundDevice::music_tempo(int bpm) {
  if (!s_->player || bpm <= 0) return;
  std::lock_guard<std::mutex> guard(s_->lock);
#if FLUIDSYNTH_VERSION_MAJOR > 2 || (FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2)
  fluid_player_set_tempo(s_->player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, bpm);
#else
  fluid_player_set_bpm(s_->player, bpm);
#endif
}

void SdlSoundDevice::music_close() {
  if (s_->player) s_->replace_player(false);
}

std::string SdlSoundDevice::effect_playing() const {
  if (!Mix_Playing(kEffectChannel)) return {};
  Mix_Chunk* playing = Mix_GetChunk(kEffectChannel);
  for (const auto& [name, chunk] : s_->chunks) {
    if (chunk == playing) return name;
  }
  return {};
}

std::unique_ptr<SoundDevice> make_sdl_sound() {
  if (auto device = open_sdl_sound()) return device;
  return std::make_unique<SilentSound>();
}

}  // namespace trombix
