// The game clock, the loss at one hour, the end of a game and the win sequence.
#include "core/clock.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {

void TForm1::makezeit() {
  const std::uint64_t elapsed = loop().now_ms() - m.starttime;
  Label1.set_text(formatelapsed(elapsed));
  Label2.set_text(Label1.text());
  if (elapsed >= kTimeLimitMs) zeitende();
}

// The loss. Its own pump can serve a late clock tick again; the loss runs once.
void TForm1::zeitende() {
  if (m.gameover || losing_) return;
  losing_ = true;
  m.stopmask = 7;
  Timer7.set_enabled(false);
  loop().pump();
  notknopf();
  release_capture();
  snd.musicclose();
  snd.ger("ende", 1);
  Label3.hide();
  Panel1.hide();
  enddrag();
  m.gameover = true;
  notinnen();
  verloren.show();
  amende();
  hebelu.hide();
  Image5.show();
  notfrage();
  for (Element* e : std::initializer_list<Element*>{&stn, &winner, &winn2, &hlp, &gewonnen, &Label3, &grins}) {
    e->hide();
  }
  if (alle3()) nochmal.SetVisible(true);
  losing_ = false;
}

void TForm1::amende() {
  Timer5.set_interval(0);
  mille.hide();
  hebel.hide();
  grau();
}

void TForm1::winstep() {
  const int x = 60 + m.rng.random(client_size().width - 120);
  const int y = 60 + m.rng.random(client_size().height - 100);
  Image6.set_position(x, y);
  ++wincount;
  if (wincount % 2 == 1) winn2.set_visible(!winn2.visible());
  if (wincount == 15) {
    Timer7.set_interval(0);
    Image6.hide();
    grau();
    if (Form2) Form2->open(ListMode::entry);
  }
}

}  // namespace trombix
