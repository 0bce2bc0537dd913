#include "core/format.h"

#include <clocale>
#include <cstdlib>

namespace trombix {

std::string formatamount(std::int32_t value) {
  const std::lconv* lc = std::localeconv();
  std::string sep = (lc && lc->thousands_sep && *lc->thousands_sep) ? lc->thousands_sep : ".";
  // The magnitude as unsigned, so that the most negative value has one too.
  std::uint32_t magnitude =
      value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace trombix
