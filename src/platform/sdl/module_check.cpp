#include "platform/sdl/module_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace trombix {

namespace {

// Reads exactly n bytes at offset; false when the file holds fewer.
bool read_at(int fd, void* out, std::size_t n, off_t offset) {
  auto* to = static_cast<char*>(out);
  while (n > 0) {
    const ssize_t got = pread(fd, to, n, offset);
    if (got <= 0) return false;
    to += got;
    n -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

// Whether [offset, offset + length) lies within the file's size, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

std::string cut_short(const std::string& path, std::uint64_t size, std::uint64_t needed) {
  return path + " is cut short: " + std::to_string(size) + " bytes of at least " + std::to_string(needed);
}

}  // namespace

std::optional<std::string> unfit_module(const std::string& path) {
  // The module is of the program's own word size: the types of <link.h> are those.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return path + " cannot be read: " + std::strerror(errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return path + " is no plain file";
  const auto size = static_cast<std::uint64_t>(st.st_size);
  ElfW(Ehdr) header{};
  if (!read_at(fd, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return path + " is no shared object";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) return path + " is no shared object";
  const std::uint64_t table = static_cast<std::uint64_t>(header.e_phnum) * header.e_phentsize;
  if (!within(header.e_phoff, table, size)) return cut_short(path, size, header.e_phoff + table);
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!read_at(fd, segments.data(), table, static_cast<off_t>(header.e_phoff)))
    return cut_short(path, size, header.e_phoff + table);
  for (const ElfW(Phdr) & s : segments) {
    if (s.p_type != PT_LOAD && s.p_type != PT_DYNAMIC) continue;
    if (!within(s.p_offset, s.p_filesz, size)) return cut_short(path, size, s.p_offset + s.p_filesz);
  }
  // The section headers, which the loader does not read, end the file of a whole module.
  if (header.e_shnum > 0) {
    const std::uint64_t sections = static_cast<std::uint64_t>(header.e_shnum) * header.e_shentsize;
    if (!within(header.e_shoff, sections, size)) return cut_short(path, size, header.e_shoff + sections);
  }
  return std::nullopt;
}

}  // namespace trombix
