// The reels: strips, motion and braking, and the stop buttons below them.
#include <string>

#include "platform/resources.h"
#include "toolkit/canvas.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

void TForm1::makestrips() {
  m.reelorder = makeorders(m.rng);
  for (int k = 0; k < kReels; ++k) {
    Canvas c(reelstrip[k]);
    for (int l = 0; l <= 11; ++l) {
      const symbol s = m.reelorder[k][l <= 10 ? l : 1];
      c.draw(0, 120 * l, load_picture("o" + std::to_string(s)));
    }
    balken(reelstrip[k]);
  }
}

void TForm1::reeltick(int k) {
  Timer& timer = reeltimer(k);
  Image& image = reelimage(k);
  mach(reelstrip[k], workbitmap, m.reelpos[k]);
  // The turning reel is drawn straight onto the window, one row below its resting picture.
  {
    Canvas c(back_buffer());
    c.draw(image.left(), 222, workbitmap);
    mark_drawn(Rect::from_size(image.left(), 222, workbitmap.width(), workbitmap.height()));
  }
  int interval = timer.interval();
  const bool rests = advancereel(m, k, interval);
  if (!m.stopped(k)) return;
  timer.set_interval(interval);
  if (!rests) return;
  timer.set_interval(0);
  if (alle3()) {
    Timer4.set_interval(0);
    snd.musicclose();
  }
  {
    Canvas c(image.edit_picture());
    c.draw(0, 0, workbitmap);
    image.picture_changed();
  }
  m.reelresult[k] = restingsymbol(m, k);
  s15();
}

void TForm1::knopfMouseDown(int k) {
  if (m.stopped(k)) return;
  knopf(k).set_picture(knu_);
  m.stopheld[k] = true;
  // A press on one button releases the others that are held, in reel order.
  for (int j = 0; j < kReels; ++j) {
    if (j != k && m.stopheld[j]) up(j);
  }
  snd.ger("blib", 1);
  knopf(k).set_cursor(kArrow);
}

void TForm1::knopfMouseUp(int k) { up(k); }

void TForm1::up(int k) {
  m.stopheld[k] = false;
  if (m.stopped(k)) return;
  if (k > 0) m.reeldelay[k] = 0;
  m.reelbrake[k] = 3;
  knopf(k).set_picture(kno_);
  m.stopmask = static_cast<std::uint8_t>(m.stopmask | (1u << k));
}

void TForm1::machknopf() {
  for (int k = 0; k < kReels; ++k) {
    knopf(k).set_cursor(kHand);
    knopf(k).set_picture(kn_);
  }
}

void TForm1::notknopf() {
  for (int k = 0; k < kReels; ++k) {
    knopf(k).set_cursor(kArrow);
    knopf(k).set_picture(kno_);
  }
}

}  // namespace trombix
