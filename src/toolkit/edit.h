#pragma once
#include <functional>
#include <string>

#include "toolkit/canvas.h"
#include "toolkit/element.h"

namespace trombix {

// A single-line edit box without a border: typed characters go in at the caret; Backspace,
// Delete, Left, Right, Home and End edit and move. It takes keys while it has the window's
// focus.
class Edit : public Element {
 public:
  explicit Edit(Element& parent) : Element(parent) {}

  const std::string& text() const { return text_; }
  // Sets the text (cut to the maximum length) with the caret at its end; reports a change.
  void set_text(const std::string& text);
  // The most characters (not bytes) the box holds; 0 for no limit.
  void set_max_length(int characters) { max_length_ = characters; }
  void set_font(const Font& font);
  const Font& font() const { return font_; }
  void set_color(Color color);
  bool focused() const;
  // Takes the window's focus.
  void set_focus();

  // A key went down; called before the box edits.
  std::function<void(const Event&)> on_key_down;
  // A character is about to go in ('\r' for Enter): the handler may change it, or set it to 0
  // to swallow it.
  std::function<void(char32_t& ch)> on_key_press;
  // The text changed.
  std::function<void()> on_change;

  bool key_down(const Event& event) override;
  bool text_input(const Event& event) override;
  void mouse_down(MouseButton button, ShiftState shift, Point local) override;
  void paint(Canvas& canvas) override;
  bool opaque() const override { return true; }

 private:
  void type(char32_t ch);
  void changed();
  std::size_t length() const;  // in characters

  std::string text_;
  std::size_t caret_ = 0;  // byte offset, always at a character boundary
  int max_length_ = 0;
  Font font_;
  Color color_ = rgb(0, 0, 0);
};

}  // namespace trombix
