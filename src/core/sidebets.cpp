// Side bets: a fruit lifted from the palette, dragged within the machine's margins, dropped
// on a field or gliding home; the palette's scrolling.
#include <algorithm>
#include <cstdlib>

#include "core/rules.h"

namespace trombix {

void Rules::pick(bool left, int y) {
  // Nothing is picked from a grey palette: a spin runs, the game has ended, or the list lies
  // over the machine.
  if (!left || m.greyed || !alle3() || m.stopmask < kAllStopped || m.fruitshown) return;
  view_.confinepointer(true);
  const Point p = view_.pointer();
  view_.warp(Point{p.x - 10, p.y - 10});
  const int cell = y / kCellHeight;
  m.dragfruit = m.paletteoffset + cell + 1;
  m.hometop = kPaletteTop + kCellHeight * cell;
  // The fruit and the pointer move by the same 10 px, so the picture's point under the
  // pointer stays under it.
  m.fruitpos = Point{kPaletteLeft - 10, m.hometop - 10};
  startdrag();
  m.fruitshown = true;
  view_.liftfruit(m.dragfruit, m.fruitpos);
  snd_.ger("bell", kPlayAndGoOn);
}

void Rules::startdrag() {
  const Point p = view_.pointer();
  m.grab = Point{p.x - m.fruitpos.x, p.y - m.fruitpos.y};
  m.fruitdrag = true;
}

// The fruit follows the pointer but keeps 8 px from every edge; a pointer pushed further is
// pulled back to the fruit's grab point.
void Rules::fruitmove(bool leftheld) {
  // The button went up where the game did not see it (another window took the release): the
  // fruit goes home, as a release away from the fields sends it. The pointer's push as the
  // fruit starts home still takes it along.
  if (m.fruitdrag && !leftheld && !m.gliding) {
    lostrelease();
    return;
  }
  verschieben();
}

void Rules::verschieben() {
  if (!m.fruitdrag) return;
  const Point p = view_.pointer();
  int L = p.x - m.grab.x;
  if (L < 8) {
    view_.warp(Point{m.fruitpos.x + m.grab.x, p.y});
    L = 8;
  } else if (L + kCellWidth > kClientWidth - 8) {
    view_.warp(Point{m.fruitpos.x + m.grab.x, p.y});
    L = kClientWidth - 8 - kCellWidth;
  }
  int T = p.y - m.grab.y;
  if (T < 8) {
    view_.warp(Point{p.x, m.fruitpos.y + m.grab.y});
    T = 8;
  } else if (T + kCellHeight > kClientHeight - 8) {
    view_.warp(Point{p.x, m.fruitpos.y + m.grab.y});
    T = kClientHeight - 8 - kCellHeight;
  }
  m.fruitpos = Point{L, T};
  view_.placefruit(m.fruitpos);
}

void Rules::drop(bool left) {
  // Only the left button lifts a fruit, and only its release drops the fruit in the air.
  if (!left || !m.fruitdrag) return;
  view_.confinepointer(false);
  // The drop zones: 50 px either side of each bet picture's left edge, bounds inclusive.
  int field = -1;
  for (int k = 0; k < kReels; ++k) {
    const Point at = m.fruitpos;
    if (at.x >= kBetLeft[k] - 50 && at.x <= kBetLeft[k] + 50 && at.y >= 420 && at.y <= 500) field = k;
  }
  if (field < 0) {
    zurueck();
    return;
  }
  view_.bet(field, m.dragfruit);
  m.fruitshown = false;
  view_.dropfruit();
  m.fieldbet[field] = m.dragfruit;
  snd_.ger("ziel", kPlayAndGoOn);
  view_.kursor();
  m.fruitdrag = false;
}

// The fruit glides back into its palette cell, fast while far away and slowly near it.
void Rules::zurueck() {
  snd_.ger("zur", kPlayAndGoOn);
  m.gliding = true;
  const Point p = view_.pointer();
  view_.warp(Point{p.x + 10, p.y + 10});
  view_.kursor();
  view_.pump();
  m.fruitdrag = false;
  const int homeleft = kPaletteLeft;
  while (!m.closed && (m.fruitpos.x != homeleft || m.fruitpos.y != m.hometop)) {
    int left = m.fruitpos.x;
    int top = m.fruitpos.y;
    const int dx = std::abs(homeleft - left) > 200 ? 12 : 5;
    const int dy = std::abs(m.hometop - top) > 150 ? 12 : 5;
    if (left < homeleft) left = std::min(homeleft, left + dx);
    if (top < m.hometop) top = std::min(m.hometop, top + dy);
    if (left > homeleft) left = std::max(homeleft, left - dx);
    if (top > m.hometop) top = std::max(m.hometop, top - dy);
    m.fruitpos = Point{left, top};
    view_.placefruit(m.fruitpos);
    view_.pump();
    view_.sleep(10);
  }
  m.gliding = false;
  if (m.closed) return;
  m.fruitshown = false;
  view_.dropfruit();
  snd_.ger("tas", kPlayAndGoOn);
}

void Rules::lostrelease() {
  // The element the release would have gone to holds the pointer no longer.
  if (m.fruitdrag || m.stopheld[0] || m.stopheld[1] || m.stopheld[2]) view_.releasecapture();
  if (m.fruitdrag) {
    view_.confinepointer(false);
    zurueck();
  }
  for (int k = 0; k < kReels; ++k) {
    if (m.stopheld[k]) up(k);
  }
}

// A fruit in the air vanishes: the drag ends and the pointer is free again.
void Rules::enddrag() {
  m.fruitdrag = false;
  view_.confinepointer(false);
}

void Rules::paletteup() {
  m.paletteoffset += 1;
  if (m.paletteoffset == 5) view_.enable(Button::noben, false);
  view_.enable(Button::nunten, true);
  snd_.ger("butt", kPlayAndGoOn);
  view_.drawpalette(m.paletteoffset);
}

void Rules::palettedown() {
  m.paletteoffset -= 1;
  if (m.paletteoffset == 0) view_.enable(Button::nunten, false);
  view_.enable(Button::noben, true);
  snd_.ger("butt", kPlayAndGoOn);
  view_.drawpalette(m.paletteoffset);
}

void Rules::notinnen() {
  for (int k = 0; k < kReels; ++k) view_.bet(k, 0);
}

void Rules::notfrage() {
  for (int k = 0; k < kReels; ++k) view_.question(k, false);
}

}  // namespace trombix
