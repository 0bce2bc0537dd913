#include "platform/services/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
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

namespace {

// The final mode before the file takes its name: the name never stands on a file without its
// mark, and everyone sharing the folder may read it, whatever the umask.
mode_t marked_mode(Marks marks) { return marks == Marks::read_only ? 0444 : 0644; }

}  // namespace

std::optional<std::string> PosixFileSystem::create_unique(const std::string& prefix, std::string_view bytes,
                                                          Marks marks, std::error_code& error) {
  error.clear();
  // Made new (exclusively, as mkostemp does), so no link planted under its name is followed.
  std::string path = prefix + "XXXXXX";
  const int fd = calls_.mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    error = last_error();
    return std::nullopt;
  }
  if (!write_all(fd, bytes, calls_.write) || calls_.fchmod(fd, marked_mode(marks)) != 0 ||
      calls_.fsync(fd) != 0) {
    error = last_error();
  }
  if (calls_.close(fd) != 0 && !error) error = last_error();
  if (error) {
    calls_.unlink(path.c_str());
    return std::nullopt;
  }
  return path;
}

std::error_code PosixFileSystem::rename_file(const std::string& from, const std::string& to) {
  if (calls_.rename(from.c_str(), to.c_str()) != 0) return last_error();
  return {};
}

std::error_code PosixFileSystem::remove_file(const std::string& path) {
  if (calls_.unlink(path.c_str()) != 0) return last_error();
  return {};
}

std::error_code PosixFileSystem::replace_file(const std::string& path, std::string_view bytes, Marks marks) {
  const auto [folder, name] = split_path(path);
  // The new file starts beside the old one, so the rename stays on one file system; the rename
  // replaces a link in the file's place, not what it leads to.
  std::error_code error;
  const auto temp = create_unique((folder == "/" ? "" : folder) + "/." + name + ".", bytes, marks, error);
  if (!temp) return error;
  if (calls_.rename(temp->c_str(), path.c_str()) != 0) {
    error = last_error();
    calls_.unlink(temp->c_str());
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

std::vector<std::string> PosixFileSystem::list_folder(const std::string& folder, std::error_code& error) {
  error.clear();
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    error = last_error();
    return names;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) {
        error = last_error();
        names.clear();
      }
      break;
    }
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

void PosixFileSystem::remove_stale_siblings(const std::string& path, std::chrono::seconds older_than) {
  const auto [folder, name] = split_path(path);
  const std::string prefix = "." + name + ".";
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dir_fd = dirfd(dir);
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = readdir(dir)) {
    const std::string_view found = entry->d_name;
    if (!found.starts_with(prefix) || !temp_suffix(found.substr(prefix.size()))) continue;
    struct stat st {};
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (older_than.count() > 0 && now - changed < older_than) continue;
    (void)unlinkat(dir_fd, entry->d_name, 0);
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

namespace {

// While the program waits for another it runs, a request to end (a termination signal) must end
// it at once: whatever handler caught it would only be heard after the wait. Only caught signals
// are let through so; one ignored (as under nohup) stays ignored.
class EndAtOnce {
 public:
  EndAtOnce() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      sigemptyset(&plain.sa_mask);
      if (sigaction(kSignals[i], &plain, &saved_[i]) == 0) {
        changed_[i] = true;
        if (saved_[i].sa_handler == SIG_IGN) (void)sigaction(kSignals[i], &saved_[i], nullptr);
      }
    }
  }
  ~EndAtOnce() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      if (changed_[i]) (void)sigaction(kSignals[i], &saved_[i], nullptr);
    }
  }
  EndAtOnce(const EndAtOnce&) = delete;
  EndAtOnce& operator=(const EndAtOnce&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  struct sigaction saved_[std::size(kSignals)]{};
  bool changed_[std::size(kSignals)] = {};
};

// Milliseconds left until the deadline, at least 0.
int left_ms(std::chrono::steady_clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(0, left.count()));
}

}  // namespace

std::optional<std::string> PosixFileSystem::run(const std::string& program,
                                                const std::vector<std::string>& args, std::size_t limit,
                                                std::chrono::milliseconds time_limit) {
  if (program.empty() || program.front() != '/') return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  const EndAtOnce end_at_once;
  // A socket, not a pipe: nothing this program does with it can end it by SIGPIPE.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing < 0) {
    close(ends[0]);
    close(ends[1]);
    return std::nullopt;
  }
  // Everything the child needs is made before the fork: after it only exec may follow.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  char* const envp[] = {nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    if (dup2(nothing, 0) < 0 || dup2(ends[1], 1) < 0) _exit(127);
    // Nothing else of this program's goes with it: not a font, not the display's connection,
    // which a helper that outlives the program would keep open, and its windows with it.
    (void)close_range(3, ~0U, 0);
    execve(program.c_str(), argv.data(), envp);
    _exit(127);
  }
  close(nothing);
  close(ends[1]);
  const int fd = ends[0];
  if (pid < 0) {
    close(fd);
    return std::nullopt;
  }
  std::string output;
  bool whole = true;
  bool late = false;
  char buffer[16384];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int n_ready = poll(&ready, 1, left_ms(deadline));
    if (n_ready < 0 && errno == EINTR) continue;
    if (n_ready <= 0) {
      late = n_ready == 0;
      whole = false;
      break;
    }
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
  const auto end_it = [&] {
    (void)kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return std::nullopt;
  };
  if (late || !whole) return end_it();
  // It said all it had to say; it still has to end within the time given.
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return std::nullopt;
    if (left_ms(deadline) == 0) return end_it();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace trombix
