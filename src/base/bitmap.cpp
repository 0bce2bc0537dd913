/*
 * Manages who owns a bitmap's pixels. All drawing and comparing goes through data_, which points
 * either into the bitmap's own pixels_ or at borrowed memory, in which case pixels_ stays empty.
 * Whatever changes pixels_ must therefore set data_ again.
 */
#include "base/bitmap.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace trombix {

Bitmap::Bitmap(int width, int height, Color fill_color) { resize(width, height, fill_color); }

Bitmap Bitmap::over(std::uint32_t* pixels, int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  Bitmap b;
  b.width_ = width;
  b.height_ = height;
  // Only the pointer is kept, so the destructor frees nothing here and the caller's memory must
  // outlive its use through this bitmap.
  b.data_ = pixels;
  return b;
}

Bitmap::Bitmap(const Bitmap& other) : width_(other.width_), height_(other.height_) {
  pixels_.assign(other.data_, other.data_ + other.count());
  data_ = pixels_.data();
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_.assign(other.data_, other.data_ + other.count());
  data_ = pixels_.data();
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      data_(std::exchange(other.data_, nullptr)) {
  other.pixels_.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  pixels_ = std::move(other.pixels_);
  other.pixels_.clear();
  data_ = std::exchange(other.data_, nullptr);
  return *this;
}

bool Bitmap::operator==(const Bitmap& other) const {
  return width_ == other.width_ && height_ == other.height_ &&
         (count() == 0 || std::memcmp(data_, other.data_, byte_size()) == 0);
}

void Bitmap::resize(int width, int height, Color fill_color) {
  if (width < 0 || height < 0) throw std::invalid_argument("negative bitmap size");
  width_ = width;
  height_ = height;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const std::uint32_t word = to_word(fill_color);
  // Only a request beyond the capacity takes this path; reused memory still holds old pixels and
  // must be overwritten, even with black.
  if (word == 0 && count > pixels_.capacity()) {
    // New memory comes zeroed: nothing to write.
    pixels_ = decltype(pixels_)(count);
  } else {
    pixels_.assign(count, word);
  }
  data_ = pixels_.data();
}

void Bitmap::fill(Color c) { std::fill_n(data_, count(), to_word(c)); }

}  // namespace trombix
