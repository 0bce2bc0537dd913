// The sound resources, the game's rules for effects and the drum roll played through the
// machine, and the SDL audio device on SDL's fake audio driver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "machine_driver.h"
#include "machine_reader.h"
#include "platform/sdl/sound/sdl_sound.h"
#include "platform/services/resources.h"
#include "real_time_bound.h"

#ifdef TROMBIX_SDL_SOUND_TESTS
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include "platform/sdl/module_check.h"
#include "platform/sdl/sound/drum_soundfont.h"
#include "platform/sdl/sound/file_reader.h"
#endif

namespace trombix {
namespace {

using Bytes = std::span<const std::uint8_t>;
using test::MachineDriver;
using test::MachineProbe;

std::uint32_t le(Bytes b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::uint32_t be(Bytes b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

bool tag(Bytes b, std::size_t at, const char* t) {
  return b.size() >= at + 4 && std::equal(t, t + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

// --- the effects ---------------------------------------------------------------------------

struct EffectFormat {
  const char* name;
  std::uint32_t rate;
  int bits;
  std::size_t size;
};

const EffectFormat kEffects[] = {
    {"bell", 11025, 16, 546},    {"blib", 22050, 16, 6728},  {"bump", 22050, 16, 14826},
    {"butt", 11025, 8, 956},     {"ee", 11025, 16, 4816},    {"ende", 22050, 16, 39388},
    {"fail", 11025, 16, 6376},   {"gew", 44101, 16, 162868}, {"jo", 11025, 16, 4138},
    {"klk", 22050, 8, 4636},     {"rei", 22050, 16, 40188},  {"start", 22050, 16, 23572},
    {"stern", 11025, 16, 21772}, {"tas", 11025, 16, 554},    {"typ", 11025, 16, 10222},
    {"ziel", 11025, 16, 9664},   {"zur", 11025, 16, 1846},
};

void PrintTo(const EffectFormat& e, std::ostream* os) { *os << e.name; }

class SoundEffect : public ::testing::TestWithParam<EffectFormat> {};

TEST_P(SoundEffect, IsMonoPcmWaveOfItsRateSizeAndLength) {
  const EffectFormat& e = GetParam();
  const auto res = find_resource(e.name);
  ASSERT_TRUE(res) << e.name;
  const Bytes b = *res;
  ASSERT_EQ(b.size(), e.size);
  ASSERT_TRUE(tag(b, 0, "RIFF") && tag(b, 8, "WAVE") && tag(b, 12, "fmt ") && tag(b, 36, "data"));
  EXPECT_EQ(le(b, 4, 4), e.size - 8);
  EXPECT_EQ(le(b, 16, 4), 16u);
  EXPECT_EQ(le(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(le(b, 22, 2), 1u);  // mono
  EXPECT_EQ(le(b, 24, 4), e.rate);
  const std::uint32_t block = static_cast<std::uint32_t>(e.bits / 8);
  EXPECT_EQ(le(b, 28, 4), e.rate * block);
  EXPECT_EQ(le(b, 32, 2), block);
  EXPECT_EQ(le(b, 34, 2), static_cast<std::uint32_t>(e.bits));
  ASSERT_EQ(le(b, 40, 4), e.size - 44);

  // Full scale never reached, and both ends at rest: nothing clips and nothing clicks.
  std::vector<double> x;
  for (std::size_t at = 44; at + block <= b.size(); at += block) {
    x.push_back(e.bits == 16 ? static_cast<std::int16_t>(le(b, at, 2)) / 32768.0 : (b[at] - 128) / 128.0);
  }
  double peak = 0;
  for (double v : x) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.2) << e.name << " is all but silent";
  EXPECT_LT(peak, 0.99) << e.name;
  EXPECT_LT(std::abs(x.front()), 0.01) << e.name;
  EXPECT_LT(std::abs(x.back()), 0.01) << e.name;
}

INSTANTIATE_TEST_SUITE_P(Resources, SoundEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& p) { return std::string(p.param.name); });

// --- the drum roll -------------------------------------------------------------------------

struct MidiEvent {
  std::uint32_t tick;
  std::uint8_t status;
  std::vector<std::uint8_t> data;  // for meta events: the type, then the payload
};

struct Midi {
  int format = -1, tracks = -1, division = -1;
  std::vector<std::vector<MidiEvent>> track;
};

std::uint32_t vlq(Bytes b, std::size_t& at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t c = b[at++];
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) break;
  }
  return v;
}

// A Standard MIDI file read strictly: a malformed file fails the test.
Midi parse_midi(Bytes b) {
  Midi m;
  if (!tag(b, 0, "MThd") || be(b, 4, 4) != 6) throw std::runtime_error("no MThd header");
  m.format = static_cast<int>(be(b, 8, 2));
  m.tracks = static_cast<int>(be(b, 10, 2));
  m.division = static_cast<int>(be(b, 12, 2));
  std::size_t at = 14;
  while (at < b.size()) {
    if (!tag(b, at, "MTrk")) throw std::runtime_error("no MTrk chunk");
    const std::size_t end = at + 8 + be(b, at + 4, 4);
    if (end > b.size()) throw std::runtime_error("track runs past the file");
    at += 8;
    std::vector<MidiEvent> events;
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    bool ended = false;
    while (at < end) {
      if (ended) throw std::runtime_error("events after the end of a track");
      tick += vlq(b, at);
      std::uint8_t status = b[at];
      if (status & 0x80) {
        ++at;
      } else if (running) {
        status = running;
      } else {
        throw std::runtime_error("running status without a status");
      }
      MidiEvent e{tick, status, {}};
      if (status == 0xFF) {
        e.data.push_back(b[at++]);
        const std::uint32_t len = vlq(b, at);
        e.data.insert(e.data.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                      b.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
        ended = e.data[0] == 0x2F;
        running = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        at += vlq(b, at);
        running = 0;
      } else {
        const int n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        for (int i = 0; i < n; ++i) e.data.push_back(b[at++]);
        running = status;
      }
      events.push_back(std::move(e));
    }
    if (at != end || !ended) throw std::runtime_error("track not closed by its end event");
    m.track.push_back(std::move(events));
  }
  return m;
}

TEST(SoundDrumRoll, IsAFormat1FileWithATempoTrackAndTheDrums) {
  const auto res = find_resource("rll");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->size(), 7489u);
  const Midi m = parse_midi(*res);
  EXPECT_EQ(m.format, 1);
  EXPECT_EQ(m.tracks, 2);
  ASSERT_EQ(m.track.size(), 2u);
  EXPECT_EQ(m.division, 192);

  // The tempo track carries no notes; every channel event of the other is on channel 10.
  std::map<std::uint32_t, std::uint32_t> tempo;  // tick -> microseconds per quarter
  for (const MidiEvent& e : m.track[0]) {
    EXPECT_EQ(e.status, 0xFF);
    if (e.status == 0xFF && e.data[0] == 0x51)
      tempo[e.tick] = (e.data[1] << 16) | (e.data[2] << 8) | e.data[3];
  }
  ASSERT_TRUE(tempo.count(0));
  int strokes = 0;
  for (const MidiEvent& e : m.track[1]) {
    if (e.status < 0xF0) {
      EXPECT_EQ(e.status & 0x0F, 9);
    }
    if (e.status == 0x99 && e.data[1] > 0) ++strokes;
  }
  EXPECT_EQ(strokes, 74);

  // Its length at its own tempo: the last event of any track.
  std::uint32_t last = 0;
  for (const auto& t : m.track) last = std::max(last, t.back().tick);
  double seconds = 0;
  std::uint32_t tick = 0, us = tempo.begin()->second;
  for (auto it = tempo.begin(); it != tempo.end() && it->first < last; ++it) {
    seconds += (it->first - tick) * (us / 1e6) / m.division;
    tick = it->first;
    us = it->second;
  }
  seconds += (last - tick) * (us / 1e6) / m.division;
  EXPECT_NEAR(seconds, 17.7, 0.1);
}

// --- the game's sound rules ----------------------------------------------------------------

class SoundRules : public ::testing::Test {
 protected:
  void click_lsp() {
    d.press(f.lsp, Point{21, 20});
    d.release(f.lsp, Point{21, 20});
    d.settle();
  }
  std::vector<std::string> roll_started() { return {"music open " + f.musicfile(), "music play"}; }
  // Runs until the hour is over, after one spin.
  void lose() {
    d.pull();
    d.finish_spin();
    d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000; });
    d.run(1000);
    ASSERT_TRUE(m.gameover);
  }

  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();
};

// Before the first pull the roll's file stands in the runtime folder, the roll whole, for the
// player alone.
TEST_F(SoundRules, TheRollsFileHoldsTheWholeRollForThePlayerAlone) {
  ASSERT_FALSE(f.musicfile().empty());
  std::ifstream in(f.musicfile(), std::ios::binary);
  const std::vector<std::uint8_t> held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto rll = find_resource("rll");
  ASSERT_TRUE(rll);
  EXPECT_TRUE(std::equal(held.begin(), held.end(), rll->begin(), rll->end()))
      << held.size() << " bytes of " << rll->size();
  struct stat st {};
  ASSERT_EQ(stat(f.musicfile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The pulled lever stands 250 ms before the reels turn, with sound or without; with sound the
// drum roll starts then, with the reels.
TEST_F(SoundRules, ThePulledLeverStandsAQuarterSecondThenTheRollStartsWithTheReels) {
  std::uint64_t pull_ms[2] = {0, 0};
  for (bool on : {true, false}) {
    MachineDriver x;
    if (!on) {
      x.press(x.f().lsp, Point{21, 20});
      x.release(x.f().lsp, Point{21, 20});
      x.settle();
    }
    ASSERT_EQ(x.m().soundon, on);
    x.sounds().clear();
    x.f().snd.ger("bell", 1);
    const std::uint64_t before = x.loop.now_ms();
    x.pull();
    pull_ms[on] = x.loop.now_ms() - before;
    if (on) {
      const std::vector<std::string> head = {"bell", "typ", "music open " + x.f().musicfile(), "music play"};
      ASSERT_GE(x.sounds().size(), head.size());
      EXPECT_EQ(std::vector<std::string>(x.sounds().begin(), x.sounds().begin() + 4), head);
      const std::vector<std::uint64_t>& at = x.platform.sound().times_us;
      EXPECT_EQ((at[3] - at[1]) / 1000, 250u);  // from the pull's "typ" to the roll
    } else {
      EXPECT_EQ(x.sounds(), std::vector<std::string>{});
    }
  }
  // Both pulls wait alike and roll the stake off the balance.
  EXPECT_EQ(pull_ms[false], pull_ms[true]);
  EXPECT_GE(pull_ms[false], 250u);
}

TEST_F(SoundRules, SwitchingOffDuringASpinStopsTheRollAndOnAgainRestartsIt) {
  d.pull();
  ASSERT_FALSE(f.alle());
  d.sounds().clear();
  click_lsp();
  EXPECT_FALSE(m.soundon);
  EXPECT_EQ(d.sounds(), (std::vector<std::string>{"music close"}));
  d.run(500);
  ASSERT_FALSE(f.alle());
  d.sounds().clear();
  click_lsp();
  EXPECT_TRUE(m.soundon);
  std::vector<std::string> want = {"butt"};
  for (const std::string& s : roll_started()) want.push_back(s);
  EXPECT_EQ(d.sounds(), want);
  d.finish_spin();
  EXPECT_EQ(d.sounds()[want.size()], "bump");
  EXPECT_EQ(d.count("music close"), 1);  // when the last reel rests
}

TEST_F(SoundRules, SwitchingOnWhileIdleClicksAndStartsNoRoll) {
  // The speaker shows on its green button while sound is on, on its red one while it is off.
  EXPECT_TRUE(d.shows(f.lsp, test::strip_frame("form1/lsp_down", 0, f.lsp.width()), true));
  click_lsp();
  EXPECT_FALSE(m.soundon);
  EXPECT_EQ(d.sounds(), std::vector<std::string>{"music close"});  // switched off: no click
  EXPECT_TRUE(d.shows(f.lsp, test::strip_frame("form1/lsp_up", 0, f.lsp.width()), true));
  d.sounds().clear();
  click_lsp();
  EXPECT_TRUE(m.soundon);
  EXPECT_EQ(d.sounds(), (std::vector<std::string>{"butt"}));
  EXPECT_TRUE(d.shows(f.lsp, test::strip_frame("form1/lsp_down", 0, f.lsp.width()), true));
}

TEST_F(SoundRules, TheTempoRisesAtMostOncePerSpin) {
  d.pull();
  d.run_until([&] { return d.count("bump") == 1; }, "the automatic stop's bump", 10000);
  ASSERT_FALSE(f.alle());  // the reels brake after the forced stop
  EXPECT_EQ(d.sounds().back(), "music tempo 200");
  // A restart of the roll in the same spin keeps the file's tempo.
  click_lsp();
  click_lsp();
  EXPECT_EQ(d.sounds().back(), "music play");
  d.finish_spin();
  EXPECT_EQ(d.count("music tempo 200"), 1);
  // The next spin may raise it again.
  d.pull();
  d.finish_spin();
  EXPECT_EQ(d.count("music tempo 200"), 2);
}

TEST_F(SoundRules, AfterTheLossEverythingIsSilentUntilTheRestart) {
  lose();
  d.sounds().clear();
  for (const EffectFormat& e : kEffects) {
    f.snd.ger(e.name, 1);
    f.snd.ger(e.name, 0);
  }
  click_lsp();  // off: closes the roll, silently
  click_lsp();  // on again: no click while the game is lost
  EXPECT_EQ(d.sounds(), (std::vector<std::string>{"music close"}));
  d.sounds().clear();
  d.press(f.nochmal, Point{60, 20});
  d.release(f.nochmal, Point{60, 20});
  d.settle();
  EXPECT_FALSE(m.gameover);
  EXPECT_EQ(d.sounds(), (std::vector<std::string>{"start"}));
}

// --- the SDL device ------------------------------------------------------------------------
// These need the SDL back end linked into the test program, which the build announces with
// TROMBIX_SDL_SOUND_TESTS.
#ifdef TROMBIX_SDL_SOUND_TESTS

class SoundSdlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fake audio device that consumes the stream in real time, without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device = open_sdl_sound(find_resource, {});
    ASSERT_TRUE(device);
    ASSERT_NE(device->audio_device(), 0u) << "the dummy audio driver opens a device";
  }

  void TearDown() override {
    device.reset();
    for (const char* name : {"roll.mid", "broken.mid", "font.sf2", "kits.sf2", "out.raw"})
      std::filesystem::remove(own_file(name));
  }

  // A file of this test program's own: ctest runs the tests of one program side by side.
  static std::string own_file(const std::string& name) {
    return ::testing::TempDir() + "trombix_test_" + std::to_string(getpid()) + "_" + name;
  }

  // The drum roll as the game writes it, in a file of the test.
  std::string roll_file() {
    const std::string path = own_file("roll.mid");
    const auto rll = find_resource("rll");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(rll->data()), static_cast<std::streamsize>(rll->size()));
    return path;
  }

  // Polls cond for at most ms of real time; the caller says what it waited for.
  static bool within(int ms, const std::function<bool()>& cond) {
    for (int i = 0; i < ms / 5 && !cond(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return cond();
  }

  // The device's calls block on SDL's audio thread (an effect played to its end, a close that
  // waits for the thread): a fault there would keep the test waiting for good. None of these
  // tests takes more than a few seconds. First, so that it outlasts the device.
  const test::RealTimeBound blocking{"the SDL audio device's calls in this test",
                                     std::chrono::milliseconds(10000)};
  std::unique_ptr<SdlSound> device;
};

TEST_F(SoundSdlDevice, EffectsPlayOneAtATime) {
  device->play_effect("gew", false);
  EXPECT_EQ(device->effect_playing(), "gew");
  device->play_effect("BUTT", false);  // names are looked up in any case
  EXPECT_EQ(device->effect_playing(), "butt");
  device->play_effect("klk", true);
  EXPECT_EQ(device->effect_playing(), "");
  device->play_effect("no such sound", false);
  EXPECT_EQ(device->effect_playing(), "");
}

TEST_F(SoundSdlDevice, TheRollOpensPlaysChangesTempoAndCloses) {
  if (!device->has_music()) GTEST_SKIP() << "no General MIDI soundfont installed";
  device->music_open(roll_file());
  EXPECT_FALSE(device->music_playing());
  device->music_play();
  EXPECT_TRUE(device->music_playing());
  // The synthesiser runs with the audio stream, at the file's own tempo.
  ASSERT_TRUE(within(2000, [&] { return device->music_tick() > 50; })) << "50 ticks of the roll within 2 s";
  EXPECT_NEAR(device->music_bpm(), 90, 2);
  device->music_tempo(200);
  EXPECT_EQ(device->music_bpm(), 200);
  // Played again, it starts from its beginning.
  const int tick = device->music_tick();
  device->music_play();
  EXPECT_TRUE(device->music_playing());
  EXPECT_LT(device->music_tick(), tick);
  // An effect plays over the roll and leaves it running.
  device->play_effect("bell", true);
  EXPECT_TRUE(device->music_playing());
  device->music_close();
  EXPECT_FALSE(device->music_playing());
  EXPECT_EQ(device->music_tick(), 0);
}

TEST_F(SoundSdlDevice, AMissingOrBrokenRollStaysSilent) {
  if (!device->has_music()) GTEST_SKIP() << "no General MIDI soundfont installed";
  const std::string broken = own_file("broken.mid");
  std::ofstream(broken) << "not a MIDI file";
  for (const std::string& path : {std::string("/nonexistent/roll.mid"), broken}) {
    device->music_open(path);
    device->music_play();
    device->music_tempo(200);
    EXPECT_FALSE(device->music_playing()) << path;
    device->music_close();
  }
  // A good roll after a bad one plays.
  device->music_open(roll_file());
  device->music_play();
  EXPECT_TRUE(device->music_playing());
}

TEST_F(SoundSdlDevice, WithoutASoundfontEffectsStillPlayAndTheRollIsSilent) {
  device.reset();
  device = open_sdl_sound(find_resource, {"/nonexistent/none.sf2"});
  ASSERT_TRUE(device);
  EXPECT_FALSE(device->has_music());
  device->music_open(roll_file());
  device->music_play();
  EXPECT_FALSE(device->music_playing());
  device->play_effect("bell", false);
  EXPECT_EQ(device->effect_playing(), "bell");
}

// The audio device behind a stand-in for the sound card, which the test unplugs and plugs in
// again, with the device's tries on a clock of the test's own.
class SoundSdlDeviceFaults : public SoundSdlDevice {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  std::unique_ptr<SdlSound> open(const std::vector<std::string>& soundfonts = {}) {
    AudioSeams seams;
    seams.silence_ms = silence_ms;
    seams.open = [this](std::string& failure) {
      ++opens;
      if (!plugged) {
        clock_ms += try_ms;
        failure = "the sound card is unplugged";
        return false;
      }
      return open_sdl_audio(failure);
    };
    seams.now_ms = [this] { return clock_ms; };
    return open_sdl_sound(find_resource, soundfonts, seams);
  }

  // A General MIDI soundfont of the system's under a name of the test's, which the test may
  // take away; empty when the system has none.
  static std::string soundfont_link() {
    for (const char* font : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
      if (!std::filesystem::exists(font)) continue;
      const std::string link = own_file("font.sf2");
      std::filesystem::remove(link);
      std::filesystem::create_symlink(font, link);
      return link;
    }
    return {};
  }

  // The roll, opened and started as a spin does.
  void start_roll() {
    device->music_open(roll_file());
    device->music_play();
  }
  // Whether the roll plays and moves on by 50 ticks within 2 s, which kRollHeard says.
  static constexpr const char* kRollHeard = "the roll playing on by 50 ticks within 2 s";
  bool roll_sounds() {
    const int tick = device->music_tick();
    return device->music_playing() && within(2000, [&] { return device->music_tick() > tick + 50; });
  }

  static long lines(const std::string& text) { return std::ranges::count(text, '\n'); }

  bool plugged = true;
  int opens = 0;
  std::uint64_t silence_ms = kAudioSilenceMs;
  std::uint64_t clock_ms = 1000;
  std::uint64_t try_ms = 0;  // how long a try takes to fail
};

TEST_F(SoundSdlDeviceFaults, ADeviceGoneMidGameClosesWithOneLineAndSoundComesBackWithIt) {
  device = open();
  ASSERT_NE(device->audio_device(), 0u);
  ASSERT_EQ(opens, 1);
  const bool music = device->has_music();
  // Reports of other devices leave this one playing.
  ASSERT_TRUE(send_audio_removed(device->audio_device() + 1));
  ASSERT_TRUE(send_audio_removed(device->audio_device(), true));
  device->play_effect("gew", false);
  EXPECT_EQ(device->effect_playing(), "gew");
  if (music) {
    start_roll();
    ASSERT_TRUE(roll_sounds()) << kRollHeard;
  }

  ::testing::internal::CaptureStderr();
  plugged = false;
  ASSERT_TRUE(send_audio_removed(device->audio_device()));
  // Within the time between two tries the requests cost no try at all.
  for (int i = 0; i < 100; ++i) {
    device->play_effect("klk", true);
    start_roll();
    device->music_tempo(200);
    clock_ms += (kAudioRetryMs - 1) / 100;
  }
  EXPECT_EQ(device->audio_device(), 0u);
  EXPECT_EQ(device->effect_playing(), "");
  EXPECT_FALSE(device->music_playing());
  EXPECT_EQ(opens, 1);
  // Then one try each time that time has passed, however many requests come.
  for (int i = 0; i < 3; ++i) {
    clock_ms += kAudioRetryMs;
    for (int j = 0; j < 10; ++j) device->play_effect("klk", false);
    start_roll();
    EXPECT_EQ(opens, 2 + i);
    EXPECT_EQ(device->effect_playing(), "");
  }
  const std::string silent = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(silent), 1) << silent;

  // Plugged in again, it serves the first request after the next try.
  plugged = true;
  device->play_effect("bell", false);
  EXPECT_EQ(device->effect_playing(), "") << "not before the time for the next try";
  clock_ms += kAudioRetryMs;
  device->play_effect("bell", false);
  EXPECT_EQ(opens, 5);
  EXPECT_NE(device->audio_device(), 0u);
  EXPECT_EQ(device->effect_playing(), "bell");
  EXPECT_EQ(device->has_music(), music) << "the soundfont stays loaded";
  if (music) {
    start_roll();
    EXPECT_TRUE(roll_sounds()) << kRollHeard;
  }
  // A second loss is told again.
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(send_audio_removed(device->audio_device()));
  device->play_effect("bell", false);
  const std::string again = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(again), 1) << again;
  EXPECT_EQ(device->effect_playing(), "");
  EXPECT_EQ(device->audio_device(), 0u);
}

TEST_F(SoundSdlDeviceFaults,
       ADeviceMissingAtTheStartIsTriedNowAndThenAndASoundfontGoneMeanwhileLeavesTheRollSilent) {
  const std::string font = soundfont_link();
  if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  plugged = false;
  ::testing::internal::CaptureStderr();
  device = open({font});
  ASSERT_TRUE(device);
  EXPECT_EQ(device->audio_device(), 0u);
  for (int i = 0; i < 100; ++i) {
    device->play_effect("typ", false);
    start_roll();
  }
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(device->effect_playing(), "");
  // A try that is slow to fail waits a hundred times its length before the next.
  try_ms = kAudioRetryMs / 50;
  clock_ms += kAudioRetryMs;
  device->play_effect("typ", false);
  ASSERT_EQ(opens, 2);
  clock_ms += 100 * try_ms - 1;
  device->play_effect("typ", false);
  EXPECT_EQ(opens, 2);
  try_ms = 0;
  const std::string silent = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(silent), 1) << silent;

  // The soundfont goes before the device comes: the effects play, the roll stays silent.
  std::filesystem::remove(font);
  plugged = true;
  clock_ms += kAudioRetryMs;
  device->play_effect("typ", false);
  EXPECT_EQ(opens, 3);
  EXPECT_EQ(device->effect_playing(), "typ");
  EXPECT_FALSE(device->has_music());
  start_roll();
  EXPECT_FALSE(device->music_playing());
  device->play_effect("bell", false);
  EXPECT_EQ(device->effect_playing(), "bell");
}

TEST_F(SoundSdlDeviceFaults, ASoundfontRemovedBetweenRollsLeavesTheRollPlayingFromMemory) {
  const std::string font = soundfont_link();
  if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  device = open({font});
  ASSERT_TRUE(device->has_music());
  start_roll();
  ASSERT_TRUE(roll_sounds()) << kRollHeard;
  device->music_close();

  std::filesystem::remove(font);
  start_roll();
  EXPECT_TRUE(roll_sounds()) << kRollHeard;
  device->play_effect("bell", true);
  EXPECT_TRUE(device->music_playing());
  // Nor does a device lost and back meanwhile need the file again.
  ASSERT_TRUE(send_audio_removed(device->audio_device()));
  device->play_effect("bell", false);
  ASSERT_EQ(device->audio_device(), 0u);
  clock_ms += kAudioRetryMs;
  start_roll();
  EXPECT_NE(device->audio_device(), 0u);
  EXPECT_TRUE(roll_sounds()) << kRollHeard;
}

TEST_F(SoundSdlDeviceFaults, AfterASilenceTheDeviceClosesAndTheNextEffectOpensItAndPlaysFromItsFirstSample) {
  // SDL's disk driver writes the stream into a file, truncated each time a device opens.
  const std::string out = own_file("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  silence_ms = 1000;
  device = open();
  ASSERT_NE(device->audio_device(), 0u) << "SDL's disk audio driver opens a device";
  // The effect as the open device's format holds it.
  std::vector<std::uint8_t> gew;
  {
    const auto wav = find_resource("gew");
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
    ASSERT_TRUE(c);
    gew.assign(c->abuf, c->abuf + c->alen);
    Mix_FreeChunk(c);
  }
  device->play_effect("bell", true);
  EXPECT_NE(device->audio_device(), 0u);
  ASSERT_TRUE(within(4000, [&] { return device->audio_device() == 0; })) << "closed after the silence";
  EXPECT_EQ(opens, 1);

  device->play_effect("gew", true);
  EXPECT_EQ(opens, 2);
  EXPECT_NE(device->audio_device(), 0u);
  // At the volume the mixer plays effects at, as it scales each sample.
  const int volume = Mix_Volume(0, -1);
  for (std::size_t i = 0; i + 1 < gew.size(); i += 2) {
    std::int16_t v = 0;
    std::memcpy(&v, &gew[i], 2);
    v = static_cast<std::int16_t>(v * volume / MIX_MAX_VOLUME);
    std::memcpy(&gew[i], &v, 2);
  }
  // What the device played since it opened again holds the effect whole.
  const auto played = [&] {
    std::ifstream in(out, std::ios::binary);
    const std::vector<std::uint8_t> got((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
    return std::search(got.begin(), got.end(), gew.begin(), gew.end()) != got.end();
  };
  EXPECT_TRUE(within(2000, played)) << "the whole effect in the played stream within 2 s";
}

TEST_F(SoundSdlDeviceFaults, TheRollKeepsTheDeviceOpenAndItsFadingStrokesToo) {
  const std::string font = soundfont_link();
  if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  silence_ms = 300;
  device = open({font});
  start_roll();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_NE(device->audio_device(), 0u);
  EXPECT_TRUE(roll_sounds()) << kRollHeard;
  device->music_close();
  // The strokes fade for a second after the close; then the silence.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(device->audio_device(), 0u);
  EXPECT_TRUE(within(4000, [&] { return device->audio_device() == 0; })) << "closed after the silence";
  EXPECT_EQ(opens, 1);
  // The next roll opens it again and sounds.
  start_roll();
  EXPECT_EQ(opens, 2);
  EXPECT_TRUE(roll_sounds()) << kRollHeard;
}

// --- the mix, as SDL's disk driver writes it -----------------------------------------------

// The device on SDL's disk driver, which writes the mixed stream into a file, here some ten
// times faster than it would play.
class SoundMix : public SoundSdlDeviceFaults {
 protected:
  void SetUp() override {
    font = soundfont_link();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", own_file("out.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    device = open({font});
    ASSERT_NE(device->audio_device(), 0u) << "SDL's disk audio driver opens a device";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    ASSERT_EQ(format, AUDIO_S16SYS);
    frame_bytes = 2 * static_cast<std::size_t>(channels);
    second_bytes = frame_bytes * static_cast<std::size_t>(rate);
  }
  void TearDown() override {
    device.reset();
    unsetenv("SDL_DISKAUDIODELAY");
    SoundSdlDeviceFaults::TearDown();
  }

  std::size_t written() const {
    std::error_code e;
    const auto n = std::filesystem::file_size(own_file("out.raw"), e);
    return e ? 0 : static_cast<std::size_t>(n);
  }
  // The samples written from byte from on, waiting (a few seconds at most) until there are
  // at least bytes of them.
  std::vector<std::int16_t> samples(std::size_t from, std::size_t bytes = 0) {
    EXPECT_TRUE(within(5000, [&] { return written() >= from + bytes; })) << "the disk driver writing";
    std::ifstream in(own_file("out.raw"), std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> v(bytes ? bytes / 2 : (written() - from) / 2);
    in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(v.size() * 2));
    v.resize(static_cast<std::size_t>(in.gcount()) / 2);
    return v;
  }
  // The level of a sound: the RMS over the span it sounds in (from its first sample to its
  // last one above a whisper), in dB of the full scale.
  static double level_db(const std::vector<std::int16_t>& v) {
    const auto loud = [](std::int16_t x) { return std::abs(static_cast<int>(x)) > 64; };
    const auto first = std::ranges::find_if(v, loud);
    const auto last = std::ranges::find_if(v.rbegin(), v.rend(), loud).base();
    if (first >= last) return -200;
    double sum = 0;
    for (auto it = first; it != last; ++it) sum += static_cast<double>(*it) * *it;
    return 10 * std::log10(sum / static_cast<double>(last - first) / (32768.0 * 32768.0));
  }
  // The effects, each alone, as the stream holds them.
  std::map<std::string, std::vector<std::int16_t>> effects_alone() {
    std::map<std::string, std::vector<std::int16_t>> out;
    for (const char* name : kEffectNames) {
      const std::size_t from = written();
      device->play_effect(name, true);
      // The mixer is done with it; the driver writes its last buffers a little later.
      const std::size_t after = written();
      out[name] = samples(from, after - from + second_bytes / 10);
    }
    return out;
  }

  static constexpr const char* kEffectNames[] = {"bell",  "blib", "bump", "butt", "ee",  "ende",
                                                 "fail",  "gew",  "jo",   "klk",  "rei", "start",
                                                 "stern", "tas",  "typ",  "ziel", "zur"};
  std::string font;
  std::size_t frame_bytes = 4;
  std::size_t second_bytes = 4 * 44100;
};

TEST_F(SoundMix, TheRollSoundsAsLoudAsTheEffectsAndAnEffectOverItDoesNotClip) {
  std::vector<double> effects;
  for (const auto& [name, v] : effects_alone()) {
    effects.push_back(level_db(v));
    EXPECT_GT(effects.back(), -40) << name << " is all but silent in the mix";
  }
  std::ranges::sort(effects);
  const double effects_db = effects[effects.size() / 2];

  // The whole roll, from its soft start to the crash at its end.
  std::size_t from = written();
  start_roll();
  ASSERT_TRUE(within(8000, [&] { return !device->music_playing(); })) << "the roll played to its end";
  const std::vector<std::int16_t> roll = samples(from, written() - from);
  const double roll_db = level_db(roll);
  EXPECT_GT(roll.size() * 2, 6 * second_bytes) << "the roll lasts some seven seconds";
  EXPECT_NEAR(roll_db, effects_db, 6.0)
      << "the roll at " << roll_db << " dB, the effects' median at " << effects_db << " dB";

  // The effects one after the other over the whole roll again, as spins play them: no sample
  // at the end of the scale.
  from = written();
  start_roll();
  while (device->music_playing()) {
    for (const char* name : kEffectNames) device->play_effect(name, true);
  }
  const std::vector<std::int16_t> mixed = samples(from, written() - from);
  const auto magnitude = [](std::int16_t x) { return std::abs(static_cast<int>(x)); };
  const int peak = magnitude(std::ranges::max(mixed, {}, magnitude));
  EXPECT_LT(peak, 32767) << "an effect over the roll clips";
  // The figures, for the record of the mix.
  std::printf(
      "the roll at %.1f dB (its peak %d), the effects' median at %.1f dB, their peak over the roll %d\n",
      roll_db, magnitude(std::ranges::max(roll, {}, magnitude)), effects_db, peak);
}

// --- the drum roll's soundfont -------------------------------------------------------------

// A Standard MIDI File of format 0 with one track of these events (each with its delta time).
std::vector<char> midi_file(const std::string& events) {
  std::string file("MThd\0\0\0\6\0\0\0\1\0\xC0", 14);
  file += "MTrk";
  const std::uint32_t n = static_cast<std::uint32_t>(events.size());
  for (int shift : {24, 16, 8, 0}) file += static_cast<char>((n >> shift) & 0xFF);
  file += events;
  return std::vector<char>(file.begin(), file.end());
}

TEST(SoundDrumNeeds, TheKitsAndKeysStruckOnTheDrumChannel) {
  const auto rll = find_resource("rll");
  const std::vector<char> roll(rll->begin(), rll->end());
  const std::string end_of_track("\0\xFF\x2F\0", 4);
  struct Case {
    const char* what;
    std::vector<char> midi;
    std::set<int> kits, keys;
  };
  const Case cases[] = {
      {"the game's roll", roll, {0}, {36, 38, 41, 47, 48, 49, 50}},
      // A strike of 0 is a release; running status carries the note-on; other channels and
      // other events do not count; a program change there chooses a kit.
      {"running status, releases, other channels",
       midi_file(std::string("\0\x99\x26\x40\x10\x2A\x00\x10\x24\x7F\0\x90\x3C\x40\0\x89\x30\x00"
                             "\0\xB9\x07\x64\0\xF0\x02\x7E\xF7\0\xC9\x19\0\xC0\x05",
                             33) +
                 end_of_track),
       {0, 25},
       {36, 38}},
      {"no drums", midi_file(end_of_track), {0}, {}},
  };
  for (const Case& c : cases) {
    const std::optional<DrumNeeds> needs = drum_needs(c.midi);
    ASSERT_TRUE(needs) << c.what;
    EXPECT_EQ(needs->kits, c.kits) << c.what;
    EXPECT_EQ(needs->keys, c.keys) << c.what;
  }
  // What cannot be read gives nothing: no file, a file cut short, an event past its track.
  EXPECT_FALSE(drum_needs(std::vector<char>{'R', 'I', 'F', 'F'}));
  EXPECT_FALSE(drum_needs(std::span<const char>(roll.data(), roll.size() - 100)));
  EXPECT_FALSE(drum_needs(midi_file(std::string("\0\x99\x26", 3))));
  EXPECT_FALSE(drum_needs(midi_file(std::string("\0\xFF\x01\x20xy", 6))));
  // A meta event ends the running status: data after it has none.
  EXPECT_FALSE(drum_needs(midi_file(std::string("\0\x99\x26\x40\0\xFF\x01\x00\0\x24\x40", 11))));
}

class SoundDrumKits : public SoundSdlDeviceFaults {
 protected:
  void SetUp() override {
    font = soundfont_link();
    if (font.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    const auto rll = find_resource("rll");
    midi.assign(rll->begin(), rll->end());
  }

  // The roll rendered as the device renders it: at the file's tempo, then once more from the
  // beginning with the tempo raised on the way.
  std::vector<std::int16_t> render(fluid_synth_t* synth) {
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> block(2 * 1024);
    for (int round = 0; round < 2; ++round) {
      fluid_player_t* player = new_fluid_player(synth);
      fluid_player_add_mem(player, midi.data(), midi.size());
      fluid_player_play(player);
      const int blocks = round == 0 ? 44100 * 19 / 1024 : 44100 * 10 / 1024;
      for (int i = 0; i < blocks; ++i) {
        std::fill(block.begin(), block.end(), 0);
        fluid_synth_write_s16(synth, 1024, block.data(), 0, 2, block.data(), 1, 2);
        all.insert(all.end(), block.begin(), block.end());
        if (round == 1 && i == 100) fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_EXTERNAL_BPM, 200);
      }
      delete_fluid_player(player);
      fluid_synth_all_notes_off(synth, -1);
    }
    return all;
  }

  static long threads() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
  }

  std::string font;
  std::vector<char> midi;
};

TEST_F(SoundDrumKits, TheRollFromTheKitsAloneSoundsExactlyAsFromTheWholeSoundfont) {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  // The whole file through FluidSynth's own loader, with its defaults but for the stream's.
  fluid_settings_t* drum_settings = new_fluid_settings();
  configure_drum_synth(drum_settings);
  double gain = 0;
  fluid_settings_getnum(drum_settings, "synth.gain", &gain);
  delete_fluid_settings(drum_settings);
  fluid_settings_t* whole_settings = new_fluid_settings();
  fluid_settings_setnum(whole_settings, "synth.sample-rate", 44100);
  fluid_settings_setnum(whole_settings, "synth.gain", gain);
  fluid_settings_setstr(whole_settings, "player.timing-source", "sample");
  fluid_synth_t* whole_synth = new_fluid_synth(whole_settings);
  ASSERT_NE(fluid_synth_sfload(whole_synth, font.c_str(), 1), FLUID_FAILED);
  const std::vector<std::int16_t> whole = render(whole_synth);
  delete_fluid_synth(whole_synth);
  delete_fluid_settings(whole_settings);
  EXPECT_GT(std::count_if(whole.begin(), whole.end(), [](std::int16_t v) { return std::abs(v) > 1000; }),
            10000)
      << "the roll is heard";

  // Every kit, and only what the roll strikes, as the game loads it.
  const std::optional<DrumNeeds> roll = drum_needs(midi);
  ASSERT_TRUE(roll);
  for (const std::optional<DrumNeeds>& needs : {std::optional<DrumNeeds>(), roll}) {
    SCOPED_TRACE(needs ? "the roll's needs" : "every kit");
    fluid_settings_t* settings = new_fluid_settings();
    configure_drum_synth(settings);
    fluid_synth_t* synth = new_fluid_synth(settings);
    const long before = threads();
    ASSERT_NE(load_drum_soundfont(synth, font, needs), FLUID_FAILED);
    EXPECT_EQ(threads(), before) << "the load starts no threads";
    const std::vector<std::int16_t> kits = render(synth);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    ASSERT_EQ(kits.size(), whole.size());
    const auto differs = std::mismatch(kits.begin(), kits.end(), whole.begin());
    EXPECT_TRUE(differs.first == kits.end())
        << "first difference at sample " << (differs.first - kits.begin());
  }
}

// What a key of the drum channel sounds like from the font, struck hard and held for a fifth of
// a second: the count of loud samples.
long loud_samples(const std::vector<char>& font, int key) {
  const std::string path = ::testing::TempDir() + "trombix_test_" + std::to_string(getpid()) + "_key.sf2";
  std::ofstream(path, std::ios::binary).write(font.data(), static_cast<std::streamsize>(font.size()));
  fluid_settings_t* settings = new_fluid_settings();
  configure_drum_synth(settings);
  fluid_synth_t* synth = new_fluid_synth(settings);
  long loud = -1;
  if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) {
    fluid_synth_noteon(synth, 9, key, 127);
    std::vector<std::int16_t> block(2 * 44100 / 5);
    fluid_synth_write_s16(synth, 44100 / 5, block.data(), 0, 2, block.data(), 1, 2);
    loud = std::count_if(block.begin(), block.end(), [](std::int16_t v) { return std::abs(v) > 300; });
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  std::filesystem::remove(path);
  return loud;
}

TEST_F(SoundDrumKits, OfTheKitsOnlyWhatTheRollStrikesIsLoaded) {
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fluid_set_log_function(level, nullptr, nullptr);
  const std::optional<std::vector<char>> kits = percussion_soundfont(font);
  const std::optional<std::vector<char>> roll = percussion_soundfont(font, drum_needs(midi));
  ASSERT_TRUE(kits);
  ASSERT_TRUE(roll);
  EXPECT_LT(roll->size(), kits->size() / 3);
  // The roll's snare (38) and crash (49) sound from both; the hand clap (39) and a bongo (60),
  // which the roll never strikes, only from every kit.
  for (int key : {38, 49}) {
    EXPECT_GT(loud_samples(*roll, key), 1000) << "key " << key;
    EXPECT_GT(loud_samples(*kits, key), 1000) << "key " << key;
  }
  for (int key : {39, 60}) {
    EXPECT_EQ(loud_samples(*roll, key), 0) << "key " << key;
    EXPECT_GT(loud_samples(*kits, key), 1000) << "key " << key;
  }
  // For a roll on a kit the font lacks, every kit stays, whichever stands in.
  DrumNeeds elsewhere = *drum_needs(midi);
  elsewhere.kits = {57};
  EXPECT_EQ(percussion_soundfont(font, elsewhere), kits);
  // Cut for the same needs once more, the cut stays as it is.
  const std::string again = own_file("kits.sf2");
  std::ofstream(again, std::ios::binary).write(roll->data(), static_cast<std::streamsize>(roll->size()));
  EXPECT_EQ(percussion_soundfont(again, drum_needs(midi)), roll);
}

TEST_F(SoundDrumKits, KeepOnlyTheKitsAndReadBackAsThemselves) {
  const std::optional<std::vector<char>> kits = percussion_soundfont(font);
  ASSERT_TRUE(kits);
  EXPECT_LT(kits->size(), std::filesystem::file_size(font) / 4);
  // The cut-down font is a soundfont of kits alone: cut down once more, it stays as it is.
  const std::string again = own_file("kits.sf2");
  std::ofstream(again, std::ios::binary).write(kits->data(), static_cast<std::streamsize>(kits->size()));
  EXPECT_EQ(percussion_soundfont(again), kits);
  // Files that are no SoundFont 2 give nothing, and load whole or not at all.
  const std::string broken = own_file("broken.mid");
  std::ofstream(broken) << "RIFF not a soundfont";
  EXPECT_FALSE(percussion_soundfont(broken));
  EXPECT_FALSE(percussion_soundfont("/nonexistent/none.sf2"));
  std::ofstream(again, std::ios::binary).write(kits->data(), static_cast<std::streamsize>(kits->size() / 2));
  EXPECT_FALSE(percussion_soundfont(again)) << "cut short";
}

// The module as built fits; cut anywhere its headers still name, or no shared object at all, it
// is refused before the loader maps it, so that no touch of missing code ends the start.
// The soundfont and the roll are read by position through the system's calls: every byte where
// it lies, a read past the end refused rather than cut short, and nothing from what is no file.
TEST(SoundFiles, AreReadByPositionAndWholeAndNothingPastTheirEnd) {
  const std::string path = ::testing::TempDir() + "trombix_test_" + std::to_string(getpid()) + "_bytes";
  std::string text(70000, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + i / 251);
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  {
    const FileReader file(path);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.size(), std::optional<std::uint64_t>(text.size()));
    struct Case {
      std::uint64_t at;
      std::size_t n;
      bool read;
    };
    const Case cases[] = {{0, 12, true},      {65536, 4000, true}, {69990, 10, true},
                          {69990, 11, false}, {70000, 0, true},    {70000, 1, false},
                          {0, 70000, true},   {1, 70000, false},   {1ull << 40, 4, false}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.at) + " + " + std::to_string(c.n));
      std::vector<char> out(c.n);
      ASSERT_EQ(file.read(c.at, c.n, out.data()), c.read);
      if (c.read) {
        EXPECT_TRUE(std::equal(out.begin(), out.end(), text.begin() + static_cast<std::ptrdiff_t>(c.at)));
      }
    }
  }
  EXPECT_EQ(read_whole_file(path),
            std::optional<std::vector<char>>(std::vector<char>(text.begin(), text.end())));
  std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
  EXPECT_EQ(read_whole_file(path), std::optional<std::vector<char>>(std::vector<char>()));
  std::filesystem::remove(path);

  for (const std::string& none : {path, ::testing::TempDir()}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(FileReader(none).size(), std::nullopt);
    EXPECT_EQ(read_whole_file(none), std::nullopt);
    char c = 0;
    EXPECT_FALSE(FileReader(none).read(0, 1, &c));
  }
  EXPECT_FALSE(FileReader(path).is_open());
}

TEST(SoundModule, OnlyAWholeModuleIsFitToLoad) {
  const std::string built = TROMBIX_SOUND_MODULE_PATH;
  std::ifstream in(built, std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4096u);
  EXPECT_EQ(unfit_module(built), std::nullopt);
  const std::string copy =
      (std::filesystem::temp_directory_path() / ("trombix-module-" + std::to_string(getpid()))).string();
  const struct {
    const char* what;
    std::string bytes;
    std::optional<std::string> refusal;
  } cases[] = {
      {"whole", whole, std::nullopt},
      {"one byte short", whole.substr(0, whole.size() - 1), "is cut short"},
      {"cut inside its code", whole.substr(0, whole.size() / 2), "is cut short"},
      {"its first header alone", whole.substr(0, 64), "is cut short"},
      {"a text", "#!/bin/sh\n", "is no shared object"},
      {"empty", "", "is no shared object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(copy, std::ios::binary | std::ios::trunc) << c.bytes;
    const auto unfit = unfit_module(copy);
    ASSERT_EQ(unfit.has_value(), c.refusal.has_value()) << unfit.value_or("");
    if (unfit) {
      EXPECT_NE(unfit->find(*c.refusal), std::string::npos) << *unfit;
      EXPECT_EQ(unfit->rfind(copy, 0), 0u) << *unfit;  // it names the file
    }
  }
  std::filesystem::remove(copy);
  EXPECT_NE(unfit_module(copy), std::nullopt);  // gone
}

#else

TEST(SoundSdlDevice, NeedsTheSdlBackEnd) {
  GTEST_SKIP() << "this test program is built without the SDL back end";
}

#endif

}  // namespace
}  // namespace trombix
