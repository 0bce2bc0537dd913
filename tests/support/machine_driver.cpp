/*
 * Plays the machine from a test: it builds the forms on one event loop, turns points on elements
 * into queued pointer input and waits on the virtual clock for the result. The press, release and
 * move calls only queue; nothing happens until settle, run or run_until lets the loop work. Those
 * waits run under a named bound, so one that never ends fails with its purpose and place. The
 * picture helpers read back what the window was last given to show.
 */
#include "machine_driver.h"

#include <algorithm>

namespace trombix::test {

MachineDriver::MachineDriver() {
  // The form comes first because the probe and the other two forms are built on a reference to it;
  // it is then handed plain pointers to those two, which this driver owns.
  form = std::make_unique<TForm1>(loop);
  form->writeroll();  // as the program's start does
  probe_ = std::make_unique<MachineProbe>(*form);
  // No helper: these files are the test's own, whatever the machine has installed.
  form2 = std::make_unique<TForm2>(loop, *form, files, files.shared_folder(), "");
  form->setlist(form2.get());
  form3 = std::make_unique<TForm3>(loop, *form);
  form->setinfo(form3.get());
  form->show();
  loop.pump();
  // Tests look at what their own input makes the machine play; the start-up sound is checked
  // on its own.
  startup_sounds = sounds();
  sounds().clear();
}

void MachineDriver::press(const Element& e, Point local, MouseButton button) {
  press(e.window(), e.to_window(local), button);
}

void MachineDriver::release(const Element& e, Point local, MouseButton button) {
  release(e.window(), e.to_window(local), button);
}

void MachineDriver::move(const Element& e, Point local) { move(e.window(), e.to_window(local)); }

void MachineDriver::press(const Window& w, Point client, MouseButton button) {
  platform.press(w.id(), client, button);
}

void MachineDriver::release(const Window& w, Point client, MouseButton button) {
  platform.release(w.id(), client, button);
}

void MachineDriver::move(const Window& w, Point client) { platform.move(w.id(), client); }

// Averages the positions of the hot pixels, so it follows the lever as its picture changes:
// columns 30 to 40, evenly filled, give 35. The ball must show in the top 54 rows, as n divides
// the sums.
Point MachineDriver::knob() const {
  const Bitmap& lever = probe_->hebel.picture();
  // The middle of the red ball: the hot pixels of the top rows.
  int sx = 0, sy = 0, n = 0;
  for (int y = 0; y < 54; ++y) {
    for (int x = 0; x < lever.width(); ++x) {
      if (red_of(lever.pixel(x, y)) > 120) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  return Point{sx / n, sy / n};
}

Point MachineDriver::shaft() const {
  const Bitmap& lever = probe_->hebel.picture();
  // A pixel of the golden shaft below row 54: not the see-through ground.
  const Color ground = lever.pixel(0, lever.height() - 1);
  for (int x = 20; x < 60; ++x) {
    if (lever.pixel(x, 120) != ground) return Point{x, 120};
  }
  return Point{knob().x, 120};
}

void MachineDriver::settle(Where where) {
  // The bound holds only while this guard lives, so it needs a name that lasts through the pump.
  const auto bound =
      platform.bound("the queued input to be handled, with the waits it set going", kBoundMs, where);
  loop.pump();
}

void MachineDriver::run(int ms, Where where) {
  // The allowance comes on top of ms, so a long run does not use up the time left for the waits
  // begun in it.
  const auto bound = platform.bound(std::to_string(ms) + " ms of play to pass, with the waits begun in them",
                                    static_cast<std::uint64_t>(std::max(ms, 0)) + kBoundMs, where);
  loop.wait_for(ms);
}

void MachineDriver::run_until(const std::function<bool()>& cond, std::string_view what, int bound_ms,
                              Where where) {
  const auto bound =
      platform.bound(std::string(what), static_cast<std::uint64_t>(std::max(bound_ms, 0)), where);
  loop.wait_until(cond);
}

void MachineDriver::pull(MouseButton button, Where where) {
  const auto bound = platform.bound("the pull of the lever to be handled", kBoundMs, where);
  move(probe_->hebel, knob());
  settle(where);
  settle(where);  // the move's refresh of the pointer shape
  // Press and release are queued together, so both aim at the knob as it stands before the press
  // is handled.
  press(probe_->hebel, knob(), button);
  release(probe_->hebel, knob(), button);
  settle(where);
}

void MachineDriver::finish_spin(Where where) {
  run_until([this] { return m().spindone && m().leverready && probe_->alle(); },
            "the spin to be evaluated and the lever ready again", kBoundMs, where);
}

void MachineDriver::spin_and_stop(Where where) {
  const auto bound = platform.bound("a pull and a stop of every reel", kBoundMs, where);
  pull(MouseButton::Left, where);
  // The reels are stopped only after the stake is booked, and each stop is settled before the next
  // is queued.
  run_until([this] { return m().stakebooked; }, "the stake to be booked", kBoundMs, where);
  for (int k = 0; k < kReels; ++k) {
    press(probe_->knopf(k), Point{30, 30});
    release(probe_->knopf(k), Point{30, 30});
    settle(where);
  }
}

void MachineDriver::rig(symbol r1, symbol r2, symbol r3) {
  const symbol r[] = {r1, r2, r3};
  arrange([&](Machine& s) {
    // Every place on a reel gets the same symbol, so the result does not depend on where the reel
    // stops.
    for (int k = 0; k < kReels; ++k) s.reelorder[k].fill(r[k]);
  });
  // The strips show what the reels will rest on, as the pictures of a game would.
  MachineView& view = probe_->form;
  view.drawstrips(m().reelorder);
}

// Presents first, so pending drawing is included; presented() alone reads only what earlier
// presents left.
Bitmap MachineDriver::shown(const Element& e) {
  loop.present();
  return presented(e);
}

Bitmap MachineDriver::presented(const Element& e) const {
  const Bitmap& screen = platform.window(e.window().id())->screen();
  // An element reaching past the screen is cut: 100 wide from column 590 of 640 gives 50. One
  // wholly outside gives an empty bitmap.
  const Rect area = e.window_bounds().intersect(Rect::from_size(0, 0, screen.width(), screen.height()));
  Bitmap part(std::max(area.width(), 0), std::max(area.height(), 0));
  for (int y = 0; y < part.height(); ++y) {
    std::copy_n(screen.words(area.top + y) + area.left, part.width(), part.words(y));
  }
  return part;
}

bool MachineDriver::same_picture(const Bitmap& part, const Bitmap& picture, bool see_through) {
  if (part.width() != picture.width() || part.height() != picture.height()) return false;
  if (!see_through) return part == picture;
  // With see_through, the picture's bottom left colour matches anything, wherever it occurs; the
  // other pixels must be equal.
  const std::uint32_t ground = picture.words(picture.height() - 1)[0];
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const std::uint32_t want = picture.words(y)[x];
      if (want != ground && part.words(y)[x] != want) return false;
    }
  }
  return true;
}

void MachineDriver::every_ms(std::function<void()> watch) {
  // A new watch replaces the one before, as there is a single timer.
  watch_timer_ = std::make_unique<Timer>(loop, 1);
  watch_timer_->on_tick = std::move(watch);
}

std::vector<std::string> MachineDriver::effects() {
  std::vector<std::string> out;
  for (const std::string& s : sounds()) {
    // rfind from position 0 tests the start only: "music play" is left out, "butt wait" stays.
    if (s.rfind("music", 0) != 0) out.push_back(s);
  }
  return out;
}

int MachineDriver::count(const std::string& sound) {
  // Whole requests are compared, so counting "butt" does not include "butt wait".
  return static_cast<int>(std::count(sounds().begin(), sounds().end(), sound));
}

}  // namespace trombix::test
