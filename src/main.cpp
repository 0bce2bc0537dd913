// TROMBIX: the program's entry. Opens the machine and runs the event loop until the main
// window closes.
#include <clocale>
#include <cstdio>
#include <exception>

#include "platform/sdl/sdl_platform.h"
#include "highscore/form2.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

int main() {
  using namespace trombix;
  // Amounts are written with the user's thousands separator.
  std::setlocale(LC_ALL, "");
  try {
    SdlPlatform platform;
    EventLoop loop(platform);
    TForm1 form1(loop);
    TForm2 form2(loop, form1);
    form1.Form2 = &form2;
    // A signal or the end of the session ends the program even while the high-score window
    // refuses the player's close.
    loop.on_quit = [&form1] { form1.force_close(); };
    form1.show();
    loop.wait_until([&form1] { return form1.closed(); });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trombix: %s\n", e.what());
    return 1;
  }
}
