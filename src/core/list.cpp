// The high-score list over the machine, the badge of a new entry, and what the machine shows
// beside its reels: the grey palette, the restart button, the palette's arrows.
#include "core/game.h"

namespace trombix {

void Game::listeClick() {
  grau();
  view_.enable(Button::liste, false);
  view_.openlist(ListState::viewing);
}

void Game::listopened(ListState how) {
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

void Game::listclosed() {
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

void Game::startbadgeblink() {
  m.badgelisted = true;
  view_.effectdoes(EffectTick::badgeblink);
  view_.settimer(GameTimer::effect, 222);
}

void Game::Timery() {
  showbadge(!m.badgeshown);
  ++m.blinkcount;
  if (m.blinkcount == 9) {
    view_.settimer(GameTimer::effect, 0);
    m.blinkcount = 0;
    showbadge(true);
  }
}

void Game::nochmalMouseDown() {
  view_.settimer(GameTimer::effect, 0);
  m.blinkcount = 0;
  showbadge(false);
}

void Game::enablearrows(bool live) {
  view_.enable(Button::noben, live && m.paletteoffset < 5);
  view_.enable(Button::nunten, live && m.paletteoffset > 0);
}

void Game::showrestart(bool shown) {
  if (shown && m.list != ListState::closed) {
    // Nothing is offered under the list: its closing shows the restart.
    m.restartlisted = true;
    return;
  }
  m.restartshown = shown;
  view_.showbutton(Button::nochmal, shown);
}

void Game::showbadge(bool shown) {
  m.badgeshown = shown;
  view_.show(Sight::badge, shown);
}

void Game::grey(bool shown) {
  m.greyed = shown;
  view_.show(Sight::greycover, shown);
}

void Game::grau() {
  m.greyed = true;
  view_.greypalette();
}

}  // namespace trombix
