#pragma once
#include <string>
#include <vector>

namespace trombix {

// Keeps the program to one running copy per user. The first copy holds a lock file (flock) and
// listens on a local socket beside it; a later copy finds the lock taken, asks the first one
// through the socket to come to the front, and ends.
class SingleInstance {
 public:
  // folder: where the lock and the socket live (with a trailing separator); name: the lock's
  // identifier. A later copy passes startup_id (the launcher's startup notification, empty
  // for none) on to the first, so that the desktop lets it come to the front.
  SingleInstance(const std::string& folder, const std::string& name, const std::string& startup_id = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy holds the lock; that copy has been asked to come to the front.
  // A lock that cannot be made at all counts as being the first copy.
  bool first() const { return first_; }
  // For the first copy: whether a later copy asked to bring the window to the front since the
  // last call. Never waits: a caller whose request has not fully arrived is answered at a
  // later call.
  bool raise_requested();
  // The startup notification of the last copy that asked; empty when it had none.
  const std::string& startup_id() const { return startup_id_; }

 private:
  std::string lock_path_;
  std::string socket_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  bool first_ = true;
  std::string startup_id_;
  // Later copies that called and whose request is still coming in.
  struct Caller {
    int fd;
    std::string line;
  };
  std::vector<Caller> callers_;
};

}  // namespace trombix
