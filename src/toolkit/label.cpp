/*
 * Draws a text in one font, over a filled ground unless transparent; changes of text, font or auto
 * size go through adjust_size(), which measures the text again.
 */
#include "toolkit/label.h"

namespace trombix {

void Label::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  adjust_size();
  // Asked for here as well, because adjust_size() leaves the label alone when auto size is off.
  invalidate();
}

void Label::set_font(const Font& font) {
  if (font.face() == font_.face() && font.color == font_.color && font.escapement == font_.escapement) return;
  font_ = font;
  adjust_size();
  invalidate();
}

void Label::set_transparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  invalidate();
}

void Label::set_color(Color color) {
  if (color == color_) return;
  color_ = color;
  invalidate();
}

void Label::set_auto_size(bool auto_size) {
  // Switching it off keeps the current size; switching it on measures at once.
  auto_size_ = auto_size;
  adjust_size();
}

void Label::adjust_size() {
  if (!auto_size_) return;
  const Size s = measure_text(font_.face(), text_);
  set_size(s.width, s.height);
}

void Label::paint(Canvas& canvas) {
  if (!transparent_) {
    canvas.brush = Brush::solid(color_);
    canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
  }
  canvas.font = font_;
  canvas.set_text_background(std::nullopt);
  canvas.text_out(0, 0, text_);
}

}  // namespace trombix
