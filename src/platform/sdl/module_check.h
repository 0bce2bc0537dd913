#pragma once
#include <optional>
#include <string>

namespace trombix {

// Why the shared object at path cannot be loaded safely, or nothing when it can: a file cut
// short (a copy or an update that broke off) passes the loader's own checks and is mapped
// beyond its end, and the first touch of its missing code ends the program with SIGBUS. Its
// headers say how long it must be; the file must hold all of what they name.
std::optional<std::string> unfit_module(const std::string& path);

}  // namespace trombix
