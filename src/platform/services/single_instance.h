#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/runtime_dir.h"

namespace trombix {

// Keeps the program to one running copy per user. The first copy holds a lock file (flock) and
// listens on a local socket beside it; a later copy finds the lock taken, asks the first one
// through the socket to come to the front, and ends once it has answered.
class SingleInstance {
 public:
  // What the first copy answered a later one's call.
  struct Answer {
    enum Kind {
      raised,     // it came to the front
      elsewhere,  // it runs on another display, named in display; it stays where it is
      silent,     // no answer in time: gone, or hung (a hung copy still takes the call)
    } kind = silent;
    std::string display;
  };

  // folder: where the lock and the socket live (with a trailing separator); name: the lock's
  // identifier. The lock file must be a plain file of this user (ours; empty: owned by the
  // real user id): a folder, a link or another's file at its place cannot be the lock of
  // every copy. Only a lock that another process holds makes this copy a later one; a lock
  // that cannot be taken for any other reason (a file system without locks) is no lock.
  SingleInstance(const std::string& folder, const std::string& name, const OwnerCheck& ours = {});
  // The lock in the runtime folder, or, where no lock can be had there (its place is taken by
  // something else, or its file system has no locks), in the stand-in folder in the home:
  // every copy judges the same places alike, so all find the same lock. Null when neither
  // place gives one.
  static std::unique_ptr<SingleInstance> in_runtime_folder(const RuntimePlaces& places,
                                                           const std::string& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy holds the lock. A lock that cannot be made at all counts as
  // being the first copy.
  bool first() const { return first_; }
  // For a later copy: asks the first one to come to the front on this copy's display (empty
  // for none) and waits at the most patience_ms for its answer. startup_id (the launcher's
  // startup notification, empty for none) is passed on, so that the desktop lets the first
  // copy come to the front.
  Answer call_first(const std::string& startup_id, const std::string& display, int patience_ms) const;
  // For the first copy: the display it shows on; a caller on another one is told so and
  // raises nothing.
  void set_display(const std::string& display) { display_ = display; }
  // Whether there was a lock: this copy holds it, or another one does.
  bool locked() const { return locked_; }
  // For the first copy: whether a later copy asked to bring the window to the front since the
  // last call; each caller is answered here, so a caller hears nothing from a copy whose
  // loop does not run. Never waits: a caller whose request has not fully arrived is answered
  // at a later call.
  bool raise_requested();
  // What raise_requested() waits for: the listening socket while another caller may queue,
  // and the callers whose request is still coming in. Empty for a later copy.
  std::vector<int> descriptors() const;
  // The startup notification of the last copy that asked; empty when it had none.
  const std::string& startup_id() const { return startup_id_; }

 private:
  std::string lock_path_;
  std::string socket_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  bool first_ = true;
  bool locked_ = false;
  std::string startup_id_;
  std::string display_;
  // Later copies that called and whose request is still coming in.
  struct Caller {
    int fd;
    std::string line;
  };
  std::vector<Caller> callers_;
};

}  // namespace trombix
