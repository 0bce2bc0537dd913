#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace trombix {

// Writes all of bytes to the open file descriptor, going on after interruptions and short
// writes. False when a write fails, with errno telling why (EIO for one that wrote nothing).
bool write_all(int fd, std::string_view bytes);
bool write_all(int fd, std::span<const std::uint8_t> bytes);

// The same through write, which behaves as the write system call does.
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
bool write_all(int fd, std::string_view bytes, const WriteCall& write);

// The user's home folder: $HOME where it is an absolute path, else the home of the account of
// the real user id in the password database (a session started without HOME, or with a
// relative one, would otherwise put the player's files into whatever folder it runs in).
// Empty when neither gives an absolute path.
std::optional<std::string> user_home();

}  // namespace trombix
