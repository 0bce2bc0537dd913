#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace trombix {

// The user's private folder for files that live as long as the program runs: the session's
// $XDG_RUNTIME_DIR, or else /tmp/trombix-<uid>, made with mode 0700 and used only when it is
// a real folder of this user that nobody else may enter (so no planted link can redirect a
// file there). Empty when neither can be had. Ends with a separator.
std::optional<std::string> runtime_dir();

// Writes bytes to path, replacing a file of that name; never follows a link at path.
bool write_private_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace trombix
