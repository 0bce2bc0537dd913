// A soak of the whole game on the virtual clock: a seeded random stream of pointer presses,
// moves and releases over the three windows, keys, waits and window moves, with the game's
// promises checked after every step. The ledger is the test's own: it reads the resting
// symbols and the bets from the pictures the machine shows and pays them from its own copy of
// the payout table.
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

#include "machine_driver.h"
#include "services/resources.h"
#include "window/imageops.h"

namespace trombix {
namespace {

using test::MachineDriver;

std::uint64_t env_number(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::strtoull(v, nullptr, 10);
}

// The payout table, as the player reads it on the info page.
std::int32_t table_prize(const std::array<symbol, kReels>& r) {
  const symbol J = 10;
  const symbol a = r[0], b = r[1], c = r[2];
  if (a == J && b == J && c == J) return 150000;
  if (a == b && b == c) return 100000;
  if ((a == b && c == J) || (a == c && b == J) || (b == c && a == J)) return 40000;
  if ((a == J) + (b == J) + (c == J) == 2) return 20000;
  if (a == b || a == c || b == c) return 10000;
  return 0;
}

// Whether picture shows want in its top-left corner.
bool shows(const Bitmap& picture, const Bitmap& want) {
  if (picture.width() != want.width() || picture.height() < want.height()) return false;
  for (int y = 0; y < want.height(); ++y) {
    if (!std::equal(want.row(y), want.row(y) + want.stride(), picture.row(y))) return false;
  }
  return true;
}

// What the machine shows, read back from its pictures.
class Reader {
 public:
  Reader() {
    for (symbol s = 1; s <= 10; ++s) {
      Bitmap cell = load_picture("o" + std::to_string(s));
      balken(cell);
      resting_[s - 1] = Bitmap(160, 120);
      mach(cell, resting_[s - 1], 0);
    }
    const Bitmap field = load_picture("fld");
    for (symbol f = 1; f <= 9; ++f) {
      Bitmap bet = load_picture("o" + std::to_string(f));
      higru(bet);
      mischen(field, bet);
      bets_[f - 1] = bet;
    }
  }
  // The symbol reel k rests on, none when its picture shows no symbol whole.
  std::optional<symbol> resting(TForm1& f, int k) const {
    for (symbol s = 1; s <= 10; ++s) {
      if (shows(f.reelimage(k).picture(), resting_[s - 1])) return s;
    }
    return std::nullopt;
  }
  // The fruit bet on field k as it shows, 0 for none; -1 for a picture that is no bet.
  int bet(TForm1& f, int k) const {
    if (!f.innen(k).visible()) return 0;
    for (symbol s = 1; s <= 9; ++s) {
      if (f.innen(k).picture() == bets_[s - 1]) return s;
    }
    return -1;
  }

 private:
  std::array<Bitmap, 10> resting_;
  std::array<Bitmap, 9> bets_;
};

class Soak {
 public:
  explicit Soak(std::uint64_t seed) : rng_(seed) {}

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
    return {};
  }
  std::uint64_t pulls_total = 0, spins_total = 0, wins = 0, losses = 0;

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Point anywhere(const Window& w) {
    const Size s = w.client_size();
    return Point{pick(s.width), pick(s.height)};
  }

  // One step of a player: mostly the machine's own targets, sometimes anywhere.
  void act() {
    TForm1& f = d.f();
    const int what = pick(100);
    if (what < 14) {
      d.move(f.hebel, d.knob());
      d.settle();
      d.press(f.hebel, d.knob());
      d.release(f.hebel, d.knob());
      d.settle();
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
      Window* windows[] = {&f, d.form2.get(), d.form3.get()};
      Window& w = *windows[pick(3)];
      if (!w.visible()) return;
      Point p = anywhere(w);
      if (&w == &f && p.y < 70 && p.x > f.mini.left() - 4) return;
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
      Window* windows[] = {&f, d.form2.get(), d.form3.get()};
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
      if (pick(300) == 0) {
        d.run(600000 + pick(1800000));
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

  std::string check() {
    TForm1& f = d.f();
    const Machine& m = d.m();
    const bool turning = !f.alle();
    // A restart clears the ledger; an ended game is not booked any more.
    const bool over = m.gameover || !m.playing;
    if (was_over_ && !over) {
      pulls_ = 0;
      prizes_ = 0;
    }
    if (!was_over_ && over) (m.gameover ? losses : wins) += 1;
    was_over_ = over;
    if (turning && !was_turning_) {
      ++pulls_;
      ++pulls_total;
      pulled_at_ = d.loop.now_ms();
      evaluated_ = false;
      for (int k = 0; k < kReels; ++k) {
        placed_[k] = reader_.bet(f, k);
        if (placed_[k] < 0) return fail("field " + std::to_string(k + 1) + " shows no bet's picture");
      }
    }
    was_turning_ = turning;
    if (turning && d.loop.now_ms() - pulled_at_ > 20000) return fail("a spin still turns after 20 s");
    if (!d.form2->visible() && !f.aus.Enabled()) return fail("the list left the machine taken over");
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
    if (over) return {};
    const std::int32_t before = kStartBalance - 2500 * pulls_ + prizes_;
    std::int32_t prize = table_prize(shown);
    if (before + prize < kGoal) {
      for (int k = 0; k < kReels; ++k) {
        if (placed_[k] == shown[k]) prize += 50000;
      }
    }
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
  Reader reader_;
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
  std::printf("soak: seed %llu, %llu events, %llu pulls, %llu spins, %llu won, %llu lost\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events),
              static_cast<unsigned long long>(soak.pulls_total),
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
