#pragma once
// A stand-in for the machine's window, for testing the rules alone: it records what the rules
// show, keeps a virtual clock with the rules' timers, and plays the player's pointer. No fonts,
// pictures or windows.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "clock_bounds.h"
#include "core/game.h"

namespace trombix::fake {

class FakeEffects : public Effects {
 public:
  void ger(std::string_view name, int wait) override {
    played.emplace_back(name);
    if (wait == kPlayAndWait) played.back() += " (waited)";
  }
  void musicplay() override { played.emplace_back("music"); }
  void musicclose() override { played.emplace_back("music off"); }
  void tempo() override { played.emplace_back("tempo"); }
  void resettempo() override {}

  std::vector<std::string> played;
};

class FakeView : public MachineView {
 public:
  // --- what the rules showed last ---
  std::map<Sight, bool> sights;
  std::map<Button, bool> enabled;
  bool nochmalshown = false;
  Lever leverlook = Lever::up;
  bool hand = false;
  std::array<StopLook, kReels> stops{StopLook::dead, StopLook::dead, StopLook::dead};
  std::array<bool, kReels> questions{};
  std::array<symbol, kReels> bets{};
  std::string balance, time;
  std::vector<std::int32_t> sums;  // every intermediate sum shown
  std::vector<int> stars;          // every slot a star grew from
  int starsize = 0;                // the star's last size
  int moves = 0;                   // moves of the machine with the pointer
  int lists = 0;                   // the list opened for an entry
  bool confined = false;
  Point fruit;
  bool fruitshown = false;

  // --- the player's pointer, the clock and the timers ---
  Point pointerat;
  LeverPoint lever_at;
  bool leftheld = false;
  std::uint64_t now = 1000;

  struct Ticker {
    int interval = 0;
    bool enabled = true;
    std::uint64_t due = 0;
  };
  std::map<GameTimer, Ticker> timers;
  // The rules the timers tick into; set once the game exists.
  Game* game = nullptr;

  bool stands(GameTimer t) { return timers[t].interval <= 0 || !timers[t].enabled; }

  // The clock's waits are bounded, the rules' waits nested in them included: a clock that
  // would run past a bound throws test::WaitTooLong, naming the wait and its line. A whole
  // spin of the rules, from the pull to the list opened after a win, takes some 20 s at the
  // most; kBoundMs is three times that.
  static constexpr int kBoundMs = 60000;
  using Where = std::source_location;

  // Runs the virtual clock for ms milliseconds, firing every timer that comes due; a wait of
  // the rules begun in them may go on for up to kBoundMs after them.
  void run(int ms, Where where = Where::current()) {
    const auto bound =
        bounds_.add(std::to_string(ms) + " ms of the rules' clock to pass, with the waits begun in them",
                    now * 1000, static_cast<std::uint64_t>(ms) + kBoundMs, where);
    const std::uint64_t end = now + ms;
    while (now < end) step();
  }
  // Runs until cond holds, for at most limit_ms steps of the clock; returns whether it holds.
  // The rules' waits inside those steps end within kBoundMs after them.
  bool run_until(const std::function<bool()>& cond, int limit_ms = 60000, Where where = Where::current()) {
    const auto bound = bounds_.add("the condition of a wait, with the waits of the rules inside it",
                                   now * 1000, static_cast<std::uint64_t>(limit_ms) + kBoundMs, where);
    for (int i = 0; i < limit_ms && !cond(); ++i) step();
    return cond();
  }

  // --- MachineView ---
  std::uint64_t now_ms() override { return now; }
  std::uint32_t counter() override { return 4711; }
  Point pointer() override { return pointerat; }
  LeverPoint leverpoint() override { return lever_at; }
  bool leftbuttonheld() override { return leftheld; }
  void pump() override { fire(); }
  void sleep(int ms) override { run(ms); }
  void wait_until_ms(std::uint64_t tick) override {
    const auto bound = bounds_.add("the tick counter to read " + std::to_string(tick), now * 1000,
                                   tick > now ? tick - now : 0, Where::current());
    while (now < tick) step();
  }
  void settimer(GameTimer t, int ms) override {
    timers[t].interval = ms;
    timers[t].due = now + ms;
  }
  void enabletimer(GameTimer t, bool on) override {
    if (on && !timers[t].enabled) timers[t].due = now + timers[t].interval;
    timers[t].enabled = on;
  }
  void effectdoes(EffectTick tick) override { effect_ = tick; }
  void kursor() override {}
  void leverhand(bool h) override { hand = h; }
  void capturewindow() override {}
  void releasecapture() override {}
  void confinepointer(bool on) override { confined = on; }
  void warp(Point p) override { pointerat = p; }
  void dragwindow() override { ++moves; }
  void show(Sight s, bool shown) override { sights[s] = shown; }
  void lever(Lever look) override { leverlook = look; }
  void enable(Button b, bool on) override { enabled[b] = on; }
  void showbutton(Button b, bool shown) override {
    if (b == Button::nochmal) nochmalshown = shown;
  }
  void stopbutton(int k, StopLook look) override { stops[k] = look; }
  void question(int k, bool shown) override { questions[k] = shown; }
  void bet(int k, symbol f) override { bets[k] = f; }
  void drawstrips(const ReelOrders&) override {}
  void turnreel(int, int) override {}
  void restreel(int) override {}
  void drawpalette(int) override {}
  void greypalette() override {
    sights[Sight::greycover] = true;
    enabled[Button::noben] = enabled[Button::nunten] = false;
  }
  void drum(bool) override {}
  void liftfruit(symbol, Point at) override {
    fruit = at;
    fruitshown = true;
  }
  void placefruit(Point at) override { fruit = at; }
  void dropfruit() override { fruitshown = false; }
  void placewinstar(Point) override {}
  void showtime(const std::string& text) override { time = text; }
  void showbalance(const std::string&, const std::string& to) override { balance = to; }
  // A roll takes as long as the real one of a 30-point amount: 40 frames of 7 ms.
  void rollbalance(const std::string&, const std::string& to) override {
    run(40 * 7);
    balance = to;
  }
  void showsum(std::int32_t amount) override {
    sums.push_back(amount);
    sights[Sight::sum] = true;
  }
  // The real star grows by 2 px a tick from 66 to 130 px.
  void growstar(int slot) override {
    stars.push_back(slot);
    settimer(GameTimer::effect, 16);
    // Its 32 ticks take 512 ms.
    const auto bound = bounds_.add("a star to grow", now * 1000, 2000, Where::current());
    while (!stands(GameTimer::effect)) step();
  }
  void sizestar(int size) override { starsize = size; }
  void openlist(ListState) override { ++lists; }

 private:
  void step() {
    bounds_.check((now + 1) * 1000);
    ++now;
    fire();
  }
  void fire() {
    for (GameTimer t : {GameTimer::reel1, GameTimer::reel2, GameTimer::reel3, GameTimer::autostop,
                        GameTimer::clock, GameTimer::effect}) {
      Ticker& k = timers[t];
      if (k.interval <= 0 || !k.enabled || now < k.due) continue;
      k.due = now + k.interval;
      tick(t);
    }
  }
  void tick(GameTimer t) {
    switch (t) {
      case GameTimer::reel1: game->reeltick(0); break;
      case GameTimer::reel2: game->reeltick(1); break;
      case GameTimer::reel3: game->reeltick(2); break;
      case GameTimer::autostop: game->autostop(); break;
      case GameTimer::clock: game->makezeit(); break;
      case GameTimer::effect:
        switch (effect_) {
          case EffectTick::winjump: game->winstep(); break;
          case EffectTick::badgeblink: game->badgeblink(); break;
          case EffectTick::growstar: game->startick(); break;
        }
        break;
    }
  }
  EffectTick effect_ = EffectTick::growstar;
  test::ClockBounds bounds_;
};

}  // namespace trombix::fake
