#pragma once
#include "toolkit/bitmap.h"
#include "toolkit/window.h"

namespace trombix {

// The main window: the machine.
class TForm1 : public Window {
 public:
  // The caption by which a second start finds the running copy: a no-break space each side.
  static constexpr const char* kCaption = "\u00A0TROMBIX\u00A0";
  static constexpr Size kClientSize{899, 650};

  explicit TForm1(EventLoop& loop);

 protected:
  void paint(Bitmap& target, const Rect& area) override;

 private:
  Bitmap hig_;  // the background tile, repeated from the top-left corner
};

}  // namespace trombix
