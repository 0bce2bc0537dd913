#include "highscore/settings.h"

#include "base/text.h"
#include "highscore/ini.h"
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
}

SettingsFile SettingsFile::in_folder(FileSystem& files, std::string_view folder) {
  return SettingsFile(files, folder, InFolder{});
}

Settings SettingsFile::lesen() const {
  if (through_helper()) return settings_of(IniText(ask({"read"}, "").value_or("")));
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
  change(ini);
  // Under the lock no other write of this file is under way: a new file of a write's naming
  // beside it was left by a program ended in the middle of one.
  files_.remove_stale_siblings(inipath_);
  // Marked read-only already as it takes the name.
  return !files_.replace_file(inipath_, ini.text(), Marks::read_only);
}

namespace {

constexpr std::string_view kOn = "1";
constexpr std::string_view kOff = "0";
std::string flag(bool on) { return std::string(on ? kOn : kOff); }

// The settings as the file holds them, with nothing else in it.
std::string settings_text(const Settings& settings) {
  IniText ini("");
  set_list(ini, settings);
  set_sound(ini, settings.soundon);
  return ini.text();
}

std::string stored_text(const SettingsFile::Stored& stored) {
  return std::to_string(stored.row) + "\n" + settings_text(stored.settings);
}

}  // namespace

std::optional<std::string> SettingsFile::ask(std::vector<std::string> args, std::string_view input) const {
  // The reply is never bigger than the file it comes from, and a row on a line of its own.
  return files_.run(helper_, args, input, kIniLimit + 32);
}

std::optional<SettingsFile::Stored> SettingsFile::ask_stored(std::vector<std::string> args,
                                                             std::string_view input) const {
  const auto reply = ask(std::move(args), input);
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

std::optional<std::string> answer(SettingsFile& file, const std::vector<std::string>& args,
                                  std::string_view input) {
  const auto sound = [&]() -> std::optional<bool> {
    if (args.size() != 2 || (args[1] != kOn && args[1] != kOff)) return std::nullopt;
    return args[1] == kOn;
  };
  if (args.empty()) return std::nullopt;
  const std::string& what = args[0];
  if (what == "read" && args.size() == 1 && input.empty()) {
    return settings_text(file.lesen());
  }
  if (what == "add" && sound()) {
    const auto stored = file.add_entry(std::string(input), *sound());
    if (stored) return stored_text(*stored);
  } else if (what == "clear" && sound() && input.empty()) {
    const auto stored = file.clear_list(*sound());
    if (stored) return stored_text(*stored);
  } else if (what == "sound" && sound() && input.empty()) {
    if (file.tonsp(*sound())) return std::string();
  } else if (what == "write" && args.size() == 1) {
    if (file.schreiben(settings_of(IniText(std::string(input))))) return std::string();
  }
  return std::nullopt;
}

std::optional<SettingsFile::Stored> SettingsFile::add_entry(const std::string& entry, bool soundon) {
  if (through_helper()) return ask_stored({"add", flag(soundon)}, entry);
  Stored stored;
  const bool written = update([&](IniText& ini) {
    stored.settings = settings_of(ini);
    stored.row = rankentry(stored.settings.liste, entry.substr(0, 8));
    if (stored.row >= 0) stored.settings.liste[static_cast<std::size_t>(stored.row)] = entry;
    stored.settings.soundon = soundon;
    set_list(ini, stored.settings);
    set_sound(ini, soundon);
  });
  if (!written) return std::nullopt;
  return stored;
}

std::optional<SettingsFile::Stored> SettingsFile::clear_list(bool soundon) {
  if (through_helper()) return ask_stored({"clear", flag(soundon)}, "");
  Stored stored;
  stored.settings.soundon = soundon;
  const bool written = update([&](IniText& ini) {
    set_list(ini, stored.settings);
    set_sound(ini, soundon);
  });
  if (!written) return std::nullopt;
  return stored;
}

bool SettingsFile::schreiben(const Settings& settings) {
  if (through_helper()) return ask({"write"}, settings_text(settings)).has_value();
  return update([&](IniText& ini) {
    set_list(ini, settings);
    set_sound(ini, settings.soundon);
  });
}

bool SettingsFile::tonsp(bool soundon) {
  if (through_helper()) return ask({"sound", flag(soundon)}, "").has_value();
  return update([&](IniText& ini) { set_sound(ini, soundon); });
}

}  // namespace trombix
