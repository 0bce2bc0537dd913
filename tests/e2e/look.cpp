// What the player should see, for the end-to-end tests to hold a screenshot of the real
// program against. Nothing here comes from the game's own drawing: the expectations are the
// embedded asset pictures (decoded by the resource loader, nothing else of the game) placed
// at the machine's layout, whose numbers are written below, and reference crops in
// tests/e2e/reference/ that were made once from a screenshot and looked at by eye. Reads a
// screenshot of the machine's 899 x 650 client area at 1 x (PNG or PPM) and checks one part:
//
//   e2e_look display AMOUNT SHOT     the balance display at rest reads AMOUNT, as the reference
//                                    display-AMOUNT.png shows it (amounts are written as in
//                                    the locale the scripts pin)
//   e2e_look stops PICTURE SHOT      every stop button shows PICTURE: "kn" (live) or "kno"
//                                    (dead), the picture's see-through colour aside
//   e2e_look bet FIELD FRUIT SHOT    prediction field FIELD (1 to 3) carries the bet of FRUIT,
//                                    as the reference field-FRUIT.png shows it, and the other
//                                    fields stand empty: the field picture "fld" alone
//   e2e_look palette SHOT            the palette shows fruits 1 to 4 as at the start: each
//                                    fruit picture on the key colour, the separator lines in
//                                    the colour of the reel frame's pixel (1, 1)
//   e2e_look reels TOP SHOT          each reel window, from client row TOP down, shows one
//                                    whole symbol at rest, with the pay-line band and the
//                                    drum's shading; prints the three symbols' numbers
//
// Exits 0 when the screenshot shows it; 1 when not, saying how many pixels differ and where
// the first one is, and writing what was seen and what was expected beside the screenshot
// (SHOT.CHECK.seen.png, SHOT.CHECK.expected.png; pixels the check skips are copied from the
// shot into the expected picture, so the two differ only where the check failed); 2 on bad
// use or a missing reference.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/services/resources.h"

#ifndef E2E_REFERENCE
#error "E2E_REFERENCE names the folder of the reference pictures"
#endif

namespace {

using namespace trombix;

// The machine's layout at 1 x, in client coordinates.
constexpr Size kClient{899, 650};
constexpr Rect kDisplay = Rect::from_size(423, 106, 199, 54);
constexpr int kReelLeft[3] = {50, 247, 444};
constexpr Point kStop[3] = {{100, 384}, {297, 384}, {494, 384}};
constexpr Point kField[3] = {{48, 460}, {245, 460}, {442, 460}};
constexpr Point kPalette{708, 118};
constexpr int kCell = 120;  // the height of a fruit picture, a palette cell and a reel window
// The caption "n von 9" of a palette cell, written by the font from (2, 1): its box is left
// out of the palette's check.
constexpr Rect kCaption = Rect::from_size(2, 1, 48, 14);
// The fruits' ground on the palette: near-white (a sum above 760) becomes this colour.
constexpr Color kKeyColor = rgb(235, 210, 170);

std::optional<Bitmap> read_picture(const std::string& path) {
  SDL_Surface* decoded = IMG_Load(path.c_str());
  if (!decoded) return std::nullopt;
  SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(decoded);
  if (!xrgb) return std::nullopt;
  Bitmap b(xrgb->w, xrgb->h);
  SDL_LockSurface(xrgb);
  for (int y = 0; y < xrgb->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(xrgb->pixels) +
                                                            y * xrgb->pitch);
    for (int x = 0; x < xrgb->w; ++x) b.words(y)[x] = in[x] & 0xFFFFFF;
  }
  SDL_UnlockSurface(xrgb);
  SDL_FreeSurface(xrgb);
  return b;
}

bool write_png(const std::string& path, Bitmap b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(b.data(), b.width(), b.height(), 32, b.stride(),
                                                      SDL_PIXELFORMAT_RGB888);
  const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

std::string hex(Color c) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "#";
  for (const int v : {red_of(c), green_of(c), blue_of(c)}) {
    s += digits[v >> 4];
    s += digits[v & 15];
  }
  return s;
}

// What a part of the screen should show: a picture whose top-left corner lies at a client
// point, and which of its pixels count.
struct Expected {
  Bitmap picture;
  Point at;
  std::function<bool(int x, int y)> counts = [](int, int) { return true; };
};

struct Difference {
  int count = 0;
  std::string first;  // the first differing pixel, in client coordinates
};

Difference differ(const Bitmap& shot, const Expected& e) {
  Difference d;
  for (int y = 0; y < e.picture.height(); ++y) {
    for (int x = 0; x < e.picture.width(); ++x) {
      if (!e.counts(x, y)) continue;
      const Color want = e.picture.pixel(x, y);
      const Color got = shot.pixel(e.at.x + x, e.at.y + y);
      if (got == want) continue;
      if (d.count++ == 0) {
        d.first = std::to_string(e.at.x + x) + "," + std::to_string(e.at.y + y) + " shows " + hex(got) +
                  ", not " + hex(want);
      }
    }
  }
  return d;
}

// Says what differs and keeps what was seen and what was expected beside the screenshot.
void report(const std::string& shot_path, const Bitmap& shot, const std::string& name,
            const std::string& what, const Expected& e, const Difference& d) {
  Bitmap seen(e.picture.width(), e.picture.height());
  Bitmap expected = e.picture;
  int counted = 0;
  for (int y = 0; y < seen.height(); ++y) {
    for (int x = 0; x < seen.width(); ++x) {
      seen.set_pixel(x, y, shot.pixel(e.at.x + x, e.at.y + y));
      if (e.counts(x, y)) {
        ++counted;
      } else {
        expected.set_pixel(x, y, seen.pixel(x, y));
      }
    }
  }
  const std::string base = shot_path + "." + name;
  const bool kept = write_png(base + ".seen.png", seen) && write_png(base + ".expected.png", expected);
  std::cerr << what << ": " << d.count << " of " << counted << " pixels at " << e.at.x << "," << e.at.y
            << " (" << seen.width() << "x" << seen.height() << ") differ, the first " << d.first
            << (kept ? "; seen and expected: " + base + ".{seen,expected}.png" : "") << "\n";
}

// Checks each part; reports every one that differs.
int check(const std::string& shot_path, const Bitmap& shot, const std::string& name,
          const std::vector<std::pair<std::string, Expected>>& parts) {
  int bad = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Difference d = differ(shot, parts[i].second);
    if (d.count == 0) continue;
    report(shot_path, shot, parts.size() > 1 ? name + std::to_string(i + 1) : name, parts[i].first,
           parts[i].second, d);
    ++bad;
  }
  return bad == 0 ? 0 : 1;
}

std::optional<Bitmap> reference(const std::string& file) {
  const std::string path = std::string(E2E_REFERENCE) + "/" + file;
  std::optional<Bitmap> b = read_picture(path);
  if (!b) std::cerr << "e2e_look: no reference picture " << path << " (how to make one: its README)\n";
  return b;
}

Expected reel_window(int symbol, int left, int top) {
  Bitmap b = load_picture("o" + std::to_string(symbol));
  for (int r = 0; r < kCell; ++r) {
    // The pay-line band over the white ground of cell rows 42 to 78, orange in its middle.
    const int band = r - 42;
    const Color ground = band >= 10 && band <= 26 ? rgb(255, 200, 120) : rgb(255, 240, 80);
    // The drum's shade, taken off every channel: 200 at the top row, 4 less each row down to
    // none at row 50, none to row 70, then 4 more each row.
    const int shade = r <= 50 ? 200 - 4 * r : r <= 70 ? 0 : 4 * (r - 70);
    for (int x = 0; x < b.width(); ++x) {
      Color c = b.pixel(x, r);
      if (band >= 0 && band <= 36 && c == rgb(255, 255, 255)) c = ground;
      auto down = [shade](int v) { return v > shade ? v - shade : 0; };
      b.set_pixel(x, r, rgb(down(red_of(c)), down(green_of(c)), down(blue_of(c))));
    }
  }
  return Expected{std::move(b), Point{left, top}};
}

// Each reel window shows the one symbol of the ten that it matches whole; when one matches
// none, the closest is reported.
int check_reels(const std::string& shot_path, const Bitmap& shot, int top) {
  std::string found;
  int bad = 0;
  for (int k = 0; k < 3; ++k) {
    int best = 0;
    Difference closest;
    for (int s = 1; s <= 10; ++s) {
      const Difference d = differ(shot, reel_window(s, kReelLeft[k], top));
      if (best == 0 || d.count < closest.count) best = s, closest = d;
      if (d.count == 0) break;
    }
    found += (k ? " " : "") + std::to_string(best);
    if (closest.count == 0) continue;
    report(shot_path, shot, "reel" + std::to_string(k + 1),
           "reel " + std::to_string(k + 1) + " shows no whole symbol at rest (the closest is " +
               std::to_string(best) + ")",
           reel_window(best, kReelLeft[k], top), closest);
    ++bad;
  }
  if (bad) return 1;
  std::cout << found << "\n";
  return 0;
}

int check_palette(const std::string& shot_path, const Bitmap& shot) {
  const Color line = load_picture("form1/rahmen1").pixel(1, 1);
  std::vector<std::pair<std::string, Expected>> cells;
  for (int c = 0; c < 4; ++c) {
    Bitmap b = load_picture("o" + std::to_string(c + 1));
    for (int y = 0; y < b.height(); ++y) {
      for (int x = 0; x < b.width(); ++x) {
        const Color p = b.pixel(x, y);
        if (red_of(p) + green_of(p) + blue_of(p) > 760) b.set_pixel(x, y, kKeyColor);
        // The line under the cell above lies on this cell's top row.
        if (c > 0 && y == 0) b.set_pixel(x, y, line);
      }
    }
    cells.emplace_back(
        "palette cell " + std::to_string(c + 1) + " does not show fruit " + std::to_string(c + 1),
        Expected{std::move(b), Point{kPalette.x, kPalette.y + kCell * c},
                 [](int x, int y) { return !kCaption.contains(x, y); }});
  }
  return check(shot_path, shot, "palette", cells);
}

int check_stops(const std::string& shot_path, const Bitmap& shot, const std::string& picture) {
  const Bitmap button = load_picture(picture);
  // The buttons are drawn see-through: the colour of the bottom-left pixel is not drawn.
  const Color see_through = button.pixel(0, button.height() - 1);
  std::vector<std::pair<std::string, Expected>> buttons;
  for (int k = 0; k < 3; ++k) {
    buttons.emplace_back("stop button " + std::to_string(k + 1) + " does not show \"" + picture + "\"",
                         Expected{button, kStop[k], [&button, see_through](int x, int y) {
                                    return button.pixel(x, y) != see_through;
                                  }});
  }
  return check(shot_path, shot, "stops", buttons);
}

int check_bet(const std::string& shot_path, const Bitmap& shot, int field, int fruit) {
  std::optional<Bitmap> bet = reference("field-" + std::to_string(fruit) + ".png");
  if (!bet) return 2;
  const Bitmap empty = load_picture("fld");
  std::vector<std::pair<std::string, Expected>> fields;
  for (int k = 1; k <= 3; ++k) {
    const bool carries = k == field;
    fields.emplace_back(
        "field " + std::to_string(k) +
            (carries ? " does not carry the bet of fruit " + std::to_string(fruit) : " is not empty"),
        Expected{carries ? *bet : empty, kField[k - 1]});
  }
  return check(shot_path, shot, "fields", fields);
}

int check_display(const std::string& shot_path, const Bitmap& shot, const std::string& amount) {
  std::optional<Bitmap> display = reference("display-" + amount + ".png");
  if (!display) return 2;
  return check(
      shot_path, shot, "display",
      {{"the balance display does not read " + amount, Expected{*display, {kDisplay.left, kDisplay.top}}}});
}

// A whole number from low to high, or nothing.
std::optional<int> number(const std::string& text, int low, int high) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || n < low || n > high) return std::nullopt;
  return static_cast<int>(n);
}

int usage() {
  std::cerr << "usage: e2e_look display AMOUNT SHOT | stops kn|kno SHOT | bet FIELD FRUIT SHOT | "
               "palette SHOT | reels TOP SHOT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return usage();
  const std::string& mode = args[0];
  const std::string& shot_path = args.back();
  const std::optional<Bitmap> shot = read_picture(shot_path);
  if (!shot) {
    std::cerr << "e2e_look: cannot read the screenshot " << shot_path << ": " << IMG_GetError() << "\n";
    return 2;
  }
  if (shot->width() != kClient.width || shot->height() != kClient.height) {
    std::cerr << "e2e_look: the screenshot is " << shot->width() << "x" << shot->height()
              << ", not the machine's " << kClient.width << "x" << kClient.height << " client area\n";
    return 2;
  }
  try {
    if (mode == "palette" && args.size() == 2) return check_palette(shot_path, *shot);
    if (mode == "display" && args.size() == 3 && number(args[1], 0, 2147483647))
      return check_display(shot_path, *shot, args[1]);
    if (mode == "stops" && args.size() == 3 && (args[1] == "kn" || args[1] == "kno"))
      return check_stops(shot_path, *shot, args[1]);
    if (mode == "reels" && args.size() == 3) {
      if (const auto top = number(args[1], 0, kClient.height - kCell))
        return check_reels(shot_path, *shot, *top);
    }
    if (mode == "bet" && args.size() == 4) {
      const auto field = number(args[1], 1, 3);
      const auto fruit = number(args[2], 1, 9);
      if (field && fruit) return check_bet(shot_path, *shot, *field, *fruit);
    }
  } catch (const std::exception& e) {
    std::cerr << "e2e_look: " << e.what() << "\n";
    return 2;
  }
  return usage();
}
