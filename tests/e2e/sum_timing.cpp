// Watches the machine's plates on the X server as a camera would: it reads the strip between
// the clock's plate and the balance display every 2 ms and prints when the green intermediate
// sum appears and goes, and when the balance display changes, each with its time on the
// monotonic clock in microseconds and the time of the read before it, so the caller knows how
// finely each change was seen. At the end it prints the largest gap between two reads.
//
// Usage: e2e_sum_timing WINDOW SECONDS STOPFILE   (ends early once STOPFILE exists)
//        e2e_sum_timing WINDOW X Y                 prints one pixel of the window: red green blue
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

std::int64_t now_us() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The strip of the client area: the sum stands between the clock's plate (31..230) and the
// balance display's plate (423..622), rows 106..160.
constexpr int kLeft = 230, kTop = 106, kWidth = 392, kHeight = 54, kDisplayLeft = 423 - kLeft;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: e2e_sum_timing WINDOW SECONDS STOPFILE\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "e2e_sum_timing: no display\n");
    return 2;
  }
  const Window w = std::strtoul(argv[1], nullptr, 0);
  if (access(argv[3], F_OK) != 0 && argv[3][0] >= '0' && argv[3][0] <= '9') {
    // One pixel, as cheaply as the server gives it.
    XImage* img = XGetImage(dpy, w, std::atoi(argv[2]), std::atoi(argv[3]), 1, 1, AllPlanes, ZPixmap);
    if (!img) return 1;
    const unsigned long p = XGetPixel(img, 0, 0);
    std::printf("%lu %lu %lu\n", (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
  }
  const std::int64_t end = now_us() + std::atoll(argv[2]) * 1000000;
  bool sum = false;
  std::uint64_t display_hash = 0;
  std::int64_t last = 0, gap = 0;
  for (int n = 0; now_us() < end; ++n) {
    XImage* img = XGetImage(dpy, w, kLeft, kTop, kWidth, kHeight, AllPlanes, ZPixmap);
    const std::int64_t t = now_us();
    if (!img) break;
    bool green = false;
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const unsigned long p =
            XGetPixel(img, x, y) & 0xFFFFFF;  // whatever the visual keeps above the colour
        if (x < kDisplayLeft) {
          green = green || p == 0x00F200;
        } else {
          h = (h ^ p) * 1099511628211ull;
        }
      }
    }
    XDestroyImage(img);
    // Each change with the time of the read before it: the change came between the two.
    if (green != sum) {
      sum = green;
      std::printf("%lld sum %s %lld\n", static_cast<long long>(t), sum ? "on" : "off",
                  static_cast<long long>(last));
    }
    if (n > 0 && h != display_hash) {
      std::printf("%lld display %lld\n", static_cast<long long>(t), static_cast<long long>(last));
    }
    display_hash = h;
    if (last != 0 && t - last > gap) gap = t - last;
    last = t;
    std::fflush(stdout);
    if (n % 50 == 0 && access(argv[3], F_OK) == 0) break;
    usleep(1500);
  }
  std::printf("gap %lld\n", static_cast<long long>(gap));
  XCloseDisplay(dpy);
  return 0;
}
