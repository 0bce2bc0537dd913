#include "controls/pictbtn.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "platform/services/font.h"
#include "toolkit/window.h"

namespace trombix {

namespace {

constexpr Color kWhite = rgb(255, 255, 255);

// Every picture button on the window, in the order of the element tree.
void collect_buttons(Element& e, std::vector<TPictBtn*>& out) {
  for (Element* child : e.children()) {
    if (auto* btn = dynamic_cast<TPictBtn*>(child)) out.push_back(btn);
    collect_buttons(*child, out);
  }
}

}  // namespace

TPictBtn::TPictBtn(Element& parent) : Element(parent) {
  drawing_font_ = font_;
  set_size(70, 20);
  Resize();
}

TPictBtn::~TPictBtn() = default;

// --- window description ---

void TPictBtn::apply(const Props& p) {
  loading_ = true;
  if (p.bounds) set_bounds(*p.bounds);
  if (p.cursor) set_cursor(*p.cursor);
  if (p.CaptionLeft) SetCaptionLeft(*p.CaptionLeft);
  if (p.CaptionTop) SetCaptionTop(*p.CaptionTop);
  if (p.ShowAccelChar) SetShowAccelChar(*p.ShowAccelChar);
  if (p.Transparency) SetTransparency(*p.Transparency);
  if (p.PictType) SetPictType(*p.PictType);
  if (p.DisabledFont) SetDisabledFont(*p.DisabledFont);
  if (p.CaptionMove) SetCaptionMove(*p.CaptionMove);
  if (p.AllowUp) SetAllowUp(*p.AllowUp);
  // Down before Snap: a button described as down and latching starts down with the next
  // release raising it.
  if (p.Down) SetDown(*p.Down);
  if (p.Snap) SetSnap(*p.Snap);
  if (p.PictDown) SetPictDown(*p.PictDown);
  if (p.PictUp) SetPictUp(*p.PictUp);
  if (p.Group) SetGroup(*p.Group);
  if (p.OnMouseMove) on_mouse_move = p.OnMouseMove;
  if (p.OnMouseDown) on_mouse_down = p.OnMouseDown;
  if (p.OnMouseUp) on_mouse_up = p.OnMouseUp;
  if (p.OnClick) on_click = p.OnClick;
  if (p.Visible) set_visible(*p.Visible);
  if (p.Enabled) set_enabled(*p.Enabled);
  if (p.Caption) SetCaption(*p.Caption);
  if (p.Color) SetColor(*p.Color);
  if (p.Font) SetFont(*p.Font);
  Loaded();
}

void TPictBtn::Loaded() {
  loading_ = false;
  drawing_font_ = font_;
  Resize();
}

// --- properties ---

void TPictBtn::SetCaptionLeft(int value) {
  if (value == caption_left_) return;
  caption_left_ = value;
  layoutcaption();
}

void TPictBtn::SetCaptionTop(int value) {
  if (value == caption_top_) return;
  caption_top_ = value;
  layoutcaption();
}

void TPictBtn::SetShowAccelChar(bool value) {
  if (value == show_accel_char_) return;
  show_accel_char_ = value;
  text_flags_ = value ? kSingleLine : kSingleLine | kNoPrefix;
  layoutcaption();
}

void TPictBtn::SetTransparency(bool value) {
  if (value == transparency_) return;
  transparency_ = value;  // opaque() follows
  invalidate();
}

void TPictBtn::SetPictType(TPicts value) {
  if (value == pict_type_) return;
  pict_type_ = value;
  switch (value) {
    case pbOne: frames_ = 1; break;
    case pbOver:
    case pbNotEnabled: frames_ = 2; break;
    case pbAll: frames_ = 3; break;
  }
  Resize();
}

void TPictBtn::SetDisabledFont(trombix::Color value) {
  if (value == disabled_font_color_) return;
  disabled_font_color_ = value;
  if (!enabled()) invalidate();
}

void TPictBtn::SetCaptionMove(bool value) { caption_move_ = value; }

void TPictBtn::SetAllowUp(bool value) { allow_up_ = value; }

void TPictBtn::SetDown(bool value) {
  if (value == down_) return;
  applydown(value);
  if (value && group_ != 0) releasegroup();
}

void TPictBtn::SetSnap(bool value) {
  if (value == snap_) return;
  snap_ = value;
  if (!value) {
    // Leaves the group without raising anyone else, and stops being down.
    group_ = 0;
    down_after_release_ = false;
    down_ = false;
  }
  invalidate();
}

void TPictBtn::SetPictDown(const Bitmap& value) {
  pict_down_ = value;
  Resize();
}

void TPictBtn::SetPictUp(const Bitmap& value) {
  pict_up_ = value;
  Resize();
}

void TPictBtn::SetGroup(std::uint8_t value) {
  if (value == group_) return;
  group_ = value;
  if (value != 0) snap_ = true;  // a grouped button always latches
  if (down_) releasegroup();
}

void TPictBtn::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  invalidate();
  layoutcaption();
}

void TPictBtn::SetColor(trombix::Color value) {
  if (value == color_) return;
  color_ = value;
  invalidate();
}

void TPictBtn::SetFont(const trombix::Font& value) {
  font_ = value;
  // While a description is applied the drawing font waits for Loaded().
  if (!loading_) drawing_font_ = font_;
  layoutcaption();
}

void TPictBtn::set_enabled(bool value) {
  Element::set_enabled(value);
  pickframe();
}

// --- pictures, frames and the caption ---

std::optional<trombix::Color> TPictBtn::pixelat(int x, int y) const {
  if (!pict_up_.empty()) {
    if (!pict_up_.contains(x, y)) return std::nullopt;
    return pict_up_.pixel(x, y);
  }
  if (pict_down_.empty()) return kWhite;
  if (!pict_down_.contains(x, y)) return std::nullopt;
  return pict_down_.pixel(x, y);
}

bool TPictBtn::hitat(int x, int y) const {
  if (!transparency_) return true;
  const std::optional<trombix::Color> c = pixelat(x, y);
  return !(c && *c == transparent_color_);
}

bool TPictBtn::inside_at(int x, int y) const {
  // Both ends included: a captured pointer on the right or bottom edge line still counts.
  if (x < 0 || y < 0 || x > width() || y > height()) return false;
  return no_pictures() || hitat(x, y);
}

void TPictBtn::pickframe() {
  const int w = width();
  const bool on = enabled();
  switch (pict_type_) {
    case pbOne: frame_left_ = 0; break;
    case pbOver: frame_left_ = on && pointer_inside_ ? w : 0; break;
    case pbNotEnabled: frame_left_ = on ? 0 : w; break;
    case pbAll: frame_left_ = !on ? 2 * w : (pointer_inside_ ? w : 0); break;
  }
  invalidate();
}

void TPictBtn::applydown(bool v) {
  down_ = v;
  if (snap_) down_after_release_ = v;
  // Seen at once: the handlers that follow may play a sound to its end or hide the window.
  invalidate();
  if (visible()) window().update();
}

void TPictBtn::releasegroup() {
  if (group_ == 0) return;
  std::vector<TPictBtn*> buttons;
  collect_buttons(window().client(), buttons);
  for (TPictBtn* other : buttons) {
    if (other != this && other->group_ == group_ && other->down_) other->applydown(false);
  }
}

void TPictBtn::setinside(bool v) {
  pointer_inside_ = v;
  pickframe();
}

void TPictBtn::Resize() {
  // Sizing the button to its picture reports a resize again; that one has nothing to add.
  if (resizing_) return;
  resizing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{resizing_};
  if (!pict_up_.empty()) {
    sizefrom(pict_up_);
  } else if (!pict_down_.empty()) {
    sizefrom(pict_down_);
  } else {
    set_size(std::max(width(), 20), std::max(height(), 10));
    transparent_color_ = kWhite;
    layoutcaption();
    pickframe();
  }
}

void TPictBtn::sizefrom(const Bitmap& p) {
  set_size(p.width() / frames_, p.height());
  transparent_color_ = *pixelat(0, 0);
  layoutcaption();
  pickframe();
}

void TPictBtn::layoutcaption() {
  const std::size_t amp = caption_.find('&');
  ampersand_pos_ = amp == std::string::npos ? 0 : static_cast<std::int32_t>(amp) + 1;
  std::string measured = caption_;
  if (show_accel_char_) {
    // A lone ampersand would prefix nothing; it gets a blank to prefix.
    if (caption_ == "&") {
      SetCaption("& ");
      return;
    }
    if (ampersand_pos_ > 0) measured.erase(amp, 1);
  }
  // An empty caption is never drawn; it needs no font.
  const Size t = caption_.empty() ? Size{} : text_size(drawing_font_.face(), measured);
  const int x = caption_left_ < -t.width ? (width() - t.width) / 2 : caption_left_;
  const int y = caption_top_ < -t.height ? (height() - t.height) / 2 : caption_top_;
  caption_pos_ = Point{x, y};
  caption_rect_ = Rect{x, y, x + width(), y + height()};
  invalidate();
}

void TPictBtn::drawcaption(Canvas& canvas, Rect r) {
  canvas.set_text_background(std::nullopt);
  canvas.font = drawing_font_;
  if (enabled()) {
    canvas.font.color = font_.color;
    if (down_ && caption_move_) r = r.offset(1, 1);
  } else {
    canvas.font.color = disabled_font_color_;
  }
  std::string shown = caption_;
  std::optional<std::size_t> underlined;  // byte index in shown
  if (!(text_flags_ & kNoPrefix) && ampersand_pos_ > 0) {
    const auto amp = static_cast<std::size_t>(ampersand_pos_ - 1);
    shown.erase(amp, 1);
    // "&&" is a literal ampersand; a final "&" prefixes nothing.
    if (amp < shown.size() && caption_[amp + 1] != '&') underlined = amp;
  }
  canvas.text_out(r.left, r.top, shown);
  if (underlined) {
    const std::size_t n = utf8_length_at(shown, *underlined);
    const FontFace& face = canvas.font.face();
    const int x0 = r.left + text_size(face, shown.substr(0, *underlined)).width;
    const int cw = text_size(face, shown.substr(*underlined, n)).width;
    const int y = r.top + font_metrics(face).ascent + 1;
    canvas.pen = Pen{canvas.font.color, 1};
    canvas.move_to(x0, y);
    canvas.line_to(x0 + cw, y);
  }
}

const Bitmap& TPictBtn::shown_picture() const {
  return down_ ? (pict_down_.empty() ? pict_up_ : pict_down_) : (pict_up_.empty() ? pict_down_ : pict_up_);
}

// Only where the frame shown fills the whole button (or the button fills itself without one).
bool TPictBtn::opaque() const {
  if (transparency_) return false;
  const Bitmap& pic = shown_picture();
  return pic.empty() ||
         (frame_left_ >= 0 && pic.width() - frame_left_ >= width() && pic.height() >= height());
}

void TPictBtn::paint(Canvas& canvas) {
  const Bitmap* pic = &shown_picture();
  if (!pic->empty()) {
    // The strip is moved left so that the chosen frame fills the button.
    if (transparency_) {
      canvas.draw_transparent(-frame_left_, 0, *pic, *pixelat(0, 0));
    } else {
      canvas.draw(-frame_left_, 0, *pic);
    }
  } else {
    canvas.brush = Brush::solid(transparency_ ? color_ : kWhite);
    canvas.fill_rect(Rect::from_size(0, 0, width(), height()));
  }
  if (!caption_.empty()) drawcaption(canvas, caption_rect_);
}

// --- pointer and keys ---

void TPictBtn::mouse_down(MouseButton button, ShiftState shift, Point local) {
  const bool accepted =
      (button == MouseButton::Left && hitat(local.x, local.y) && enabled()) || no_pictures();
  if (!accepted) return;
  SetDown(true);  // through the setter, so the rest of a group goes up
  invalidate();
  if (on_mouse_down) on_mouse_down(button, shift, local.x, local.y);
}

void TPictBtn::mouse_move(ShiftState shift, Point local) {
  if (!enabled()) return;
  const bool in = inside_at(local.x, local.y);
  if (in != pointer_inside_) setinside(in);
  if (pointer_inside_ && on_mouse_move) on_mouse_move(shift, local.x, local.y);
}

void TPictBtn::mouse_up(MouseButton button, ShiftState shift, Point local) {
  // The release point is where the pointer is, whether or not a move told us so first: a
  // button shown or enabled under a still pointer has had no move, and must not lose the click.
  if (enabled()) {
    const bool in = inside_at(local.x, local.y);
    if (in != pointer_inside_) setinside(in);
  }
  // A push button always comes up again, also over a see-through pixel; a latching button
  // changes only when released inside its shape. A grouped button stays down unless AllowUp.
  const bool accepted = (button == MouseButton::Left && (pointer_inside_ || !snap_) && down_ && enabled() &&
                         (group_ == 0 || allow_up_)) ||
                        no_pictures();
  if (!accepted) return;
  SetDown(down_after_release_);
  if (snap_) down_after_release_ = !down_after_release_;
  invalidate();
  click_pending_ = pointer_inside_;
  Click();
  if (on_mouse_up) on_mouse_up(button, shift, local.x, local.y);
}

void TPictBtn::mouse_leave() {
  if (pointer_inside_) {
    pointer_inside_ = false;
    pickframe();
  }
  Element::mouse_leave();
}

void TPictBtn::Click() {
  // Cleared first: a handler that pumps events must not see a click still pending.
  if (std::exchange(click_pending_, false) && on_click) on_click();
}

bool TPictBtn::dialog_char(char32_t ch) {
  if (!enabled() || !show_accel_char_ || ampersand_pos_ <= 0) return false;
  const auto after = static_cast<std::size_t>(ampersand_pos_);
  if (after >= caption_.size()) return false;  // a final "&" has no character to match
  if (ascii_upper(utf8_at(caption_, after)) != ascii_upper(ch)) return false;
  // An accelerator never raises an error box: whatever fails here is dropped.
  try {
    window().set_focus(this);
  } catch (...) {}
  click_pending_ = true;
  try {
    Click();
  } catch (...) {}
  return true;
}

}  // namespace trombix
