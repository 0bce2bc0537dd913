#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "highscore/generations.h"
#include "platform/files.h"

namespace trombix {

// An empty slot of the high-score list, and what every row holds until a time is stored.
inline constexpr std::string_view kEmptyEntry = "00:00:00 ZEM-Software";
// The folder the players of a machine share, when the installation made it writable for them.
inline constexpr std::string_view kSharedFolder = "/var/games/trombix/";
inline constexpr std::string_view kIniName = "trombix.ini";
// The program an installation gives to read and write the file in the shared folder; it runs
// with the group games, which alone may enter the folder, the game itself as the player alone.
inline constexpr std::string_view kListHelper = "/usr/libexec/trombix/trombix-list";
// How long the game waits for the helper's answer before it gives up and ends it. The helper
// itself gives up after Generations::kPatience.
inline constexpr std::chrono::milliseconds kHelperTimeLimit{4000};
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

// Whether entry is one a won game stores: a time from 00:00:01 to 00:59:59 as "hh:mm:ss" (the
// clock ends the game at one hour; 00:00:00 is the empty row), one blank, and a name of 1 to 22
// characters of UTF-8 without a control code.
bool storable_entry(std::string_view entry);

// The settings and high-score file "trombix.ini", section "liste" with the keys P0 (rank 1) to
// P9 and section "setup" with the key "ton".
//
// It lives in the shared folder when that exists and has a helper (see below), or when this
// player may write there himself, otherwise
// in $XDG_DATA_HOME/trombix/ or, without that, ~/.local/share/trombix/; the folder is made at
// the first write. A variable that does not hold an absolute path counts as unset. With no
// home at all the bare name is used, that is the file in the current folder.
//
// The shared folder is written by other players too: there a link or a file of more than one
// name in the file's place reads as no file, and a write replaces it by a file of its own. In
// the player's own folder links are followed.
//
// Every write replaces the whole file in one step, keeping the lines of a hand-edited file it
// does not own (an oversized one is replaced by a fresh file, and lines that would make the
// file larger than a read takes are left out); a refused write leaves the old file exactly as
// it was. The new file is read-only before it takes the name, so the file keeps
// its mark however the program ends, and a write removes what one cut short left beside it.
//
// Players sharing the folder write the same file, and each read it when the program started:
// a write therefore holds the lock file ".trombix.ini.lock" beside the file across reading and
// writing, reads the file again under it and makes this player's change to what is stored now,
// so that what others stored meanwhile survives. The lock is never waited for without bound:
// while another process holds it the write tries a few times within about a second and is then
// refused.
//
// Where the installation made the shared folder the games group's own, the player cannot
// write there: a helper program at a fixed path does each read or write for him (see answer()).
// The game then only gives it the request and takes its reply, within kHelperTimeLimit. The
// helper keeps the file as a chain of generations (see Generations), so that no player, whatever
// he does to his own helper, can hold up or undo another's write; no lock is taken there.
class SettingsFile {
 public:
  // What a write left in the file: the list as stored now, and the row a new entry took in it
  // (-1 for none).
  struct Stored {
    Settings settings;
    int row = -1;
  };

  // The place is chosen once, here. shared_folder is the machine-wide folder (kSharedFolder, or
  // a stand-in for tests). With a helper given, the shared folder is used through it when both
  // the folder and the helper are there.
  SettingsFile(FileSystem& files, std::string_view shared_folder, std::string_view helper = {});
  // The file in this folder, with no other place to fall back on and no helper: the helper's
  // own view of the shared folder, kept as a chain of generations.
  static SettingsFile in_folder(FileSystem& files, std::string_view folder);

  // Whether the reads and writes go through the helper.
  bool through_helper() const { return !helper_.empty(); }

  const std::string& inipath() const { return inipath_; }
  const std::string& lockpath() const { return lockpath_; }

  // Never fails: a missing, unreadable or oversized file (more than kIniLimit bytes), a missing
  // section or key, or an entry holding a zero byte gives the default. An entry that is not
  // UTF-8 comes from an older file in Windows-1252 and is read as such.
  Settings lesen() const;

  // The writes. Each is refused (false or nothing) when the system refuses it or the lock stays
  // taken; the old file is then untouched and the caller shows writeerror().
  //
  // Ranks a won game's entry ("hh:mm:ss name") into the list as stored now, as rankentry
  // does, and stores the list with the sound setting.
  std::optional<Stored> add_entry(const std::string& entry, bool soundon);
  // Empties the list and stores the sound setting.
  std::optional<Stored> clear_list(bool soundon);
  // The same, as the game offers it: only when the list as stored now is full (or already
  // empty, which then stays as it is); refused otherwise.
  std::optional<Stored> clear_full_list(bool soundon);
  // Stores only the sound setting; the list on disk stays as it is.
  bool tonsp(bool soundon);
  // Stores this whole list, in place of what is stored, and the sound setting. Never through
  // the helper, which takes no whole list from anyone.
  bool schreiben(const Settings& settings);

  // Why the last write was refused, for the helper to say; empty when it was not refused.
  const std::string& refusal() const { return refusal_; }

  std::string writeerror() const { return trombix::writeerror(inipath_); }

 private:
  struct InFolder {};
  SettingsFile(FileSystem& files, std::string_view folder, InFolder);

  // change(ini) makes the change; false refuses it (refusal() then says why).
  template <typename Change>
  bool update(Change change);
  template <typename Change>
  bool update_chain(Change change);
  // The helper's reply to this request; empty when it refused or could not be asked.
  std::optional<std::string> ask(std::vector<std::string> args) const;
  std::optional<Stored> ask_stored(std::vector<std::string> args) const;
  // Empties the list, with only_full refused unless it is full or empty already.
  std::optional<Stored> clear(bool soundon, bool only_full);
  // The lock, tried a few times; empty when it stays taken or cannot be had at all.
  std::unique_ptr<FileLock> lock();

  FileSystem& files_;
  std::string folder_;  // where the file lives, with a trailing "/"; empty for the bare name
  std::string inipath_;
  std::string lockpath_;
  Links links_ = Links::follow;
  std::string helper_;                // empty when the file is used directly
  std::optional<Generations> chain_;  // the helper's own view of the shared folder
  std::string refusal_;
};

// A request to the helper, as its arguments give it. It reads nothing else: each is whole as
// it starts, so a caller that ends meanwhile cannot leave half a request.
//   read             the settings as stored
//   add 0|1 ENTRY    ranks ENTRY (see storable_entry) into the list as stored now and stores
//                    the sound setting; answers the row it took ("-1" for none) on a line of
//                    its own, then the settings as stored
//   clear 0|1        clear_full_list; answers as add does
//   sound 0|1        stores only the sound setting
struct Request {
  enum class Kind { read, add, clear, sound };
  Kind kind = Kind::read;
  bool soundon = true;
  std::string entry;
};
// The request, or nothing with why saying what is wrong with it.
std::optional<Request> read_request(const std::vector<std::string>& args, std::string& why);

// The helper's side of a request: its reply for standard output, or nothing when it refuses,
// and then why says why (for standard error). A refused request changes nothing.
std::optional<std::string> answer(SettingsFile& file, const std::vector<std::string>& args, std::string& why);

}  // namespace trombix
