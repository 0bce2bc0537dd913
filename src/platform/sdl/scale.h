#pragma once
#include <cstdint>
#include <optional>

#include "base/geometry.h"

namespace trombix {

// The factor every window is drawn at: each of the program's pixels becomes factor x factor
// pixels of the screen. asked comes from the command line or the environment; without it the
// desktop's resolution decides (dpi / 96 to the nearest whole number, halves up: 144 dpi and
// more 2, 240 and more 3), and without that the largest
// factor at which content takes at most 60 % of the monitor's width and 70 % of its height.
// Whatever decided, the factor is lowered until content fits the monitor.
int choose_scale(std::optional<int> asked, std::optional<double> dpi, Size monitor, Size content);

// The program's coordinates on the screen and the screen's. Positions on the screen are
// counted from origin, which keeps one window (the anchor) exactly on a program pixel, so the
// distances between the windows the program places are exact multiples of the factor.
struct ScreenScale {
  int factor = 1;
  Point origin;

  // A length or a point relative to a window, without the origin.
  int to_screen(int v) const { return v * factor; }
  int from_screen(int v) const { return floor_div(v, factor); }
  Point to_screen(Point p) const { return Point{to_screen(p.x), to_screen(p.y)}; }
  Point from_screen(Point p) const { return Point{from_screen(p.x), from_screen(p.y)}; }
  // A position on the screen.
  Point to_screen_position(Point p) const {
    return Point{origin.x + to_screen(p.x), origin.y + to_screen(p.y)};
  }
  Point from_screen_position(Point p) const {
    return Point{from_screen(p.x - origin.x), from_screen(p.y - origin.y)};
  }
  // The program's part of an area of the screen: the program pixels that lie wholly inside it.
  Rect from_screen_area(const Rect& r) const;

  // Rounds towards minus infinity: a screen pixel left of or above a window belongs to the
  // program pixel left of or above it, not to the window's first.
  static int floor_div(int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }
};

// The remainder of a screen position that the factor does not divide, in 0 .. factor - 1.
int screen_remainder(int v, int factor);

// Copies a picture of width x height pixels of bytes_per_pixel bytes each into dst with every
// pixel as a block of factor x factor equal pixels (nearest neighbour: the picture looks as
// before, only larger). The rows of dst hold width * factor pixels.
void replicate_pixels(const std::uint8_t* src, int src_pitch, int width, int height, int bytes_per_pixel,
                      int factor, std::uint8_t* dst, int dst_pitch);

}  // namespace trombix
