// The bet palette and the prediction fields.
#include <string>

#include "toolkit/canvas.h"
#include "window/form1.h"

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
