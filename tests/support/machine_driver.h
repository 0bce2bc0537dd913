#pragma once
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "arrange.h"
#include "faulty_files.h"
#include "headless_platform.h"
#include "highscore/form2.h"
#include "info/form3.h"
#include "machine_probe.h"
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

  // The machine's elements, timers and handlers.
  MachineProbe& f() { return *probe_; }
  // The game's state, as the machine shows it; arrange sets up a position by changing it.
  const Machine& m() { return probe_->m; }
  template <class Change>
  void arrange(Change change) {
    test::arrange(probe_->game, change);
  }

  // Pointer input at a point of an element, sent to the element's window (the machine, the
  // high-score list, the info page, a box) and delivered at the next pump.
  void press(const Element& e, Point local, MouseButton button = MouseButton::Left);
  void release(const Element& e, Point local, MouseButton button = MouseButton::Left);
  void move(const Element& e, Point local);
  // The same at a point of a window's client area, whatever element lies there.
  void press(const Window& w, Point client, MouseButton button = MouseButton::Left);
  void release(const Window& w, Point client, MouseButton button = MouseButton::Left);
  void move(const Window& w, Point client);
  // Every call below that runs the clock has a bound on it, the game's own waits inside it
  // included (its effects wait inside handlers): past it the call throws WaitTooLong, saying
  // what it waited for and the test's line. Nothing the game does on its own takes longer
  // than a spin from the pull to the high-score list after a win: 20 s of virtual time at
  // the most, measured over many pulls with the latest automatic stop, three equal fruits,
  // a matching bet on every field and the win sequence. kBoundMs is three times that.
  static constexpr int kBoundMs = 60000;
  using Where = std::source_location;

  // Delivers what is queued (one pump).
  void settle(Where where = Where::current());
  // Runs the virtual clock for ms milliseconds, serving everything that comes due; a wait of
  // the game that began in them may go on for up to kBoundMs after them.
  void run(int ms, Where where = Where::current());
  // Runs until cond holds, which is what, in words; for at most bound_ms.
  void run_until(const std::function<bool()>& cond, std::string_view what, int bound_ms = kBoundMs,
                 Where where = Where::current());

  // A point of the lever picture on its red knob, and one on the shaft below it.
  Point knob() const;
  Point shaft() const;
  // Moves over the knob and pulls the lever with a press and release there.
  void pull(MouseButton button = MouseButton::Left, Where where = Where::current());
  // Runs until the spin has been completed (evaluated) and the lever is ready again.
  void finish_spin(Where where = Where::current());
  // Pull and stop every reel by its own button at once.
  void spin_and_stop(Where where = Where::current());

  // Every reel shows this symbol wherever it stops, its strip redrawn with it.
  void rig(symbol r1, symbol r2, symbol r3);

  // Calls watch every virtual millisecond while the clock runs (after the machine's own
  // timers of the same instant), to observe animations frame by frame.
  void every_ms(std::function<void()> watch);

  // What the player sees where e lies: that part of its window as the window last presented it.
  Bitmap presented(const Element& e) const;
  // The same once what changed is presented, as the loop presents before every wait.
  Bitmap shown(const Element& e);
  // Whether the window shows picture where e lies: every pixel of it, or with see_through every
  // pixel but those of its bottom-left corner's colour, which lets the ground show.
  bool shows(const Element& e, const Bitmap& picture, bool see_through = false) {
    return same_picture(shown(e), picture, see_through);
  }
  static bool same_picture(const Bitmap& part, const Bitmap& picture, bool see_through);

  std::vector<std::string>& sounds() { return platform.sound().requests; }
  std::vector<std::string> startup_sounds;
  // The effects requested, without the drum roll's requests.
  std::vector<std::string> effects();
  int count(const std::string& sound);

 private:
  std::unique_ptr<MachineProbe> probe_;
  std::unique_ptr<Timer> watch_timer_;
};

}  // namespace trombix::test
