#pragma once
#include <cstdint>
#include <memory>

#include "core/machine.h"
#include "core/view.h"

namespace trombix {

class Rules;

// The game: the one front of the rules. Every command of the game is here, the things a player
// or a timer does; the windows' handlers forward to them, and the windows draw what the state
// shows, read through state(). The rules behind it (core/rules.h, seen only by core) carry the
// commands out in the operations of the game's own names: druck, s15, makesumme, gewinn,
// makezeit, amende and the others.
class Game {
 public:
  Game(MachineView& view, Effects& snd);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // What the view reads to draw: the game's state, never written from outside.
  const Machine& state() const;
  // Sets the whole state at once: a position that play reaches only after many spins or most
  // of an hour (a balance near the goal, a reel braking), as the tests of the rules set it up.
  // The windows never call it.
  void arrange(const Machine& position);

  // --- the lever and the felt ---
  // A press on the lever at lp (hebelMouseDown): the pull, or (refused, on the green ground) a
  // move; the operation druck.
  void druck(LeverPoint lp);
  // The pointer moved over the lever (hebelMouseMove): with no button held and a pull
  // possible, the hand shows over the knob.
  void leverhover(bool leftheld, LeverPoint lp);
  // The pointer's place on the lever, seen at a release (hebelMouseUp): the hand shows over
  // the knob; the operation mkursor.
  void mkursor(LeverPoint lp);
  // A press on the machine's background (higMouseDown): a left one starts its move, while no
  // spin runs.
  void feltpress(bool left);
  // Whether a left press on the machine's background, or on the lever at lp, starts a move
  // of the machine now. Changes nothing.
  bool pressmoves(bool on_background, bool on_lever, LeverPoint lp) const;
  // Every reel rests (the operation alle).
  bool alle() const;

  // --- the reels and their stop buttons ---
  // The strips of a game, drawn at start-up (FormCreate; the operation makestrips).
  void makestrips();
  void reeltick(int k);     // one tick of reel k's timer (Timer1Timer .. Timer3Timer)
  void stoppress(int k);    // a press on stop button k (knopf1MouseDown .. knopf3MouseDown)
  void stoprelease(int k);  // its release: the reel's stop request (knopf1MouseUp ..)
  void autostop();          // the automatic stop (Timer4Timer)

  // --- side bets: the palette and the lifted fruit ---
  void pick(bool left, int y);  // a pick from the palette at y (pb1MouseDown)
  // The pointer moved over the lifted fruit (Image4MouseMove): it follows the pointer (the
  // operation verschieben), or goes home when the left button is found up, its release missed.
  void fruitmove(bool leftheld);
  void drop(bool left);  // its drop on a field, or anywhere (Image4MouseUp)
  void paletteup();      // the palette's upper arrow (nobenClick)
  void palettedown();    // its lower arrow (nuntenClick)

  // --- bookings and effects, as timers and the display ask for them ---
  // Books v (kRedrawOnly only redraws) and rolls the display to the new balance. True when
  // the booking has won the game.
  bool makesumme(std::int32_t v);
  // One tick of the growing star: it grows by 2 px about its centre and ends at 130 px, or at
  // once when the game is lost (Timer7Timer while the star grows).
  void startick();
  void winstep();   // one step of the win sequence (Timer7Timer after a win)
  void makezeit();  // the clock's tick (Timer5Timer)

  // --- the end of a game and the restart ---
  void restart();  // "Neues Spiel" (nochmalClick)
  // A press on "Neues Spiel", before its click (nochmalMouseDown): the blink ends and the
  // badge goes.
  void restartpress();

  // --- the high-score list over the machine, and the badge of a new entry ---
  // The list button (listeClick): the palette greys and the list opens to be viewed.
  void showlist();
  // The list has opened over the machine (its FormShow): it takes the machine over, hiding
  // the lever, the restart button and the badge and disabling the exit and list buttons.
  void listopened(ListState how);
  // The list has closed (its FormClose): the machine is given back, after a won game's entry
  // with the restart and the badge, after viewing as it was, the game's end meanwhile told.
  void listclosed();
  // A new entry was stored: the badge blinks nine times.
  void entrystored();
  void badgeblink();  // one blink of the badge (Timery)

  // --- the machine's own buttons ---
  void switchsound(bool on);  // the speaker button (lspMouseUp)
  // The sound setting as the settings file holds it, read at start-up or after a write; it
  // plays nothing.
  void takesound(bool on);
  // The machine may close only while the list does not lie over it.
  bool closeallowed() const;
  // The machine closes (ausClick, FormClose): nothing may run on.
  void close();
  // The machine lost the keyboard focus: the release of a held button may go elsewhere, so a
  // lifted fruit goes home and a held stop button is let go, as their releases would.
  void focuslost();

 private:
  std::unique_ptr<Rules> rules_;
};

}  // namespace trombix
