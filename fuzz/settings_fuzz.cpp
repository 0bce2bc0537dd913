// Any bytes as the content of trombix.ini, read as the game reads it at start. On every input:
// nothing crashes (the sanitizers watch), the list read has ten rows the game can show and rank
// a winning time into, and each write (the whole list, the sound alone, a won game, a cleared
// list) reads back as the list and sound setting it stored. The same bytes also go through the
// UTF-8 decoder, and, cut at zero bytes into arguments, to the list helper as its request, on the
// file as the helper keeps it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "highscore/list.h"
#include "highscore/ranking.h"
#include "highscore/settings.h"
#include "memory_files.h"

namespace {

using namespace trombix;
using Rows = HighScoreList::Rows;

[[noreturn]] void fail(const char* what, int line) {
  std::fprintf(stderr, "settings_fuzz.cpp:%d: property broken: %s\n", line, what);
  std::abort();
}

#define REQUIRE(condition)                        \
  do {                                            \
    if (!(condition)) fail(#condition, __LINE__); \
  } while (false)

// A time that ranks: on the list, 00:00:00 is an empty slot, not a time.
std::optional<int> ranking_time(const std::string& entry) {
  const auto t = entrytime(entry);
  if (t && *t == 0) return std::nullopt;
  return t;
}

std::string clock_text(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// The first n characters of s, all of it when it has fewer.
std::string first_characters(const std::string& s, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t k = 0; k < n && end < s.size(); ++k) end += utf8_length_at(s, end);
  return s.substr(0, end);
}

// Every row read is text the list window can draw and a write can store: UTF-8, no zero byte.
// The window shows each as it starts, at most an entry's length of it.
void require_showable(const Rows& rows) {
  HighScoreList shown;
  Settings read;
  read.liste = rows;
  shown.read(read);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    REQUIRE(utf8_valid(rows[i]));
    REQUIRE(rows[i].find('\0') == std::string::npos);
    REQUIRE(rows[i].starts_with(shown.rows()[i]));
    REQUIRE(utf8_decode(shown.rows()[i]).size() == std::min(utf8_decode(rows[i]).size(), kLongestEntry));
  }
}

void require_same(const Settings& a, const Settings& b) {
  REQUIRE(a.liste == b.liste);
  REQUIRE(a.soundon == b.soundon);
}

// A winning time goes to the first row that is slower, empty or no time at all; every row above
// it holds a time as fast or faster; the rows below move down one and the last falls off. When
// ten faster or equal times fill the list, nothing moves.
void require_ranks(const Rows& read_rows, int seconds) {
  const std::string time = clock_text(seconds);
  HighScoreList list;
  Settings read;
  read.liste = read_rows;
  list.read(read);
  const Rows rows = list.rows();
  const int row = list.enter(time);
  REQUIRE(row >= -1 && row < kListRows);
  const int expected_stop = row < 0 ? kListRows : row;
  for (int i = 0; i < expected_stop; ++i) {
    const auto above = ranking_time(rows[static_cast<std::size_t>(i)]);
    REQUIRE(above && *above <= seconds);
    REQUIRE(list.row(i) == rows[static_cast<std::size_t>(i)]);
  }
  if (row < 0) {
    REQUIRE(list.rows() == rows);
    REQUIRE(list.entryrow() == -1);
    return;
  }
  const auto beaten = ranking_time(rows[static_cast<std::size_t>(row)]);
  REQUIRE(!beaten || *beaten > seconds);
  REQUIRE(list.entryrow() == row);
  REQUIRE(list.row(row) == time);
  for (int i = row + 1; i < kListRows; ++i) REQUIRE(list.row(i) == rows[static_cast<std::size_t>(i - 1)]);
  list.sign("Probe");
  REQUIRE(list.row(row) == time + " Probe");
}

// What follows the first eight characters and a blank after them, in whole characters as a
// name typed into the list is; for a row with a time, what follows the time.
std::string name_of(const std::string& row) {
  std::size_t at = 0;
  for (int chars = 0; chars < 8 && at < row.size(); ++chars) at += utf8_length_at(row, at);
  if (at < row.size() && row[at] == ' ') ++at;
  return row.substr(at);
}

// A won game as the game stores it: the entry as the list window signs it, ranked into the list
// stored now at the row the window ranks it to, shown afterwards as the window had it, and read
// back as written. Returns the entry.
std::string require_stored_entry(SettingsFile& file, const std::string& time, const std::string& name,
                                 bool soundon) {
  HighScoreList model;
  model.read(file.lesen());
  const int row = model.enter(time);
  const std::string entry = time + " " + first_characters(name, kLongestName);
  if (row >= 0) {
    model.sign(name);
    REQUIRE(model.row(row) == entry);
  }
  const auto stored = file.add_entry(entry, soundon);
  REQUIRE(stored);
  REQUIRE(stored->row == row);
  REQUIRE(stored->settings.soundon == soundon);
  HighScoreList shown;
  shown.read(stored->settings);
  REQUIRE(shown.rows() == model.rows());
  require_same(file.lesen(), stored->settings);
  return row >= 0 ? entry : std::string();
}

// The list the game builds from the times and names read, each won game stored in the order of
// the rows into a cleared list. Its rows are times or the empty entry, fastest first, equal
// times in the order they were entered.
void require_replay(SettingsFile& file, const Rows& rows, bool soundon) {
  const auto cleared = file.clear_list(soundon);
  REQUIRE(cleared);
  REQUIRE(cleared->row == -1);
  REQUIRE(cleared->settings.liste == Settings::empty_list());
  require_same(file.lesen(), cleared->settings);

  struct Entry {
    int seconds;
    std::string text;
  };
  std::vector<Entry> entries;
  for (const auto& row : rows) {
    const auto seconds = ranking_time(row);
    if (!seconds) continue;
    const std::string entry = require_stored_entry(file, row.substr(0, 8), name_of(row), soundon);
    REQUIRE(!entry.empty());
    entries.push_back({*seconds, entry});
  }
  std::ranges::stable_sort(entries, {}, &Entry::seconds);
  Rows expected = Settings::empty_list();
  for (std::size_t i = 0; i < entries.size(); ++i) expected[i] = entries[i].text;
  const Settings stored = file.lesen();
  REQUIRE(stored.liste == expected);
  for (const auto& row : stored.liste) REQUIRE(row == kEmptyEntry || ranking_time(row));
}

// The decoder takes every byte once: each step is a character or an ill-formed piece, what it
// keeps encodes back to well-formed UTF-8, and the text is well-formed exactly when nothing was
// left out.
void require_decoded(std::string_view bytes) {
  std::size_t at = 0;
  std::size_t pieces = 0;
  while (at < bytes.size()) {
    const std::size_t n = utf8_length_at(bytes, at);
    REQUIRE(n >= 1 && n <= 4 && at + n <= bytes.size());
    at += n;
    ++pieces;
  }
  std::string again;
  const std::u32string chars = utf8_decode(bytes);
  for (const char32_t c : chars) {
    REQUIRE(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF));
    utf8_append(again, c);
  }
  REQUIRE(utf8_valid(again));
  REQUIRE(utf8_valid(bytes) == (again == bytes));
  REQUIRE(utf8_valid(bytes) == (chars.size() == pieces));
  if (printable_utf8(bytes)) REQUIRE(std::ranges::none_of(chars, control_code));
}

// The bytes as the helper's arguments. What it takes is a request of the game's; what it refuses
// it says why and leaves every file as it was; what it stores is bounded and holds no raw
// control code, and a stored entry is in the list.
void require_helper_answers(std::string_view bytes, const std::string& file_text) {
  std::vector<std::string> args;
  for (std::size_t start = 0;;) {
    const auto end = bytes.find('\0', start);
    args.emplace_back(bytes.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  fuzz::MemoryFiles files;
  const std::string folder = "/var/games/trombix/";
  files.files[folder + "trombix.ini"] = file_text;
  SettingsFile file = SettingsFile::in_folder(files, folder);
  const auto before = files.files;
  std::string why;
  const auto request = read_request(args, why);
  REQUIRE(request.has_value() == why.empty());
  if (request && request->kind == Request::Kind::add) REQUIRE(storable_entry(request->entry));
  const auto reply = answer(file, args, why);
  if (!request) REQUIRE(!reply);
  if (!reply) {
    REQUIRE(!why.empty());
    REQUIRE(files.files == before);
    return;
  }
  for (const auto& [path, text] : files.files) {
    REQUIRE(text.size() <= kIniLimit);
    // Not written, or the older file as the chain started from it, kept as the sign that it did.
    if (path == folder + "trombix.ini" && text == file_text) continue;
    if (path.starts_with(folder + ".trombix.ini.old-0-")) continue;
    for (const char c : text) REQUIRE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f));
    REQUIRE(std::ranges::none_of(utf8_decode(text), [](char32_t c) { return c >= 0x80 && c <= 0x9F; }));
  }
  if (request->kind == Request::Kind::add) {
    const auto lines = reply->substr(0, reply->find('\n'));
    const Settings now = file.lesen();
    if (lines != "-1") REQUIRE(std::ranges::find(now.liste, request->entry) != now.liste.end());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFiles files;
  SettingsFile file(files, kSharedFolder);
  files.files[file.inipath()] = std::string(reinterpret_cast<const char*>(data), size);

  const Settings read = file.lesen();
  require_showable(read.liste);

  // Times around each row's own, and the ends of the clock.
  constexpr int kSlowest = 99 * 3600 + 59 * 60 + 59;
  std::vector<int> probes = {1, kSlowest};
  for (const auto& row : read.liste) {
    if (const auto t = ranking_time(row)) {
      probes.push_back(*t);
      probes.push_back(*t + 1);
      if (*t > 1) probes.push_back(*t - 1);
    }
  }
  for (const int seconds : probes) require_ranks(read.liste, std::min(seconds, kSlowest));

  // What is written reads back, also into a file made by hand.
  REQUIRE(file.schreiben(read));
  require_same(file.lesen(), read);

  // Switching sound leaves the list on disk as it is.
  REQUIRE(file.tonsp(!read.soundon));
  const Settings toggled = file.lesen();
  REQUIRE(toggled.liste == read.liste);
  REQUIRE(toggled.soundon == !read.soundon);

  // A won game stored into the hand-made file, as fast as the last time read: it ranks below it.
  int last = 1;
  for (const auto& row : read.liste) last = ranking_time(row).value_or(last);
  require_stored_entry(file, clock_text(last), name_of(read.liste[0]), read.soundon);

  require_replay(file, read.liste, read.soundon);

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  require_decoded(bytes);
  // An older helper's file, with raw control codes in a name.
  require_helper_answers(bytes,
                         "[liste]\nP0=00:10:00 S\x1b\xc2\x9b"
                         "d\n");
  return 0;
}
