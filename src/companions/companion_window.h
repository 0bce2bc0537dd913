#pragma once
#include "base/geometry.h"
#include "companions/host.h"
#include "toolkit/window.h"

namespace trombix {

// A window that lies by the machine and keeps its place there. While the pointer moves it, it
// leads and the machine follows; moved any other way (a window manager's move that outlived
// the press it began with, a move by keyboard) it goes back to its place by the machine.
class CompanionWindow : public Window {
 public:
  // Takes its place by the machine.
  virtual void posi() = 0;

 protected:
  CompanionWindow(EventLoop& loop, const WindowOptions& options, CompanionHost& machine)
      : Window(loop, options), machine_(machine) {}
  // Where the machine stands while this window stands at `at`, in its place by it.
  virtual Point machinefor(Point at) const = 0;

  CompanionHost& machine_;

 private:
  void on_moved(Point screen) final;
};

}  // namespace trombix
