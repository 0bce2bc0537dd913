#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trombix {

// An empty slot of the high-score list, and what every row holds until a time is stored.
inline constexpr std::string_view kEmptyEntry = "00:00:00 ZEM-Software";
// The folder the players of a machine share, when the installation made it writable for them.
inline constexpr std::string_view kSharedFolder = "/var/games/trombix/";
inline constexpr std::string_view kIniName = "trombix.ini";
// The largest file that is read. The program's own file is a few hundred bytes; anything much
// bigger was not written by it and is not worth the time and memory it would take.
inline constexpr std::size_t kIniLimit = std::size_t{1} << 20;

// What the program keeps between runs: the ten best times, rank 1 first, each "hh:mm:ss name",
// and whether sound is on.
struct Settings {
  std::array<std::string, 10> liste = empty_list();
  bool soundon = true;

  static std::array<std::string, 10> empty_list();
};

// "In <path> kann nicht geschrieben werden": the text shown when the file cannot be written.
std::string writeerror(std::string_view path);

// The settings and high-score file "trombix.ini", section "liste" with the keys P0 (rank 1) to
// P9 and section "setup" with the key "ton".
//
// It lives in the shared folder when that exists and this player may write there, otherwise
// in $XDG_DATA_HOME/trombix/ or, without that, ~/.local/share/trombix/; the folder is made at
// the first write. A variable that does not hold an absolute path counts as unset. With no
// home at all the bare name is used, that is the file in the current folder.
//
// The shared folder is written by other players too: there a link or a file of more than one
// name in the file's place reads as no file, and a write replaces it by a file of its own. In
// the player's own folder links are followed.
//
// Every write replaces the whole file in one step, keeping the lines of a hand-edited file it
// does not own (an oversized one is replaced by a fresh file); a refused write leaves the old
// file exactly as it was.
class SettingsFile {
 public:
  // The place is chosen once, here.
  explicit SettingsFile(FileSystem& files, std::string_view shared_folder = kSharedFolder);

  const std::string& inipath() const { return inipath_; }

  // Never fails: a missing, unreadable or oversized file (more than kIniLimit bytes), a missing
  // section or key, or an entry holding a zero byte gives the default. An entry that is not
  // UTF-8 comes from an older file in Windows-1252 and is read as such.
  Settings lesen() const;
  // Stores the whole list and the sound setting. False when the system refused; the old file is
  // then untouched and the caller shows writeerror().
  bool schreiben(const Settings& settings);
  // Stores only the sound setting; the list on disk stays as it is.
  bool tonsp(bool soundon);

  std::string writeerror() const { return trombix::writeerror(inipath_); }

 private:
  template <typename Change>
  bool update(Change change);

  FileSystem& files_;
  std::string folder_;  // where the file lives, with a trailing "/"; empty for the bare name
  std::string inipath_;
  Links links_ = Links::follow;
};

}  // namespace trombix
