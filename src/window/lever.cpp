// The lever and the pointer feedback: the hand shows over the knob only while a pull is
// allowed, and that shape is what the pull tests.
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {

void TForm1::mkursor(int x, int y) {
  // Outside the picture there is no colour; all bits set counts as red.
  const Bitmap& pic = hebel.picture();
  const Color c = pic.contains(x, y) ? pic.pixel(x, y) : 0xFFFFFFFFu;
  hebel.set_cursor(m.leverready && red_of(c) > 120 && y < 54 ? kHand : kArrow);
}

void TForm1::kursor() { Window::kursor(); }

void TForm1::akursor() {
  release_capture();
  hebel.set_cursor(kArrow);
  kursor();
}

bool TForm1::keystate(int vk) { return vk == 1 && loop().platform().left_button_held(); }

void TForm1::hebelMouseDown(MouseButton, ShiftState, int, int) { druck(); }

void TForm1::hebelMouseMove(ShiftState shift, int x, int y) {
  if (!shift.left && m.leverready) {
    mkursor(x, y);
    kursor();
  }
}

void TForm1::hebelMouseUp(MouseButton, ShiftState, int x, int y) {
  mkursor(x, y);
  kursor();
}

bool TForm1::pressmoves(Point client) const {
  if (!alle3()) return false;
  const Element* under = element_at(client);
  for (const Image* bg : {&hig, &mille, &winner, &winn2, &Image5, &gewonnen, &grins, &verloren, &Image8}) {
    if (under == bg) return true;
  }
  if (under != &hebel) return false;
  // The lever's ground, where the pull is refused (druck).
  const bool pull = m.leverready && !m.gameover && !Panel1.visible() && hebel.cursor() == kHand;
  const Point p = hebel.from_window(client);
  const Color c = hebel.picture().contains(p.x, p.y) ? hebel.picture().pixel(p.x, p.y) : 0xFFFFFFFFu;
  return !pull && m.leverready && green_of(c) > red_of(c) && green_of(c) > blue_of(c);
}

void TForm1::higMouseDown(MouseButton button, ShiftState, int, int) {
  if (button != MouseButton::Left || !alle3()) return;
  dragwindow();
}

}  // namespace trombix
