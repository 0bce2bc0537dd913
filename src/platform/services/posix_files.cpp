#include "platform/services/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/services/posix_io.h"

namespace trombix {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// The folder that holds path ("." for a bare name) and the name inside it.
std::pair<std::string, std::string> split_path(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Whether the open file is a regular one that has no other name than the one it was opened by.
// Opened without following a link, that makes it the folder's own: a hard link planted in a
// shared folder to a file of someone else's has two names.
bool sole_regular_file(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_nlink == 1; }

// Applies change to the permission bits of the regular file at path, not following a link: in
// a folder shared with other players a planted link must not let us change their target.
template <typename Change>
void change_mode(const std::string& path, Change change) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) == 0 && sole_regular_file(st)) {
    (void)fchmod(fd, change(st.st_mode & 07777));
  }
  close(fd);
}

// Whether s is what mkostemp puts in place of "XXXXXX": six ASCII letters or digits.
bool temp_suffix(std::string_view s) {
  return s.size() == 6 && std::ranges::all_of(s, [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// The lock lasts as long as the open file: closing it gives the lock up.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : fd_(fd) {}
  ~PosixFileLock() override { close(fd_); }
  PosixFileLock(const PosixFileLock&) = delete;
  PosixFileLock& operator=(const PosixFileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> PosixFileSystem::read_file(const std::string& path, std::error_code& error,
                                                      std::size_t limit, Links links) {
  error.clear();
  const bool refuse = links == Links::refuse;
  // Non-blocking, so that a pipe put in the file's place cannot hang the program.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    // O_NOFOLLOW refuses a link with ELOOP: that is no file of this folder's own.
    if (errno != ENOENT && !(refuse && errno == ELOOP)) error = last_error();
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = last_error();
    close(fd);
    return std::nullopt;
  }
  if (refuse && !sole_regular_file(st)) {
    close(fd);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error =
        std::make_error_code(S_ISDIR(st.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    close(fd);
    return std::nullopt;
  }
  const auto too_large = [&] {
    error = std::make_error_code(std::errc::file_too_large);
    close(fd);
    return std::nullopt;
  };
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return too_large();
  // The size is only a hint: the file may grow meanwhile. One byte beyond the limit tells.
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const std::size_t room = limit + 1 - bytes.size();
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = last_error();
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > limit) return too_large();
  }
  close(fd);
  return bytes;
}

ReplaceCalls ReplaceCalls::real() {
  return {
      .mkostemp = ::mkostemp,
      .write = ::write,
      .fchmod = ::fchmod,
      .fsync = ::fsync,
      .close = ::close,
      .rename = ::rename,
      .unlink = ::unlink,
      .open_folder = [](const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
  };
}

std::error_code PosixFileSystem::replace_file(const std::string& path, std::string_view bytes, Marks marks) {
  const auto [folder, name] = split_path(path);
  // The new file starts beside the old one, so the rename stays on one file system. It is made
  // new (exclusively, as mkostemp does), so no link planted under its name is ever followed;
  // the rename replaces a link in the file's place, not what it leads to.
  std::string temp = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
  const int fd = calls_.mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return last_error();
  std::error_code error;
  // The final mode before the rename: the name never stands on a file without its mark.
  const mode_t mode = marks == Marks::read_only ? 0444 : 0644;
  if (!write_all(fd, bytes, calls_.write) || calls_.fchmod(fd, mode) != 0 || calls_.fsync(fd) != 0) {
    error = last_error();
  }
  if (calls_.close(fd) != 0 && !error) error = last_error();
  if (!error && calls_.rename(temp.c_str(), path.c_str()) != 0) error = last_error();
  if (error) {
    calls_.unlink(temp.c_str());
    return error;
  }
  // Make the new name itself durable; the content is safe already, so a failure here is no
  // reason to report the write as failed.
  const int dir = calls_.open_folder(folder.c_str());
  if (dir >= 0) {
    (void)calls_.fsync(dir);
    calls_.close(dir);
  }
  return {};
}

void PosixFileSystem::remove_stale_siblings(const std::string& path) {
  const auto [folder, name] = split_path(path);
  const std::string prefix = "." + name + ".";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view found = entry->d_name;
    if (!found.starts_with(prefix) || !temp_suffix(found.substr(prefix.size()))) continue;
    struct stat st {};
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      (void)unlinkat(dir_fd, entry->d_name, 0);
    }
  }
  closedir(dir);
}

bool PosixFileSystem::exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

std::error_code PosixFileSystem::make_folders(const std::string& path) {
  if (path.empty()) return std::make_error_code(std::errc::invalid_argument);
  std::size_t end = 0;
  while (end != std::string::npos) {
    end = path.find('/', end + 1);
    const std::string part = path.substr(0, end);
    if (part.empty() || part == "/") continue;
    if (mkdir(part.c_str(), 0700) == 0) continue;
    if (errno != EEXIST) return last_error();
    struct stat st {};
    if (stat(part.c_str(), &st) != 0) return last_error();
    if (!S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}

bool PosixFileSystem::writable_folder(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // With the effective ids: those are the ones the write itself will use (a game installed
  // with the group games set writes with that group).
  return faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void PosixFileSystem::set_marks(const std::string& path) {
  change_mode(path, [](mode_t mode) { return mode & ~mode_t{0222}; });
}

void PosixFileSystem::clear_marks(const std::string& path) {
  change_mode(path, [](mode_t mode) { return mode | S_IWUSR; });
}

std::unique_ptr<FileLock> PosixFileSystem::try_lock(const std::string& path, Links links,
                                                    std::error_code& error) {
  error.clear();
  const bool refuse = links == Links::refuse;
  // Reading is all flock needs, and lets a player lock a file another player made. Non-blocking,
  // so that a pipe in the file's place cannot hang the program.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuse ? O_NOFOLLOW : 0);
  // Made exclusively, so no link in its place is followed to make a file elsewhere.
  bool made = true;
  const auto lock_mode = static_cast<mode_t>(lock_mode_);
  int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, lock_mode);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = open(path.c_str(), flags);
  }
  if (fd < 0) {
    error = last_error();
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    error = last_error();
  } else if (refuse ? !sole_regular_file(st) : !S_ISREG(st.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
  } else if ((made || (st.st_uid == geteuid() && (st.st_mode & 0777 & ~lock_mode) != 0)) &&
             fchmod(fd, lock_mode) != 0) {
    error = last_error();
  } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = last_error();
  }
  if (error) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFileLock>(fd);
}

void PosixFileSystem::pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::optional<std::string> PosixFileSystem::env(const char* name) {
  if (std::string_view(name) == "HOME") return user_home();
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace trombix

namespace trombix {

std::optional<std::string> PosixFileSystem::run(const std::string& program,
                                                const std::vector<std::string>& args, std::string_view input,
                                                std::size_t limit) {
  if (program.empty() || program.front() != '/') return std::nullopt;
  // One socket for both directions: unlike a pipe, a send to a program that ended early
  // fails with EPIPE instead of ending this one by SIGPIPE.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  // Everything the child needs is made before the fork: after it only exec may follow.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  char* const envp[] = {nullptr};
  const pid_t pid = fork();
  if (pid < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    if (dup2(ends[1], 0) < 0 || dup2(ends[1], 1) < 0) _exit(127);
    execve(program.c_str(), argv.data(), envp);
    _exit(127);
  }
  close(ends[1]);
  const int fd = ends[0];
  bool sent = true;
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = send(fd, input.data() + done, input.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      sent = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  (void)shutdown(fd, SHUT_WR);
  std::string output;
  bool whole = sent;
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) whole = false;
      break;
    }
    output.append(buffer, static_cast<std::size_t>(n));
    if (output.size() > limit) {
      whole = false;
      break;
    }
  }
  close(fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace trombix
