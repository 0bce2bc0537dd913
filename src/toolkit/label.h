#pragma once
#include <string>

#include "toolkit/canvas.h"
#include "toolkit/element.h"

namespace trombix {

// One line of text. It sizes itself to its text in its font; a transparent label draws only
// the glyphs, an opaque one fills its rectangle with its colour first.
class Label : public Element {
 public:
  explicit Label(Element& parent) : Element(parent) {}

  const std::string& text() const { return text_; }
  void set_text(const std::string& text);
  const Font& font() const { return font_; }
  void set_font(const Font& font);
  bool transparent() const { return transparent_; }
  void set_transparent(bool transparent);
  Color color() const { return color_; }
  void set_color(Color color);
  bool auto_size() const { return auto_size_; }
  void set_auto_size(bool auto_size);

  void paint(Canvas& canvas) override;
  bool opaque() const override { return !transparent_; }

 private:
  void adjust_size();

  std::string text_;
  Font font_;
  bool transparent_ = false;
  bool auto_size_ = true;
  Color color_ = rgb(255, 255, 255);
};

}  // namespace trombix
