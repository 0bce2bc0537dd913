#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace trombix {

// The integer setting of the name in the value of an XSETTINGS manager's _XSETTINGS_SETTINGS
// property (the XSETTINGS protocol: a byte order, a serial, then the settings, each a type, a
// name and a value, padded to four bytes); none where it is missing, of another type, or the
// data end before it.
std::optional<std::int32_t> xsettings_integer(std::span<const std::uint8_t> data, std::string_view name);

}  // namespace trombix
