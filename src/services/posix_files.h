/*
 * Declares a FileSystem that adds no data members of its own, so calls share no state through this
 * object; results come back as return values, with an error parameter where the return type has no
 * room for a reason.
 */
#pragma once
#include "platform/files.h"

namespace trombix {

// The real file system, through POSIX calls.
class PosixFileSystem : public FileSystem {
 public:
  std::optional<std::string> read_file(const std::string& path, std::error_code& error, std::size_t limit,
                                       Links links) override;
  std::error_code replace_file(const std::string& path, std::string_view bytes, Marks marks) override;
  void remove_stale_siblings(const std::string& path) override;
  bool exists(const std::string& path) override;
  std::error_code make_folders(const std::string& path) override;
  bool writable_folder(const std::string& path) override;
  void set_marks(const std::string& path) override;
  void clear_marks(const std::string& path) override;
  // The caller owns the returned lock object; discarding the pointer destroys it at once.
  std::unique_ptr<FileLock> try_lock(const std::string& path, Links links, std::error_code& error) override;
  void pause(int ms) override;
  std::optional<std::string> env(const char* name) override;
};

}  // namespace trombix
