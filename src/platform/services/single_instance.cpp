#include "platform/services/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace trombix {

namespace {

// A startup notification id travels as one token of visible ASCII; anything else is dropped.
bool usable_id(const std::string& id) {
  if (id.empty() || id.size() > 255) return false;
  for (const char c : id) {
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

bool socket_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A request is one line; what a caller sends beyond the longest one is not read.
constexpr std::size_t kLongestRequest = 6 + 255 + 1;
// Callers whose line has not yet come in; more wait in the socket's queue.
constexpr std::size_t kMostPending = 32;

// Sends the whole request. A first copy that went away meanwhile makes it fail, never a
// SIGPIPE: a later copy always ends normally.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& folder, const std::string& name,
                               const std::string& startup_id, const OwnerCheck& ours)
    : lock_path_(folder + name + ".lock"), socket_path_(folder + name + ".sock") {
  // Never waiting at the open: a named pipe there would wait for a writer.
  lock_fd_ = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  struct stat st {};
  if (lock_fd_ >= 0 &&
      (fstat(lock_fd_, &st) != 0 || !S_ISREG(st.st_mode) || !(ours ? ours(st) : st.st_uid == getuid()))) {
    close(lock_fd_);
    lock_fd_ = -1;
  }
  if (lock_fd_ < 0) return;  // no lock at all: go on as the first copy
  locked_ = true;
  if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    first_ = false;
    close(lock_fd_);
    lock_fd_ = -1;
    sockaddr_un addr;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // A first copy that hangs keeps a later one waiting for its turn in the queue no longer
    // than this.
    const timeval patience{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    if (socket_address(socket_path_, addr) &&
        connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      const std::string msg = usable_id(startup_id) ? "raise " + startup_id + "\n" : "raise\n";
      (void)send_all(fd, msg);
    }
    close(fd);
    return;
  }
  // Holding the lock, a socket left behind by a copy that died is stale: replace it.
  unlink(socket_path_.c_str());
  sockaddr_un addr;
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ >= 0 && (!socket_address(socket_path_, addr) ||
                          bind(listen_fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
                          listen(listen_fd_, static_cast<int>(kMostPending)) != 0)) {
    close(listen_fd_);
    listen_fd_ = -1;
  }
}

std::unique_ptr<SingleInstance> SingleInstance::in_runtime_folder(const RuntimePlaces& places,
                                                                  const std::string& name,
                                                                  const std::string& startup_id) {
  const OwnerCheck ours = [&places](const struct stat& st) { return places.owned(st); };
  const auto runtime = runtime_dir(places);
  if (runtime) {
    auto instance = std::make_unique<SingleInstance>(*runtime, name, startup_id, ours);
    if (instance->locked()) return instance;
  }
  const auto home = home_runtime_dir(places);
  if (!home || home == runtime) return nullptr;
  auto instance = std::make_unique<SingleInstance>(*home, name, startup_id, ours);
  if (instance->locked()) return instance;
  return nullptr;
}

SingleInstance::~SingleInstance() {
  for (const Caller& c : callers_) close(c.fd);
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) close(lock_fd_);  // releases the lock
}

std::vector<int> SingleInstance::descriptors() const {
  std::vector<int> fds;
  if (listen_fd_ < 0) return fds;
  if (callers_.size() < kMostPending) fds.push_back(listen_fd_);
  for (const Caller& c : callers_) fds.push_back(c.fd);
  return fds;
}

bool SingleInstance::raise_requested() {
  if (listen_fd_ < 0) return false;
  while (callers_.size() < kMostPending) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) break;
    callers_.push_back(Caller{fd, {}});
  }
  // A caller's line may come in pieces and later than its call: it is read when it is there,
  // however long the caller took, and the call is answered once its line is whole or the
  // caller has gone.
  bool asked = false;
  for (auto it = callers_.begin(); it != callers_.end();) {
    bool answered = false;
    for (;;) {
      char buf[kLongestRequest];
      const ssize_t n = recv(it->fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n <= 0) {
        answered = true;  // gone: a call without a usable line still means "to the front"
        break;
      }
      it->line.append(buf, static_cast<std::size_t>(n));
      if (it->line.find('\n') != std::string::npos || it->line.size() >= kLongestRequest) {
        answered = true;
        break;
      }
    }
    if (!answered) {
      ++it;
      continue;
    }
    asked = true;
    startup_id_.clear();
    const std::size_t end = it->line.find('\n');
    if (it->line.rfind("raise ", 0) == 0 && end != std::string::npos) {
      const std::string id = it->line.substr(6, end - 6);
      if (usable_id(id)) startup_id_ = id;
    }
    close(it->fd);
    it = callers_.erase(it);
  }
  return asked;
}

}  // namespace trombix
