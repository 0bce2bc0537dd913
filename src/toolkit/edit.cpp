#include "toolkit/edit.h"

#include "toolkit/window.h"

namespace trombix {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

// The characters of a UTF-8 text; malformed bytes are taken one by one.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t ch = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) ch = (ch << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += ch;
    i += n;
  }
  return out;
}

}  // namespace

void Edit::set_text(const std::string& text) {
  text_.clear();
  for (char32_t ch : decode(text)) {
    if (max_length_ > 0 && length() >= static_cast<std::size_t>(max_length_)) break;
    text_ += utf8(ch);
  }
  caret_ = text_.size();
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

std::size_t Edit::length() const { return decode(text_).size(); }

void Edit::changed() {
  invalidate();
  if (on_change) on_change();
}

bool Edit::key_down(const Event& event) {
  if (on_key_down) on_key_down(event);
  switch (event.key) {
    case Key::Return:
      type(U'\r');
      return true;
    case Key::Backspace:
      if (caret_ > 0) {
        std::size_t start = caret_ - 1;
        while (start > 0 && continuation(static_cast<unsigned char>(text_[start]))) --start;
        text_.erase(start, caret_ - start);
        caret_ = start;
        changed();
      }
      return true;
    case Key::Delete:
      if (caret_ < text_.size()) {
        std::size_t end = caret_ + 1;
        while (end < text_.size() && continuation(static_cast<unsigned char>(text_[end]))) ++end;
        text_.erase(caret_, end - caret_);
        changed();
      }
      return true;
    case Key::Left:
      while (caret_ > 0) {
        --caret_;
        if (!continuation(static_cast<unsigned char>(text_[caret_]))) break;
      }
      invalidate();
      return true;
    case Key::Right:
      while (caret_ < text_.size()) {
        ++caret_;
        if (caret_ == text_.size() || !continuation(static_cast<unsigned char>(text_[caret_]))) break;
      }
      invalidate();
      return true;
    case Key::Home:
      caret_ = 0;
      invalidate();
      return true;
    case Key::End:
      caret_ = text_.size();
      invalidate();
      return true;
    default:
      // Printable keys arrive as text.
      return event.key == Key::Character;
  }
}

bool Edit::text_input(const Event& event) {
  for (char32_t ch : decode(event.text)) type(ch);
  return true;
}

void Edit::type(char32_t ch) {
  if (on_key_press) on_key_press(ch);
  if (ch == 0 || ch == U'\r' || ch < 0x20) return;
  if (max_length_ > 0 && length() >= static_cast<std::size_t>(max_length_)) return;
  const std::string bytes = utf8(ch);
  text_.insert(caret_, bytes);
  caret_ += bytes.size();
  changed();
}

void Edit::mouse_down(MouseButton button, ShiftState shift, Point local) {
  set_focus();
  Element::mouse_down(button, shift, local);
}

void Edit::paint(Canvas& canvas) {
  canvas.brush = Brush::solid(color_);
  canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
  canvas.font = font_;
  canvas.set_text_background(std::nullopt);
  canvas.text_out(0, 0, text_);
  if (focused()) {
    const int x = text_size(font_.face(), text_.substr(0, caret_)).width;
    canvas.pen = Pen{font_.color, 1};
    canvas.move_to(x, 1);
    canvas.line_to(x, height() - 1);
  }
}

}  // namespace trombix
