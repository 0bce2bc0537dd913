/*
 * Holds the session's folder and the /tmp fallback to the same check before either is used; the
 * file writer is independent of that choice.
 */
#include "services/runtime_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "services/posix_io.h"

namespace trombix {

namespace {

bool private_folder(const std::string& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return false;
  // No group or other bit may be set: 0700 & 077 is 0, but 0750 leaves 050.
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::optional<std::string> runtime_dir() {
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/' && private_folder(xdg)) {
    std::string dir = xdg;
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  const std::string dir = "/tmp/trombix-" + std::to_string(getuid());
  // An existing folder is accepted here because the check below decides whether it is usable.
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!private_folder(dir)) return std::nullopt;
  return dir + "/";
}

bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Mode 0600 applies only on creation; an existing file keeps its permissions.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (!write_all(fd, bytes)) {
    close(fd);
    return false;
  }
  // close can report a late write error, so its result counts.
  return close(fd) == 0;
}

}  // namespace trombix
