// The bet palette and the prediction fields.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

void TForm1::makepb1() {
  Canvas c(pb1.edit_picture());
  c.draw(0, -120 * m.paletteoffset, palettesource);
  c.pen = Pen{pb1pen_, 1};
  c.font = pb1font_;
  c.set_text_background(std::nullopt);
  for (int i = 0; i < 4; ++i) {
    c.move_to(0, 120 * (i + 1));
    c.line_to(160, 120 * (i + 1));
    c.text_out(2, 120 * i + 1, std::to_string(m.paletteoffset + i + 1) + " von 9");
  }
  pb1.picture_changed();
}

void TForm1::nobenClick() {
  m.paletteoffset += 1;
  if (m.paletteoffset == 5) noben.SetEnabled(false);
  nunten.SetEnabled(true);
  snd.ger("butt", 1);
  makepb1();
}

void TForm1::nuntenClick() {
  m.paletteoffset -= 1;
  if (m.paletteoffset == 0) nunten.SetEnabled(false);
  noben.SetEnabled(true);
  snd.ger("butt", 1);
  makepb1();
}

void TForm1::notinnen() {
  for (int k = 0; k < kReels; ++k) innen(k).hide();
}

void TForm1::notfrage() {
  for (int k = 0; k < kReels; ++k) frage(k).hide();
}

// A fruit in the air vanishes: the drag ends and the pointer is free again.
void TForm1::enddrag() {
  fruitdrag = false;
  confine_pointer(std::nullopt);
}

}  // namespace trombix

namespace trombix {

void TForm1::pb1MouseDown(MouseButton button, ShiftState, int, int y) {
  if (button != MouseButton::Left || !alle3() || m.stopmask < 7 || Panel1.visible()) return;
  confine_pointer(Rect::from_size(0, 0, client_size().width, client_size().height));
  const Point p = pointer_position();
  warp_pointer(Point{p.x - 10, p.y - 10});
  const int cell = y / 120;
  dragfruit = m.paletteoffset + cell + 1;
  hometop = pb1.top() + 120 * cell;
  // The panel and the pointer move by the same 10 px, so the picture's point under the
  // pointer stays under it.
  Panel1.set_position(pb1.left() - 10, hometop - 10);
  startdrag();
  Canvas c(Image4.edit_picture());
  c.draw(0, -120 * (dragfruit - 1), palettesource);
  Image4.picture_changed();
  Panel1.show();
  set_capture(&Image4);
  snd.ger("bell", 1);
}

void TForm1::startdrag() {
  const Point p = pointer_position();
  grabx = p.x - Panel1.left();
  graby = p.y - Panel1.top();
  fruitdrag = true;
}

void TForm1::Image4MouseMove(ShiftState, int, int) { verschieben(Panel1); }

// The panel follows the pointer but keeps 8 px from every edge; a pointer pushed further is
// pulled back to the panel's grab point.
void TForm1::verschieben(Element& control) {
  if (!fruitdrag) return;
  const Point p = pointer_position();
  const Size client = client_size();
  int L = p.x - grabx;
  if (L < 8) {
    warp_pointer(Point{control.left() + grabx, p.y});
    L = 8;
  } else if (L + control.width() > client.width - 8) {
    warp_pointer(Point{control.left() + grabx, p.y});
    L = client.width - 8 - control.width();
  }
  int T = p.y - graby;
  if (T < 8) {
    warp_pointer(Point{p.x, control.top() + graby});
    T = 8;
  } else if (T + control.height() > client.height - 8) {
    warp_pointer(Point{p.x, control.top() + graby});
    T = client.height - 8 - control.height();
  }
  control.set_position(L, T);
}

void TForm1::Image4MouseUp(MouseButton button, ShiftState, int, int) {
  // Only the left button lifts a fruit, and only its release drops the fruit in the air.
  if (button != MouseButton::Left || !fruitdrag) return;
  confine_pointer(std::nullopt);
  // The drop zones: 50 px either side of each bet picture's left edge, bounds inclusive.
  int field = -1;
  for (int k = 0; k < kReels; ++k) {
    const int left = Panel1.left();
    const int top = Panel1.top();
    if (left >= innen(k).left() - 50 && left <= innen(k).left() + 50 && top >= 420 && top <= 500) field = k;
  }
  if (field < 0) {
    zurueck();
    return;
  }
  Image& bet = innen(field);
  bet.set_picture(Image4.picture());
  mischen(feld(field).picture(), bet.edit_picture());
  bet.picture_changed();
  bet.show();
  Panel1.hide();
  m.fieldbet[field] = dragfruit;
  snd.ger("ziel", 1);
  kursor();
  fruitdrag = false;
}

// The fruit glides back into its palette cell, fast while far away and slowly near it.
void TForm1::zurueck() {
  snd.ger("zur", 1);
  const Point p = pointer_position();
  warp_pointer(Point{p.x + 10, p.y + 10});
  kursor();
  loop().pump();
  fruitdrag = false;
  const int homeleft = pb1.left();
  while (Panel1.left() != homeleft || Panel1.top() != hometop) {
    int left = Panel1.left();
    int top = Panel1.top();
    const int dx = std::abs(homeleft - left) > 200 ? 12 : 5;
    const int dy = std::abs(hometop - top) > 150 ? 12 : 5;
    if (left < homeleft) left = std::min(homeleft, left + dx);
    if (top < hometop) top = std::min(hometop, top + dy);
    if (left > homeleft) left = std::max(homeleft, left - dx);
    if (top > hometop) top = std::max(hometop, top - dy);
    Panel1.set_position(left, top);
    loop().pump();
    loop().sleep(10);
  }
  Panel1.hide();
  snd.ger("tas", 1);
}

}  // namespace trombix
