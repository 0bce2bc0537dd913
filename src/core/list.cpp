// The high-score list over the machine, the badge of a new entry, and what the machine shows
// beside its reels: the grey palette, the restart button, the palette's arrows.
#include "core/rules.h"

namespace trombix {

void Rules::showlist() {
  grau();
  view_.enable(Button::liste, false);
  view_.openlist(ListState::viewing);
}

void Rules::listopened(ListState how) {
  view_.enable(Button::aus, false);
  view_.enable(Button::liste, false);
  m.greylisted = m.greyed;
  m.badgelisted = m.badgeshown;
  showbadge(false);
  m.restartlisted = m.restartshown;
  showrestart(false);
  m.list = how;
  setlever(Lever::hidden);
}

void Rules::listclosed() {
  const bool viewing = m.list == ListState::viewing;
  m.list = ListState::closed;
  view_.enable(Button::aus, true);
  view_.enable(Button::liste, true);
  showrestart(m.restartlisted);
  showbadge(m.badgelisted);
  if (!viewing) {
    showrestart(true);
    showbadge(true);
  } else if (m.greylisted) {
    if (m.playing) {
      grey(false);
      enablearrows(!m.gameover);
    } else {
      // The game ended before the list opened or while it was open.
      showrestart(true);
    }
  }
  setlever(m.playing ? Lever::up : Lever::hidden);
}

void Rules::entrystored() {
  m.badgelisted = true;
  view_.effectdoes(EffectTick::badgeblink);
  view_.settimer(GameTimer::effect, 222);
}

void Rules::badgeblink() {
  showbadge(!m.badgeshown);
  ++m.blinkcount;
  if (m.blinkcount == 9) {
    view_.settimer(GameTimer::effect, 0);
    m.blinkcount = 0;
    showbadge(true);
  }
}

void Rules::restartpress() {
  view_.settimer(GameTimer::effect, 0);
  m.blinkcount = 0;
  showbadge(false);
}

void Rules::enablearrows(bool live) {
  view_.enable(Button::noben, live && m.paletteoffset < 5);
  view_.enable(Button::nunten, live && m.paletteoffset > 0);
}

void Rules::showrestart(bool shown) {
  if (shown && m.list != ListState::closed) {
    // Nothing is offered under the list: its closing shows the restart.
    m.restartlisted = true;
    return;
  }
  m.restartshown = shown;
  view_.showbutton(Button::nochmal, shown);
}

void Rules::showbadge(bool shown) {
  m.badgeshown = shown;
  view_.show(Sight::badge, shown);
}

void Rules::grey(bool shown) {
  m.greyed = shown;
  view_.show(Sight::greycover, shown);
}

void Rules::grau() {
  m.greyed = true;
  view_.greypalette();
}

}  // namespace trombix
