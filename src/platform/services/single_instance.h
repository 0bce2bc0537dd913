#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/runtime_dir.h"

namespace trombix {

// Keeps the program to one running copy per user. The first copy holds a lock file (flock) and
// listens on a local socket beside it; a later copy finds the lock taken, asks the first one
// through the socket to come to the front, and ends.
class SingleInstance {
 public:
  // folder: where the lock and the socket live (with a trailing separator); name: the lock's
  // identifier. A later copy passes startup_id (the launcher's startup notification, empty
  // for none) on to the first, so that the desktop lets it come to the front. The lock file
  // must be a plain file of this user (ours; empty: owned by the real user id): a folder, a
  // link or another's file at its place cannot be the lock of every copy.
  SingleInstance(const std::string& folder, const std::string& name, const std::string& startup_id = "",
                 const OwnerCheck& ours = {});
  // The lock in the runtime folder, or, where no lock can be had there (its place is taken by
  // something else), in the stand-in folder in the home: every copy judges the same places
  // alike, so all find the same lock. Null when neither place gives one.
  static std::unique_ptr<SingleInstance> in_runtime_folder(const RuntimePlaces& places,
                                                           const std::string& name,
                                                           const std::string& startup_id = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another copy holds the lock; that copy has been asked to come to the front.
  // A lock that cannot be made at all counts as being the first copy.
  bool first() const { return first_; }
  // Whether there was a lock: this copy holds it, or another one does.
  bool locked() const { return locked_; }
  // For the first copy: whether a later copy asked to bring the window to the front since the
  // last call. Never waits: a caller whose request has not fully arrived is answered at a
  // later call.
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
  // Later copies that called and whose request is still coming in.
  struct Caller {
    int fd;
    std::string line;
  };
  std::vector<Caller> callers_;
};

}  // namespace trombix
