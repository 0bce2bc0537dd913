#pragma once
#include <cstdint>
#include <string>

namespace trombix {

// An amount as "#,##0": digits grouped by three with the thousands separator of the user's
// locale, a leading minus for negative values. Where the locale has no separator (the C
// and POSIX locales) the game's own "." is used, as its texts write amounts.
std::string formatamount(std::int32_t value);

}  // namespace trombix
