#pragma once
#include <sys/types.h>

#include <functional>

#include "platform/files.h"
#include "platform/services/posix_io.h"

namespace trombix {

// The system calls by which replace_file makes the new file and puts it in the old one's place
// (and create_unique, rename_file and remove_file do their parts of that),
// each behaving as the C library's function of that name. The real file system uses the real
// ones; a test puts its own in their place, to have the disk fill up after any number of bytes
// or to end the program at any one of them.
struct ReplaceCalls {
  std::function<int(char* pattern, int flags)> mkostemp;
  WriteCall write;
  std::function<int(int fd, mode_t mode)> fchmod;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;
  // Opens a folder for reading, as the rename in it is made durable through it.
  std::function<int(const char* path)> open_folder;

  static ReplaceCalls real();
};

// The real file system, through POSIX calls.
class PosixFileSystem : public FileSystem {
 public:
  PosixFileSystem() = default;
  explicit PosixFileSystem(ReplaceCalls calls) : calls_(std::move(calls)) {}

  std::optional<std::string> read_file(const std::string& path, std::error_code& error, std::size_t limit,
                                       Links links) override;
  std::error_code replace_file(const std::string& path, std::string_view bytes, Marks marks) override;
  void remove_stale_siblings(const std::string& path, std::chrono::seconds older_than = {}) override;
  std::vector<std::string> list_folder(const std::string& folder, std::error_code& error) override;
  std::optional<std::string> create_unique(const std::string& prefix, std::string_view bytes, Marks marks,
                                           std::error_code& error) override;
  std::error_code rename_file(const std::string& from, const std::string& to) override;
  std::error_code remove_file(const std::string& path) override;
  bool exists(const std::string& path) override;
  std::error_code make_folders(const std::string& path) override;
  bool writable_folder(const std::string& path) override;
  void set_marks(const std::string& path) override;
  void clear_marks(const std::string& path) override;
  std::unique_ptr<FileLock> try_lock(const std::string& path, Links links, std::error_code& error) override;
  void pause(int ms) override;
  std::optional<std::string> env(const char* name) override;
  std::optional<std::string> run(const std::string& program, const std::vector<std::string>& args,
                                 std::size_t limit, std::chrono::milliseconds time_limit) override;

  // The mode of the lock files this makes. Readable by all by default, since the players of a
  // folder they share lock each other's files; where one account does all the locking, its own
  // alone (0600), so that no one else can hold the lock and stop every write. A lock of this
  // account's that is open to more is narrowed when taken.
  void set_lock_mode(unsigned mode) { lock_mode_ = mode; }

 private:
  ReplaceCalls calls_ = ReplaceCalls::real();
  unsigned lock_mode_ = 0644;
};

}  // namespace trombix
