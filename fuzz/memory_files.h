#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"

namespace trombix::fuzz {

// A file system in memory for the settings file: no shared folder, a home of its own, no links,
// a lock that is always free, and writes that always succeed. Reads keep the limit as the real
// one does. Folders list, files rename and go, and new files are named by a counter, so the list
// helper's chain of generations runs on it too.
class MemoryFiles : public FileSystem {
 public:
  static constexpr const char* kHome = "/home/player";

  std::map<std::string, std::string> files;

  std::optional<std::string> read_file(const std::string& path, std::error_code& error, std::size_t limit,
                                       Links links) override;
  std::error_code replace_file(const std::string& path, std::string_view bytes, Marks marks) override;
  void remove_stale_siblings(const std::string&, std::chrono::seconds) override {}
  bool exists(const std::string& path) override;
  std::error_code make_folders(const std::string& path) override;
  bool writable_folder(const std::string&) override { return false; }
  void set_marks(const std::string&) override {}
  void clear_marks(const std::string&) override {}
  std::unique_ptr<FileLock> try_lock(const std::string& path, Links links, std::error_code& error) override;
  void pause(int) override {}
  std::optional<std::string> env(const char* name) override;
  std::vector<std::string> list_folder(const std::string& folder, std::error_code& error) override;
  std::optional<std::string> create_unique(const std::string& prefix, std::string_view bytes, Marks marks,
                                           std::error_code& error) override;
  std::error_code rename_file(const std::string& from, const std::string& to) override;
  std::error_code remove_file(const std::string& path) override;

 private:
  std::set<std::string> folders_;
  unsigned made_ = 0;
};

}  // namespace trombix::fuzz
