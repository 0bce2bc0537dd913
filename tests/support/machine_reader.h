#pragma once
// What the machine shows, read back from its pictures against the asset pictures, and what
// it should pay by the table the player reads on the info page: the tests' own ledger, apart
// from the rules' state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine_probe.h"

namespace trombix::test {

// The payout table, as the player reads it on the info page.
std::int32_t table_prize(const std::array<symbol, kReels>& r);

// Whether picture shows want in its top-left corner.
bool shows(const Bitmap& picture, const Bitmap& want);

// Whether a picture of a palette cell (a lifted fruit, the palette from row top on) shows fruit
// as the palette does: the fruit's picture with its ground taken away, below the caption and
// above the separator.
bool shows_fruit(const Bitmap& cell, int top, symbol fruit);

// Frame i (from 0) of a picture button's strip: the button's look in one of its states.
Bitmap strip_frame(const std::string& strip, int i, int width);

class Reader {
 public:
  Reader();
  // The symbol reel k rests on, none when its picture shows no symbol whole.
  std::optional<symbol> resting(MachineProbe& f, int k) const;
  // The symbol a picture of a reel window shows at rest (as the window shows the reel).
  std::optional<symbol> resting(const Bitmap& reel) const;
  // The fruit bet on field k as it shows, 0 for none; -1 for a picture that is no bet.
  int bet(MachineProbe& f, int k) const;

 private:
  std::array<Bitmap, 10> resting_;
  std::array<Bitmap, 9> bets_;
};

}  // namespace trombix::test
