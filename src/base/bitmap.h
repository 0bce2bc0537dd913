#pragma once
#include <cstdint>
#include <vector>

#include "base/color.h"

namespace trombix {

// A 24-bit picture: three bytes per pixel in the order blue, green, red, row 0 at the top.
// Rows are contiguous (no padding), so row(y) + 3 * x addresses pixel (x, y).
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  int stride() const { return width_ * 3; }

  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
  const std::uint8_t* row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t byte_size() const { return pixels_.size(); }

  // Single-pixel access for tests and rare reads; pixel loops use row().
  Color pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // New size, every pixel set to fill.
  void resize(int width, int height, Color fill = 0);
  void fill(Color c);

  bool operator==(const Bitmap& other) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace trombix
