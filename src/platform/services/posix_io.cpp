/*
 * Both short write_all overloads end in the loop that takes a WriteCall; user_home stands apart,
 * trying the environment before the password database.
 */
#include "platform/services/posix_io.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace trombix {

bool write_all(int fd, std::string_view bytes) { return write_all(fd, bytes, ::write); }

bool write_all(int fd, std::string_view bytes, const WriteCall& write) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Zero sets no errno and leaves done where it was, so going on could loop forever.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    // If 4 of 10 bytes went out, the next call gets the 6 from offset 4.
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  return write_all(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> user_home() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // An account without an entry also returns 0, but leaves found null. pw_dir points into buf,
  // hence the copy.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return std::string(found->pw_dir);
  return std::nullopt;
}

}  // namespace trombix
