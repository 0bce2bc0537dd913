// Files the sound reads (the soundfont, the roll), read through the system's calls alone: the
// C++ streams set up their locales on first use, which touched half a megabyte of the standard
// library's pages that nothing else of the program needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trombix {

class FileReader {
 public:
  explicit FileReader(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool is_open() const { return fd_ >= 0; }
  // The file's size in bytes; none when it is not open or is no regular file (a folder, a
  // pipe).
  std::optional<std::uint64_t> size() const;
  // Reads n bytes from byte at into out; false unless all of them were read.
  bool read(std::uint64_t at, std::size_t n, char* out) const;

 private:
  int fd_ = -1;
};

// The whole file; none when it cannot be opened or read.
std::optional<std::vector<char>> read_whole_file(const std::string& path);

}  // namespace trombix
