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
  game.takesound(on);
  lsp.SetDown(on);
}

void TForm1::reporterror(const std::string& message) {
  ErrorBox box(*this, message);
  box.run();
}

std::string TForm1::elapsedtext() const { return Label2.text(); }

void TForm1::takeover(bool viewmode) { game.listopened(viewmode ? ListState::viewing : ListState::entering); }

void TForm1::giveback() {
  game.listclosed();
  invalidate();
}

void TForm1::startbadgeblink() { game.entrystored(); }

}  // namespace trombix
