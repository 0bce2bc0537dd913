// Every order of events within a spin: whole spins (pairs, side bets, stars, the roll, the
// goal, the loss, the list, a drag, a held stop button) are played once to count the points at
// which the game pumps or waits, then played again once per point with one event slipped in
// there: the hour's last tick, the machine's close, a focus loss, a press anywhere, a release
// never pressed, a minimise and restore. After each the game's promises are checked: the
// balance is what the stakes and the table's prizes of the symbols at rest make it; a lost or
// closed game books, plays and shows nothing more; a spin completes at most once; no window is
// left taken over; lever, stop buttons and palette are live as the rules say; no timer runs
// that the state does not explain; nothing the rules changed is unpainted at a wait; and the
// game can be played again.
//
// TROMBIX_ORDER_STRIDE (default 1) plays every n-th point only, for the slower sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/style.h"
#include "core/payout.h"
#include "machine_driver.h"
#include "machine_reader.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;

enum class Inject {
  hour,
  close_button,
  close_wm,
  focus_loss,
  lever,
  stop,
  held_stop,
  palette,
  field,
  list,
  info,
  sound,
  restart,
  stray_release,
  minimise,
  count
};

const char* name_of(Inject e) {
  static const char* names[] = {
      "the hour's last tick", "the close button",        "the window manager's close",
      "a focus loss",         "a press on the lever",    "a click on a stop button",
      "a stop button held",   "a press on the palette",  "a click on a field",
      "the list button",      "the info button",         "the sound button",
      "the restart button",   "a release never pressed", "a minimise and restore"};
  return names[static_cast<int>(e)];
}

struct Scenario {
  const char* name;
  // Sets the position up before the points are counted.
  std::function<void(MachineDriver&)> setup;
  // Plays the part of the game whose every point is tried; focus_lost tells a script whose
  // player would now release elsewhere.
  std::function<void(MachineDriver&, const bool& focus_lost)> play;
};

// Where the player releases once the focus went to another program's window.
constexpr WindowId kElsewhere = 4000;

void click(MachineDriver& d, const Element& e, Point at = Point{20, 20}) {
  d.press(e, at);
  d.release(e, at);
}

void stop_all(MachineDriver& d, const bool& focus_lost) {
  MachineProbe& f = d.f();
  for (int k = 0; k < kReels; ++k) {
    d.press(f.knopf(k), Point{30, 30});
    d.settle();
    if (focus_lost) {
      d.platform.release(kElsewhere, Point{5, 5});
    } else {
      d.release(f.knopf(k), Point{30, 30});
    }
    d.settle();
  }
}

// Lifts the fruit of palette cell `cell` and drops it on field k.
void bet(MachineDriver& d, int cell, int k, const bool& focus_lost) {
  MachineProbe& f = d.f();
  d.press(f.pb1, Point{80, cell * 120 + 60});
  d.settle();
  const Point to{f.feld(k).left() + 2 + f.m.grab.x, 460 + f.m.grab.y};
  for (int i = 1; i <= 3; ++i) {
    d.move(f, Point{(f.pb1.left() * (3 - i) + to.x * i) / 3, (300 * (3 - i) + to.y * i) / 3});
    d.run(20);
  }
  if (focus_lost) {
    d.platform.release(kElsewhere, Point{5, 5});
  } else {
    d.release(f, to);
  }
  d.settle();
}

const std::vector<Scenario>& scenarios() {
  static const bool never = false;
  static const std::vector<Scenario> all = {
      {"a spin that pays nothing", [](MachineDriver& d) { d.rig(1, 2, 3); },
       [](MachineDriver& d, const bool& lost) {
         d.pull();
         stop_all(d, lost);
       }},
      {"a pair and a matching side bet",
       [](MachineDriver& d) {
         bet(d, 1, 0, never);
         d.rig(2, 2, 7);
       },
       [](MachineDriver& d, const bool& lost) {
         d.pull();
         stop_all(d, lost);
       }},
      {"three equal fruits, left to the automatic stop", [](MachineDriver& d) { d.rig(4, 4, 4); },
       [](MachineDriver& d, const bool&) { d.pull(); }},
      {"the spin that reaches the goal",
       [](MachineDriver& d) {
         d.arrange([](Machine& s) { s.balance = 852500; });
         d.rig(10, 10, 10);
       },
       [](MachineDriver& d, const bool& lost) {
         d.pull();
         stop_all(d, lost);
       }},
      {"a spin in which the hour runs out",
       [](MachineDriver& d) {
         d.pull();
         d.finish_spin();
         d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000 + 2500; });
         d.rig(5, 5, 6);
       },
       [](MachineDriver& d, const bool&) { d.pull(); }},
      {"the list viewed between spins",
       [](MachineDriver& d) {
         d.pull();
         d.finish_spin();
         d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() - 3600000 + 1500; });
       },
       [](MachineDriver& d, const bool&) {
         click(d, d.f().liste);
         d.run(2500);
         click(d, d.form2->ok);
       }},
      {"a fruit dragged onto a field", [](MachineDriver&) {},
       [](MachineDriver& d, const bool& lost) { bet(d, 2, 1, lost); }},
      {"a stop button held through the spin", [](MachineDriver& d) { d.rig(3, 3, 8); },
       [](MachineDriver& d, const bool& lost) {
         MachineProbe& f = d.f();
         d.pull();
         d.press(f.knopf2, Point{30, 30});
         d.run(1500);
         if (lost) {
           d.platform.release(kElsewhere, Point{5, 5});
         } else {
           d.release(f.knopf2, Point{30, 30});
         }
         d.settle();
       }},
  };
  return all;
}

// One play of a scenario, with an event slipped in at one point or none.
class Replay {
  // First, so that everything below may refer to it.
  MachineDriver d;
  MachineProbe& f = d.f();
  const Machine& m = d.m();

 public:
  Replay(const Scenario& scenario, int point, Inject what)
      : scenario_(scenario), point_(point), what_(what) {}

  // The points counted, what the machine showed at each (a signature of its stage), and the
  // promises broken.
  int points = 0;
  std::vector<unsigned> stages;
  std::vector<std::string> broken;
  bool injected = false;

  void run() {
    scenario_.setup(d);
    d.settle();
    base_ = m.balance;
    d.platform.on_drained = [this] { at_point(false, false); };
    d.platform.on_block = [this](bool sleep) { at_point(true, sleep); };
    try {
      scenario_.play(d, focus_lost_);
      d.run_until([this] { return quiet(); }, "the game to come to rest", 60000);
      // The points are those of the play; what follows only lets the last effects end.
      counting_ = false;
      d.run(3000);
    } catch (const std::exception& e) {
      fail(e.what());
    }
    d.platform.on_drained = nullptr;
    d.platform.on_block = nullptr;
    look();  // the last pump's state
    if (broken.empty()) at_rest();
    if (broken.empty()) play_again();
  }

 private:
  void fail(const std::string& what) {
    std::ostringstream s;
    s << "at " << d.loop.now_ms() << " ms: " << what;
    if (broken.size() < 4) broken.push_back(s.str());
  }

  bool quiet() {
    if (f.closed()) return true;
    const bool effects = !f.Timer6.standing() || !f.Timer7.standing() || !f.Timer4.standing();
    return f.alle() && !effects && !m.losing && (m.leverready || m.gameover) && !f.Panel1.visible();
  }

  void at_point(bool wait, bool sleep) {
    if (in_point_) return;
    in_point_ = true;
    if (wait) paint_check(sleep);
    look();
    if (counting_) {
      stages.push_back(stage());
      if (points++ == point_) inject(wait);
    }
    in_point_ = false;
  }

  // At a wait, whatever the rules changed is on the screen.
  void paint_check(bool sleep) {
    for (const Window* w : {static_cast<const Window*>(&f.form), static_cast<const Window*>(d.form2.get()),
                            static_cast<const Window*>(d.form3.get())}) {
      if (w->paint_due())
        fail(std::string("a change is not on the screen at a ") + (sleep ? "sleep" : "wait"));
    }
  }

  // What stage of the spin the machine is in, as far as the player sees it.
  unsigned stage() {
    unsigned s = 0, bit = 1;
    for (bool b :
         {m.spindone, m.leverready, m.gameover, m.won, f.alle(), f.Label3.visible(), f.stn.visible(),
          !f.Timer6.standing(), f.Panel1.visible(), f.closed(), d.form2->visible(), m.stopmask == 7}) {
      s |= b ? bit : 0;
      bit <<= 1;
    }
    return s;
  }

  void inject(bool wait) {
    injected = true;
    const int k = point_ % kReels;
    // No second press of the left button comes while it is held.
    const bool press = what_ == Inject::lever || what_ == Inject::stop || what_ == Inject::held_stop ||
                       what_ == Inject::palette || what_ == Inject::field || what_ == Inject::list ||
                       what_ == Inject::info || what_ == Inject::sound || what_ == Inject::restart ||
                       what_ == Inject::close_button;
    if (press && d.platform.left_button_held()) {
      injected = false;
      return;
    }
    switch (what_) {
      case Inject::hour:
        if (f.Timer5.standing()) {
          injected = false;
          break;
        }
        d.arrange([&](Machine& s) { s.starttime = d.loop.now_ms() + 1 - 3600000; });
        f.Timer5.set_interval(1);
        // At a pump its timers come next: the tick falls due in it.
        if (!wait) d.platform.advance(1);
        break;
      case Inject::close_button: click(d, f.aus); break;
      case Inject::close_wm: {
        Event close;
        close.type = EventType::CloseRequest;
        close.window = f.id();
        d.platform.queue(close);
        break;
      }
      case Inject::focus_loss: {
        Event lost;
        lost.type = EventType::FocusLost;
        lost.window = f.id();
        d.platform.queue(lost);
        focus_lost_ = true;
        break;
      }
      case Inject::lever: click(d, f.hebel, d.knob()); break;
      case Inject::stop: click(d, f.knopf(k), Point{30, 30}); break;
      case Inject::held_stop: d.press(f.knopf(k), Point{30, 30}); break;
      case Inject::palette: click(d, f.pb1, Point{80, 60 + 120 * (point_ % 4)}); break;
      case Inject::field: click(d, f.feld(k), Point{40, 30}); break;
      case Inject::list: click(d, f.liste); break;
      case Inject::info: click(d, f.info); break;
      case Inject::sound: click(d, f.lsp, Point{21, 20}); break;
      case Inject::restart: click(d, f.nochmal); break;
      case Inject::stray_release: d.platform.release(f.id(), Point{450, 300}); break;
      case Inject::minimise: {
        Event e;
        e.type = EventType::WindowMinimized;
        e.window = f.id();
        d.platform.queue(e);
        e.type = EventType::WindowRestored;
        d.platform.queue(e, 300);
        break;
      }
      case Inject::count: break;
    }
  }

  // What every pump and wait shows, against what came before.
  void look() {
    if (closed_) {
      if (played() != sounds_at_end_) fail("the closed machine played " + d.sounds().back());
      if (m.balance != balance_at_end_)
        fail("the closed machine booked " + std::to_string(m.balance - balance_at_end_));
      if (d.platform.window(f.id())->present_count() != presents_at_end_)
        fail("the closed machine showed a change");
      return;
    }
    if (f.closed()) {
      closed_ = true;
      sounds_at_end_ = played();
      balance_at_end_ = m.balance;
      presents_at_end_ = d.platform.window(f.id())->present_count();
      return;
    }
    const bool over = m.gameover || !m.playing;
    if (was_over_ && !over) {
      // A restart: a new game from the start balance.
      spins_.clear();
      base_ = m.balance;
      lost_seen_ = false;
    }
    was_over_ = over;
    if (m.gameover && !m.losing) {
      if (!lost_seen_) {
        lost_seen_ = true;
        sounds_at_end_ = played();
        balance_at_end_ = m.balance;
      } else {
        if (played() != sounds_at_end_) fail("the lost game played " + d.sounds().back());
        if (m.balance != balance_at_end_)
          fail("the lost game booked " + std::to_string(m.balance - balance_at_end_));
      }
    }
    // A pull, the reels starting, a completion.
    if (was_done_ && !m.spindone) {
      Spin s;
      for (int i = 0; i < kReels; ++i) s.placed[i] = reader().bet(f, i);
      spins_.push_back(s);
    }
    if (!spins_.empty()) {
      Spin& s = spins_.back();
      if (!f.alle() || !f.Timer1.standing()) s.staked = true;
      if (m.gameover || !m.playing) s.ended = s.ended || !s.evaluated;
      if (!was_done_ && m.spindone) {
        if (s.completed) fail("a spin was completed twice");
        s.completed = true;
        for (int i = 0; i < kReels; ++i) {
          const std::optional<symbol> r = reader().resting(f, i);
          if (!r) {
            fail("reel " + std::to_string(i + 1) + " completed between two symbols");
          } else {
            s.shown[i] = *r;
          }
        }
      }
      if (s.completed && m.leverready) s.evaluated = true;
    }
    was_done_ = m.spindone;
    if (m.greyed && (f.noben.enabled() || f.nunten.enabled()))
      fail("the palette's arrows are live over its grey");
    if (f.nochmal.visible() && d.form2->visible()) fail("the restart is offered under the open list");
    if (f.hebel.visible() && d.form2->visible()) fail("the lever stands under the open list");
  }

  // Once the game rests: the ledger, the windows, the buttons and the timers.
  void at_rest() {
    if (closed_) {
      for (Timer* t : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4, &f.Timer5, &f.Timer6, &f.Timer7}) {
        if (!t->standing()) fail("a timer runs on after the close");
      }
      return;
    }
    std::set<std::int32_t> possible = {base_};
    for (const Spin& s : spins_) {
      std::set<std::int32_t> next;
      for (std::int32_t b : possible) {
        if (s.staked) b += kStake;
        if (!s.completed) {
          next.insert(b);
          continue;
        }
        const std::int32_t table = test::table_prize(s.shown);
        std::int32_t bets = 0;
        for (int i = 0; i < kReels; ++i) bets += s.placed[i] == s.shown[i] ? kSideBetPrize : 0;
        if (b + table >= kGoal) bets = 0;
        if (s.ended) {
          next.insert(b);
          next.insert(b + table);
        }
        next.insert(b + table + bets);
      }
      possible = next;
    }
    if (!possible.count(m.balance)) {
      std::ostringstream s;
      s << "the balance is " << m.balance << ", the ledger allows";
      for (std::int32_t b : possible) s << " " << b;
      fail(s.str());
    }
    const bool listed = d.form2->visible();
    if (!listed && !f.aus.enabled()) fail("the list left the machine taken over");
    const char* names[] = {"reel 1's",   "reel 2's",    "reel 3's", "the automatic stop's",
                           "the roll's", "the effects'"};
    int i = 0;
    for (Timer* t : {&f.Timer1, &f.Timer2, &f.Timer3, &f.Timer4, &f.Timer6, &f.Timer7}) {
      if (!t->standing()) fail(std::string(names[i]) + " timer runs at rest");
      ++i;
    }
    if (f.Timer5.standing() == m.clockrunning) fail("the clock's timer and the clock's state disagree");
    const bool on = m.playing && !m.gameover;
    if (on && m.clockrunning == false && !spins_.empty() && spins_.back().staked)
      fail("the game is on, the clock not");
    if (!on && m.clockrunning) fail("the clock runs in an ended game");
    for (int k = 0; k < kReels; ++k) {
      if (f.knopf(k).cursor() != kArrow) fail("stop button " + std::to_string(k + 1) + " is live at rest");
      if (m.stopheld[k]) fail("stop button " + std::to_string(k + 1) + " is held at rest");
    }
    if (f.Panel1.visible() && !d.platform.left_button_held())
      fail("a fruit stays in the air with no button held");
    if (listed) return;
    if (on) {
      if (!f.hebel.visible() || !m.leverready) fail("the lever is not ready in a game that is on");
      if (f.pb2.visible()) fail("the palette is grey in a game that is on");
    } else {
      if (f.hebel.visible() || f.hebelu.visible()) fail("the lever shows in an ended game");
      if (!f.nochmal.visible()) fail("the ended game offers no restart");
    }
  }

  // Whatever happened, the game can be played on.
  void play_again() {
    if (closed_) return;
    try {
      if (d.form2->visible()) {
        if (!d.form2->viewmode) d.platform.type_text(d.form2->id(), "Zoë");
        d.settle();
        click(d, d.form2->ok);
        d.settle();
        d.run(500);
      }
      if (f.nochmal.visible()) {
        click(d, f.nochmal);
        d.settle();
      }
      if (d.platform.left_button_held()) d.platform.release(f.id(), Point{450, 300});
      d.run(3000);
      const std::int32_t before = m.balance;
      d.pull();
      if (f.alle()) {
        fail("the lever does not pull after the game came to rest");
        return;
      }
      d.finish_spin();
      if (m.balance == before && test::table_prize(m.reelresult) == 0) fail("the next pull took no stake");
    } catch (const std::exception& e) {
      fail(std::string("playing on: ") + e.what());
    }
  }

  // What the machine has played: its effects and the roll's starts (stopping plays nothing).
  std::size_t played() {
    std::size_t n = 0;
    for (const std::string& s : d.sounds()) n += s != "music close";
    return n;
  }

  static const test::Reader& reader() {
    static const test::Reader r;
    return r;
  }

  struct Spin {
    std::array<int, kReels> placed{};
    std::array<symbol, kReels> shown{};
    bool staked = false, completed = false, evaluated = false, ended = false;
  };

  const Scenario& scenario_;
  const int point_;
  const Inject what_;
  bool in_point_ = false;
  bool counting_ = true;
  bool focus_lost_ = false;
  bool closed_ = false, lost_seen_ = false, was_over_ = false, was_done_ = true;
  std::size_t sounds_at_end_ = 0;
  std::int32_t balance_at_end_ = 0, base_ = 0;
  int presents_at_end_ = 0;
  std::vector<Spin> spins_;
};

int stride() {
  const char* v = std::getenv("TROMBIX_ORDER_STRIDE");
  const int n = v ? std::atoi(v) : 1;
  return n > 0 ? n : 1;
}

class Interleavings : public ::testing::TestWithParam<int> {};

// The points tried: every point within two of a change of stage (the pull, each reel coming to
// rest, a star, a sum, a roll, the end), and a regular sample of the long stretches between,
// some kSampled points of them.
constexpr int kSampled = 60;

std::vector<int> points_to_try(const std::vector<unsigned>& stages) {
  const int n = static_cast<int>(stages.size());
  std::vector<bool> near(stages.size(), false);
  for (int q = 1; q < n; ++q) {
    if (stages[q] == stages[q - 1]) continue;
    for (int p = std::max(0, q - 2); p <= std::min(n - 1, q + 2); ++p) near[p] = true;
  }
  const int every = std::max(1, n / kSampled) * stride();
  std::vector<int> tried;
  for (int p = 0; p < n; ++p) {
    if ((near[p] && p % stride() == 0) || p % every == 0) tried.push_back(p);
  }
  return tried;
}

// The events that end or disturb a spin from outside it are tried at every point; the presses
// of the player take the points in rotation.
const Inject kAlways[] = {Inject::hour, Inject::close_button, Inject::close_wm, Inject::focus_loss};
const Inject kRotating[] = {Inject::lever,   Inject::stop,          Inject::held_stop, Inject::palette,
                            Inject::field,   Inject::list,          Inject::info,      Inject::sound,
                            Inject::restart, Inject::stray_release, Inject::minimise};

// Each scenario untouched, then with the events slipped in at each point tried.
TEST_P(Interleavings, EveryEventAtEveryPointKeepsThePromises) {
  const Scenario& scenario = scenarios()[static_cast<std::size_t>(GetParam())];
  SCOPED_TRACE(scenario.name);
  Replay clean(scenario, -1, Inject::count);
  clean.run();
  ASSERT_EQ(clean.broken, std::vector<std::string>{}) << "untouched";
  ASSERT_GT(clean.points, 0);
  std::map<Inject, int> tried;
  int failures = 0;
  const std::vector<int> points = points_to_try(clean.stages);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int point = points[i];
    std::vector<Inject> events(std::begin(kAlways), std::end(kAlways));
    events.push_back(kRotating[(i + static_cast<std::size_t>(GetParam())) % std::size(kRotating)]);
    for (Inject what : events) {
      Replay r(scenario, point, what);
      r.run();
      if (r.injected) ++tried[what];
      if (!r.broken.empty() && failures++ < 5) {
        ADD_FAILURE() << name_of(what) << " at point " << point << " of " << clean.points << ": "
                      << r.broken[0];
      }
    }
  }
  std::ostringstream table;
  table << scenario.name << ": " << points.size() << " of " << clean.points << " points;";
  for (const auto& [what, n] : tried) table << " " << name_of(what) << " " << n << ",";
  std::printf("%s\n", table.str().c_str());
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Interleavings, ::testing::Range(0, static_cast<int>(scenarios().size())));

}  // namespace
}  // namespace trombix
