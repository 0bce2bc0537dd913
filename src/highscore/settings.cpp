#include "highscore/settings.h"

#include "base/text.h"
#include "highscore/ini.h"
#include "highscore/list.h"
#include "highscore/ranking.h"

#include <algorithm>

namespace trombix {

namespace {

std::string with_slash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> absolute(std::optional<std::string> path) {
  if (path && path->front() == '/') return path;
  return std::nullopt;
}

// Older files were written in the Windows code page 1252. Its bytes 0xA0..0xFF are Latin-1;
// 0x80..0x9F hold the typographic extras, and the five it leaves unused stand for the
// control characters of the same number, as Windows itself reads them.
std::string from_cp1252(std::string_view bytes) {
  static constexpr char16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
  };
  std::string out;
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    utf8_append(out, c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
  }
  return out;
}

// An entry as text the list can show and a later write stores back: UTF-8 as it stands,
// anything else as Windows-1252. A zero byte makes no entry.
std::optional<std::string> entry_text(std::optional<std::string> bytes) {
  if (!bytes || bytes->find('\0') != std::string::npos) return std::nullopt;
  if (utf8_valid(*bytes)) return bytes;
  return from_cp1252(*bytes);
}

bool digits(std::string_view s, bool hex) {
  return !s.empty() && std::ranges::all_of(s, [hex](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  });
}

// "ton" is off only for an integer equal to zero, decimal or hexadecimal ("0x0"), with an
// optional sign; blanks around it, also inside quotes, do not count. Any other number is on,
// and so is anything that is no integer at all ("0abc", "0.0", an empty value).
bool sound_value(const std::optional<std::string>& value) {
  if (!value) return true;
  std::string_view v = *value;
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  const bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
  if (hex) v.remove_prefix(2);
  if (!digits(v, hex)) return true;
  return v.find_first_not_of('0') != std::string_view::npos;
}

std::string row_key(std::size_t row) { return "P" + std::to_string(row); }

// The lock beside the file: hidden like the new file a write starts with.
constexpr std::string_view kLockName = ".trombix.ini.lock";
// Tries for the lock while another process holds it, with a pause between two tries: about a
// second in all, short enough to wait on the player's click.
constexpr int kLockTries = 5;
constexpr int kLockPauseMs = 250;

Settings settings_of(const IniText& ini) {
  Settings settings;
  for (std::size_t row = 0; row < settings.liste.size(); ++row) {
    if (const auto entry = entry_text(ini.value("liste", row_key(row)))) settings.liste[row] = *entry;
  }
  settings.soundon = sound_value(ini.value("setup", "ton"));
  return settings;
}

void set_list(IniText& ini, const Settings& settings) {
  for (std::size_t row = 0; row < settings.liste.size(); ++row) {
    ini.set("liste", row_key(row), settings.liste[row]);
  }
}

void set_sound(IniText& ini, bool soundon) { ini.set("setup", "ton", soundon ? "1" : "0"); }

// The settings as the file holds them, with nothing else in it.
std::string settings_text(const Settings& settings) {
  IniText ini("");
  set_list(ini, settings);
  set_sound(ini, settings.soundon);
  return ini.text();
}

// The text a write leaves: the file with its other lines, unless they make it larger than a
// read takes (a hand-edited file near the bound, or rows of an older file that grew when read
// as Windows-1252); then the settings alone, each row cut to what the list shows of it, which
// is small.
std::string bounded_text(const IniText& ini) {
  std::string text = ini.text();
  if (text.size() <= kIniLimit) return text;
  Settings settings = settings_of(ini);
  HighScoreList shown;
  shown.read(settings);
  shown.write(settings);
  return settings_text(settings);
}

}  // namespace

std::array<std::string, 10> Settings::empty_list() {
  std::array<std::string, 10> list;
  list.fill(std::string(kEmptyEntry));
  return list;
}

std::string writeerror(std::string_view path) {
  return "In " + std::string(path) + " kann nicht geschrieben werden";
}

SettingsFile::SettingsFile(FileSystem& files, std::string_view shared_folder, std::string_view helper)
    : files_(files) {
  const std::string shared = with_slash(std::string(shared_folder));
  if (!helper.empty() && files_.exists(std::string(helper)) && files_.exists(shared)) {
    // The helper's file: the path only names it in messages.
    folder_ = shared;
    links_ = Links::refuse;
    helper_ = helper;
  } else if (files_.writable_folder(shared)) {
    folder_ = shared;
    links_ = Links::refuse;
  } else if (const auto data = absolute(files_.env("XDG_DATA_HOME"))) {
    folder_ = with_slash(*data) + "trombix/";
  } else if (const auto home = absolute(files_.env("HOME"))) {
    folder_ = with_slash(*home) + ".local/share/trombix/";
  }
  inipath_ = folder_ + std::string(kIniName);
  lockpath_ = folder_ + std::string(kLockName);
}

SettingsFile::SettingsFile(FileSystem& files, std::string_view folder, InFolder)
    : files_(files), folder_(with_slash(std::string(folder))), links_(Links::refuse) {
  inipath_ = folder_ + std::string(kIniName);
  lockpath_ = folder_ + std::string(kLockName);
  chain_.emplace(files_, folder_, kIniName, kIniLimit);
}

SettingsFile SettingsFile::in_folder(FileSystem& files, std::string_view folder) {
  return SettingsFile(files, folder, InFolder{});
}

Settings SettingsFile::lesen() const {
  if (through_helper()) return settings_of(IniText(ask({"read"}).value_or("")));
  if (chain_) {
    std::error_code error;
    return settings_of(IniText(chain_->read(error).value_or("")));
  }
  std::error_code error;
  return settings_of(IniText(files_.read_file(inipath_, error, kIniLimit, links_).value_or("")));
}

std::unique_ptr<FileLock> SettingsFile::lock() {
  for (int attempt = 1;; ++attempt) {
    std::error_code error;
    if (auto held = files_.try_lock(lockpath_, links_, error)) return held;
    // Only a lock another process holds is worth waiting for; a lock file that cannot be used
    // stays so.
    if (error != std::errc::operation_would_block || attempt == kLockTries) return nullptr;
    files_.pause(kLockPauseMs);
  }
}

template <typename Change>
bool SettingsFile::update(Change change) {
  refusal_.clear();
  if (chain_) return update_chain(change);
  if (!folder_.empty() && files_.make_folders(folder_)) return false;
  const auto held = lock();
  if (!held) return false;
  std::error_code error;
  // The lines kept come from this read alone, so in the shared folder nothing a planted link
  // leads to can reach the file everyone reads.
  const auto old = files_.read_file(inipath_, error, kIniLimit, links_);
  // A file that is there but cannot be read is not replaced: that would lose the list. One
  // too big to be read was never the program's own, and is replaced like no file at all.
  if (error && error != std::errc::file_too_large) return false;
  IniText ini(old.value_or(""));
  if (!change(ini)) return false;
  // Under the lock no other write of this file is under way: a new file of a write's naming
  // beside it was left by a program ended in the middle of one.
  files_.remove_stale_siblings(inipath_);
  // Marked read-only already as it takes the name.
  return !files_.replace_file(inipath_, bounded_text(ini), Marks::read_only);
}

template <typename Change>
bool SettingsFile::update_chain(Change change) {
  const auto outcome = chain_->update([&](const std::string& stored) -> std::optional<std::string> {
    IniText ini(stored);
    if (!change(ini)) return std::nullopt;
    // Every row as it reads, written again: a row an older helper stored with raw control codes
    // (or in Windows-1252) is then escaped like any other, and no one who shows the file on a
    // terminal has a code act there.
    set_list(ini, settings_of(ini));
    return bounded_text(ini);
  });
  return outcome == Generations::Outcome::written;
}

namespace {

constexpr std::string_view kOn = "1";
constexpr std::string_view kOff = "0";
std::string flag(bool on) { return std::string(on ? kOn : kOff); }

std::string stored_text(const SettingsFile::Stored& stored) {
  return std::to_string(stored.row) + "\n" + settings_text(stored.settings);
}

}  // namespace

std::optional<std::string> SettingsFile::ask(std::vector<std::string> args) const {
  // The reply is never bigger than the file it comes from, and a row on a line of its own.
  return files_.run(helper_, args, kIniLimit + 32, kHelperTimeLimit);
}

std::optional<SettingsFile::Stored> SettingsFile::ask_stored(std::vector<std::string> args) const {
  const auto reply = ask(std::move(args));
  if (!reply) return std::nullopt;
  const auto end = reply->find('\n');
  if (end == std::string::npos) return std::nullopt;
  const std::string row = reply->substr(0, end);
  Stored stored;
  if (row == "-1") {
    stored.row = -1;
  } else if (row.size() == 1 && row[0] >= '0' && row[0] <= '9') {
    stored.row = row[0] - '0';
  } else {
    return std::nullopt;
  }
  stored.settings = settings_of(IniText(reply->substr(end + 1)));
  return stored;
}

bool storable_entry(std::string_view entry) {
  if (entry.size() < 10 || entry[8] != ' ' || !entry.starts_with("00:")) return false;
  const auto seconds = entrytime(std::string(entry.substr(0, 8)));
  if (!seconds || *seconds < 1 || *seconds > 59 * 60 + 59) return false;
  const std::string_view name = entry.substr(9);
  return printable_utf8(name) && utf8_decode(name).size() <= kLongestName;
}

std::optional<Request> read_request(const std::vector<std::string>& args, std::string& why) {
  why.clear();
  if (args.empty()) {
    why = "no request";
    return std::nullopt;
  }
  Request request;
  const std::string& what = args[0];
  std::size_t count = 2;
  if (what == "read") {
    request.kind = Request::Kind::read;
    count = 1;
  } else if (what == "add") {
    request.kind = Request::Kind::add;
    count = 3;
  } else if (what == "clear") {
    request.kind = Request::Kind::clear;
  } else if (what == "sound") {
    request.kind = Request::Kind::sound;
  } else {
    why = "no such request: the requests are read, add, clear and sound";
    return std::nullopt;
  }
  if (args.size() != count) {
    why = what + " takes " + std::to_string(count - 1) + " argument" + (count == 2 ? "" : "s");
    return std::nullopt;
  }
  if (count >= 2) {
    if (args[1] != kOn && args[1] != kOff) {
      why = "the sound setting is 0 or 1";
      return std::nullopt;
    }
    request.soundon = args[1] == kOn;
  }
  if (count == 3) {
    if (!storable_entry(args[2])) {
      why =
          "an entry is a time from 00:00:01 to 00:59:59 (hh:mm:ss), a blank and a name of 1 to 22 "
          "characters of UTF-8 without control codes";
      return std::nullopt;
    }
    request.entry = args[2];
  }
  return request;
}

std::optional<std::string> answer(SettingsFile& file, const std::vector<std::string>& args,
                                  std::string& why) {
  const auto request = read_request(args, why);
  if (!request) return std::nullopt;
  std::optional<SettingsFile::Stored> stored;
  switch (request->kind) {
    case Request::Kind::read: return settings_text(file.lesen());
    case Request::Kind::add: stored = file.add_entry(request->entry, request->soundon); break;
    case Request::Kind::clear: stored = file.clear_full_list(request->soundon); break;
    case Request::Kind::sound:
      if (file.tonsp(request->soundon)) return std::string();
      break;
  }
  if (stored) return stored_text(*stored);
  why = file.refusal().empty() ? file.writeerror() : file.refusal();
  return std::nullopt;
}

std::optional<SettingsFile::Stored> SettingsFile::add_entry(const std::string& entry, bool soundon) {
  if (through_helper()) return ask_stored({"add", flag(soundon), entry});
  Stored stored;
  const bool written = update([&](IniText& ini) {
    stored.settings = settings_of(ini);
    stored.row = rankentry(stored.settings.liste, entry.substr(0, 8));
    if (stored.row >= 0) stored.settings.liste[static_cast<std::size_t>(stored.row)] = entry;
    stored.settings.soundon = soundon;
    set_list(ini, stored.settings);
    set_sound(ini, soundon);
    return true;
  });
  if (!written) return std::nullopt;
  return stored;
}

std::optional<SettingsFile::Stored> SettingsFile::clear_list(bool soundon) { return clear(soundon, false); }

std::optional<SettingsFile::Stored> SettingsFile::clear_full_list(bool soundon) {
  return clear(soundon, true);
}

std::optional<SettingsFile::Stored> SettingsFile::clear(bool soundon, bool only_full) {
  if (through_helper()) return ask_stored({"clear", flag(soundon)});
  Stored stored;
  stored.settings.soundon = soundon;
  const bool written = update([&](IniText& ini) {
    HighScoreList now;
    now.read(settings_of(ini));
    if (only_full && !now.full() && now.rows() != HighScoreList().rows()) {
      refusal_ = "the list is cleared only when all ten rows are filled";
      return false;
    }
    set_list(ini, stored.settings);
    set_sound(ini, soundon);
    return true;
  });
  if (!written) return std::nullopt;
  return stored;
}

bool SettingsFile::schreiben(const Settings& settings) {
  if (through_helper()) return false;
  return update([&](IniText& ini) {
    set_list(ini, settings);
    set_sound(ini, settings.soundon);
    return true;
  });
}

bool SettingsFile::tonsp(bool soundon) {
  if (through_helper()) return ask({"sound", flag(soundon)}).has_value();
  return update([&](IniText& ini) {
    set_sound(ini, soundon);
    return true;
  });
}

}  // namespace trombix
