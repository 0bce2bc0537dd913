#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace trombix {

// The pixels of an X window of another depth than ours: true colour, each channel a run of
// bits in a word of 2 or 4 bytes, least significant byte first (16 bits: 5, 6, 5; 30 bits:
// 10, 10, 10). Our words are 0x00RRGGBB, 8 bits a channel.
class PixelLayout {
 public:
  // None for what cannot be drawn so (a palette of 8 bits, a channel of gaps, more than 16
  // bits of a channel).
  static std::optional<PixelLayout> of(int bytes_per_pixel, std::uint32_t red_mask, std::uint32_t green_mask,
                                       std::uint32_t blue_mask);
  // The layout of our own words, 0x00RRGGBB: a 24-bit window's.
  static PixelLayout of_our_words() { return *of(4, 0xFF0000u, 0xFF00u, 0xFFu); }

  int bytes_per_pixel() const { return bytes_; }
  // Our own words: the rows are copied as they are.
  bool ours() const { return ours_; }
  // The window's pixel of one of ours. A channel of fewer bits keeps the top bits of ours; one
  // of more repeats them below, so white stays white and the top 8 bits are ours again.
  std::uint32_t pixel(std::uint32_t word) const {
    return red_[word >> 16 & 0xFF] | green_[word >> 8 & 0xFF] | blue_[word & 0xFF];
  }
  // count of our words, as the window's pixels.
  void convert(const std::uint32_t* from, int count, std::uint8_t* to) const;

 private:
  PixelLayout() = default;
  int bytes_ = 4;
  bool ours_ = false;
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
};

// Writes width x height of our pixels (rows of words, src_pitch bytes apart) into dst as the
// layout's, each a block of factor x factor equal pixels; the rows of dst hold width * factor
// of them. scratch holds a converted row between uses, so a frame allocates nothing.
void write_pixels(const std::uint8_t* src, int src_pitch, int width, int height, const PixelLayout& layout,
                  int factor, std::uint8_t* dst, int dst_pitch, std::vector<std::uint8_t>& scratch);

}  // namespace trombix
