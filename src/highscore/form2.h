#pragma once
#include "toolkit/image.h"
#include "toolkit/window.h"

namespace trombix {

// The high-score window. For now it shows its background only; the list, the name entry and
// the settings file come with it later.
class TForm2 : public Window {
 public:
  TForm2(EventLoop& loop, WindowId main_window);

  // Opened for viewing only (true) or to enter a won game's time (false).
  bool viewmode = false;

  Image hig;
};

}  // namespace trombix
