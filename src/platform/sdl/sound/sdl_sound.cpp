#include "platform/sdl/sound/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "platform/sdl/sound/file_reader.h"
#include "platform/sdl/sound/roll_synth.h"

namespace trombix {
namespace {

constexpr int kFrames = 1024;
// Effects share one mixer channel, so a new one cuts off the one still playing.
constexpr int kEffectChannel = 0;
// The effects at half their scale (-6 dB): the drum roll, as loud as they are over its length
// within a few dB, peaks at the other half, so an effect over the roll does not clip (see
// configure_drum_synth).
constexpr int kEffectVolume = MIX_MAX_VOLUME / 2;
// The drum roll the game plays: the resource it writes to the roll's file at its start. Of the
// soundfont's kits only what it strikes is loaded.
constexpr std::string_view kRollResource = "rll";

void say(const std::string& line) { std::fprintf(stderr, "trombix: %s\n", line.c_str()); }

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

// SDL_mixer keeps the id of the device it opened to itself. It is the one output this process
// has open (SDL numbers the open devices from 1 and has room for 16), and running.
SDL_AudioDeviceID opened_output() {
  for (SDL_AudioDeviceID id = 1; id <= 16; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

class SdlSoundDevice : public SdlSound {
 public:
  SdlSoundDevice(SoundResources resources, std::vector<std::string> soundfonts, AudioSeams seams)
      : resources_(resources), soundfonts_(std::move(soundfonts)), seams_(std::move(seams)) {
    std::lock_guard<std::mutex> guard(lock_);
    try_open();
  }
  // The platform may have shut SDL down before its devices go: the audio thread is gone then,
  // and SDL_mixer's requests to the closed device do nothing.
  ~SdlSoundDevice() override {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (closer_.joinable()) closer_.join();
    if (loader_.joinable()) loader_.join();
    std::lock_guard<std::mutex> guard(lock_);
    close_audio();
  }
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  void play_effect(std::string_view resource, bool wait) override;
  void music_open(const std::string& path) override;
  void music_play() override;
  void music_tempo(int bpm) override;
  void music_close() override;

  std::string effect_playing() const override;
  bool has_music() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return music() != nullptr;
  }
  bool music_playing() const override {
    std::lock_guard<std::mutex> guard(lock_);
    RollSynth* m = music();
    return m && m->player && fluid_player_get_status(m->player) == FLUID_PLAYER_PLAYING;
  }
  int music_bpm() const override {
    std::lock_guard<std::mutex> guard(lock_);
    RollSynth* m = music();
    return m && m->player ? fluid_player_get_bpm(m->player) : 0;
  }
  int music_tick() const override {
    std::lock_guard<std::mutex> guard(lock_);
    RollSynth* m = music();
    return m && m->player ? fluid_player_get_current_tick(m->player) : 0;
  }
  std::uint32_t audio_device() const override {
    std::lock_guard<std::mutex> guard(lock_);
    return open_ ? id_.load() : 0;
  }

 private:
  using Clock = std::chrono::steady_clock;

  // Everything below runs with lock_ held: the requests come from the game's thread, the
  // closing after a silence from a thread of the device's own.
  std::uint64_t now() const { return seams_.now_ms ? seams_.now_ms() : SDL_GetTicks64(); }
  // Whether an audio device is open for a request: one that went away is closed first, and
  // while none is open one is tried when the last try was long enough ago. A request starts
  // the silence over.
  bool ready();
  void try_open();
  void close_audio();
  // The effect of that name, loaded once for each device; null when there is no such sound.
  Mix_Chunk* chunk(std::string_view resource);
  // The drum roll's synthesiser once its soundfont has loaded (waiting for that); null
  // without a soundfont. It renders into the stream of the open device.
  RollSynth* music() const;
  // Whether the device plays anything.
  bool sounding() const;
  // Closes the device once it has been silent for the silence span: an open device mixes
  // silence many times a second. The next request opens it again.
  void close_when_silent();
  // Sees SDL's events as they are sent, on whichever thread sends them.
  static int watch(void* self, SDL_Event* event);

  const SoundResources resources_;
  const std::vector<std::string> soundfonts_;
  const AudioSeams seams_;
  mutable std::mutex lock_;
  bool open_ = false;
  std::atomic<SDL_AudioDeviceID> id_{0};
  std::atomic<bool> lost_{false};
  std::uint64_t next_try_ms_ = 0;
  bool said_silent_ = false;  // since the last device closed or failed to open

  // The soundfont loads on a thread of its own when a device first opens, off the game's way.
  bool music_tried_ = false;
  mutable std::thread loader_;
  mutable std::unique_ptr<RollSynth> loaded_;  // the loading thread's result, read once it is done
  mutable std::unique_ptr<RollSynth> music_;   // null without a soundfont
  mutable bool music_hooked_ = false;          // into the open device's stream

  std::thread closer_;
  std::condition_variable wake_;
  bool stopping_ = false;
  Clock::time_point quiet_from_;  // the last request, or the last look that heard a sound

  std::map<std::string, Mix_Chunk*> chunks_;
  bool warned_effect_ = false;
  bool warned_music_file_ = false;
};

}  // namespace

bool open_sdl_audio(std::string& failure) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
    return false;
  }
  // The stream stays in exactly this format (no changes allowed), which the synthesiser
  // writes directly.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kFrames, nullptr, 0) != 0) {
    failure = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void close_sdl_audio() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlSound> open_sdl_sound(SoundResources resources, const std::vector<std::string>& soundfonts,
                                         AudioSeams seams) {
  return std::make_unique<SdlSoundDevice>(resources, soundfonts, std::move(seams));
}

void SdlSoundDevice::try_open() {
  std::string failure;
  bool opened = false;
  const std::uint64_t start = now();
  {
    QuietStderr quiet;
    opened = seams_.open(failure);
  }
  if (!opened) {
    // A try that is slow to fail (a sound server that does not answer) is made more rarely,
    // so that the tries never take more than a hundredth of the game's time.
    const std::uint64_t end = std::max(now(), start);
    next_try_ms_ = end + std::max(kAudioRetryMs, 100 * (end - start));
    if (!said_silent_) say("no sound: " + failure);
    said_silent_ = true;
    return;
  }
  open_ = true;
  lost_ = false;
  id_ = opened_output();
  SDL_AddEventWatch(&SdlSoundDevice::watch, this);
  Mix_AllocateChannels(1);
  Mix_Volume(kEffectChannel, kEffectVolume);
  if (!music_tried_) {
    music_tried_ = true;
    loader_ = std::thread([this] {
      std::optional<DrumNeeds> needs;
      if (const auto roll = resources_ ? resources_(kRollResource) : std::nullopt)
        needs = drum_needs(std::span<const char>(reinterpret_cast<const char*>(roll->data()), roll->size()));
      auto m = std::make_unique<RollSynth>();
      if (m->open(soundfonts_, needs)) loaded_ = std::move(m);
    });
  }
  if (music_) {
    Mix_HookMusic(&RollSynth::render, music_.get());
    music_hooked_ = true;
  }
  if (said_silent_) say("sound is back");
  said_silent_ = false;
  quiet_from_ = Clock::now();
  if (!closer_.joinable()) closer_ = std::thread(&SdlSoundDevice::close_when_silent, this);
  wake_.notify_all();
}

void SdlSoundDevice::close_audio() {
  if (!open_) return;
  SDL_DelEventWatch(&SdlSoundDevice::watch, this);
  Mix_HaltChannel(-1);
  Mix_HookMusic(nullptr, nullptr);
  music_hooked_ = false;
  if (music_) {
    music_->replace_player(false);
    music_->tail_frames = 0;
  }
  for (auto& [name, chunk] : chunks_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  chunks_.clear();
  close_sdl_audio();
  open_ = false;
  id_ = 0;
}

RollSynth* SdlSoundDevice::music() const {
  if (loader_.joinable()) {
    loader_.join();
    music_ = std::move(loaded_);
    if (!music_)
      say("no General MIDI soundfont found (install timgm6mb-soundfont): the drum roll stays silent");
  }
  if (music_ && open_ && !music_hooked_) {
    Mix_HookMusic(&RollSynth::render, music_.get());
    music_hooked_ = true;
  }
  return music_.get();
}

bool SdlSoundDevice::sounding() const {
  // A soundfont still loading sounds nothing yet.
  return open_ && (Mix_Playing(-1) > 0 || (music_hooked_ && music_->sounding()));
}

void SdlSoundDevice::close_when_silent() {
  // While something sounds, a look now and then; no wake-up at all while the device is closed.
  constexpr auto kLook = std::chrono::milliseconds(250);
  const auto span = std::chrono::milliseconds(seams_.silence_ms);
  std::unique_lock<std::mutex> guard(lock_);
  while (!stopping_) {
    if (!open_) {
      wake_.wait(guard);
      continue;
    }
    if (sounding()) {
      quiet_from_ = Clock::now();
      wake_.wait_for(guard, kLook);
      continue;
    }
    if (Clock::now() - quiet_from_ >= span) {
      close_audio();
      continue;
    }
    wake_.wait_until(guard, quiet_from_ + span);
  }
}

int SdlSoundDevice::watch(void* self, SDL_Event* event) {
  auto* device = static_cast<SdlSoundDevice*>(self);
  if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture) {
    const SDL_AudioDeviceID id = device->id_;
    if (id == 0 || event->adevice.which == id) device->lost_ = true;
  }
  return 0;
}

bool SdlSoundDevice::ready() {
  // SDL stops a device it lost before it reports it; the state tells even when the report is
  // turned off.
  const SDL_AudioDeviceID id = id_;
  if (open_ && (lost_ || (id != 0 && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED))) {
    say("the audio device is gone: the game goes on without sound until there is one again");
    said_silent_ = true;
    close_audio();
    next_try_ms_ = now() + kAudioRetryMs;
  }
  if (!open_ && now() >= next_try_ms_) try_open();
  quiet_from_ = Clock::now();
  return open_;
}

Mix_Chunk* SdlSoundDevice::chunk(std::string_view resource) {
  const std::string name = ascii_lower(resource);
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = nullptr;
  const auto bytes = resources_ ? resources_(name) : std::nullopt;
  if (bytes) {
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())))
      c = Mix_LoadWAV_RW(rw, 1);
    // The converted sound keeps the buffer its conversion ran in, sized for the conversion's
    // widest step: for an effect of 11 kHz mono some thirty times the sound's own bytes, four
    // times what it plays. What it plays is kept.
    if (c && c->allocated && c->alen > 0) {
      if (auto* fitted = static_cast<Uint8*>(SDL_realloc(c->abuf, c->alen))) c->abuf = fitted;
    }
  }
  if (!c && !warned_effect_) {
    warned_effect_ = true;
    say("the sound effect \"" + name + "\" cannot be played" +
        (bytes ? std::string(": ") + Mix_GetError() : ""));
  }
  chunks_.emplace(name, c);
  return c;
}

void SdlSoundDevice::play_effect(std::string_view resource, bool wait) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready()) return;
  Mix_Chunk* c = chunk(resource);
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
  // The silence starts now: the closer could not look while this held the device.
  quiet_from_ = Clock::now();
}

void SdlSoundDevice::music_open(const std::string& path) {
  music_close();
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready() || !music()) return;
  std::vector<char> bytes = read_whole_file(path).value_or(std::vector<char>());
  if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) {
    if (!warned_music_file_) {
      warned_music_file_ = true;
      say("the drum roll \"" + path + "\" cannot be read: it stays silent");
    }
    return;
  }
  music_->midi = std::move(bytes);
  music_->started = false;
  music_->replace_player(true);
}

void SdlSoundDevice::music_play() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!ready() || !music() || !music_->player) return;
  if (music_->started) {
    // Once more from the beginning.
    music_->replace_player(true);
    if (!music_->player) return;
  }
  music_->started = true;
  std::lock_guard<std::mutex> render_guard(music_->lock);
  fluid_player_play(music_->player);
}

void SdlSoundDevice::music_tempo(int bpm) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!music() || !music_->player || bpm <= 0) return;
  std::lock_guard<std::mutex> render_guard(music_->lock);
#if FLUIDSYNTH_VERSION_MAJOR > 2 || (FLUIDSYNTH_VERSION_MAJOR == 2 && FLUIDSYNTH_VERSION_MINOR >= 2)
  fluid_player_set_tempo(music_->player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, bpm);
#else
  fluid_player_set_bpm(music_->player, bpm);
#endif
}

void SdlSoundDevice::music_close() {
  std::lock_guard<std::mutex> guard(lock_);
  if (music() && music_->player) music_->replace_player(false);
}

std::string SdlSoundDevice::effect_playing() const {
  std::lock_guard<std::mutex> guard(lock_);
  if (!open_ || !Mix_Playing(kEffectChannel)) return {};
  Mix_Chunk* playing = Mix_GetChunk(kEffectChannel);
  for (const auto& [name, chunk] : chunks_) {
    if (chunk == playing) return name;
  }
  return {};
}

bool send_audio_removed(std::uint32_t device, bool capture) {
  SDL_Event event{};
  event.adevice.type = SDL_AUDIODEVICEREMOVED;
  event.adevice.which = device;
  event.adevice.iscapture = capture ? 1 : 0;
  return SDL_PushEvent(&event) == 1;
}

}  // namespace trombix
