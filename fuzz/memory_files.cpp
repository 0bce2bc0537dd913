/*
 * Keeps file contents in one map from full path to bytes, and folders as a separate set of path
 * strings. Reads, writes, renames and removals go straight to that map, so a test can fill or
 * compare it directly. Paths are plain keys: nothing is normalised, and writing a file does not
 * need its folder to exist.
 */
#include "memory_files.h"

#include <algorithm>
#include <string_view>

namespace trombix::fuzz {

std::optional<std::string> MemoryFiles::read_file(const std::string& path, std::error_code& error,
                                                  std::size_t limit, Links) {
  error.clear();
  const auto file = files.find(path);
  // A missing file returns no value with error left clear; only an oversized one sets error, so
  // callers can tell the two apart. A file of exactly limit bytes is still read.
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

std::vector<std::string> MemoryFiles::list_folder(const std::string& folder, std::error_code& error) {
  error.clear();
  std::vector<std::string> names;
  for (const auto& [path, bytes] : files) {
    // The folder must end in a slash: for "/a/", "/a/b.ini" gives "b.ini", while "/a/c/d" is
    // skipped for its further slash.
    if (path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos) {
      names.push_back(path.substr(folder.size()));
    }
  }
  return names;
}

std::optional<std::string> MemoryFiles::create_unique(const std::string& prefix, std::string_view bytes,
                                                      Marks, std::error_code& error) {
  error.clear();
  std::string suffix = std::to_string(++made_);
  // Pads on the left to six characters, so counter 12 gives "aaaa12". The min keeps the unsigned
  // subtraction from wrapping.
  suffix.insert(0, 6 - std::min<std::size_t>(6, suffix.size()), 'a');
  const std::string path = prefix + suffix.substr(0, 6);
  files[path] = std::string(bytes);
  return path;
}

std::error_code MemoryFiles::rename_file(const std::string& from, const std::string& to) {
  const auto file = files.find(from);
  if (file == files.end()) return std::make_error_code(std::errc::no_such_file_or_directory);
  // Taken out before the erase destroys it. Erasing before storing also lets a file be renamed to
  // its own path.
  std::string bytes = std::move(file->second);
  files.erase(file);
  files[to] = std::move(bytes);
  return {};
}

std::error_code MemoryFiles::remove_file(const std::string& path) {
  if (files.erase(path) == 0) return std::make_error_code(std::errc::no_such_file_or_directory);
  return {};
}

}  // namespace trombix::fuzz
