#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trombix {

// Whether what lstat or fstat found belongs to this user. Tests put their own check in, as root
// owns what it likes.
using OwnerCheck = std::function<bool(const struct stat&)>;

// Where the private runtime folder may be, and how a folder found there is judged ours.
struct RuntimePlaces {
  std::string session;  // $XDG_RUNTIME_DIR; used only when absolute
  std::string tmp = "/tmp/";
  std::string cache;  // $XDG_CACHE_HOME; used only when absolute
  std::string home;   // $HOME, or the home folder of the user's account
  uid_t uid = 0;
  // Empty: what uid owns.
  OwnerCheck ours;

  static RuntimePlaces from_environment();
  bool owned(const struct stat& st) const { return ours ? ours(st) : st.st_uid == uid; }
};

// The user's private folder for files that live as long as the program runs, used only when it
// is a real folder of this user with mode 0700 (no link, so no planted link can redirect a file
// there): the session's $XDG_RUNTIME_DIR, else tmp/trombix-<uid> (made when missing), else, when
// that name is taken by someone or something else, home_runtime_dir(). Empty when none can be
// had. Ends with a separator.
std::optional<std::string> runtime_dir();
std::optional<std::string> runtime_dir(const RuntimePlaces& places);

// The private folder under the user's home that stands in for a runtime folder that is not to
// be had: $XDG_CACHE_HOME/trombix/run/ or ~/.cache/trombix/run/, made with mode 0700. Empty
// when it is not a real folder of this user. Ends with a separator.
std::optional<std::string> home_runtime_dir(const RuntimePlaces& places);

// The private folder of that name among the program's caches: $XDG_CACHE_HOME/trombix/<name>/
// or ~/.cache/trombix/<name>/, made with mode 0700. Empty when it is not a real folder of this
// user. Ends with a separator.
std::optional<std::string> private_cache_dir(const RuntimePlaces& places, std::string_view name);

// Writes bytes to path, replacing a file of that name. Never follows a link at path, and
// refuses, without waiting, anything there that is not a plain file of its own (a named pipe
// would keep the open waiting for a reader).
bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace trombix
