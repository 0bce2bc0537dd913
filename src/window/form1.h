#pragma once
#include "toolkit/image.h"
#include "toolkit/window.h"

namespace trombix {

// The main window: the machine.
class TForm1 : public Window {
 public:
  // The caption by which a second start finds the running copy: a no-break space each side.
  static constexpr const char* kCaption = "\u00A0TROMBIX\u00A0";
  static constexpr Size kClientSize{899, 650};
  // Pointer shapes: the arrow and the pointing hand that marks what can be pressed.
  static constexpr CursorShape kArrow = 99;
  static constexpr CursorShape kHand = 100;

  explicit TForm1(EventLoop& loop);

  Image hig;  // the background picture, as big as the client area

 private:
  void paintbackground();
};

}  // namespace trombix
