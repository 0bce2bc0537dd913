#pragma once
#include <array>
#include <cstdint>

#include "base/geometry.h"
#include "core/random.h"

namespace trombix {

// A reel picture number: 1..9 are fruits, 10 is the joker.
using symbol = int;
inline constexpr symbol kJoker = 10;
inline constexpr int kReels = 3;

inline constexpr std::int32_t kStartBalance = 500000;
inline constexpr std::int32_t kGoal = 1000000;
inline constexpr std::int32_t kStake = -2500;
// The booking that only redraws the balance.
inline constexpr std::int32_t kRedrawOnly = 2147483647;

// The stop mask: bits 0..2 are the reels that have a stop request. None while the player may
// still stop them; all three once the automatic stop has come; 15 between spins.
inline constexpr std::uint8_t kNoStops = 0;
inline constexpr std::uint8_t kAllStopped = 7;
inline constexpr std::uint8_t kBetweenSpins = 15;

// The high-score list over the machine: closed, opened by the list button to be viewed, or
// opened by a win for its time to be entered.
enum class ListState { closed, viewing, entering };

using ReelOrders = std::array<std::array<symbol, 11>, kReels>;

// The machine's geometry as the rules need it, in client pixels.
inline constexpr int kClientWidth = 899;
inline constexpr int kClientHeight = 650;
// The palette's top-left corner; each fruit cell is as large as a reel's window.
inline constexpr int kPaletteLeft = 708;
inline constexpr int kPaletteTop = 118;
inline constexpr int kCellWidth = 160;
inline constexpr int kCellHeight = 120;
// The left edges of the three reels' windows; the bets on the fields below them stand at the
// same lefts, 2 px inside their fields.
inline constexpr std::array<int, kReels> kReelLeft{50, 247, 444};
inline constexpr std::array<int, kReels> kBetLeft = kReelLeft;
// The reels' strips repeat after 1,200 rows, ten pictures of 120; each reel moves by its own
// step and wraps one step before the end, where the strip shows its start again.
inline constexpr std::int32_t kStripPeriod = 1200;
inline constexpr std::array<std::int32_t, kReels> kReelStep{15, 10, 12};
// Where the reels rest at start-up: apple, pears and lemon.
inline constexpr std::array<std::int32_t, kReels> kReelStart{1200, 600, 1080};

// The state of the one slot machine. Arrays are indexed by reel 0..2 (reel 1..3 of the
// game's rules); reeldelay belongs to reels 2 and 3 and is kept for all three, reel 1's
// entry staying 0.
struct Machine {
  std::int32_t balance = kStartBalance;
  bool gameover = false;
  bool stakebooked = true;
  bool leverready = true;
  bool leverdown = false;
  bool spindone = false;
  std::uint8_t stopmask = kBetweenSpins;
  std::array<bool, kReels> stopheld{};
  std::array<std::int32_t, kReels> reelstep = kReelStep;
  std::array<std::int32_t, kReels> reelwrap{kStripPeriod - kReelStep[0], kStripPeriod - kReelStep[1],
                                            kStripPeriod - kReelStep[2]};
  std::array<std::int32_t, kReels> reelpos = kReelStart;
  std::array<std::int32_t, kReels> reelbrake{};
  std::array<std::int32_t, kReels> reeldelay{};
  std::array<symbol, kReels> reelresult{};
  ReelOrders reelorder{};
  // Each reel's timer interval; 0 while the reel rests.
  std::array<int, kReels> reelinterval{};
  std::int32_t paletteoffset = 0;
  bool soundon = true;
  // When the game clock started, on the monotonic millisecond counter.
  std::uint64_t starttime = 0;
  // The fruit bet on each field, 0 for none.
  std::array<symbol, kReels> fieldbet{};
  Random rng;

  // The clock runs from the first pull of a game until the game ends.
  bool clockrunning = false;
  // The game is still on: neither won nor lost (the goal shows above the display).
  bool playing = true;
  // The lever shows up, ready for a pull.
  bool levershown = true;
  // GESCHAFFT shows: the game was won.
  bool won = false;
  // "GESCHAFFT" shows in red over the yellow: it flashes while the win's star jumps.
  bool winnerred = false;
  // The hand shows over the lever's knob: a press there pulls.
  bool handshown = false;
  // A fruit lifted from the palette is on the screen, in the air or gliding home.
  bool fruitshown = false;
  // The fruit in the air follows the pointer until the left button's release.
  bool fruitdrag = false;
  // The fruit glides home to its palette cell.
  bool gliding = false;
  symbol dragfruit = 0;
  Point fruitpos;   // the lifted fruit's top-left corner
  int hometop = 0;  // the top of its palette cell
  Point grab;       // the pointer's offset into the fruit
  // The loss is under way (its own pump may serve a late clock tick).
  bool losing = false;
  // The machine has closed: whatever wait of the rules was under way returns, and nothing more
  // is played, booked or shown.
  bool closed = false;
  int wincount = 0;    // the win's star jumps so far
  int blinkcount = 0;  // the badge's blinks so far
  int starsize = 0;    // the growing star's width and height

  // What the rules show beside the reels and the lever: the grey cover over the palette, the
  // round badge, the restart button "Neues Spiel".
  bool greyed = false;
  bool badgeshown = false;
  bool restartshown = false;
  // The high-score list over the machine, and what it found of the above when it opened, for
  // its closing to give back.
  ListState list = ListState::closed;
  bool greylisted = false;
  bool badgelisted = false;
  bool restartlisted = false;

  bool stopped(int k) const { return (stopmask >> k) & 1u; }
};

// Whether symbol a is among the first ten entries of an order.
bool schon(const std::array<symbol, 11>& order, symbol a);

// The three reel orders: reel 1 in symbol order, reel 2 fruits interleaved with 6..10, reel 3
// a fixed shuffle drawn from the generator seeded with 12345678. Entry 10 repeats entry 0.
ReelOrders makeorders(Random& rng);

// One move of reel k by its step, wrapping past reelwrap to 0 (steps 3 to 7 of a reel tick).
// interval is the reel timer's interval and grows by the reel's brake while the reel has a
// stop request. Returns true when the reel comes to rest on this tick: it is slow enough
// and the window drawn on this tick showed one cell whole.
bool advancereel(Machine& m, int k, int& interval);

// The symbol a resting reel shows.
symbol restingsymbol(const Machine& m, int k);

}  // namespace trombix
