#include "platform/services/runtime_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/services/posix_io.h"

namespace trombix {

namespace {

std::string with_slash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A real folder (not a link to one) of this user that nobody else may enter.
bool private_folder(const std::string& dir, const RuntimePlaces& places) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && places.owned(st) && (st.st_mode & 077) == 0;
}

// Makes the folder with mode 0700 when it is missing; one of this user that was there already
// (in the user's own home) gets that mode too. False when it is not a real folder of ours.
bool make_private(const std::string& dir, const RuntimePlaces& places) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !places.owned(st)) return false;
  // A umask may have taken the owner's own rights away.
  if ((st.st_mode & 0777) != 0700 && chmod(dir.c_str(), 0700) != 0) return false;
  return private_folder(dir, places);
}

}  // namespace

RuntimePlaces RuntimePlaces::from_environment() {
  RuntimePlaces p;
  p.uid = getuid();
  p.session = env("XDG_RUNTIME_DIR");
  p.cache = env("XDG_CACHE_HOME");
  p.home = user_home().value_or("");
  return p;
}

std::optional<std::string> runtime_dir() { return runtime_dir(RuntimePlaces::from_environment()); }

std::optional<std::string> runtime_dir(const RuntimePlaces& places) {
  if (absolute(places.session) && private_folder(places.session, places)) return with_slash(places.session);
  // A fixed name in a folder everyone may write: someone else may have taken it first.
  const std::string tmp = with_slash(places.tmp) + "trombix-" + std::to_string(places.uid);
  if (mkdir(tmp.c_str(), 0700) == 0 || errno == EEXIST) {
    if (private_folder(tmp, places)) return tmp + "/";
  }
  return home_runtime_dir(places);
}

std::optional<std::string> home_runtime_dir(const RuntimePlaces& places) {
  return private_cache_dir(places, "run");
}

std::optional<std::string> private_cache_dir(const RuntimePlaces& places, std::string_view name) {
  std::string base;
  if (absolute(places.cache)) {
    base = with_slash(places.cache);
  } else if (absolute(places.home)) {
    base = with_slash(places.home) + ".cache/";
  } else {
    return std::nullopt;
  }
  // The folders above ours are the user's own and may be anything of the user's making; only
  // ours must be private.
  const std::string folder = base + "trombix/" + std::string(name);
  for (std::size_t end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  }
  if (!make_private(folder, places)) return std::nullopt;
  return folder + "/";
}

bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // Emptied only once it is known to be a file of ours, and no other name's.
  const bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1 &&
                  ftruncate(fd, 0) == 0 && write_all(fd, bytes);
  return close(fd) == 0 && ok;
}

}  // namespace trombix
