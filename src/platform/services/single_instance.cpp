#include "platform/services/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>

namespace trombix {

namespace {

// A startup notification id and a display name travel as one token of visible ASCII; anything
// else is dropped.
bool usable_id(std::string_view id) {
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

// A request is one line, "raise", then " id=" and the startup id when there is one, then " on="
// and the caller's display when it has one; what a caller sends beyond the longest one is not
// read. The answer is one line too: "raised", or "elsewhere " and the first copy's display.
constexpr std::size_t kLongestRequest = 5 + 4 + 255 + 4 + 255 + 1;
constexpr std::size_t kLongestAnswer = 10 + 255 + 1;
constexpr std::string_view kRaised = "raised";
constexpr std::string_view kElsewhere = "elsewhere ";

// The value of the request's token that starts with key ("id=", "on="); empty when there is
// none or it is no token.
std::string token(std::string_view line, std::string_view key) {
  std::size_t at = 0;
  while ((at = line.find(key, at)) != std::string_view::npos) {
    if (at > 0 && line[at - 1] == ' ') {
      const std::string_view rest = line.substr(at + key.size());
      const std::string_view value = rest.substr(0, rest.find(' '));
      return usable_id(value) ? std::string(value) : std::string();
    }
    at += key.size();
  }
  return {};
}

// The X server a display name means, without the screen: ":1", "unix:1" and ":1.0" are one.
std::string server_of(std::string display) {
  if (display.rfind("unix:", 0) == 0) display.erase(0, 4);
  const std::size_t colon = display.rfind(':');
  const std::size_t dot = colon == std::string::npos ? std::string::npos : display.find('.', colon);
  if (dot != std::string::npos) display.erase(dot);
  return display;
}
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

SingleInstance::SingleInstance(const std::string& folder, const std::string& name, const OwnerCheck& ours)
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
  int locked = -1;
  do {
    locked = flock(lock_fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Only a lock that someone holds means another copy; a file system that keeps no locks
    // (ENOLCK on some network homes) gives none, and no socket to call.
    if (errno == EWOULDBLOCK) {
      first_ = false;
      locked_ = true;
    }
    close(lock_fd_);
    lock_fd_ = -1;
    return;
  }
  locked_ = true;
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
                                                                  const std::string& name) {
  const OwnerCheck ours = [&places](const struct stat& st) { return places.owned(st); };
  const auto runtime = runtime_dir(places);
  if (runtime) {
    auto instance = std::make_unique<SingleInstance>(*runtime, name, ours);
    if (instance->locked()) return instance;
  }
  const auto home = home_runtime_dir(places);
  if (!home || home == runtime) return nullptr;
  auto instance = std::make_unique<SingleInstance>(*home, name, ours);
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

SingleInstance::Answer SingleInstance::call_first(const std::string& startup_id, const std::string& display,
                                                  int patience_ms) const {
  using Clock = std::chrono::steady_clock;
  Answer answer;
  if (first_) return answer;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(patience_ms);
  // Rounded up: a poll for the milliseconds left never ends before the deadline.
  const auto left_ms = [deadline] {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
  };
  sockaddr_un addr;
  if (!socket_address(socket_path_, addr)) return answer;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return answer;
  // A first copy whose queue is full keeps the call waiting for its turn no longer than the
  // patience.
  const int ms = left_ms();
  const timeval patience{ms / 1000, ms % 1000 * 1000};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  std::string request = "raise";
  if (usable_id(startup_id)) request += " id=" + startup_id;
  if (usable_id(display)) request += " on=" + display;
  request += "\n";
  std::string line;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && send_all(fd, request)) {
    while (line.find('\n') == std::string::npos && line.size() < kLongestAnswer) {
      pollfd p{fd, POLLIN, 0};
      const int ready = poll(&p, 1, left_ms());
      if ((ready < 0 && errno == EINTR) || (ready == 0 && left_ms() > 0)) continue;
      if (ready <= 0) break;
      char buf[kLongestAnswer];
      const ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      line.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  const std::size_t end = line.find('\n');
  if (end == std::string::npos) return answer;
  line.erase(end);
  if (line == kRaised) {
    answer.kind = Answer::raised;
  } else if (line.rfind(kElsewhere, 0) == 0) {
    answer.kind = Answer::elsewhere;
    if (usable_id(std::string_view(line).substr(kElsewhere.size())))
      answer.display = line.substr(kElsewhere.size());
  }
  return answer;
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
    const std::size_t end = it->line.find('\n');
    const std::string_view request = std::string_view(it->line).substr(0, end);
    const bool whole = end != std::string::npos && request.rfind("raise", 0) == 0;
    // A caller on another display is told where this copy runs: to raise a window there would
    // show the player nothing. Where this copy's own display is not known, every caller is
    // taken to be on it.
    const std::string on = whole ? token(request, "on=") : std::string();
    if (whole && !display_.empty() && server_of(on) != server_of(display_)) {
      const std::string there = std::string(kElsewhere) + display_ + "\n";
      (void)send(it->fd, there.data(), there.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    } else {
      asked = true;
      startup_id_ = whole ? token(request, "id=") : std::string();
      (void)send(it->fd, "raised\n", kRaised.size() + 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    close(it->fd);
    it = callers_.erase(it);
  }
  return asked;
}

}  // namespace trombix
