#include "highscore/list.h"

namespace trombix {

static_assert(std::tuple_size_v<decltype(Settings::liste)> == kListRows);

HighScoreList::HighScoreList() { clear(); }

bool HighScoreList::full() const { return rows_[kListRows - 1] != kEmptyEntry; }

void HighScoreList::read(const Settings& settings) {
  rows_ = settings.liste;
  end_entry();
}

void HighScoreList::write(Settings& settings) const { settings.liste = rows_; }

int HighScoreList::enter(const std::string& time) {
  end_entry();
  entryrow_ = rankentry(rows_, time);
  if (entryrow_ >= 0) {
    entrytime_ = time;
    rows_[static_cast<std::size_t>(entryrow_)] = time;
  }
  return entryrow_;
}

void HighScoreList::sign(const std::string& name) {
  if (entryrow_ < 0) return;
  rows_[static_cast<std::size_t>(entryrow_)] = entrytime_ + " " + name;
}

void HighScoreList::end_entry() {
  entryrow_ = -1;
  entrytime_.clear();
}

void HighScoreList::clear() {
  rows_.fill(std::string(kEmptyEntry));
  end_entry();
}

}  // namespace trombix
