#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "base/playmode.h"
#include "core/machine.h"

namespace trombix {

// The machine's timers as the rules arm them. Each reel turns on its own; the automatic stop,
// the game clock and the effects (a growing star, the win's jumping star) have one each.
enum class GameTimer { reel1, reel2, reel3, autostop, clock, effect };

inline GameTimer reeltimer(int k) { return static_cast<GameTimer>(static_cast<int>(GameTimer::reel1) + k); }

// What a tick of the effect timer does.
enum class EffectTick { growstar, winjump, badgeblink };

// Pictures and texts that the rules show and hide.
enum class Sight {
  goal,       // the goal banner "Erreiche die Million": the game is still on
  won,        // the gold bars of the won game
  winner,     // "GESCHAFFT" in yellow
  winnerred,  // "GESCHAFFT" in red over the yellow, flashing while the win's star jumps
  timeup,     // "Zeit abgelaufen"
  lost,       // the sad face of a spin that paid nothing, and of the lost game
  smile,      // the smiling face of a spin that paid
  star,       // the star growing over a reel or a field
  winstar,    // the small star that jumps over the machine after a win
  sum,        // the intermediate sum between the clock and the display
  badge,      // the round badge beside "Neues Spiel"
  greycover,  // the grey copy of the palette over the palette
};

// The picture buttons of the machine.
enum class Button { mini, info, liste, noben, nunten, nochmal, aus };

// The lever: up and ready, pulled down, or gone (the game has ended).
enum class Lever { up, down, hidden };

// A stop button: lit and pressable (with the hand), pressed, or dark.
enum class StopLook { live, held, dead };

// Where a point lies on the lever's picture: on the red of its knob (where the hand shows), on
// its green ground (where a press moves the machine). A point may be both, or neither.
struct LeverPoint {
  bool knob = false;
  bool ground = false;
};

// The effects and the drum roll, as the rules ask for them.
class Effects {
 public:
  virtual ~Effects() = default;
  // Plays the effect of that resource name; wait is kPlayAndWait or kPlayAndGoOn.
  virtual void ger(std::string_view name, int wait) = 0;
  virtual void musicplay() = 0;
  virtual void musicclose() = 0;
  // The drum roll's tempo rises once per spin.
  virtual void tempo() = 0;
  // A new spin may raise it again.
  virtual void resettempo() = 0;
};

// What the rules ask of the screen and of time. The rules tell the view what to show and what
// to wait for; the only things they read from it are the clock and the player's pointer.
// Every wait serves timers and input while it lasts, as the event loop does, so a handler may
// run inside it.
class MachineView {
 public:
  virtual ~MachineView() = default;

  // --- time and the player's input ---
  virtual std::uint64_t now_ms() = 0;
  // The high-resolution counter the generator is seeded from.
  virtual std::uint32_t counter() = 0;
  // The pointer in client coordinates of the machine.
  virtual Point pointer() = 0;
  virtual LeverPoint leverpoint() = 0;  // where the pointer is on the lever
  virtual bool leftbuttonheld() = 0;

  // --- the nested waits ---
  virtual void pump() = 0;
  virtual void sleep(int ms) = 0;
  virtual void wait_until_ms(std::uint64_t tick_ms) = 0;

  // --- timers ---
  virtual void settimer(GameTimer timer, int interval_ms) = 0;
  virtual void enabletimer(GameTimer timer, bool enabled) = 0;
  virtual void effectdoes(EffectTick tick) = 0;

  // --- the pointer ---
  virtual void kursor() = 0;  // shows the shape of what is under the pointer now
  virtual void leverhand(bool hand) = 0;
  virtual void capturewindow() = 0;
  virtual void releasecapture() = 0;
  virtual void confinepointer(bool to_window) = 0;
  virtual void warp(Point client) = 0;
  virtual void dragwindow() = 0;  // the machine follows the pointer until the release

  // --- what shows ---
  virtual void show(Sight sight, bool shown) = 0;
  virtual void lever(Lever look) = 0;
  virtual void enable(Button button, bool enabled) = 0;
  virtual void showbutton(Button button, bool shown) = 0;
  virtual void stopbutton(int k, StopLook look) = 0;
  virtual void question(int k, bool shown) = 0;  // the question mark on field k
  virtual void bet(int k, symbol fruit) = 0;     // the bet on field k, 0 for none
  virtual void drawstrips(const ReelOrders& orders) = 0;
  virtual void turnreel(int k, int position) = 0;  // the turning reel at that position
  virtual void restreel(int k) = 0;                // the reel rests as last drawn
  virtual void drawpalette(int offset) = 0;
  virtual void greypalette() = 0;
  virtual void drum(bool enabled) = 0;                 // the palette's frame, gold or grey
  virtual void liftfruit(symbol fruit, Point at) = 0;  // a fruit lifted from the palette
  virtual void placefruit(Point at) = 0;
  virtual void dropfruit() = 0;  // the lifted fruit is gone
  virtual void placewinstar(Point at) = 0;
  virtual void showtime(const std::string& text) = 0;
  // The display at rest, at once, showing to (from was shown before).
  virtual void showbalance(const std::string& from, const std::string& to) = 0;
  // Rolls the display from one amount to the next and waits for the roll's end.
  virtual void rollbalance(const std::string& from, const std::string& to) = 0;
  virtual void showsum(std::int32_t amount) = 0;
  // Shows the star of the rules' size at its place over slot (0..2 the reels, 3..5 the
  // fields), starts its growth on the effect timer and waits until that timer stands.
  virtual void growstar(int slot) = 0;
  // The growing star at a new size, about its centre.
  virtual void sizestar(int size) = 0;
  // The high-score list, to view it or to enter a won game's time.
  virtual void openlist(ListState how) = 0;
};

}  // namespace trombix
