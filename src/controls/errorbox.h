#pragma once
#include <string>

#include "controls/pictbtn.h"
#include "toolkit/label.h"
#include "toolkit/window.h"

namespace trombix {

// The box that tells the player of a failure: the message and an OK button on the felt of
// the machine, centred over the window that raised it. It is modal the way a desktop's
// message box is: while it stands, the other windows take no input, but their timers, effects
// and painting go on. OK, Enter or the window manager's close end it, and so does a request
// to end the program (a signal, the session ending).
class ErrorBox : public Window {
 public:
  ErrorBox(Window& owner, const std::string& message);
  // A box of its own, for a failure before any other window stands: centred on the screen,
  // with a taskbar entry, so that it can be found.
  ErrorBox(EventLoop& loop, const std::string& message);
  // Whether the box's font is there: without it the box would stand there without a word.
  static bool can_show_text();

  // Shows the box and handles events until it is closed.
  void run();
  const std::string& message() const { return text.text(); }
  bool done() const { return done_; }

  Label text;
  TPictBtn ok;

 protected:
  void paint(Bitmap& target, const Rect& area) override;
  bool close_query() override;

 private:
  ErrorBox(EventLoop& loop, Window* owner, const std::string& message);
  Window* owner_;
  bool done_ = false;
};

}  // namespace trombix
