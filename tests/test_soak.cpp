// A soak of the whole game on the virtual clock: a seeded random stream of pointer presses,
// moves and releases over the three windows, keys, waits and window moves, with the game's
// promises checked after every step. The ledger is the test's own: it reads the resting
// symbols and the bets from the pictures the machine shows and pays them from its own copy of
// the payout table. Beyond the ledger it checks that the game goes on: a pull at the ready lever
// turns the reels, a paying spin shows its stars and sums and a lost one its sad face, a win
// opens the list within its time, nothing of a spin's effects stands once the next spin can
// start, an ended game offers its restart, and every later game does what the first one did.
//
// TROMBIX_SOAK_EVENTS (default 100000) and TROMBIX_SOAK_SEED (default 1) choose the run;
// tools/soak runs it with any number. A failing run prints its seed and step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "machine_driver.h"
#include "machine_reader.h"

namespace trombix {
namespace {

using test::MachineDriver;
using test::MachineProbe;
using test::Reader;
using test::table_prize;

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::strtoull(v, nullptr, 10);
}

// What a game has shown the player, one bit each.
constexpr unsigned kBetPlaced = 1u << 0;  // a fruit lay on a field at a pull
constexpr unsigned kPaid = 1u << 1;       // a spin paid by the table
constexpr unsigned kBetPaid = 1u << 2;    // a field paid its bet
constexpr unsigned kStars = 1u << 3;      // a star grew over a reel or a field
constexpr unsigned kSum = 1u << 4;        // an intermediate sum stood between the plates
constexpr unsigned kGrin = 1u << 5;       // the laughing face after a paying spin
constexpr unsigned kSad = 1u << 6;        // the sad face after a spin that paid nothing
constexpr unsigned kWonList = 1u << 7;    // a win opened the list
constexpr unsigned kLost = 1u << 8;       // the hour ran out
constexpr unsigned kPull = 1u << 9;       // a pull

std::string features(unsigned mask) {
  static const char* names[] = {
      "a bet placed",      "a table prize", "a paid bet",           "stars",  "a sum",
      "the laughing face", "the sad face",  "the list after a win", "a loss", "a pull"};
  std::string out;
  for (unsigned i = 0; i < std::size(names); ++i) {
    if (mask & (1u << i)) out += (out.empty() ? "" : ", ") + std::string(names[i]);
  }
  return out;
}

// The win sequence takes 15 steps of 125 ms before the list opens; with the roll that may
// still finish, a little more.
constexpr std::uint64_t kWinOpensListWithinMs = 2500;

// Presses on the lever's knob in a row that may find it held up by other input: a button still
// held elsewhere, a fruit in the air.
constexpr int kPressesWithoutPull = 40;

class Soak {
 public:
  explicit Soak(std::uint64_t seed) : rng_(seed) {
    // Effects come and go within a spin, between the soak's steps: a sampler looks at the
    // machine every 10 ms while a spin or its end runs, and stands otherwise.
    sampler_.on_tick = [this] { sample(); };
  }

  // Runs events steps; returns the first broken promise, empty when all held.
  std::string run(std::uint64_t events) {
    const std::uint64_t start = d.loop.now_ms();
    for (step_ = 0; step_ < events; ++step_) {
      // Nothing hangs: no step may take two virtual hours (the longest wait is forty minutes).
      d.platform.set_clock_limit_ms(d.loop.now_ms() - start + 2 * 3600 * 1000);
      try {
        act();
      } catch (const std::exception& e) {
        return fail(e.what());
      }
      std::string broken = check();
      if (!broken.empty()) return broken;
    }
    return later_games_do_what_the_first_did();
  }
  std::uint64_t pulls_total = 0, spins_total = 0, wins = 0, losses = 0, ready_pulls = 0;

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Point anywhere(const Window& w) {
    const Size s = w.client_size();
    return Point{pick(s.width), pick(s.height)};
  }

  // One step of a player: mostly the machine's own targets, sometimes anywhere.
  void act() {
    MachineProbe& f = d.f();
    const int what = pick(100);
    if (what < 14) {
      d.move(f.hebel, d.knob());
      d.settle();
      // A ready machine, nothing in the air, no button held (a button still held on another
      // element keeps the pointer, and a window move keeps the press): this press must pull.
      const bool must_pull = ready() && !f.Panel1.visible() && !d.form2->visible() &&
                             f.capture() == nullptr && !f.window_captured() && !d.platform.left_button_held();
      d.press(f.hebel, d.knob());
      d.release(f.hebel, d.knob());
      d.settle();
      if (must_pull) {
        ++ready_pulls;
        if (f.alle()) refused_pull_ = true;
      }
      // However the other input left the machine, a game that is on pulls again soon.
      const bool on = !d.m().gameover && !f.gewonnen.visible() && !d.form2->visible();
      presses_without_pull_ = on && f.alle() ? presses_without_pull_ + 1 : 0;
    } else if (what < 30) {
      const int k = pick(kReels);
      d.press(f.knopf(k), Point{30, 30});
      if (pick(4) != 0) d.release(f.knopf(k), Point{30, 30});
      d.settle();
    } else if (what < 40) {
      // A fruit lifted and dragged towards a field, or anywhere.
      const int cell = pick(4);
      d.press(f.pb1, Point{80, cell * 120 + 60});
      d.settle();
      const Point to =
          pick(3) != 0 ? Point{f.feld(pick(kReels)).left() + 20 + pick(60), 470 + pick(30)} : anywhere(f);
      for (int i = 0; i < 1 + pick(4); ++i) {
        d.move(f, to);
        d.settle();
      }
      d.release(f, to, pick(8) == 0 ? MouseButton::Right : MouseButton::Left);
      d.release(f, to);
      d.settle();
    } else if (what < 44) {
      TPictBtn* buttons[] = {&f.noben, &f.nunten, &f.info, &f.liste, &f.lsp, &f.nochmal};
      TPictBtn& b = *buttons[pick(6)];
      d.press(b, Point{10, 10});
      d.release(b, Point{10, 10});
      d.settle();
    } else if (what < 52) {
      // A window moved by its felt, or a still press on it.
      Window& w = pick(3) == 0 && d.form3->visible()   ? static_cast<Window&>(*d.form3)
                  : pick(2) == 0 && d.form2->visible() ? static_cast<Window&>(*d.form2)
                                                       : static_cast<Window&>(f);
      const Point from{8, w.client_size().height / 2};
      d.press(w, from);
      d.settle();
      for (int i = 0; i < pick(4); ++i) {
        d.move(w, Point{from.x + pick(40) - 20, from.y + pick(40) - 20});
        d.settle();
      }
      d.release(w, from);
      d.settle();
    } else if (what < 62) {
      // Pointer input anywhere on a shown window, the machine's closing and minimising
      // buttons aside.
      Window* windows[] = {&f.form, d.form2.get(), d.form3.get()};
      Window& w = *windows[pick(3)];
      if (!w.visible()) return;
      Point p = anywhere(w);
      if (&w == &f.form && p.y < 70 && p.x > f.mini.left() - 4) return;
      const MouseButton button = pick(5) == 0 ? MouseButton::Right : MouseButton::Left;
      const int kind = pick(3);
      if (kind == 0) d.move(w, p);
      if (kind >= 1) d.press(w, p, button);
      if (kind == 2 || pick(2) == 0) d.release(w, p, button);
      d.settle();
    } else if (what < 70) {
      // The high-score window: OK, clear, or its name box.
      if (!d.form2->visible()) return;
      TForm2& l = *d.form2;
      const int kind = pick(4);
      if (kind == 0) {
        d.press(l.ok, Point{10, 10});
        d.release(l.ok, Point{10, 10});
      } else if (kind == 1) {
        d.press(l.loesch, Point{10, 10});
        d.release(l.loesch, Point{10, 10});
      } else {
        static const char* texts[] = {"Jürgen", "é", "a", "Zoë", "ß", "1234567890123456789012345"};
        d.platform.type_text(l.id(), texts[pick(6)]);
      }
      d.settle();
    } else if (what < 76) {
      // Keys over the machine or a companion: a hidden window has no keyboard.
      Window* windows[] = {&f.form, d.form2.get(), d.form3.get()};
      Window& w = *windows[pick(3)];
      if (!w.visible()) return;
      static const char* texts[] = {"ä", "é", "b", "B", " "};
      if (pick(2) == 0) {
        d.platform.type_text(w.id(), texts[pick(5)]);
      } else {
        static const Key keys[] = {Key::Return, Key::Escape, Key::Backspace, Key::Left, Key::Home};
        d.platform.press_key(w.id(), keys[pick(5)]);
      }
      d.settle();
    } else if (what < 78) {
      // The info page's close button.
      if (!d.form3->visible()) return;
      d.press(d.form3->aus, Point{10, 10});
      d.release(d.form3->aus, Point{10, 10});
      d.settle();
    } else {
      // Time passes: a few milliseconds, often; seconds, sometimes; now and then the player
      // walks away for a while, so that the hour can run out.
      const std::uint64_t hour_ends = d.m().starttime + 3600 * 1000;
      if (pick(300) == 0) {
        d.run(600000 + pick(1800000));
      } else if (d.m().clockrunning && pick(1200) == 0 && hour_ends > d.loop.now_ms() + 20000) {
        // Back just before the hour runs out, so that it ends amid the play that follows.
        d.run(static_cast<int>(hour_ends - d.loop.now_ms()) - pick(15000));
      } else {
        d.run(pick(10) == 0 ? 1000 + pick(6000) : pick(200));
      }
    }
  }

  std::string fail(const std::string& what) {
    std::ostringstream s;
    s << "step " << step_ << ", at " << d.loop.now_ms() << " ms: " << what;
    return s.str();
  }

  // The machine waits for the next pull: the lever stands up, the reels rest, the game is on.
  bool ready() {
    MachineProbe& f = d.f();
    return f.hebel.visible() && !f.hebelu.visible() && f.alle() && d.m().leverready && !d.m().gameover &&
           !f.gewonnen.visible();
  }

  void sample() {
    MachineProbe& f = d.f();
    if (f.stn.visible()) seen_ |= kStars;
    if (f.Label3.visible()) seen_ |= kSum;
    if (f.gewonnen.visible() && won_at_ == 0) won_at_ = d.loop.now_ms();
    if (won_at_ != 0 && d.form2->visible()) list_after_win_ = true;
  }

  void start_sampling() {
    seen_ = 0;
    won_at_ = 0;
    list_after_win_ = false;
    sampler_.set_interval(10);
  }

  // Whether what the machine shows at rest fits the spin just evaluated.
  std::string judge_spin(std::int32_t table, std::int32_t bets, bool won) {
    MachineProbe& f = d.f();
    const std::int32_t total = table + bets;
    if (total > 0 && !(seen_ & kStars))
      return fail("a spin that paid " + std::to_string(total) + " showed no star");
    if (total > 0 && !(seen_ & kSum))
      return fail("a spin that paid " + std::to_string(total) + " showed no sum");
    if (total == 0 && (seen_ & kStars)) return fail("a spin that paid nothing showed a star");
    if (won) return {};
    if (total > 0 && (!f.grins.visible() || f.verloren.visible()))
      return fail("a paying spin did not end with the laughing face");
    if (total == 0 && (!f.verloren.visible() || f.grins.visible()))
      return fail("a spin that paid nothing did not end with the sad face");
    game_ |= (table > 0 ? kPaid : 0) | (bets > 0 ? kBetPaid : 0) | (total > 0 ? kGrin : kSad) |
             (seen_ & (kStars | kSum));
    return {};
  }

  // What must hold whatever the step was.
  std::string liveness() {
    MachineProbe& f = d.f();
    const std::uint64_t now = d.loop.now_ms();
    if (refused_pull_) return fail("a press on the ready lever's knob did not pull");
    if (presses_without_pull_ >= kPressesWithoutPull)
      return fail("the lever has not pulled for " + std::to_string(presses_without_pull_) + " presses");
    if (won_at_ != 0 && !list_after_win_ && !d.m().gameover && now - won_at_ > kWinOpensListWithinMs)
      return fail("the win at " + std::to_string(won_at_) + " ms has not opened the list after " +
                  std::to_string(now - won_at_) + " ms");
    if (ready()) {
      // Nothing of the last spin or game stands once the next can start.
      const std::pair<const Element*, const char*> effects[] = {
          {&f.stn, "a star"},          {&f.Label3, "the sum"},          {&f.Image6, "the win's star"},
          {&f.winner, "GESCHAFFT"},    {&f.winn2, "the red GESCHAFFT"}, {&f.Image5, "Zeit abgelaufen"},
          {&f.nochmal, "Neues Spiel"}, {&f.pb2, "the grey palette"}};
      for (const auto& [element, name] : effects) {
        if (element->visible() && !d.form2->visible())
          return fail(std::string(name) + " stands at the ready lever");
      }
      if (!f.Timer6.standing() || !f.Timer7.standing() || !f.Timer4.standing())
        return fail("an effect's or the automatic stop's timer runs at the ready lever");
    }
    // An ended game offers its restart once nothing more of it runs.
    const bool lost_at_rest = d.m().gameover && f.alle() && d.m().stakebooked;
    const bool won_and_listed = f.gewonnen.visible() && list_after_win_ && !d.m().gameover;
    if ((lost_at_rest || won_and_listed) && !d.form2->visible() && !f.nochmal.visible())
      return fail(std::string(lost_at_rest ? "a lost" : "a won") + " game offers no restart");
    return {};
  }

  // Every kind of thing the first game showed, a later one showed too.
  std::string later_games_do_what_the_first_did() {
    games_.push_back(game_);
    if (games_.size() < 2 || steps_of_later_games_ < 2 * steps_of_first_game_) return {};
    unsigned later = 0;
    for (std::size_t i = 1; i < games_.size(); ++i) later |= games_[i];
    const unsigned missing = games_[0] & ~later;
    if (missing == 0) return {};
    return "the first game showed " + features(games_[0]) + "; the " + std::to_string(games_.size() - 1) +
           " later ones, over " + std::to_string(steps_of_later_games_) + " steps, never showed " +
           features(missing);
  }

  std::string check() {
    MachineProbe& f = d.f();
    const Machine& m = d.m();
    if (std::string broken = liveness(); !broken.empty()) return broken;
    (games_.empty() ? steps_of_first_game_ : steps_of_later_games_) += 1;
    const bool turning = !f.alle();
    // A restart clears the ledger; an ended game is not booked any more.
    const bool over = m.gameover || !m.playing;
    if (was_over_ && !over) {
      // The restart: a new game begins.
      pulls_ = 0;
      prizes_ = 0;
      games_.push_back(game_);
      game_ = 0;
    }
    if (!was_over_ && over) {
      (m.gameover ? losses : wins) += 1;
      if (m.gameover) game_ |= kLost;
    }
    if (list_after_win_) game_ |= kWonList;
    was_over_ = over;
    if (!turning && sampler_.interval() != 0 && (ready() || (over && (won_at_ == 0 || list_after_win_))))
      sampler_.set_interval(0);
    if (turning && !was_turning_) {
      ++pulls_;
      ++pulls_total;
      pulled_at_ = d.loop.now_ms();
      evaluated_ = false;
      start_sampling();
      for (int k = 0; k < kReels; ++k) {
        placed_[k] = reader_.bet(f, k);
        if (placed_[k] < 0) return fail("field " + std::to_string(k + 1) + " shows no bet's picture");
        if (placed_[k] > 0) game_ |= kBetPlaced;
      }
      game_ |= kPull;
    }
    was_turning_ = turning;
    if (turning && d.loop.now_ms() - pulled_at_ > 20000) return fail("a spin still turns after 20 s");
    if (!d.form2->visible() && !f.aus.enabled()) return fail("the list left the machine taken over");
    if (turning || !m.spindone || pulls_total == spins_total) return {};
    // A spin has come to rest and been evaluated.
    if (evaluated_) return fail("a spin was completed twice");
    evaluated_ = true;
    ++spins_total;
    std::array<symbol, kReels> shown{};
    for (int k = 0; k < kReels; ++k) {
      const std::optional<symbol> s = reader_.resting(f, k);
      if (!s) return fail("reel " + std::to_string(k + 1) + " rests between two symbols");
      shown[k] = *s;
    }
    const bool won = f.gewonnen.visible() && !m.gameover;
    if (over && !won) return {};
    const std::int32_t before = kStartBalance - 2500 * pulls_ + prizes_;
    const std::int32_t table = table_prize(shown);
    std::int32_t bets = 0;
    if (before + table < kGoal) {
      for (int k = 0; k < kReels; ++k) {
        if (placed_[k] == shown[k]) bets += 50000;
      }
    }
    if (std::string broken = judge_spin(table, bets, won); !broken.empty()) return broken;
    if (won) return {};
    const std::int32_t prize = table + bets;
    prizes_ += prize;
    const std::int32_t expected = kStartBalance - 2500 * pulls_ + prizes_;
    if (m.balance != expected) {
      std::ostringstream s;
      s << "the balance is " << m.balance << ", the ledger says " << expected << " (reels " << shown[0] << " "
        << shown[1] << " " << shown[2] << ", bets " << placed_[0] << " " << placed_[1] << " " << placed_[2]
        << "; the game has reels " << m.reelresult[0] << " " << m.reelresult[1] << " " << m.reelresult[2]
        << ", bets " << m.fieldbet[0] << " " << m.fieldbet[1] << " " << m.fieldbet[2] << ")";
      return fail(s.str());
    }
    return {};
  }

  std::mt19937_64 rng_;
  MachineDriver d;
  Timer sampler_{d.loop};
  Reader reader_;
  // What the sampler saw since the last pull, and of the win it saw.
  unsigned seen_ = 0;
  std::uint64_t won_at_ = 0;
  bool list_after_win_ = false;
  bool refused_pull_ = false;
  int presses_without_pull_ = 0;
  // What the running game and the ended ones showed.
  unsigned game_ = 0;
  std::vector<unsigned> games_;
  std::uint64_t steps_of_first_game_ = 0, steps_of_later_games_ = 0;
  std::uint64_t step_ = 0;
  std::int32_t pulls_ = 0;
  std::int32_t prizes_ = 0;
  std::array<int, kReels> placed_{};
  std::uint64_t pulled_at_ = 0;
  bool was_turning_ = false;
  bool was_over_ = false;
  bool evaluated_ = true;
};

TEST(Soak, RandomPlayKeepsEveryPromise) {
  const std::uint64_t seed = env_number("TROMBIX_SOAK_SEED", 1);
  const std::uint64_t events = env_number("TROMBIX_SOAK_EVENTS", 100000);
  Soak soak(seed);
  const std::string broken = soak.run(events);
  EXPECT_EQ(broken, "") << "replay with TROMBIX_SOAK_SEED=" << seed << " TROMBIX_SOAK_EVENTS=" << events;
  std::printf(
      "soak: seed %llu, %llu events, %llu pulls (%llu at the ready lever), %llu spins, %llu won, %llu lost\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
      static_cast<unsigned long long>(soak.pulls_total), static_cast<unsigned long long>(soak.ready_pulls),
      static_cast<unsigned long long>(soak.spins_total), static_cast<unsigned long long>(soak.wins),
      static_cast<unsigned long long>(soak.losses));
  // A soak that never spins or never ends a game proves little.
  if (events >= 10000) {
    EXPECT_GT(soak.spins_total, 50u);
    EXPECT_GT(soak.wins + soak.losses, 0u);
  }
}

}  // namespace
}  // namespace trombix
