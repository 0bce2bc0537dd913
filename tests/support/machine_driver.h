#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "faulty_files.h"
#include "headless_platform.h"
#include "highscore/form2.h"
#include "info/form3.h"
#include "toolkit/event_loop.h"
#include "toolkit/timer.h"
#include "window/form1.h"

namespace trombix::test {

// A fresh machine on the headless platform, played through pointer events at element
// coordinates on the virtual clock.
class MachineDriver {
 public:
  MachineDriver();

  HeadlessPlatform platform;
  // The settings file lives in a private folder of the test, where failures can be injected.
  FaultyFiles files;
  EventLoop loop{platform};
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;

  TForm1& f() { return *form; }
  Machine& m() { return form->m; }

  // Pointer input at a point of an element, sent to the element's window (the machine, the
  // high-score list, the info page, a box) and delivered at the next pump.
  void press(const Element& e, Point local, MouseButton button = MouseButton::Left);
  void release(const Element& e, Point local, MouseButton button = MouseButton::Left);
  void move(const Element& e, Point local);
  // The same at a point of a window's client area, whatever element lies there.
  void press(const Window& w, Point client, MouseButton button = MouseButton::Left);
  void release(const Window& w, Point client, MouseButton button = MouseButton::Left);
  void move(const Window& w, Point client);
  // Delivers what is queued (one pump).
  void settle() { loop.pump(); }
  // Runs the virtual clock for ms milliseconds, serving everything that comes due.
  void run(int ms) { loop.wait_for(ms); }
  void run_until(const std::function<bool()>& cond) { loop.wait_until(cond); }

  // A point of the lever picture on its red knob, and one on the shaft below it.
  Point knob() const;
  Point shaft() const;
  // Moves over the knob and pulls the lever with a press and release there.
  void pull(MouseButton button = MouseButton::Left);
  // Runs until the spin has been completed (evaluated) and the lever is ready again.
  void finish_spin();
  // Pull and stop every reel by its own button at once.
  void spin_and_stop();

  // Every reel shows this symbol wherever it stops.
  void rig(symbol r1, symbol r2, symbol r3);

  // Calls watch every virtual millisecond while the clock runs (after the machine's own
  // timers of the same instant), to observe animations frame by frame.
  void every_ms(std::function<void()> watch);

  std::vector<std::string>& sounds() { return platform.sound().requests; }
  std::vector<std::string> startup_sounds;
  // The effects requested, without the drum roll's requests.
  std::vector<std::string> effects();
  int count(const std::string& sound);

 private:
  std::unique_ptr<Timer> watch_timer_;
};

}  // namespace trombix::test
