#include "base/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace trombix {

Bitmap::Bitmap(int width, int height, Color fill_color) { resize(width, height, fill_color); }

void Bitmap::resize(int width, int height, Color fill_color) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  width_ = width;
  height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const std::uint32_t word = to_word(fill_color);
  if (word == 0 && count > pixels_.capacity()) {
    // New memory comes zeroed: nothing to write.
    pixels_ = decltype(pixels_)(count);
  } else {
    pixels_.assign(count, word);
  }
}

void Bitmap::fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), to_word(c)); }

}  // namespace trombix
