#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "toolkit/canvas.h"
#include "toolkit/element.h"

namespace trombix {

// A single-line edit box without a border, as edit boxes on the desktop behave: typed
// characters go in at the caret and replace the selection; Backspace, Delete, Left, Right,
// Home and End edit and move, and select with Shift held. A click places the caret, a drag
// (or Shift with a click) selects. Ctrl+A selects all; Ctrl+C, Ctrl+X and Ctrl+V copy, cut
// and paste through the system clipboard; a selection is also offered as the primary
// selection, and a middle click pastes that at the pointer. It takes keys while it has the
// window's focus.
class Edit : public Element {
 public:
  explicit Edit(Element& parent) : Element(parent) {}

  const std::string& text() const { return text_; }
  // Sets the text (cut to the maximum length) with the caret at its end and nothing selected;
  // reports a change.
  void set_text(const std::string& text);
  // The most characters (not bytes) the box holds; 0 for no limit.
  void set_max_length(int characters) { max_length_ = characters; }
  void set_font(const Font& font);
  const Font& font() const { return font_; }
  void set_color(Color color);
  bool focused() const;
  // Takes the window's focus.
  void set_focus();

  // The caret and the selection as byte offsets into text(), always at character boundaries.
  // The selection runs between the anchor and the caret; it is empty when they meet.
  std::size_t selection_start() const { return std::min(anchor_, caret_); }
  std::size_t selection_end() const { return std::max(anchor_, caret_); }
  std::string selected_text() const {
    return text_.substr(selection_start(), selection_end() - selection_start());
  }

  // A key went down; called before the box edits.
  std::function<void(const Event&)> on_key_down;
  // A character is about to go in ('\r' for Enter): the handler may change it, or set it to 0
  // to swallow it. Pasted text goes in without it.
  std::function<void(char32_t& ch)> on_key_press;
  // The text changed.
  std::function<void()> on_change;

  bool key_down(const Event& event) override;
  bool text_input(const Event& event) override;
  void mouse_down(MouseButton button, ShiftState shift, Point local) override;
  void mouse_move(ShiftState shift, Point local) override;
  void mouse_up(MouseButton button, ShiftState shift, Point local) override;
  void paint(Canvas& canvas) override;
  bool opaque() const override { return true; }

 private:
  void type(char32_t ch);
  // Puts text in place of the selection, cut at its first line break and to the room left;
  // control characters are left out, as typing leaves them out.
  void paste(const std::string& text);
  // Takes the selected bytes out; false when nothing was selected.
  bool erase_selection();
  // Moves the caret; with extend the anchor stays, so the selection grows or shrinks.
  void move_caret(std::size_t to, bool extend);
  // Offers the selection, when there is one, as the primary selection.
  void offer_selection();
  void changed();
  std::size_t length() const;  // in characters
  // The character boundary nearest to x (in the box's coordinates).
  std::size_t offset_at(int x) const;
  int x_of(std::size_t offset) const;

  std::string text_;
  std::size_t caret_ = 0;   // byte offset, always at a character boundary
  std::size_t anchor_ = 0;  // the other end of the selection
  bool dragging_ = false;   // the left button went down in the box and is held
  int max_length_ = 0;
  Font font_;
  Color color_ = rgb(0, 0, 0);
};

}  // namespace trombix
