#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace trombix {

// The bytes of an embedded resource, found by its name case-insensitively ("o1", "HIG",
// "form1/hebel"); empty when there is none of that name.
std::optional<std::span<const std::uint8_t>> find_resource(std::string_view name);

// Decodes the picture resource of that name (PNG) into a 24-bit bitmap; alpha is dropped.
// Throws std::runtime_error naming the resource when it is missing or cannot be decoded. A
// picture asked for more than once stays decoded for the next time.
Bitmap load_picture(std::string_view name);

}  // namespace trombix
