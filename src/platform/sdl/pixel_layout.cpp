/*
 * Turns the program's 32-bit words into a window's pixels through three tables of 256 entries, one
 * per channel, built from the window's colour masks. PixelLayout::of checks the masks and fills
 * the tables, so convert needs only lookups and ORs for a pixel. write_pixels takes a picture
 * through convert row by row and leaves the enlarging to replicate_pixels; words already in the
 * window's layout skip the tables.
 */
#include "platform/sdl/pixel_layout.h"

#include <cstring>
#include <vector>

#include "platform/sdl/scale.h"

namespace trombix {

namespace {

struct Channel {
  int shift = 0;
  int bits = 0;
};

// A run of ones and nothing else; none for a mask of gaps or none at all.
std::optional<Channel> channel_of(std::uint32_t mask) {
  // Without this the loop below would shift a zero mask for ever.
  if (mask == 0) return std::nullopt;
  Channel c;
  while (!(mask & 1u)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1u) {
    mask >>= 1;
    ++c.bits;
  }
  // Bits left after the run mean a gap: 0xF0F leaves 0xF0. The mask 0x7E0 passes with shift 5 and
  // bits 6.
  if (mask != 0 || c.bits > 16) return std::nullopt;
  return c;
}

std::array<std::uint32_t, 256> table_of(Channel c) {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t v = 0; v < 256; ++v) {
    std::uint32_t wide = 0;
    if (c.bits <= 8) {
      wide = v >> (8 - c.bits);
    } else {
      // The 8 bits again and again, from the top down.
      for (int filled = 0; filled < c.bits; filled += 8) {
        const int room = c.bits - filled;
        // For 10 bits, 0xAB gives 0x2AC from the first round and 2 from the second, together
        // 0x2AE; 0xFF fills all ten bits.
        wide |= room >= 8 ? v << (room - 8) : v >> (8 - room);
      }
    }
    t[v] = wide << c.shift;
  }
  return t;
}

}  // namespace

std::optional<PixelLayout> PixelLayout::of(int bytes_per_pixel, std::uint32_t red_mask,
                                           std::uint32_t green_mask, std::uint32_t blue_mask) {
  if (bytes_per_pixel != 2 && bytes_per_pixel != 4) return std::nullopt;
  const std::optional<Channel> r = channel_of(red_mask), g = channel_of(green_mask),
                               b = channel_of(blue_mask);
  // The channels may share no bit, since pixel() ORs their table entries together.
  if (!r || !g || !b || (red_mask & green_mask) || (red_mask & blue_mask) || (green_mask & blue_mask))
    return std::nullopt;
  // A mask above 16 bits would lose its channel in convert's cast to two bytes.
  const std::uint64_t room = bytes_per_pixel == 2 ? 0xFFFFu : 0xFFFFFFFFu;
  if ((red_mask | green_mask | blue_mask) > room) return std::nullopt;
  PixelLayout layout;
  layout.bytes_ = bytes_per_pixel;
  layout.ours_ = bytes_per_pixel == 4 && red_mask == 0xFF0000u && green_mask == 0xFF00u && blue_mask == 0xFFu;
  layout.red_ = table_of(*r);
  layout.green_ = table_of(*g);
  layout.blue_ = table_of(*b);
  return layout;
}

void PixelLayout::convert(const std::uint32_t* from, int count, std::uint8_t* to) const {
  if (ours_) {
    std::memcpy(to, from, static_cast<std::size_t>(count) * 4);
  } else if (bytes_ == 4) {
    for (int i = 0; i < count; ++i) {
      const std::uint32_t p = pixel(from[i]);
      std::memcpy(to + static_cast<std::ptrdiff_t>(i) * 4, &p, 4);
    }
  } else {
    for (int i = 0; i < count; ++i) {
      const auto p = static_cast<std::uint16_t>(pixel(from[i]));
      std::memcpy(to + static_cast<std::ptrdiff_t>(i) * 2, &p, 2);
    }
  }
}

void write_pixels(const std::uint8_t* src, int src_pitch, int width, int height, const PixelLayout& layout,
                  int factor, std::uint8_t* dst, int dst_pitch, std::vector<std::uint8_t>& scratch) {
  if (layout.ours() && factor == 1) {
    const std::size_t bytes = static_cast<std::size_t>(width) * 4;
    // Row by row, as either pitch may differ from the row's own bytes.
    for (int y = 0; y < height; ++y)
      std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dst_pitch,
                  src + static_cast<std::ptrdiff_t>(y) * src_pitch, bytes);
    return;
  }
  if (layout.ours()) {
    replicate_pixels(src, src_pitch, width, height, 4, factor, dst, dst_pitch);
    return;
  }
  if (factor > 1)
    scratch.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(layout.bytes_per_pixel()));
  for (int y = 0; y < height; ++y) {
    const auto* words =
        reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * src_pitch);
    // At factor 3, source row 2 fills rows 6 to 8 of dst.
    std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * factor * dst_pitch;
    if (factor == 1) {
      layout.convert(words, width, out);
      continue;
    }
    layout.convert(words, width, scratch.data());
    // The source pitch is 0 because a single row is passed.
    replicate_pixels(scratch.data(), 0, width, 1, layout.bytes_per_pixel(), factor, out, dst_pitch);
  }
}

}  // namespace trombix
