// The spin cycle: the pull, the reels and their stop buttons, the automatic stop, the
// completion and the restart; the lever's pointer feedback.
#include "core/rules.h"

namespace trombix {

bool Rules::alle() const {
  for (int interval : m.reelinterval) {
    if (interval != 0) return false;
  }
  return true;
}

bool Rules::alle3() const { return m.stakebooked && alle(); }

void Rules::setlever(Lever look) {
  m.levershown = look == Lever::up;
  view_.lever(look);
}

void Rules::setreel(int k, int interval) {
  m.reelinterval[k] = interval;
  view_.settimer(reeltimer(k), interval);
}

void Rules::hhoch() {
  m.leverdown = false;
  setlever(Lever::up);
}

void Rules::druck(LeverPoint lp) {
  const bool allowed = m.leverready && !m.gameover && !m.fruitshown && m.handshown;
  if (!allowed) {
    // The refused pull: a press on the lever's green ground behaves like the background.
    if (m.leverready && lp.ground) feltpress(true);
    return;
  }
  m.spindone = false;
  view_.enabletimer(GameTimer::autostop, false);
  view_.settimer(GameTimer::autostop, 0);
  snd_.ger("typ", kPlayAndGoOn);
  setlever(Lever::down);
  m.leverdown = true;
  view_.releasecapture();
  m.handshown = false;
  view_.leverhand(false);
  view_.kursor();
  grau();
  view_.enable(Button::mini, false);
  view_.enable(Button::info, false);
  view_.enable(Button::liste, false);
  view_.pump();
  // The hour may have run out, or the machine closed, in that pump: then there is no spin.
  if (m.gameover || m.closed) {
    endpull();
    return;
  }
  view_.capturewindow();
  // The pulled lever stands for 250 ms before the reels turn; the drum roll, which starts at
  // once, begins with them.
  view_.sleep(250);
  snd_.musicplay();
  snd_.resettempo();
  m.rng.randomize(view_.counter());
  const int r = m.rng.random(2000);
  if (!m.clockrunning) {
    m.starttime = view_.now_ms();
    m.clockrunning = true;
    view_.settimer(GameTimer::clock, 1000);
  }
  hhoch();
  view_.kursor();
  m.leverready = false;
  m.stakebooked = false;
  view_.show(Sight::smile, false);
  m.stopmask = kNoStops;
  m.reeldelay[1] = m.rng.random(7) + 2;
  m.reeldelay[2] = m.rng.random(10) + 1;
  m.reelbrake = {1, 1, 1};
  for (int k = 0; k < kReels; ++k) view_.question(k, m.fieldbet[k] == 0);
  view_.show(Sight::lost, false);
  machknopf();
  view_.confinepointer(false);
  view_.effectdoes(EffectTick::growstar);
  setreel(0, 19);
  setreel(1, 18);
  setreel(2, 16);
  makesumme(kStake);
  view_.pump();
  if (m.closed) return;
  if (alle()) {
    // Every reel came to rest while the stake was still rolling, so the last one found the
    // stake unbooked and completed nothing: complete the spin now, once, and arm no
    // automatic stop for it.
    if (!m.spindone) {
      snd_.musicclose();
      s15();
    }
    return;
  }
  // A loss in that pump has stopped the reels already.
  if (m.gameover) return;
  view_.settimer(GameTimer::autostop, 5000 + r);
  view_.enabletimer(GameTimer::autostop, true);
}

void Rules::endpull() {
  m.leverdown = false;
  m.spindone = true;
  if (m.closed) return;
  enablewindowbuttons();
  view_.kursor();
}

void Rules::autostop() {
  view_.settimer(GameTimer::autostop, 0);
  m.stopmask = kAllStopped;
  notknopf();
  view_.kursor();
  if (!alle()) {
    snd_.ger("bump", kPlayAndGoOn);
    snd_.tempo();
  }
}

void Rules::s15() {
  if (m.closed || !alle3()) return;
  m.stopmask = kBetweenSpins;
  // The capture goes now, and with it the release of a button still held: the hold ends with
  // the spin, or the next spin's first press would brake that reel.
  m.stopheld = {false, false, false};
  akursor();
  notfrage();
  m.spindone = true;
  if (m.gameover) {
    showrestart(true);
  } else {
    gewinn();
  }
  enablewindowbuttons();
  grey(m.balance >= kGoal || m.gameover);
  view_.drum(true);
  enablearrows(m.playing);
  setlever(!m.won && !m.gameover ? Lever::up : Lever::hidden);
  view_.pump();
  if (m.closed) return;
  if (m.levershown) m.leverdown = false;
  m.leverready = true;
  const LeverPoint lp = view_.leverpoint();
  if (view_.leftbuttonheld()) return;
  mkursor(lp);
  view_.kursor();
}

void Rules::enablewindowbuttons() {
  view_.enable(Button::mini, true);
  view_.enable(Button::info, true);
  view_.enable(Button::liste, m.balance < kGoal);
}

void Rules::restart() {
  view_.settimer(GameTimer::effect, 0);
  m.winnerred = false;
  view_.show(Sight::winnerred, false);
  showrestart(false);
  m.starttime = view_.now_ms();
  makezeit();
  view_.show(Sight::timeup, false);
  view_.show(Sight::winstar, false);
  m.balance = kStartBalance;
  view_.show(Sight::lost, false);
  view_.show(Sight::smile, false);
  m.won = false;
  view_.show(Sight::won, false);
  view_.show(Sight::winner, false);
  m.playing = true;
  view_.show(Sight::goal, true);
  notinnen();
  view_.drum(true);
  enablearrows(true);
  m.gameover = false;
  grey(false);
  m.stopmask = kBetweenSpins;
  notknopf();
  snd_.ger("start", kPlayAndGoOn);
  makesumme(kRedrawOnly);
  view_.enabletimer(GameTimer::effect, true);
  setlever(Lever::up);
  m.leverdown = false;
  m.fieldbet = {0, 0, 0};
  m.stakebooked = true;
  m.leverready = true;
}

void Rules::makestrips() {
  m.reelorder = makeorders(m.rng);
  view_.drawstrips(m.reelorder);
}

void Rules::reeltick(int k) {
  view_.turnreel(k, m.reelpos[k]);
  int interval = m.reelinterval[k];
  const bool rests = advancereel(m, k, interval);
  if (!m.stopped(k)) return;
  setreel(k, interval);
  if (!rests) return;
  setreel(k, 0);
  if (alle3()) {
    view_.settimer(GameTimer::autostop, 0);
    snd_.musicclose();
  }
  view_.restreel(k);
  m.reelresult[k] = restingsymbol(m, k);
  s15();
}

void Rules::stoppress(int k) {
  if (m.stopped(k)) return;
  view_.stopbutton(k, StopLook::held);
  m.stopheld[k] = true;
  // A press on one button releases the others that are held, in reel order.
  for (int j = 0; j < kReels; ++j) {
    if (j != k && m.stopheld[j]) up(j);
  }
  snd_.ger("blib", kPlayAndGoOn);
}

void Rules::stoprelease(int k) { up(k); }

void Rules::up(int k) {
  m.stopheld[k] = false;
  if (m.stopped(k)) return;
  if (k > 0) m.reeldelay[k] = 0;
  m.reelbrake[k] = 3;
  view_.stopbutton(k, StopLook::dead);
  m.stopmask = static_cast<std::uint8_t>(m.stopmask | (1u << k));
}

void Rules::machknopf() {
  for (int k = 0; k < kReels; ++k) view_.stopbutton(k, StopLook::live);
}

void Rules::notknopf() {
  for (int k = 0; k < kReels; ++k) view_.stopbutton(k, StopLook::dead);
}

void Rules::mkursor(LeverPoint lp) {
  m.handshown = m.leverready && lp.knob;
  view_.leverhand(m.handshown);
}

void Rules::leverhover(bool leftheld, LeverPoint lp) {
  if (leftheld || !m.leverready) return;
  mkursor(lp);
  view_.kursor();
}

void Rules::akursor() {
  view_.releasecapture();
  m.handshown = false;
  view_.leverhand(false);
  view_.kursor();
}

bool Rules::pressmoves(bool on_background, bool on_lever, LeverPoint lp) const {
  if (!alle3()) return false;
  if (on_background) return true;
  if (!on_lever) return false;
  // The lever's ground, where the pull is refused (druck).
  const bool pull = m.leverready && !m.gameover && !m.fruitshown && m.handshown;
  return !pull && m.leverready && lp.ground;
}

void Rules::feltpress(bool left) {
  if (!left || !alle3()) return;
  view_.dragwindow();
}

void Rules::switchsound(bool on) {
  m.soundon = on;
  snd_.ger("butt", kPlayAndGoOn);
  if (!m.soundon) {
    snd_.musicclose();
  } else if (!alle()) {
    snd_.musicplay();
  }
}

void Rules::focuslost() { lostrelease(); }

void Rules::close() {
  m.closed = true;
  m.gameover = false;
  snd_.musicclose();
  for (int k = 0; k < kReels; ++k) setreel(k, 0);
  view_.settimer(GameTimer::autostop, 0);
  m.clockrunning = false;
  view_.settimer(GameTimer::clock, 0);
  view_.settimer(GameTimer::effect, 0);
}

}  // namespace trombix
