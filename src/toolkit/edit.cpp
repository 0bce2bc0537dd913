/*
 * Keeps one line of UTF-8 text with two byte offsets, the caret and the anchor, whose span is the
 * selection, and edits them from keys, text input and the mouse. Typed characters pass through
 * type() one at a time, while pasted text goes in as one piece. Both work out the room left
 * without the selection before they touch the text, so a refused insertion leaves the selection
 * alone. Edits end in changed(), which repaints and then calls on_change.
 */
#include "toolkit/edit.h"

#include <cstdlib>
#include <limits>

#include "base/text.h"
#include "toolkit/event_loop.h"
#include "toolkit/window.h"

namespace trombix {

namespace {

// What typing or pasting may put into the box: no control codes. What is no character at all
// the decoder has left out already.
bool printable(char32_t ch) { return !control_code(ch); }

std::size_t characters(const std::string& s) { return utf8_decode(s).size(); }

}  // namespace

// Adds characters one at a time up to the limit, so the cut never falls inside a UTF-8 sequence.
// on_change is called even when the new text equals the old.
void Edit::set_text(const std::string& text) {
  text_.clear();
  for (char32_t ch : utf8_decode(text)) {
    if (max_length_ > 0 && length() >= static_cast<std::size_t>(max_length_)) break;
    text_ += utf8_encode(ch);
  }
  caret_ = anchor_ = text_.size();
  changed();
}

void Edit::set_font(const Font& font) {
  font_ = font;
  invalidate();
}

void Edit::set_color(Color color) {
  color_ = color;
  invalidate();
}

bool Edit::focused() const { return window().focus() == this; }

void Edit::set_focus() {
  window().set_focus(this);
  invalidate();
}

std::size_t Edit::length() const { return characters(text_); }

void Edit::changed() {
  invalidate();
  if (on_change) on_change();
}

void Edit::move_caret(std::size_t to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = to;
  invalidate();
}

// Leaves the caret where the selection began and does not call changed(). The caller does that
// once the whole edit is done, so replacing a selection reports one change, not two.
bool Edit::erase_selection() {
  if (anchor_ == caret_) return false;
  const std::size_t start = selection_start();
  text_.erase(start, selection_end() - start);
  caret_ = anchor_ = start;
  return true;
}

void Edit::offer_selection() {
  if (anchor_ != caret_) window().loop().platform().set_primary_selection(selected_text());
}

bool Edit::key_down(const Event& event) {
  if (on_key_down) on_key_down(event);
  const bool shift = event.modifiers.shift;
  // Steps back over continuation bytes to the lead byte of the previous character. In "aé" (bytes
  // 61 C3 A9), offset 3 passes 2, a continuation byte, and stops at 1; offset 0 stays 0.
  auto before = [this](std::size_t at) {
    while (at > 0) {
      --at;
      if (!utf8_continuation(static_cast<unsigned char>(text_[at]))) break;
    }
    return at;
  };
  auto after = [this](std::size_t at) {
    while (at < text_.size()) {
      ++at;
      if (at == text_.size() || !utf8_continuation(static_cast<unsigned char>(text_[at]))) break;
    }
    return at;
  };
  // Moving without Shift first drops a selection at the side the key points to.
  auto go = [&](std::size_t to, std::size_t collapsed) {
    if (shift) {
      move_caret(to, true);
      offer_selection();
    } else {
      move_caret(anchor_ != caret_ ? collapsed : to, false);
    }
  };
  switch (event.key) {
    // Enter inserts nothing by itself: type() shows '\r' to on_key_press, then drops it as a
    // control code unless the handler changed it to something printable.
    case Key::Return: type(U'\r'); return true;
    case Key::Backspace:
      if (!erase_selection()) {
        if (caret_ == 0) return true;
        const std::size_t start = before(caret_);
        text_.erase(start, caret_ - start);
        caret_ = anchor_ = start;
      }
      changed();
      return true;
    case Key::Delete:
      if (!erase_selection()) {
        if (caret_ == text_.size()) return true;
        text_.erase(caret_, after(caret_) - caret_);
      }
      changed();
      return true;
    case Key::Left: go(before(caret_), selection_start()); return true;
    case Key::Right: go(after(caret_), selection_end()); return true;
    case Key::Home: go(0, 0); return true;
    case Key::End: go(text_.size(), text_.size()); return true;
    case Key::Character:
      if (event.modifiers.ctrl && !event.modifiers.alt) {
        Platform& platform = window().loop().platform();
        switch (event.character) {
          case U'c':
            if (anchor_ != caret_) platform.set_clipboard_text(selected_text());
            break;
          case U'x':
            if (anchor_ != caret_) {
              // The copy comes before the erase, after which selected_text() is empty.
              platform.set_clipboard_text(selected_text());
              erase_selection();
              changed();
            }
            break;
          case U'v': paste(platform.clipboard_text()); break;
          case U'a':
            move_caret(0, false);
            move_caret(text_.size(), true);
            offer_selection();
            break;
          default: break;
        }
      }
      // Printable keys arrive as text.
      return true;
    default: return false;
  }
}

bool Edit::text_input(const Event& event) {
  for (char32_t ch : utf8_decode(event.text)) type(ch);
  return true;
}

void Edit::type(char32_t ch) {
  if (on_key_press) on_key_press(ch);
  if (!printable(ch)) return;
  // Counts what remains once the selection is gone. With a limit of 5 and a full box, typing over
  // 2 selected characters gives kept = 3 and goes through; with nothing selected kept = 5 and the
  // character is dropped.
  const std::size_t kept = length() - characters(selected_text());
  if (max_length_ > 0 && kept >= static_cast<std::size_t>(max_length_)) return;
  erase_selection();
  const std::string bytes = utf8_encode(ch);
  text_.insert(caret_, bytes);
  caret_ = anchor_ = caret_ + bytes.size();
  changed();
}

void Edit::paste(const std::string& text) {
  std::u32string chars = utf8_decode(text);
  if (const auto line_end = chars.find_first_of(U"\r\n"); line_end != std::u32string::npos) {
    chars.resize(line_end);
  }
  std::erase_if(chars, [](char32_t ch) { return !printable(ch); });
  const std::size_t kept = length() - characters(selected_text());
  std::size_t room = std::numeric_limits<std::size_t>::max();
  // The comparison keeps the subtraction from wrapping when the text is already longer than the
  // limit, as after set_max_length() with a smaller value. With a limit of 5 and kept = 3, room is
  // 2 and "xyz" goes in as "xy".
  if (max_length_ > 0) room = kept >= static_cast<std::size_t>(max_length_) ? 0 : max_length_ - kept;
  if (chars.size() > room) chars.resize(room);
  // A paste with nothing to insert, such as text that starts with a line break, ends here with the
  // selection still in place.
  if (chars.empty()) return;
  erase_selection();
  std::string bytes;
  for (char32_t ch : chars) bytes += utf8_encode(ch);
  text_.insert(caret_, bytes);
  caret_ = anchor_ = caret_ + bytes.size();
  changed();
}

int Edit::x_of(std::size_t offset) const { return measure_text(font_.face(), text_.substr(0, offset)).width; }

// Measures the text up to each character boundary and keeps the closest. The strict comparison
// gives a tie to the earlier one: with boundaries at 0 and 10 pixels, x = 5 picks the first and x
// = 6 the second.
std::size_t Edit::offset_at(int x) const {
  std::size_t best = 0;
  int best_distance = std::abs(x);
  for (std::size_t at = 1; at <= text_.size(); ++at) {
    if (at < text_.size() && utf8_continuation(static_cast<unsigned char>(text_[at]))) continue;
    const int distance = std::abs(x - x_of(at));
    if (distance < best_distance) {
      best = at;
      best_distance = distance;
    }
  }
  return best;
}

void Edit::mouse_down(MouseButton button, ShiftState shift, Point local) {
  set_focus();
  if (button == MouseButton::Left) {
    move_caret(offset_at(local.x), shift.shift);
    dragging_ = true;
  } else if (button == MouseButton::Middle) {
    // Collapses the selection first, so the paste goes in at the pointer instead of replacing the
    // selected text.
    move_caret(offset_at(local.x), false);
    paste(window().loop().platform().primary_selection());
  }
  Element::mouse_down(button, shift, local);
}

void Edit::mouse_move(ShiftState shift, Point local) {
  if (dragging_) {
    if (shift.left) {
      const std::size_t to = offset_at(local.x);
      if (to != caret_) move_caret(to, true);
    } else {
      dragging_ = false;  // the release went elsewhere
    }
  }
  Element::mouse_move(shift, local);
}

void Edit::mouse_up(MouseButton button, ShiftState shift, Point local) {
  if (button == MouseButton::Left && dragging_) {
    dragging_ = false;
    offer_selection();
  }
  Element::mouse_up(button, shift, local);
}

// Draws the whole text first, then over it either the selection or the caret; without the focus it
// draws neither.
void Edit::paint(Canvas& canvas) {
  canvas.brush = Brush::solid(color_);
  canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
  canvas.font = font_;
  canvas.set_text_background(std::nullopt);
  canvas.text_out(0, 0, text_);
  if (!focused()) return;
  if (anchor_ != caret_) {
    // The selection inverted: the text colour behind, the box's colour for its letters.
    const int x0 = x_of(selection_start());
    const int x1 = x_of(selection_end());
    canvas.brush = Brush::solid(font_.color);
    canvas.fill_rect(Rect{x0, 0, x1, height()});
    canvas.font.color = color_;
    canvas.text_out(x0, 0, selected_text());
    return;
  }
  const int x = x_of(caret_);
  canvas.pen = Pen{font_.color, 1};
  canvas.move_to(x, 1);
  canvas.line_to(x, height() - 1);
}

}  // namespace trombix
