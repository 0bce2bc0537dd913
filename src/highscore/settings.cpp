#include "highscore/settings.h"

#include "highscore/ini.h"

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

// Whether bytes are well-formed UTF-8 without a zero byte: text the list can show and that a
// later write stores back unchanged.
bool usable_text(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    std::size_t more = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, cp = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (bytes.size() - i <= more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// "ton" as an integer: an optional sign and digits, anything after them ignored. Zero is off;
// any other number is on, and so is a value that is no number at all.
bool sound_value(const std::optional<std::string>& value) {
  if (!value) return true;
  std::string_view v = *value;
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  if (v.empty() || v.front() < '0' || v.front() > '9') return true;
  for (const char c : v) {
    if (c < '0' || c > '9') break;
    if (c != '0') return true;
  }
  return false;
}

std::string row_key(std::size_t row) { return "P" + std::to_string(row); }

}  // namespace

std::array<std::string, 10> Settings::empty_list() {
  std::array<std::string, 10> list;
  list.fill(std::string(kEmptyEntry));
  return list;
}

std::string writeerror(std::string_view path) {
  return "In " + std::string(path) + " kann nicht geschrieben werden";
}

SettingsFile::SettingsFile(FileSystem& files, std::string_view shared_folder) : files_(files) {
  const std::string shared = with_slash(std::string(shared_folder));
  if (files_.writable_folder(shared)) {
    folder_ = shared;
  } else if (const auto data = absolute(files_.env("XDG_DATA_HOME"))) {
    folder_ = with_slash(*data) + "trombix/";
  } else if (const auto home = absolute(files_.env("HOME"))) {
    folder_ = with_slash(*home) + ".local/share/trombix/";
  }
  inipath_ = folder_ + std::string(kIniName);
}

Settings SettingsFile::lesen() const {
  std::error_code error;
  const IniText ini(files_.read_file(inipath_, error).value_or(""));
  Settings settings;
  for (std::size_t row = 0; row < settings.liste.size(); ++row) {
    const auto entry = ini.value("liste", row_key(row));
    if (entry && usable_text(*entry)) settings.liste[row] = *entry;
  }
  settings.soundon = sound_value(ini.value("setup", "ton"));
  return settings;
}

template <typename Change>
bool SettingsFile::update(Change change) {
  std::error_code error;
  const auto old = files_.read_file(inipath_, error);
  // A file that is there but cannot be read is not replaced: that would lose the list.
  if (error) return false;
  IniText ini(old.value_or(""));
  change(ini);
  if (!folder_.empty() && files_.make_folders(folder_)) return false;
  if (files_.replace_file(inipath_, ini.text())) return false;
  files_.set_marks(inipath_);
  return true;
}

bool SettingsFile::schreiben(const Settings& settings) {
  return update([&](IniText& ini) {
    for (std::size_t row = 0; row < settings.liste.size(); ++row) {
      ini.set("liste", row_key(row), settings.liste[row]);
    }
    ini.set("setup", "ton", settings.soundon ? "1" : "0");
  });
}

bool SettingsFile::tonsp(bool soundon) {
  return update([&](IniText& ini) { ini.set("setup", "ton", soundon ? "1" : "0"); });
}

}  // namespace trombix
