#pragma once
#include "controls/pictbtn.h"
#include "toolkit/image.h"
#include "toolkit/window.h"

namespace trombix {

class TForm1;

// The high-score window, over the machine and moving with it. It takes the machine over while
// it is shown and gives it back when it closes. The list itself, the name entry and the
// settings file are not built yet: the window shows its frame, title and buttons.
class TForm2 : public Window {
 public:
  TForm2(EventLoop& loop, TForm1& form1);

  // Opened for viewing only (true) or to enter a won game's time (false).
  bool viewmode = false;

  // Shows the window in the mode set in viewmode; closes (hides) it.
  void FormShow();
  void FormClose();
  // Its place: left of the palette, above the machine's bottom edge.
  void posi();

  Image hig, bl;
  TPictBtn aus, ok;

 protected:
  // The window manager's close request hides the window; it lives as long as the program.
  bool close_query() override;

 private:
  void okClick();
  void ausClick();

  TForm1& form1_;
  bool pb2wasvisible_ = false;
  bool hlpwasvisible_ = false;
  bool nochmalwasvisible_ = false;
};

}  // namespace trombix
