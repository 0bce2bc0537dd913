/*
 * Filters a comma-separated list of names in one pass, keeping the order of those that remain.
 */
#include "platform/sdl/video_driver.h"

#include <string_view>

#include "base/text.h"

namespace trombix {

std::string video_driver_for(const char* asked) {
  std::string kept;
  std::string_view rest = asked ? asked : "";
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    // Without a comma the name took everything left, so emptying rest ends the loop.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    // SDL compares driver names without regard to case.
    if (name.empty() || ascii_iequal(name, "wayland")) continue;
    if (!kept.empty()) kept += ',';
    kept += name;
  }
  // Null, "," and "Wayland" all end here with nothing kept; "wayland,dummy" gives "dummy".
  return kept.empty() ? "x11" : kept;
}

}  // namespace trombix
