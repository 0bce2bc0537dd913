// TROMBIX: the program's entry. Reads the command line, keeps to one running copy, creates
// the machine and its companion windows and runs the event loop until the machine closes.
#include <malloc.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"
#include "controls/errorbox.h"
#include "highscore/form2.h"
#include "info/form3.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/start_failure.h"
#include "platform/services/font.h"
#include "platform/services/posix_files.h"
#include "platform/services/resources.h"
#include "platform/services/runtime_dir.h"
#include "platform/services/single_instance.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace {
constexpr const char* kLockName = "2410FCC9-3B0A-ZEMS-AB22-31CE1D49F34E";
// How long a later copy waits for the running one to come to the front.
constexpr int kAnswerWithinMs = 2000;

// The game's own box for a failure at start, alone on the screen until OK. False without its
// font; throws where no window can be made (no display, no usable screen).
bool own_box(const std::string& message) {
  if (!trombix::ErrorBox::can_show_text()) return false;
  trombix::SdlPlatform platform;
  trombix::EventLoop loop(platform);
  trombix::ErrorBox box(loop, message);
  box.run();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trombix;
  // Before anything else: help and the version need neither a display nor the running copy.
  const CommandLine command =
      read_command_line(std::vector<std::string>(argv + 1, argv + argc), std::getenv("TROMBIX_SCALE"));
  std::fputs(command.out.c_str(), stdout);
  std::fputs(command.err.c_str(), stderr);
  if (command.exit_status) return *command.exit_status;
  // Amounts are written with the user's thousands separator.
  std::setlocale(LC_ALL, "");
  // The game's threads share one heap: a heap of a thread's own (the picture decoders', the
  // soundfont loader's) keeps what its thread freed for that thread alone, resident.
  mallopt(M_ARENA_MAX, 1);
  // Large blocks (bitmaps, a shown window's buffers, the decoded sounds) are mapped on their own
  // and given back when freed. The default threshold moves up to each large block freed, after
  // which blocks of that size come from the heap, whose freed middle stays resident: a companion
  // window shown twice left 2 MB so behind.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // A second copy asks the first one to come to the front and ends without a window once it
  // has. The launcher's startup notification goes to the running copy; this one shows nothing.
  // One copy runs per user: a start on another display, or beside a copy that does not
  // answer, is told so and fails.
  const char* startup = std::getenv("DESKTOP_STARTUP_ID");
  const char* display = std::getenv("DISPLAY");
  std::unique_ptr<SingleInstance> instance =
      SingleInstance::in_runtime_folder(RuntimePlaces::from_environment(), kLockName);
  if (!instance)
    std::fprintf(stderr, "trombix: no lock for a single copy can be had; this copy runs regardless\n");
  if (instance && !instance->first()) {
    const SingleInstance::Answer answer =
        instance->call_first(startup ? startup : "", display ? display : "", kAnswerWithinMs);
    instance.reset();
    switch (answer.kind) {
      case SingleInstance::Answer::raised: return 0;
      case SingleInstance::Answer::elsewhere:
        return report_start_failure("TROMBIX l\u00e4uft schon auf der Anzeige " + answer.display +
                                        "; es spielt nur eine Kopie je Benutzer",
                                    own_box);
      case SingleInstance::Answer::silent:
        return report_start_failure("TROMBIX l\u00e4uft schon, antwortet aber nicht", own_box);
    }
  }
  if (instance) instance->set_display(display ? display : "");
  // The launch is this copy's to end, and none of the programs it starts belongs to it.
  const std::string startup_id = startup ? startup : "";
  unsetenv("DESKTOP_STARTUP_ID");
  try {
    // Opening the display forks nothing then and maps the Compose table an earlier start
    // cached rather than parse it; no thread sees SDL half way through finding out the
    // processor, nor the environment changing; and other threads decode the pictures and make
    // the machine's fonts ready while it opens.
    SdlPlatform::leave_session_bus_unlaunched();
    SdlPlatform::keep_compose_table_cached();
    SdlPlatform::settle_processor_features();
    PicturePrefetch pictures(3);
    FontPreparation fonts(TForm1::firstfaces(), TForm1::firsttexts());
    SdlPlatform platform(SdlPlatform::Scaling{command.scale, TForm1::kClientSize}, startup_id);
    EventLoop loop(platform);
    TForm1 form1(loop);
    // The machine shows 330 ms from here, and nothing is handled meanwhile. In that time the
    // sound loads, the drum roll's file is written, the hidden high-score window is made, which
    // reads the settings (the sound's switch shows on the machine) and plays the start sound,
    // and the machine's first frame is drawn, unseen.
    const std::uint64_t show_at = platform.ticks_ms() + 330;
    platform.begin_sound_loading();
    form1.writeroll();
    PosixFileSystem files;
    TForm2 form2(loop, form1, files);
    form1.setlist(&form2);
    // A signal or the end of the session ends the program even while the high-score window
    // refuses the player's close.
    loop.on_quit = [&form1] { form1.force_close(); };
    // A later copy's call wakes the loop; nothing polls for it.
    if (instance) {
      platform.watch_readable([&instance] { return instance->descriptors(); },
                              [&] {
                                if (!instance->raise_requested()) return;
                                form1.native().restore();
                                form1.native().activate(instance->startup_id());
                              });
    }
    form1.prepaint();
    const std::uint64_t now = platform.ticks_ms();
    if (now < show_at) loop.sleep(static_cast<int>(show_at - now));
    form1.show();
    // The info window shows only when the player asks for it, and nothing of it shows on the
    // machine: it is made once the machine's first frame is on the screen, before any event is
    // handled.
    form1.paint_pending();
    TForm3 form3(loop, form1);
    form1.setinfo(&form3);
    pictures.finish();
    loop.wait_until([&form1] { return form1.closed(); });
    platform.watch_readable(nullptr, nullptr);  // its handler raises form1, which goes first
    return 0;
  } catch (const std::exception& e) {
    // A later copy that calls meanwhile starts as the first, rather than wait for this one.
    instance.reset();
    return report_start_failure(e.what(), own_box);
  }
}
