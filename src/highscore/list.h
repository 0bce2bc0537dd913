#pragma once
#include <array>
#include <string>

#include "highscore/ranking.h"
#include "highscore/settings.h"

namespace trombix {

// A name has 1 to 22 characters; with the time and the blank before it an entry has at most 31.
inline constexpr std::size_t kLongestName = 22;
inline constexpr std::size_t kLongestEntry = 8 + 1 + kLongestName;

// The high-score list: ten rows, rank 1 first, each "hh:mm:ss name" (an empty slot holds
// kEmptyEntry). While a won game's name is typed, one row is the entry row: it holds the time
// alone until the name is signed under it.
class HighScoreList {
 public:
  using Rows = std::array<std::string, kListRows>;

  HighScoreList();

  const Rows& rows() const { return rows_; }
  const std::string& row(int rank) const { return rows_[static_cast<std::size_t>(rank)]; }
  // Whether the last row holds a time of its own, that is every slot is taken.
  bool full() const;

  // The rows as read from the settings; an entry that was going on ends. A row longer than an
  // entry can be (a file not of the game's making) is cut to kLongestEntry characters: only
  // that much is shown and ranked.
  void read(const Settings& settings);
  // The rows put into the settings for a write; the other settings stay as they are.
  void write(Settings& settings) const;

  // Ranks a won game's time (see rankentry): the row it goes to becomes the entry row and shows
  // the time alone. Returns that row, or -1 when the time misses the list (nothing moves then).
  int enter(const std::string& time);
  // The entry row, -1 while no entry goes on.
  int entryrow() const { return entryrow_; }
  // Writes the time and name on the entry row, the name cut to kLongestName characters;
  // signing again replaces the name.
  void sign(const std::string& name);
  // Ends an entry without taking anything back: the rows stay as they are.
  void end_entry();

  // Every row empty again.
  void clear();

 private:
  Rows rows_;
  int entryrow_ = -1;
  std::string entrytime_;
};

}  // namespace trombix
