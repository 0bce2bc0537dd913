// The spin cycle: the pull, the automatic stop, the completion and the restart.
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {

bool TForm1::alle() const {
  return Timer1.interval() == 0 && Timer2.interval() == 0 && Timer3.interval() == 0;
}

bool TForm1::alle3() const { return m.stakebooked && alle(); }

void TForm1::hhoch() {
  m.leverdown = false;
  hebelu.hide();
  hebel.show();
}

void TForm1::druck() {
  const bool allowed = m.leverready && !m.gameover && !Panel1.visible() && hebel.cursor() == kHand;
  if (!allowed) {
    // The refused pull: a press on the lever's green ground behaves like the background.
    const Point p = hebel.from_window(pointer_position());
    const Color c = hebel.picture().contains(p.x, p.y) ? hebel.picture().pixel(p.x, p.y) : 0xFFFFFFFFu;
    if (m.leverready && green_of(c) > red_of(c) && green_of(c) > blue_of(c)) {
      higMouseDown(MouseButton::Left, ShiftState{}, p.x, p.y);
    }
    return;
  }
  m.spindone = false;
  Timer4.set_enabled(false);
  Timer4.set_interval(0);
  snd.ger("typ", 1);
  hebelu.show();
  hebel.hide();
  m.leverdown = true;
  release_capture();
  hebel.set_cursor(kArrow);
  kursor();
  grau();
  mini.SetEnabled(false);
  info.SetEnabled(false);
  liste.SetEnabled(false);
  loop().pump();
  capture_window();
  if (m.soundon) {
    snd.musicplay();
  } else {
    loop().sleep(250);
  }
  snd.tempoup = false;
  m.rng.randomize(loop().platform().counter());
  const int r = m.rng.random(2000);
  if (Timer5.interval() == 0) {
    m.starttime = loop().now_ms();
    Timer5.set_interval(1000);
  }
  hhoch();
  kursor();
  m.leverready = false;
  m.stakebooked = false;
  grins.hide();
  m.stopmask = 0;
  m.reeldelay[1] = m.rng.random(7) + 2;
  m.reeldelay[2] = m.rng.random(10) + 1;
  m.reelbrake = {1, 1, 1};
  for (int k = 0; k < kReels; ++k) frage(k).set_visible(m.fieldbet[k] == 0);
  verloren.hide();
  workbitmap.resize(160, 120);
  machknopf();
  sterne();
  confine_pointer(std::nullopt);
  Timer7.on_tick = [this] { Timer7Timer(); };
  Timer1.set_interval(19);
  Timer2.set_interval(18);
  Timer3.set_interval(16);
  makesumme(kStake);
  loop().pump();
  if (alle()) {
    // Every reel came to rest while the stake was still rolling, so the last one found the
    // stake unbooked and completed nothing: complete the spin now, once, and arm no
    // automatic stop for it.
    if (!m.spindone) {
      snd.musicclose();
      s15();
    }
    return;
  }
  Timer4.set_interval(5000 + r);
  Timer4.set_enabled(true);
}

void TForm1::Timer4Timer() {
  Timer4.set_interval(0);
  m.stopmask = 7;
  notknopf();
  kursor();
  if (!alle()) {
    snd.ger("bump", 1);
    snd.tempo();
  }
}

void TForm1::s15() {
  if (!alle3()) return;
  m.stopmask = 15;
  // The capture goes now, and with it the release of a button still held: the hold ends with
  // the spin, or the next spin's first press would brake that reel.
  m.stopheld = {false, false, false};
  akursor();
  notfrage();
  m.spindone = true;
  if (m.gameover) {
    nochmal.SetVisible(true);
  } else {
    gewinn();
  }
  enablewindowbuttons();
  pb2.set_visible(m.balance >= kGoal || m.gameover);
  drum(true);
  noben.SetEnabled(m.paletteoffset < 5 && !m.gameover);
  nunten.SetEnabled(m.paletteoffset > 0 && !m.gameover);
  hebelu.hide();
  hebel.set_visible(!gewonnen.visible() && !m.gameover);
  loop().pump();
  if (hebel.visible()) m.leverdown = false;
  m.leverready = true;
  const Point p = hebel.from_window(pointer_position());
  if (keystate(1)) return;
  mkursor(p.x, p.y);
  kursor();
}

void TForm1::enablewindowbuttons() {
  mini.SetEnabled(true);
  info.SetEnabled(true);
  liste.SetEnabled(m.balance < kGoal);
}

void TForm1::nochmalMouseDown() {
  Timer7.set_interval(0);
  blinkcount = 0;
  hlp.hide();
}

void TForm1::nochmalClick() {
  Timer7.set_interval(0);
  winn2.hide();
  nochmal.SetVisible(false);
  m.starttime = loop().now_ms();
  makezeit();
  Image5.hide();
  Image6.hide();
  m.balance = kStartBalance;
  verloren.hide();
  grins.hide();
  gewonnen.hide();
  winner.hide();
  mille.show();
  notinnen();
  drum(true);
  noben.SetEnabled(m.paletteoffset < 5);
  nunten.SetEnabled(m.paletteoffset > 0);
  m.gameover = false;
  pb2.hide();
  m.stopmask = 15;
  notknopf();
  snd.ger("start", 1);
  makesumme(kRedrawOnly);
  Timer7.set_enabled(true);
  hebel.show();
  m.leverdown = false;
  m.fieldbet = {0, 0, 0};
  m.stakebooked = true;
  m.leverready = true;
}

}  // namespace trombix
