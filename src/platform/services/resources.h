#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace trombix {

// The bytes of an embedded resource, found by its name case-insensitively ("o1", "HIG",
// "form1/hebel"); empty when there is none of that name.
std::optional<std::span<const std::uint8_t>> find_resource(std::string_view name);

// Decodes the picture resource of that name (PNG) into a 24-bit bitmap; alpha is dropped.
// Throws std::runtime_error naming the resource when it is missing or cannot be decoded. A
// picture asked for more than once stays decoded for the next time.
Bitmap load_picture(std::string_view name);

// A picture resource with its alpha, for pointer shapes and icons: rows of width pixels of four
// bytes, blue, green, red and alpha (SDL's ARGB8888 on this machine), alpha not premultiplied.
struct AlphaPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};
// Decodes the picture resource of that name with its alpha, anew at each call; throws as
// load_picture.
AlphaPicture load_alpha_picture(std::string_view name);

// Decodes every picture resource on a few threads of its own, beside whatever the program does
// meanwhile: load_picture hands a picture decoded here to its first asker (waiting for it when
// its decoding has begun) instead of decoding it again. The pixels are those load_picture
// decodes itself. finish(), or the end of the prefetch, waits for the threads and drops the
// pictures nobody asked for. One prefetch at a time: another made meanwhile does nothing.
class PicturePrefetch {
 public:
  explicit PicturePrefetch(int threads);
  ~PicturePrefetch();
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;
  void finish();

 private:
  bool active_ = false;  // false when another prefetch ran already
};

}  // namespace trombix
