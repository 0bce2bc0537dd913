#include "platform/sdl/sound_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/module_check.h"
#include "platform/services/resources.h"
#include "platform/soundmodule/sound_module.h"

namespace trombix {
namespace {

// Where the module is looked for, in turn: beside the program (a build), then in its installed
// library folder. The program's own file is taken as the kernel knows it: no variable of the
// environment decides which module is loaded.
std::vector<std::string> module_places() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  const std::string program = n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string folder = program.substr(0, slash + 1);
  return {folder + kSoundModuleFile, folder + kInstalledSoundModuleFolder + "/" + kSoundModuleFile};
}

class LoadedSound : public SdlSound {
 public:
  LoadedSound() = default;
  // The device goes before the platform shuts SDL down.
  ~LoadedSound() override {
    if (loading_.joinable()) loading_.join();
    device_.reset();
  }
  LoadedSound(const LoadedSound&) = delete;
  LoadedSound& operator=(const LoadedSound&) = delete;

  void play_effect(std::string_view resource, bool wait) override {
    if (SoundDevice* d = ready()) d->play_effect(resource, wait);
  }
  void music_open(const std::string& path) override {
    if (SoundDevice* d = ready()) d->music_open(path);
  }
  void music_play() override {
    if (SoundDevice* d = ready()) d->music_play();
  }
  void music_tempo(int bpm) override {
    if (SoundDevice* d = ready()) d->music_tempo(bpm);
  }
  void music_close() override {
    if (SoundDevice* d = ready()) d->music_close();
  }
  void begin_loading() override {
    if (std::exchange(begun_, true)) return;
    loading_ = std::thread([this] { load(); });
  }

 private:
  // The requests come from the game's thread alone. The device is opened by the first of
  // them, on that thread as every later request: the audio libraries are hushed on stderr
  // while a device opens, which must not swallow what another thread of the program says.
  SoundDevice* ready() {
    if (!std::exchange(begun_, true)) load();
    if (loading_.joinable()) loading_.join();
    if (const OpenSound open = std::exchange(open_, nullptr)) {
      try {
        device_.reset(open(find_resource));
      } catch (const std::exception& e) {
        std::fprintf(stderr, "trombix: no sound: %s\n", e.what());
      }
    }
    return device_.get();
  }

  // The module's loading, the part that takes long.
  void load() {
    std::string failure;
    for (const std::string& place : module_places()) {
      if (access(place.c_str(), F_OK) != 0) continue;
      if (const auto unfit = unfit_module(place)) {
        failure = *unfit;
        break;
      }
      // Kept loaded to the end: the audio thread runs the module's code until SDL stops it.
      void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
      if (!module) {
        failure = dlerror();
        break;
      }
      open_ = reinterpret_cast<OpenSound>(dlsym(module, kOpenSoundSymbol));
      if (open_) return;
      failure = place + " is no sound module of this build of the program";
      break;
    }
    if (failure.empty()) failure = std::string("the sound module ") + kSoundModuleFile + " is missing";
    std::fprintf(stderr, "trombix: no sound: %s\n", failure.c_str());
  }

  bool begun_ = false;                   // the loading has begun, or is done (the game's thread's)
  OpenSound open_ = nullptr;             // set by the loading, taken by the first request
  std::unique_ptr<SoundDevice> device_;  // null while silent
  std::thread loading_;
};

}  // namespace

std::unique_ptr<SdlSound> load_sdl_sound() { return std::make_unique<LoadedSound>(); }

}  // namespace trombix
