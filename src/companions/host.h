#pragma once
#include <string>
#include <string_view>

#include "base/events.h"
#include "base/geometry.h"
#include "base/playmode.h"

namespace trombix {

// Where the machine stands, for a companion window that places itself by it.
struct MachinePlace {
  Point at;         // the machine's top-left corner on the screen
  Size size;        // its client size
  int paletteleft;  // the left edge of the fruit palette, in the machine's client
};

// The machine as its companion windows (the high-score list and the info page) reach it.
class CompanionHost {
 public:
  // The machine's window, which owns its companions.
  virtual WindowId ownerid() const = 0;
  virtual MachinePlace place() const = 0;

  // A companion that the window manager moves leads the machine: its move has taken its first
  // step, and then the machine follows it to at, step by step.
  virtual void companionmoving() = 0;
  virtual void followcompanion(Point at) = 0;
  // A press on a companion moves the machine, and the companions with it.
  virtual void startmove() = 0;

  // One of the machine's effects; wait 0 returns when it has ended, 1 at once.
  virtual void playsound(std::string_view name, int wait) = 0;  // kPlayAndWait or kPlayAndGoOn
  // The sound setting, shown on the speaker button.
  virtual bool soundon() const = 0;
  virtual void setsoundon(bool on) = 0;
  // Tells of a failure in the error box over the machine; returns when it is closed.
  virtual void reporterror(const std::string& message) = 0;

  // The game clock's text, "hh:mm:ss".
  virtual std::string elapsedtext() const = 0;

  // While the high-score list is open (to view it, or to enter a won game's time) the
  // machine's exit and list buttons are off and its lever, restart button and badge are
  // hidden; closing the list gives them back: after a won game's entry with the restart and
  // the badge, in view mode as they were, with the game's end meanwhile told.
  virtual void takeover(bool viewmode) = 0;
  virtual void giveback() = 0;
  // The badge of a new entry in the list starts to blink.
  virtual void startbadgeblink() = 0;

 protected:
  ~CompanionHost() = default;
};

}  // namespace trombix
