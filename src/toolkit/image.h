#pragma once
#include "base/bitmap.h"
#include "base/color.h"
#include "toolkit/element.h"

namespace trombix {

// Shows a picture. It sizes itself to its picture and follows it when the picture changes,
// unless it stretches the picture to its own size. A transparent image lets the colour of its
// picture's bottom-left pixel show what lies below; it still takes every pointer event over
// its whole rectangle.
class Image : public Element {
 public:
  explicit Image(Element& parent) : Element(parent) {}

  const Bitmap& picture() const { return picture_; }
  void set_picture(Bitmap picture);
  // For drawing into the picture in place; call picture_changed() afterwards.
  Bitmap& edit_picture() { return picture_; }
  void picture_changed();

  bool transparent() const { return transparent_; }
  void set_transparent(bool transparent);
  bool stretch() const { return stretch_; }
  void set_stretch(bool stretch);
  // The see-through colour: the picture's bottom-left pixel.
  Color transparent_color() const;

  void paint(Canvas& canvas) override;
  bool opaque() const override {
    return !transparent_ && !picture_.empty() &&
           (stretch_ || (picture_.width() >= width() && picture_.height() >= height()));
  }

 private:
  Bitmap picture_;
  bool transparent_ = false;
  bool stretch_ = false;
};

}  // namespace trombix
