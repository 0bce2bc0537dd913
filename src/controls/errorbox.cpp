/*
 * Builds a message box sized to its text and runs it as a nested event loop. The size and place
 * are worked out before the window exists, then the constructor lays the label and button out
 * inside. OK, Return and a close request merely set done_; run() is what sees the flag, hides the
 * box and hands modality back.
 */
#include "controls/errorbox.h"

#include <algorithm>

#include "controls/style.h"
#include "platform/services/font.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"

namespace trombix {

namespace {

constexpr Color kFelt = rgb(0, 128, 0);
constexpr Color kGold = rgb(222, 180, 80);
constexpr Color kShade = rgb(110, 80, 20);
constexpr int kMargin = 28;

Font messagefont() {
  Font f;
  f.family = "Arial";
  f.set_points(10);
  f.bold = true;
  f.color = rgb(255, 255, 0);
  return f;
}

WindowOptions options(Window* owner, const std::string& message) {
  // Measured in the same font the label gets later, so the message fits between the margins.
  const Size t = measure_text(messagefont().face(), message);
  WindowOptions o;
  o.title = "TROMBIX";
  // A text of 200 by 16 gives 300 by 129: 256 is below the minimum width, and the height is 16 +
  // 56 + 41 + 16. The last 16 is the gap kept under the button.
  o.size = Size{std::max(300, t.width + 2 * kMargin), t.height + 2 * kMargin + 41 + 16};
  if (!owner) return o;
  o.utility = true;
  o.transient_for = owner->id();
  const Point at = owner->position();
  const Size around = owner->client_size();
  // An owner at x 100, 500 wide, puts a box 300 wide at x 200.
  o.position = Point{at.x + (around.width - o.size.width) / 2, at.y + (around.height - o.size.height) / 2};
  return o;
}

}  // namespace

ErrorBox::ErrorBox(Window& owner, const std::string& message) : ErrorBox(owner.loop(), &owner, message) {}

ErrorBox::ErrorBox(EventLoop& loop, const std::string& message) : ErrorBox(loop, nullptr, message) {}

ErrorBox::ErrorBox(EventLoop& loop, Window* owner, const std::string& message)
    : Window(loop, options(owner, message)), text(client()), ok(client()), owner_(owner) {
  registercursors(*this);
  set_color(kFelt);
  const Size size = client_size();
  text.set_font(messagefont());
  text.set_transparent(true);
  text.set_text(message);
  // Comes after font and text are set, because the centring reads the label's resulting width.
  text.set_position((size.width - text.width()) / 2, kMargin);

  TPictBtn::Props p = buttonprops("form2/ok", pbNotEnabled);
  p.OnClick = [this] { done_ = true; };
  // Applied before the placing below, since the description can resize the button.
  ok.apply(p);
  ok.set_position((size.width - ok.width()) / 2, size.height - ok.height() - 16);

  key_preview = true;
  on_key_preview = [this](const Event& e) {
    if (e.type != EventType::KeyDown || e.key != Key::Return) return false;
    done_ = true;
    return true;
  };
}

// Looks up the very face the message uses; an exception other than FontNotFound passes on to the
// caller.
bool ErrorBox::can_show_text() {
  try {
    font_file(messagefont().face());
    return true;
  } catch (const FontNotFound&) {
    return false;
  }
}

void ErrorBox::run() {
  // The window that was modal before is remembered and reinstated at the end, so a box raised over
  // another modal window gives control back to it.
  Window* outer = loop().modal();
  loop().set_modal(this);
  show();
  native().raise();
  native().focus();
  // A signal ends the program also while the box waits for the player.
  loop().wait_until([this] { return done_ || (owner_ && owner_->closed()) || loop().quit_requested(); });
  hide();
  loop().set_modal(outer);
  // The keyboard goes back to where it was.
  if (owner_ && owner_->visible()) owner_->native().focus();
}

// Refuses the close itself: the box stays in place until run() wakes and hides it.
bool ErrorBox::close_query() {
  done_ = true;
  return false;
}

void ErrorBox::paint(Bitmap& target, const Rect& area) {
  // The background goes first, or it would cover the frame.
  Window::paint(target, area);
  Canvas c(target);
  c.set_clip(area);
  const Size s = client_size();
  c.brush = Brush::clear();
  c.pen = Pen{kShade, 1};
  c.rectangle(Rect{0, 0, s.width, s.height});
  c.pen = Pen{kGold, 1};
  // Gold rings at 1 to 3 between shade rings at 0 and 4 make a frame five pixels wide, well inside
  // kMargin.
  for (int i = 1; i <= 3; ++i) c.rectangle(Rect{i, i, s.width - i, s.height - i});
  c.pen = Pen{kShade, 1};
  c.rectangle(Rect{4, 4, s.width - 4, s.height - 4});
}

}  // namespace trombix
