#pragma once

namespace trombix {

// What the machine asks of a window that lies over it and moves with it.
class Companion {
 public:
  // The machine has moved: the window takes its place by it again, unless it leads the move.
  virtual void followmachine() = 0;

 protected:
  ~Companion() = default;
};

// The info page.
class InfoCompanion : public Companion {
 public:
  virtual void open() = 0;

 protected:
  ~InfoCompanion() = default;
};

// In entry mode a won game's time is ranked and the player names it; in view mode the list is
// only shown.
enum class ListMode { entry, view };

// The high-score list, which also keeps the sound setting in its settings file.
class ListCompanion : public Companion {
 public:
  virtual void open(ListMode mode) = 0;
  // The pointer is back on the machine after a move: a name being typed takes the keyboard
  // again.
  virtual void refocusname() = 0;
  // Stores the sound setting the machine has just changed.
  virtual void storesound() = 0;

 protected:
  ~ListCompanion() = default;
};

}  // namespace trombix
