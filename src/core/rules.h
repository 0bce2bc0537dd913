#pragma once
#include <cstdint>

#include "core/machine.h"
#include "core/view.h"

namespace trombix {

// The rules of the machine behind Game's front: the spin cycle, the reels and their stop
// buttons, bookings and payouts, side bets, the clock and the end of a game. They keep the
// game's state in m and reach the screen, the timers and the sound only through the view and
// the effects. Only core's sources include this header: its public part is what Game's
// commands carry out, each described there; the operations they are made of are private.
class Rules {
 public:
  Rules(MachineView& view, Effects& snd) : view_(view), snd_(snd) {}
  Rules(const Rules&) = delete;
  Rules& operator=(const Rules&) = delete;

  const Machine& state() const { return m; }
  void arrange(const Machine& position) { m = position; }

  // Game's commands, in its order.
  void druck(LeverPoint lp);
  void leverhover(bool leftheld, LeverPoint lp);
  void mkursor(LeverPoint lp);
  void feltpress(bool left);
  bool pressmoves(bool on_background, bool on_lever, LeverPoint lp) const;
  bool alle() const;
  void makestrips();
  void reeltick(int k);
  void stoppress(int k);
  void stoprelease(int k);
  void autostop();
  void pick(bool left, int y);
  void fruitmove(bool leftheld);
  void drop(bool left);
  void paletteup();
  void palettedown();
  bool makesumme(std::int32_t v);
  void startick();
  void winstep();
  void makezeit();
  void restart();
  void restartpress();
  void showlist();
  void listopened(ListState how);
  void listclosed();
  void entrystored();
  void badgeblink();
  void switchsound(bool on);
  void takesound(bool on) { m.soundon = on; }
  bool closeallowed() const { return m.list == ListState::closed; }
  void close();
  void focuslost();

 private:
  // --- the spin cycle ---
  void hhoch();
  // A pull that the hour's end or the machine's close cut short before the reels turned.
  void endpull();
  void s15();
  // Every reel rests and the stake is booked: the spin is over.
  bool alle3() const;
  void enablewindowbuttons();
  // Shows the lever up and ready, pulled down, or not at all.
  void setlever(Lever look);
  void setreel(int k, int interval);
  void up(int k);  // the release of stop button k: its reel's stop request
  void machknopf();
  void notknopf();
  void akursor();

  // --- side bets ---
  void startdrag();
  void zurueck();
  void enddrag();
  void verschieben();
  // A release the game did not see: a lifted fruit goes home, a held stop button is let go.
  void lostrelease();
  void notinnen();
  void notfrage();

  // --- payouts ---
  int gewinn();
  int gleiche();
  void zwischensumme(std::int32_t v);
  bool makestern(int w);
  // The game is lost or the machine closed: an evaluation under way ends.
  bool over() const { return m.gameover || m.closed; }

  // --- the clock and the end of a game ---
  void zeitende();
  void amende();

  // --- what shows beside the reels ---
  // The palette's arrows, each while the palette can scroll its way (and, live, the game is on).
  void enablearrows(bool live);
  // The restart button; while the list lies over the machine, the list's closing shows it.
  void showrestart(bool shown);
  void showbadge(bool shown);
  void grey(bool shown);
  // The palette greys, its arrows off.
  void grau();

  Machine m;
  MachineView& view_;
  Effects& snd_;
};

}  // namespace trombix
