#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace trombix {

// Writes all of bytes to the open file descriptor, going on after interruptions and short
// writes. False when a write fails, with errno telling why (EIO for one that wrote nothing).
bool write_all(int fd, std::string_view bytes);
bool write_all(int fd, std::span<const std::uint8_t> bytes);

// The same through write, which behaves as the write system call does.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
bool write_all(int fd, std::string_view bytes, const WriteCall& write);

}  // namespace trombix
