/*
 * Draws a picture plain, stretched or with one colour left out; a new picture and a stretch switch
 * both pass through picture_changed(), which settles the size and asks for a repaint.
 */
#include "toolkit/image.h"

#include "toolkit/canvas.h"

namespace trombix {

void Image::set_picture(Bitmap picture) {
  picture_ = std::move(picture);
  picture_changed();
}

void Image::picture_changed() {
  // An empty picture leaves the element at its last size, and so does switching the stretch on.
  if (!stretch_ && !picture_.empty()) set_size(picture_.width(), picture_.height());
  invalidate();
}

void Image::set_transparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  invalidate();
}

void Image::set_stretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  picture_changed();
}

Color Image::transparent_color() const {
  return picture_.empty() ? 0 : picture_.pixel(0, picture_.height() - 1);
}

void Image::paint(Canvas& canvas) {
  if (picture_.empty()) return;
  if (stretch_) {
    canvas.stretch_draw(Rect::from_size(0, 0, width(), height()), picture_,
                        transparent_ ? std::optional<Color>(transparent_color()) : std::nullopt);
  } else if (transparent_) {
    canvas.draw_transparent(0, 0, picture_, transparent_color());
  } else {
    canvas.draw(0, 0, picture_);
  }
}

}  // namespace trombix
