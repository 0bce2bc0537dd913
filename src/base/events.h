#pragma once
#include <cstdint>
#include <string>

#include "base/geometry.h"

namespace trombix {

using WindowId = std::uint32_t;

enum class EventType {
  PointerMove,
  PointerDown,
  PointerUp,
  KeyDown,
  KeyUp,
  TextInput,
  CloseRequest,     // the window manager asks the window to close
  WindowMoved,      // pos holds the new client origin in screen coordinates
  MoveStarted,      // the window manager moves the window with the pointer from a press that
                    // the window's move test claimed; that press and its release never arrive
  WindowMinimized,  // the application was minimised
  WindowRestored,   // the application was restored from the taskbar
  Exposed,          // the system lost what the window showed: show all of it again
  FocusGained,
  FocusLost,
  Quit,  // the session or a signal asks the program to end
};

enum class MouseButton { None, Left, Right, Middle };

// Key codes the game uses; printable keys arrive as TextInput too.
enum class Key : int {
  Unknown = 0,
  Return,
  Escape,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Character,  // a printable key; its character arrives in the TextInput event
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

struct Event {
  EventType type = EventType::PointerMove;
  WindowId window = 0;
  Point pos;  // client coordinates for pointer events
  MouseButton button = MouseButton::None;
  bool left_held = false;  // the left button is down (pointer events)
  Key key = Key::Unknown;
  char32_t character = 0;  // for Key::Character: the unshifted character, lower case
  KeyModifiers modifiers;
  std::string text;        // UTF-8, for TextInput
  bool synthetic = false;  // posted by the toolkit itself, not by the system
};

}  // namespace trombix
