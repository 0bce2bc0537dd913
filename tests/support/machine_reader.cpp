/*
 * Builds the expected pictures from the assets and compares them pixel for pixel with what the
 * machine displays. Reader prepares its reference pictures once, on construction, and its lookups
 * then only search them. The prize calculation stands apart and works on symbol numbers alone.
 */
#include "machine_reader.h"

#include <algorithm>
#include <string>

#include "platform/services/resources.h"
#include "window/imageops.h"

namespace trombix::test {

// The payout table, as the player reads it on the info page.
std::int32_t table_prize(const std::array<symbol, kReels>& r) {
  const symbol J = 10;
  const symbol a = r[0], b = r[1], c = r[2];
  if (a == J && b == J && c == J) return 150000;
  if (a == b && b == c) return 100000;
  if ((a == b && c == J) || (a == c && b == J) || (b == c && a == J)) return 40000;
  // Two tens are also a pair, so this must come before the pair test: 10, 10, 3 pays 20000, not
  // 10000.
  if ((a == J) + (b == J) + (c == J) == 2) return 20000;
  if (a == b || a == c || b == c) return 10000;
  return 0;
}

// Whether picture shows want in its top-left corner.
bool shows(const Bitmap& picture, const Bitmap& want) {
  // Whole rows are compared, so the widths must match; extra rows below want are ignored.
  if (picture.width() != want.width() || picture.height() < want.height()) return false;
  for (int y = 0; y < want.height(); ++y) {
    if (!std::equal(want.row(y), want.row(y) + want.stride(), picture.row(y))) return false;
  }
  return true;
}

bool shows_fruit(const Bitmap& cell, int top, symbol fruit) {
  Bitmap want = load_picture("o" + std::to_string(fruit));
  higru(want);
  if (cell.width() != want.width() || cell.height() < top + 100) return false;
  for (int y = 2; y < 100; ++y) {
    // Only columns 60 to 159 count; row y of the fruit is matched with row top + y of the cell.
    if (!std::equal(want.words(y) + 60, want.words(y) + 160, cell.words(top + y) + 60)) return false;
  }
  return true;
}

Bitmap strip_frame(const std::string& strip, int i, int width) {
  const Bitmap all = load_picture(strip);
  Bitmap look(width, all.height());
  for (int y = 0; y < all.height(); ++y) std::copy_n(all.words(y) + i * width, width, look.words(y));
  return look;
}

Reader::Reader() {
  for (symbol s = 1; s <= 10; ++s) {
    Bitmap cell = load_picture("o" + std::to_string(s));
    balken(cell);
    resting_[s - 1] = Bitmap(160, 120);
    mach(cell, resting_[s - 1], 0);
  }
  const Bitmap field = load_picture("fld");
  // Symbol 10 gets no bet picture, so bet() can only answer 1 to 9 for a match.
  for (symbol f = 1; f <= 9; ++f) {
    Bitmap bet = load_picture("o" + std::to_string(f));
    higru(bet);
    mischen(field, bet);
    bets_[f - 1] = bet;
  }
}

std::optional<symbol> Reader::resting(MachineProbe& f, int k) const {
  return resting(f.reelimage(k).picture());
}

std::optional<symbol> Reader::resting(const Bitmap& reel) const {
  for (symbol s = 1; s <= 10; ++s) {
    if (shows(reel, resting_[s - 1])) return s;
  }
  return std::nullopt;
}

int Reader::bet(MachineProbe& f, int k) const {
  // Visibility decides first: a hidden field counts as no bet, whatever picture it still holds.
  if (!f.innen(k).visible()) return 0;
  for (symbol s = 1; s <= 9; ++s) {
    if (f.innen(k).picture() == bets_[s - 1]) return s;
  }
  return -1;
}

}  // namespace trombix::test
