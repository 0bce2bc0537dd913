// TROMBIX: the program's entry. Opens the machine and runs the event loop until the main
// window closes.
#include <cstdio>
#include <exception>

#include "platform/sdl/sdl_platform.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

int main() {
  using namespace trombix;
  try {
    SdlPlatform platform;
    EventLoop loop(platform);
    TForm1 form1(loop);
    loop.on_quit = [&form1] { form1.close(); };
    form1.show();
    loop.wait_until([&form1] { return form1.closed(); });
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "trombix: %s\n", e.what());
    return 1;
  }
}
