#include "services/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "services/posix_io.h"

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

}  // namespace

SingleInstance::SingleInstance(const std::string& folder, const std::string& name,
                               const std::string& startup_id)
    : lock_path_(folder + name + ".lock"), socket_path_(folder + name + ".sock") {
  lock_fd_ = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock_fd_ < 0) return;  // no lock at all: go on as the first copy
  if (flock(lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    first_ = false;
    close(lock_fd_);
    lock_fd_ = -1;
    sockaddr_un addr;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && socket_address(socket_path_, addr) &&
        connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      const std::string msg = usable_id(startup_id) ? "raise " + startup_id + "\n" : "raise\n";
      (void)write_all(fd, msg);
    }
    if (fd >= 0) close(fd);
    return;
  }
  // Holding the lock, a socket left behind by a copy that died is stale: replace it.
  unlink(socket_path_.c_str());
  sockaddr_un addr;
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd_ >= 0 && (!socket_address(socket_path_, addr) ||
                          bind(listen_fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
                          listen(listen_fd_, 4) != 0)) {
    close(listen_fd_);
    listen_fd_ = -1;
  }
}

SingleInstance::~SingleInstance() {
  if (listen_fd_ >= 0) {
    close(listen_fd_);
    unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) close(lock_fd_);  // releases the lock
}

bool SingleInstance::raise_requested() {
  if (listen_fd_ < 0) return false;
  bool asked = false;
  for (;;) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) break;
    asked = true;  // any later copy's call means: come to the front
    // The caller writes its line at once and goes; wait a moment for it, no longer.
    startup_id_.clear();
    pollfd p{fd, POLLIN, 0};
    char buf[300];
    if (poll(&p, 1, 100) == 1) {
      const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      const std::string line = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
      const std::size_t end = line.find('\n');
      if (line.rfind("raise ", 0) == 0 && end != std::string::npos) {
        const std::string id = line.substr(6, end - 6);
        if (usable_id(id)) startup_id_ = id;
      }
    }
    close(fd);
  }
  return asked;
}

}  // namespace trombix
