// The game clock, the loss at one hour, the end of a game and the win sequence.
#include "core/clock.h"

#include <cstdio>

#include "core/rules.h"

namespace trombix {

std::string formatelapsed(std::uint64_t ms) {
  const std::uint64_t s = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
  return text;
}

void Rules::makezeit() {
  const std::uint64_t elapsed = view_.now_ms() - m.starttime;
  // Once the goal is booked the game is won: the hour can no longer run out, and the clock
  // shows no hour it did not beat.
  if (m.balance >= kGoal && elapsed >= kTimeLimitMs) return;
  view_.showtime(formatelapsed(elapsed));
  if (elapsed >= kTimeLimitMs) zeitende();
}

// The loss. Its own pump can serve a late clock tick again; the loss runs once.
void Rules::zeitende() {
  if (m.gameover || m.losing) return;
  m.losing = true;
  m.stopmask = kAllStopped;
  view_.enabletimer(GameTimer::effect, false);
  view_.pump();
  notknopf();
  view_.releasecapture();
  snd_.musicclose();
  snd_.ger("ende", kPlayAndGoOn);
  view_.show(Sight::sum, false);
  m.fruitshown = false;
  view_.dropfruit();
  enddrag();
  m.gameover = true;
  notinnen();
  view_.show(Sight::lost, true);
  amende();
  view_.show(Sight::timeup, true);
  notfrage();
  m.winnerred = false;
  m.won = false;
  for (Sight s : {Sight::star, Sight::winner, Sight::winnerred, Sight::won, Sight::sum, Sight::smile}) {
    view_.show(s, false);
  }
  showbadge(false);
  if (alle3()) showrestart(true);
  m.losing = false;
}

void Rules::amende() {
  m.clockrunning = false;
  view_.settimer(GameTimer::clock, 0);
  m.playing = false;
  view_.show(Sight::goal, false);
  setlever(Lever::hidden);
  grau();
}

void Rules::winstep() {
  const int x = 60 + m.rng.random(kClientWidth - 120);
  const int y = 60 + m.rng.random(kClientHeight - 100);
  view_.placewinstar(Point{x, y});
  ++m.wincount;
  if (m.wincount % 2 == 1) {
    m.winnerred = !m.winnerred;
    view_.show(Sight::winnerred, m.winnerred);
  }
  if (m.wincount == 15) {
    view_.settimer(GameTimer::effect, 0);
    view_.show(Sight::winstar, false);
    grau();
    view_.openlist(ListState::entering);
  }
}

}  // namespace trombix
