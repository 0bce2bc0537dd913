#pragma once
#include <cstdint>

#include "core/machine.h"
#include "core/view.h"

namespace trombix {

// The rules of the machine: the spin cycle, the reels and their stop buttons, bookings and
// payouts, side bets, the clock and the end of a game. They keep the game's state in m and
// reach the screen, the timers and the sound only through the view and the effects.
//
// The public part is every command of the game: what a player or a timer does. The windows'
// handlers forward to them; the operations the commands are made of are private.
class Game {
 public:
  Game(MachineView& view, Effects& snd) : view_(view), snd_(snd) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Machine m;

  // --- the lever and the felt ---
  // A press on the lever at lp: the pull, or (refused, on the green ground) a move.
  void druck(LeverPoint lp);
  // The pointer moved over the lever: with no button held and a pull possible, the hand shows
  // over the knob.
  void hebelMouseMove(bool leftheld, LeverPoint lp);
  // The pointer's place on the lever, seen at a release: the hand shows over the knob.
  void mkursor(LeverPoint lp);
  // A press on the machine's background: a left one starts its move, while no spin runs.
  void higMouseDown(bool left);
  // Whether a left press on the machine's background, or on the lever at lp, starts a move
  // of the machine now. Changes nothing.
  bool pressmoves(bool on_background, bool on_lever, LeverPoint lp) const;
  // Every reel rests.
  bool alle() const;

  // --- the reels and their stop buttons ---
  // The strips of a game, drawn at start-up.
  void makestrips();
  void reeltick(int k);  // one tick of reel k's timer (Timer1Timer .. Timer3Timer)
  void knopfMouseDown(int k);
  void knopfMouseUp(int k);
  void Timer4Timer();  // the automatic stop

  // --- side bets: the palette and the lifted fruit ---
  void pb1MouseDown(bool left, int y);  // a pick from the palette
  void verschieben();                   // the lifted fruit follows the pointer
  void Image4MouseUp(bool left);        // its drop on a field, or anywhere
  void nobenClick();
  void nuntenClick();

  // --- bookings and effects, as timers and the display ask for them ---
  // Books v (kRedrawOnly only redraws) and rolls the display to the new balance. True when
  // the booking has won the game.
  bool makesumme(std::int32_t v);
  // One tick of the growing star: it grows by 2 px about its centre and ends at 130 px, or at
  // once when the game is lost.
  void Timer7Timer();
  void winstep();   // one step of the win sequence
  void makezeit();  // the clock's tick (Timer5Timer)

  // --- the end of a game and the restart ---
  void nochmalClick();
  // A press on "Neues Spiel", before its click: the blink ends and the badge goes.
  void nochmalMouseDown();

  // --- the high-score list over the machine, and the badge of a new entry ---
  // The list button: the palette greys and the list opens to be viewed.
  void listeClick();
  // The list has opened over the machine (its FormShow): it takes the machine over, hiding
  // the lever, the restart button and the badge and disabling the exit and list buttons.
  void listopened(ListState how);
  // The list has closed (its FormClose): the machine is given back, after a won game's entry
  // with the restart and the badge, after viewing as it was, the game's end meanwhile told.
  void listclosed();
  // A new entry was stored: the badge blinks nine times.
  void startbadgeblink();
  void Timery();  // one blink of the badge

  // --- the machine's own buttons ---
  void setsound(bool on);  // the speaker button
  // The sound setting as the settings file holds it, read at start-up or after a write; it
  // plays nothing.
  void takesound(bool on) { m.soundon = on; }
  // The machine may close only while the list does not lie over it.
  bool closeallowed() const { return m.list == ListState::closed; }
  // The machine closes: nothing may run on.
  void stopall();

 private:
  // --- the spin cycle ---
  void hhoch();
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
  void notinnen();
  void notfrage();

  // --- payouts ---
  int gewinn();
  int gleiche();
  void zwischensumme(std::int32_t v);
  bool makestern(int w);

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

  MachineView& view_;
  Effects& snd_;
};

}  // namespace trombix
