// The machine as its companion windows reach it: where it stands, its sound, its clock, and
// the take-over by the high-score list.
#include "controls/errorbox.h"
#include "window/form1.h"

namespace trombix {

WindowId TForm1::ownerid() const { return id(); }

MachinePlace TForm1::place() const { return MachinePlace{position(), client_size(), pb1.left()}; }

void TForm1::companionmoving() { movingnotice(position()); }

void TForm1::followcompanion(Point at) { set_position(at); }

void TForm1::startmove() { dragwindow(); }

void TForm1::playsound(std::string_view name, int wait) { snd.ger(name, wait); }

bool TForm1::soundon() const { return m.soundon; }

void TForm1::setsoundon(bool on) {
  m.soundon = on;
  lsp.SetDown(on);
}

void TForm1::reporterror(const std::string& message) {
  ErrorBox box(*this, message);
  box.run();
}

std::string TForm1::elapsedtext() const { return Label2.text(); }

void TForm1::takeover() {
  aus.set_enabled(false);
  liste.set_enabled(false);
  pb2wasvisible_ = pb2.visible();
  hlpwasvisible_ = hlp.visible();
  hlp.hide();
  nochmalwasvisible_ = nochmal.visible();
  nochmal.set_visible(false);
  game.setlever(Lever::hidden);
}

void TForm1::giveback(bool viewmode) {
  aus.set_enabled(true);
  liste.set_enabled(true);
  nochmal.set_visible(nochmalwasvisible_);
  hlp.set_visible(hlpwasvisible_);
  if (!viewmode) {
    nochmal.set_visible(true);
    hlp.show();
  } else if (pb2wasvisible_) {
    if (m.playing) {
      pb2.hide();
      noben.set_enabled(m.paletteoffset <= 4 && !m.gameover);
      nunten.set_enabled(m.paletteoffset >= 1 && !m.gameover);
    } else {
      nochmal.set_visible(true);
    }
  }
  game.setlever(m.playing ? Lever::up : Lever::hidden);
  invalidate();
}

void TForm1::startbadgeblink() {
  Timer7.on_tick = [this] { Timery(); };
  Timer7.set_interval(222);
}

}  // namespace trombix
