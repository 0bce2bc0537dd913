// The player's input on the machine, passed to the rules: the lever with its pointer feedback,
// the felt, the palette and the lifted fruit.
#include "window/form1.h"

#include <algorithm>

namespace trombix {

LeverPoint TForm1::leverpointat(Point p) const {
  // Outside the picture there is no colour; all bits set counts as red.
  const Bitmap& pic = hebel.picture();
  const Color c = pic.contains(p.x, p.y) ? pic.pixel(p.x, p.y) : 0xFFFFFFFFu;
  LeverPoint lp;
  lp.knob = red_of(c) > 120 && p.y < 54;
  lp.ground = green_of(c) > red_of(c) && green_of(c) > blue_of(c);
  return lp;
}

void TForm1::hebelMouseDown(MouseButton button, ShiftState, int, int) {
  pressbutton_ = button;
  game.druck(leverpoint());
}

void TForm1::hebelMouseMove(ShiftState shift, int x, int y) {
  game.leverhover(shift.left, leverpointat(Point{x, y}));
}

void TForm1::hebelMouseUp(MouseButton, ShiftState, int x, int y) {
  game.mkursor(leverpointat(Point{x, y}));
  kursor();
}

bool TForm1::pressmoves(Point client) const {
  const Element* under = element_at(client);
  const bool background = std::find(backgrounds_.begin(), backgrounds_.end(), under) != backgrounds_.end();
  return game.pressmoves(background, under == &hebel, leverpointat(hebel.from_window(client)));
}

void TForm1::higMouseDown(MouseButton button, ShiftState, int, int) {
  pressbutton_ = button;
  game.feltpress(button == MouseButton::Left);
}

void TForm1::pb1MouseDown(MouseButton button, ShiftState, int, int y) {
  game.pick(button == MouseButton::Left, y);
}

void TForm1::Image4MouseMove(ShiftState shift, int, int) { game.fruitmove(shift.left); }

void TForm1::Image4MouseUp(MouseButton button, ShiftState, int, int) {
  game.drop(button == MouseButton::Left);
}

void TForm1::nochmalMouseDown() { game.restartpress(); }

}  // namespace trombix
