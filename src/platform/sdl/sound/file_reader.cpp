/*
 * Reads a file through one descriptor that lives as long as its object. Each read names its own
 * position, so no file offset is shared and reads can come in any order.
 */
#include "platform/sdl/sound/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trombix {

FileReader::FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::uint64_t> FileReader::size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool FileReader::read(std::uint64_t at, std::size_t n, char* out) const {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < n) {
    // The system may hand over fewer bytes than asked, so each turn goes on from what is done. An
    // interrupting signal is retried, but a return of 0, the file's end, fails the read.
    const ssize_t got = pread(fd_, out + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<std::vector<char>> read_whole_file(const std::string& path) {
  const FileReader file(path);
  const std::optional<std::uint64_t> size = file.size();
  if (!size) return std::nullopt;
  std::vector<char> bytes(static_cast<std::size_t>(*size));
  if (!file.read(0, bytes.size(), bytes.data())) return std::nullopt;
  return bytes;
}

}  // namespace trombix
