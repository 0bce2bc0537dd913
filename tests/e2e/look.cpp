// What the player should see, for the end-to-end tests to hold a screenshot of the real
// program against. Reads a screenshot of the machine's client area (binary PPM, as
// ImageMagick writes it) and checks one part of it:
//
//   e2e_look display AMOUNT SHOT.ppm   the balance display shows AMOUNT at rest, pixel for
//                                      pixel as the machine draws it (in the locale of the
//                                      environment, which the caller pins)
//   e2e_look live-stops SHOT.ppm       every stop button shows the live button picture
//   e2e_look bet FIELD CELL SHOT.ppm   prediction field FIELD (1 to 3) shows the bet of the
//                                      fruit in palette cell CELL (1 to 4) of the start, and
//                                      the other fields stand empty
//
// Exits 0 when the screenshot shows it, 1 with a message on stderr when not (and, for the
// display, writes what it should have shown beside the screenshot as SHOT.expected.ppm), 2 on
// bad use.
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "core/format.h"
#include "machine_driver.h"
#include "services/resources.h"

namespace {

using namespace trombix;

// A binary PPM (P6, maxval 255): width, height, then RGB triples; comments allowed in the
// header.
std::optional<Bitmap> read_ppm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  auto token = [&in]() -> std::string {
    std::string t;
    int c;
    while ((c = in.get()) != EOF) {
      if (c == '#') {
        while ((c = in.get()) != EOF && c != '\n') {}
        continue;
      }
      if (std::isspace(c)) {
        if (!t.empty()) break;
        continue;
      }
      t += static_cast<char>(c);
    }
    return t;
  };
  if (token() != "P6") return std::nullopt;
  const int w = std::atoi(token().c_str());
  const int h = std::atoi(token().c_str());
  const int maxval = std::atoi(token().c_str());
  if (w <= 0 || h <= 0 || maxval != 255) return std::nullopt;
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      char px[3];
      if (!in.read(px, 3)) return std::nullopt;
      b.set_pixel(x, y,
                  rgb(static_cast<unsigned char>(px[0]), static_cast<unsigned char>(px[1]),
                      static_cast<unsigned char>(px[2])));
    }
  }
  return b;
}

bool write_ppm(const std::string& path, const Bitmap& b, const Rect& area) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << area.width() << ' ' << area.height() << "\n255\n";
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const Color c = b.pixel(x, y);
      const char px[3] = {static_cast<char>(red_of(c)), static_cast<char>(green_of(c)),
                          static_cast<char>(blue_of(c))};
      out.write(px, 3);
    }
  }
  return static_cast<bool>(out);
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string hex(Color c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", red_of(c), green_of(c), blue_of(c));
  return s;
}

// The number of pixels of the area where the screenshot differs from the machine's own
// window; the first of them is described in first.
int differing(const Bitmap& shot, const Bitmap& expected, const Rect& area, std::string& first) {
  int n = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (shot.pixel(x, y) == expected.pixel(x, y)) continue;
      if (n++ == 0)
        first = at(x, y) + " shows " + hex(shot.pixel(x, y)) + ", not " + hex(expected.pixel(x, y));
    }
  }
  return n;
}

int check_display(test::MachineDriver& d, std::int32_t amount, const std::string& shot_path,
                  const Bitmap& shot) {
  d.m().balance = amount;
  d.f().game.makesumme(kRedrawOnly);
  d.settle();
  const Bitmap& window = d.platform.window(d.f().id())->screen();
  const Rect area = d.f().anzeige.bounds();
  std::string first;
  const int n = differing(shot, window, area, first);
  if (n == 0) return 0;
  const std::string expected_path = shot_path + ".expected.ppm";
  write_ppm(expected_path, window, area);
  std::cerr << "the balance display does not show " << formatamount(amount) << ": " << n << " of "
            << area.width() * area.height() << " pixels differ (first " << first
            << "); expected: " << expected_path << "\n";
  return 1;
}

int check_live_stops(test::MachineDriver& d, const Bitmap& shot) {
  const Bitmap live = load_picture("kn");
  // The buttons are drawn see-through: the colour of the bottom-left pixel is not drawn.
  const Color see_through = live.pixel(0, live.height() - 1);
  int bad = 0;
  for (int k = 0; k < kReels; ++k) {
    const Rect b = d.f().knopf(k).bounds();
    int n = 0;
    std::string first;
    for (int y = 0; y < live.height(); ++y) {
      for (int x = 0; x < live.width(); ++x) {
        const Color want = live.pixel(x, y);
        if (want == see_through) continue;
        const Color got = shot.pixel(b.left + x, b.top + y);
        if (got == want) continue;
        if (n++ == 0) first = at(x, y) + " shows " + hex(got) + ", not " + hex(want);
      }
    }
    if (n > 0) {
      std::cerr << "stop button " << k + 1 << " does not show the live button: " << n
                << " pixels differ (first at " << first << ")\n";
      ++bad;
    }
  }
  return bad == 0 ? 0 : 1;
}

// The fruit of the palette's cell dragged onto the field as a player does, headless; then each
// field of the screenshot must look as that machine's.
int check_bet(test::MachineDriver& d, int field, int cell, const Bitmap& shot) {
  TForm1& f = d.f();
  d.press(f.pb1, Point{80, 120 * (cell - 1) + 60});
  d.settle();
  const Image& target = f.feld(field - 1);
  const Point at{target.left() + 2 + f.m.grab.x, target.top() + 2 + f.m.grab.y};
  d.platform.move(f.id(), at);
  d.settle();
  d.platform.release(f.id(), at);
  d.settle();
  if (f.m.fieldbet[field - 1] == 0) {
    std::cerr << "e2e_look: the headless drop placed no bet\n";
    return 2;
  }
  const Bitmap& window = d.platform.window(f.id())->screen();
  int bad = 0;
  for (int k = 0; k < kReels; ++k) {
    std::string first;
    const int n = differing(shot, window, f.feld(k).bounds(), first);
    if (n == 0) continue;
    std::cerr << "field " << k + 1 << (k == field - 1 ? " does not show the bet" : " is not empty") << ": "
              << n << " pixels differ (first " << first << ")\n";
    ++bad;
  }
  return bad == 0 ? 0 : 1;
}

// A whole number from low to high, or 0.
int number(const char* text, int low, int high) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return *text != '\0' && *end == '\0' && n >= low && n <= high ? static_cast<int>(n) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The amounts are written with the separator of the caller's (pinned) locale, as the
  // program does.
  std::setlocale(LC_ALL, "");
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool display = mode == "display" && argc == 4;
  const bool bet = mode == "bet" && argc == 5;
  if (!display && !bet && !(mode == "live-stops" && argc == 3)) {
    std::cerr << "usage: e2e_look display AMOUNT SHOT.ppm | e2e_look live-stops SHOT.ppm | "
                 "e2e_look bet FIELD CELL SHOT.ppm\n";
    return 2;
  }
  const std::string shot_path = argv[argc - 1];
  const std::optional<Bitmap> shot = read_ppm(shot_path);
  if (!shot) {
    std::cerr << "e2e_look: " << shot_path << " is no binary PPM\n";
    return 2;
  }
  test::MachineDriver d;
  const Size size = d.platform.window(d.f().id())->size();
  if (shot->width() != size.width || shot->height() != size.height) {
    std::cerr << "e2e_look: the screenshot is " << shot->width() << "x" << shot->height()
              << ", not the machine's " << size.width << "x" << size.height << " client area\n";
    return 2;
  }
  if (display) {
    char* end = nullptr;
    const long amount = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0') {
      std::cerr << "e2e_look: " << argv[2] << " is no amount\n";
      return 2;
    }
    return check_display(d, static_cast<std::int32_t>(amount), shot_path, *shot);
  }
  if (bet) {
    const int field = number(argv[2], 1, kReels);
    const int cell = number(argv[3], 1, 4);
    if (!field || !cell) {
      std::cerr << "e2e_look: no field " << argv[2] << " or no palette cell " << argv[3] << "\n";
      return 2;
    }
    return check_bet(d, field, cell, *shot);
  }
  return check_live_stops(d, *shot);
}
