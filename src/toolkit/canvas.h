#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/bitmap.h"
#include "base/color.h"
#include "base/geometry.h"
#include "platform/services/font.h"

namespace trombix {

// Text never ends the program: what the font layer cannot measure or render (a font that is
// missing or fails, a line far too long for a picture) measures 0 wide with the font's line
// height (0 when even that cannot be had) and draws nothing. Each kind of failure is told
// once, through the report: stderr unless replaced.
Size measure_text(const FontFace& face, std::string_view utf8);
using TextFailureReport = std::function<void(const std::string& message)>;
// Replaces the report (an empty one restores stderr) and forgets what was told already.
void set_text_failure_report(TextFailureReport report);

struct Pen {
  Color color = 0;
  // 0 and 1 both draw one-pixel lines.
  int width = 1;
};

// What fill_rect(), rectangle() and opaque areas are filled with.
class Brush {
 public:
  enum class Style { solid, pattern, clear };

  // Solid white, like a fresh drawing surface.
  Brush() = default;
  static Brush solid(Color color);
  // The tile repeats from the bitmap's top-left pixel (0, 0), whatever the origin or the
  // clip: neighbouring fills continue the pattern seamlessly. The tile is copied.
  static Brush pattern(const Bitmap& tile);
  // Fills nothing.
  static Brush clear();

  Style style() const { return style_; }
  Color color() const { return color_; }
  const Bitmap* tile() const { return tile_.get(); }
  bool is_clear() const { return style_ == Style::clear; }

 private:
  Style style_ = Style::solid;
  Color color_ = rgb(255, 255, 255);
  std::shared_ptr<const Bitmap> tile_;
};

// The drawing font: the face plus colour and rotation.
struct Font : FontFace {
  Color color = 0;
  // Direction of the text in tenths of a degree, counter-clockwise; drawn in quarter turns
  // (the nearest of 0, 900, 1800, 2700). With 900 the text reads upward from its start.
  int escapement = 0;

  Font& set_points(int points) {
    pixel_size = points_to_pixels(points);
    return *this;
  }
  const FontFace& face() const { return *this; }
};

// A drawing surface on a Bitmap: fills, pattern brushes, pen lines, rectangles, bitmap
// copies (plain, by key colour, stretched) and text. Every operation is clipped to the clip
// rectangle and the bitmap, and every coordinate passed in is moved by the origin.
//
// Pen, brush and font are plain members, set them before drawing.
class Canvas {
 public:
  explicit Canvas(Bitmap& bitmap);

  Bitmap& bitmap() { return *bitmap_; }
  const Bitmap& bitmap() const { return *bitmap_; }

  // The clip rectangle in bitmap pixels (not moved by the origin). clip() is always within
  // the bitmap; the whole bitmap until set_clip() is called.
  void set_clip(Rect bitmap_rect);
  void reset_clip();
  Rect clip() const;
  // The clip rectangle in drawing coordinates (clip() moved back by the origin).
  Rect clip_box() const;

  // Added to every coordinate, so an element draws in its own coordinates.
  void set_origin(Point origin) { origin_ = origin; }
  Point origin() const { return origin_; }

  Pen pen;
  Brush brush;
  Font font;

  // Behind text: nullopt leaves the background alone; a colour fills the text cell first.
  void set_text_background(std::optional<Color> color) { text_background_ = color; }
  std::optional<Color> text_background() const { return text_background_; }

  // Pen lines. A one-pixel line leaves out its end point, so the joints of a polyline are
  // drawn once. A wider pen stamps a width x width square centred on every point of the
  // line, end point included.
  void move_to(int x, int y) { pen_pos_ = Point{x, y}; }
  void line_to(int x, int y);
  Point pen_position() const { return pen_pos_; }

  void set_pixel(int x, int y, Color color);

  // The rectangle (right and bottom excluded) filled with the brush.
  void fill_rect(Rect r);
  // Outline with the pen, interior with the brush (with a clear brush only the outline).
  // The outline of a one-pixel pen is the rectangle's outermost pixels. A wider pen is
  // centred on that outline: a pen of width w covers, around each outline pixel c,
  // c - w/2 .. c - w/2 + w - 1 across the edge. So the rectangle (L-2, T-2)-(R+3, B+3)
  // with a 4 px pen is a ring exactly 4 px wide around the area (L, T)-(R, B).
  void rectangle(Rect r);

  // Copies src with its top-left corner at (x, y).
  void draw(int x, int y, const Bitmap& src);
  // Copies src_rect of src into dst; stretched (nearest pixel) when the sizes differ.
  void copy_rect(Rect dst, const Bitmap& src, Rect src_rect);
  // As draw(), skipping every pixel of src equal to key.
  void draw_transparent(int x, int y, const Bitmap& src, Color key);
  // src stretched to dst, nearest pixel; pixels equal to key are skipped when one is given.
  void stretch_draw(Rect dst, const Bitmap& src, std::optional<Color> key = std::nullopt);

  // One line of text in the font, (x, y) the top-left corner of its cell before rotation.
  // Solid (non-antialiased) text has only the font colour; antialiased edges blend into
  // what is underneath. Text that cannot be rendered draws nothing, not even its background.
  void text_out(int x, int y, std::string_view utf8);
  // The size of the unrotated text cell: text width and the font's line height (see
  // measure_text).
  Size text_extent(std::string_view utf8) const;
  int text_width(std::string_view utf8) const { return text_extent(utf8).width; }
  int text_height(std::string_view utf8) const { return text_extent(utf8).height; }

 private:
  // Fill of a rectangle in bitmap pixels, already clipped.
  void fill_device(Rect r, Color color);
  void fill_device_with_brush(Rect r);
  void pen_dot(int x, int y);  // device coordinates

  Bitmap* bitmap_;
  Rect clip_;
  Point origin_;
  Point pen_pos_;
  std::optional<Color> text_background_;
};

}  // namespace trombix
