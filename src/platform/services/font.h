#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/geometry.h"

namespace trombix {

// Which face to draw with. The size is the character (em) height in pixels, the way a
// font's height is given for a 96 dpi screen; points_to_pixels() converts point sizes.
struct FontFace {
  std::string family = "Arial";
  int pixel_size = 11;
  bool bold = false;
  // Off: solid glyphs with mono hinting, every pixel either ink or not.
  bool antialias = true;

  bool operator==(const FontFace&) const = default;
};

// round(points * 96 / 72): 8 pt -> 11 px, 10 pt -> 13 px, 30 pt -> 40 px.
int points_to_pixels(int points);

// Vertical metrics as the font reports them. height is the height of a line of text (the
// height every measured or rendered text has), ascent the part of it above the baseline.
struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;  // below the baseline, as a positive number
  int line_skip = 0;
};

// A rendered line of text: one coverage byte per pixel, 0 (no ink) .. 255 (full ink),
// rows top first. Without anti-aliasing every byte is 0 or 255.
struct TextMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;

  std::uint8_t at(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// No installed font answers to the family (only a generic fallback would).
class FontNotFound : public std::runtime_error {
 public:
  explicit FontNotFound(const std::string& family)
      : std::runtime_error("no font found for family \"" + family + "\""), family_(family) {}
  const std::string& family() const { return family_; }

 private:
  std::string family_;
};

// The font file fontconfig chooses for the face ("Arial" -> Liberation Sans). Throws
// FontNotFound.
std::string font_file(const FontFace& face);

// The faces a window draws its first frame with, made ready on a thread of its own while the
// program does other things: the font configuration read, each face found and opened, and the
// sample laid out and rendered in it, so that the first texts find the face's shaping and the
// sample's glyphs ready (together some milliseconds, the first time). Every font function of
// this file called meanwhile waits for it first; the end of the preparation waits for it too. A
// face that cannot be had is left for its first real use, which fails as it would have. One
// preparation at a time, made and ended on the thread that uses the fonts.
class FontPreparation {
 public:
  FontPreparation(std::vector<FontFace> faces, std::string sample);
  ~FontPreparation();
  FontPreparation(const FontPreparation&) = delete;
  FontPreparation& operator=(const FontPreparation&) = delete;

 private:
  std::thread thread_;  // not joinable when another preparation ran already
};

FontMetrics font_metrics(const FontFace& face);

// Width of the text and the font's line height; an empty text is 0 wide. Throws for a text
// far wider than a screen: it could not be rendered.
Size text_size(const FontFace& face, std::string_view utf8);

// The text as a coverage mask of exactly text_size(face, utf8). Empty text gives an empty
// mask of the line height.
TextMask render_text(const FontFace& face, std::string_view utf8);

}  // namespace trombix
