#include "platform/sdl/scale.h"

#include <cmath>
#include <cstring>

namespace trombix {

int choose_scale(std::optional<int> asked, std::optional<double> dpi, Size monitor, Size content) {
  int factor = 1;
  if (asked) {
    factor = *asked;
  } else if (dpi) {
    // The desktop's scale, 96 dpi a step, to the nearest whole factor; halves go up (150 %
    // and 175 % draw at 2 x).
    factor = static_cast<int>(std::floor(*dpi / 96.0 + 0.5));
  } else {
    // The largest factor that leaves the desktop its room; at least 1.
    for (int n = 2; n <= 4; ++n) {
      if (content.width * n * 10 <= monitor.width * 6 && content.height * n * 10 <= monitor.height * 7) {
        factor = n;
      }
    }
  }
  while (factor > 1 && (content.width * factor > monitor.width || content.height * factor > monitor.height)) {
    --factor;
  }
  return factor < 1 ? 1 : factor;
}

Rect ScreenScale::from_screen_area(const Rect& r) const {
  // The first program pixel that starts at or after the area's left edge, the last that ends
  // at or before its right one.
  const int left = -floor_div(origin.x - r.left, factor);
  const int top = -floor_div(origin.y - r.top, factor);
  const int right = floor_div(r.right - origin.x, factor);
  const int bottom = floor_div(r.bottom - origin.y, factor);
  return Rect{left, top, right < left ? left : right, bottom < top ? top : bottom};
}

int screen_remainder(int v, int factor) {
  const int r = v % factor;
  return r < 0 ? r + factor : r;
}

namespace {

// One row of width pixels of type P widened factor times: each pixel written factor times side
// by side. The factor is fixed for the compiler, so the loop becomes a few vector shuffles and
// whole-vector stores instead of a call per pixel.
template <class P, int kFactor>
void widen_row(const std::uint8_t* in, int width, std::uint8_t* out) {
  P pixels[kFactor * 8];
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    P eight[8];
    std::memcpy(eight, in + static_cast<std::size_t>(x) * sizeof(P), sizeof eight);
    for (int i = 0; i < 8; ++i)
      for (int k = 0; k < kFactor; ++k) pixels[i * kFactor + k] = eight[i];
    std::memcpy(out + static_cast<std::size_t>(x) * kFactor * sizeof(P), pixels, sizeof pixels);
  }
  for (; x < width; ++x) {
    P p;
    std::memcpy(&p, in + static_cast<std::size_t>(x) * sizeof(P), sizeof p);
    for (int k = 0; k < kFactor; ++k)
      std::memcpy(out + (static_cast<std::size_t>(x) * kFactor + k) * sizeof(P), &p, sizeof p);
  }
}

// Any pixel size and factor: byte by byte.
void widen_row_bytes(const std::uint8_t* in, int width, std::size_t bpp, int factor, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, in += bpp) {
    for (int k = 0; k < factor; ++k, out += bpp) std::memcpy(out, in, bpp);
  }
}

using WidenRow = void (*)(const std::uint8_t*, int, std::uint8_t*);

template <class P>
WidenRow widen_row_of(int factor) {
  switch (factor) {
    case 2: return widen_row<P, 2>;
    case 3: return widen_row<P, 3>;
    case 4: return widen_row<P, 4>;
    default: return nullptr;
  }
}

}  // namespace

void replicate_pixels(const std::uint8_t* src, int src_pitch, int width, int height, int bytes_per_pixel,
                      int factor, std::uint8_t* dst, int dst_pitch) {
  const std::size_t bpp = static_cast<std::size_t>(bytes_per_pixel);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * bpp * static_cast<std::size_t>(factor);
  // The pixels of the windows (4 bytes, or 2 on a 16-bit screen) at the factors a screen takes.
  WidenRow widen = nullptr;
  if (bytes_per_pixel == 4) widen = widen_row_of<std::uint32_t>(factor);
  if (bytes_per_pixel == 2) widen = widen_row_of<std::uint16_t>(factor);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = src + static_cast<std::ptrdiff_t>(y) * src_pitch;
    std::uint8_t* first = dst + static_cast<std::ptrdiff_t>(y) * factor * dst_pitch;
    if (widen) {
      widen(in, width, first);
    } else {
      widen_row_bytes(in, width, bpp, factor, first);
    }
    for (int k = 1; k < factor; ++k)
      std::memcpy(first + static_cast<std::ptrdiff_t>(k) * dst_pitch, first, row_bytes);
  }
}

}  // namespace trombix
