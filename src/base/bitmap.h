#pragma once
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "base/color.h"

namespace trombix {

// A picture of 32-bit pixels: four bytes per pixel in the order blue, green, red and a fourth
// that is always 0, row 0 at the top. It is the layout of a window's pixels on a 24-bit X
// display, so showing a picture is a plain copy of its rows. Rows are contiguous (no
// padding), so row(y) + 4 * x addresses pixel (x, y), and words(y)[x] is the pixel as one
// word (see to_word).
class Bitmap {
 public:
  static constexpr int kBytesPerPixel = 4;

  Bitmap() = default;
  Bitmap(int width, int height, Color fill = 0);
  // A bitmap over pixel memory that it does not own, rows of width words back to back: the
  // memory a window is shown from, drawn on in place. It stays where it is until resized,
  // which makes it a bitmap of its own; a copy of it is one of its own at once.
  static Bitmap over(std::uint32_t* pixels, int width, int height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  ~Bitmap() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  int stride() const { return width_ * kBytesPerPixel; }

  std::uint8_t* row(int y) { return reinterpret_cast<std::uint8_t*>(words(y)); }
  const std::uint8_t* row(int y) const { return reinterpret_cast<const std::uint8_t*>(words(y)); }
  std::uint32_t* words(int y) { return data_ + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* words(int y) const { return data_ + static_cast<std::size_t>(y) * width_; }
  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(data_); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(data_); }
  std::size_t byte_size() const { return count() * sizeof(std::uint32_t); }

  // The pixel word of a colour: blue in the lowest byte in memory, then green and red.
  static constexpr std::uint32_t to_word(Color c) {
    static_assert(std::endian::native == std::endian::little, "pixel words are little-endian");
    return static_cast<std::uint32_t>(blue_of(c)) | static_cast<std::uint32_t>(green_of(c)) << 8 |
           static_cast<std::uint32_t>(red_of(c)) << 16;
  }
  static constexpr Color from_word(std::uint32_t w) {
    return rgb(static_cast<int>((w >> 16) & 0xFF), static_cast<int>((w >> 8) & 0xFF),
               static_cast<int>(w & 0xFF));
  }

  // Single-pixel access for tests and rare reads; pixel loops use row() or words().
  Color pixel(int x, int y) const { return from_word(words(y)[x]); }
  void set_pixel(int x, int y, Color c) { words(y)[x] = to_word(c); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // New size, every pixel set to fill.
  void resize(int width, int height, Color fill = 0);
  void fill(Color c);

  bool operator==(const Bitmap& other) const;

 private:
  std::size_t count() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

  // Pixel memory that comes zeroed from the C library (calloc), and pixels made without a value
  // left as they come: a new black bitmap is not written over with zeros. A large one is fresh
  // memory of the system's, whose pages are zero until the bitmap is drawn on.
  template <class T>
  struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
      if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
      throw std::bad_alloc();
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
      return true;
    }
  };

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t, ZeroedAllocator<std::uint32_t>> pixels_;
  // The first pixel: pixels_'s, or the memory borrowed.
  std::uint32_t* data_ = nullptr;
};

}  // namespace trombix
