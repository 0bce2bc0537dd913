#include "base/bitmap.h"

#include <stdexcept>

namespace trombix {

Bitmap::Bitmap(int width, int height, Color fill_color) { resize(width, height, fill_color); }

Color Bitmap::pixel(int x, int y) const {
  const std::uint8_t* p = row(y) + 3 * x;
  return rgb(p[2], p[1], p[0]);
}

void Bitmap::set_pixel(int x, int y, Color c) {
  std::uint8_t* p = row(y) + 3 * x;
  p[0] = static_cast<std::uint8_t>(blue_of(c));
  p[1] = static_cast<std::uint8_t>(green_of(c));
  p[2] = static_cast<std::uint8_t>(red_of(c));
}

void Bitmap::resize(int width, int height, Color fill_color) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * height * 3, 0);
  if (fill_color != 0) fill(fill_color);
}

void Bitmap::fill(Color c) {
  const std::uint8_t b = static_cast<std::uint8_t>(blue_of(c));
  const std::uint8_t g = static_cast<std::uint8_t>(green_of(c));
  const std::uint8_t r = static_cast<std::uint8_t>(red_of(c));
  for (std::size_t i = 0; i + 2 < pixels_.size(); i += 3) {
    pixels_[i] = b;
    pixels_[i + 1] = g;
    pixels_[i + 2] = r;
  }
}

}  // namespace trombix
