/*
 * Keeps the high-score rows in memory and carries them to and from the settings. enter ranks a
 * time and claims a row for it, and sign then adds the name. Between the two calls entryrow_ and
 * entrytime_ hold the entry, until end_entry drops them.
 */
#include "highscore/list.h"

#include "base/text.h"

namespace trombix {

static_assert(std::tuple_size_v<decltype(Settings::liste)> == kListRows);

namespace {

// The first n characters of s (all of it when it has fewer).
std::string first_characters(const std::string& s, std::size_t n) {
  // end counts bytes but moves on by whole characters, so a cut never splits one.
  std::size_t end = 0;
  for (std::size_t k = 0; k < n && end < s.size(); ++k) end += utf8_length_at(s, end);
  return s.substr(0, end);
}

}  // namespace

HighScoreList::HighScoreList() { clear(); }

bool HighScoreList::full() const { return rows_[kListRows - 1] != kEmptyEntry; }

void HighScoreList::read(const Settings& settings) {
  for (int i = 0; i < kListRows; ++i)
    rows_[static_cast<std::size_t>(i)] =
        first_characters(settings.liste[static_cast<std::size_t>(i)], kLongestEntry);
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
  // Built from entrytime_, not from the row's text, so signing twice does not append a second
  // name.
  rows_[static_cast<std::size_t>(entryrow_)] = entrytime_ + " " + first_characters(name, kLongestName);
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
