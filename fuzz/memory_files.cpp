#include "memory_files.h"

#include <string_view>

namespace trombix::fuzz {

std::optional<std::string> MemoryFiles::read_file(const std::string& path, std::error_code& error,
                                                  std::size_t limit, Links) {
  error.clear();
  const auto file = files.find(path);
  if (file == files.end()) return std::nullopt;
  if (file->second.size() > limit) {
    error = std::make_error_code(std::errc::file_too_large);
    return std::nullopt;
  }
  return file->second;
}

std::error_code MemoryFiles::replace_file(const std::string& path, std::string_view bytes, Marks) {
  files[path] = std::string(bytes);
  return {};
}

bool MemoryFiles::exists(const std::string& path) { return files.contains(path) || folders_.contains(path); }

std::error_code MemoryFiles::make_folders(const std::string& path) {
  folders_.insert(path);
  return {};
}

std::unique_ptr<FileLock> MemoryFiles::try_lock(const std::string&, Links, std::error_code& error) {
  error.clear();
  return std::make_unique<FileLock>();
}

std::optional<std::string> MemoryFiles::env(const char* name) {
  if (std::string_view(name) == "HOME") return std::string(kHome);
  return std::nullopt;
}

}  // namespace trombix::fuzz
