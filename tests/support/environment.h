#pragma once
// The process's environment variables as the tests read and set them: a variable that is not
// there is no value, not an empty one.
#include <cstdlib>
#include <optional>
#include <string>

namespace trombix::test {

inline std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

inline void set_env(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

}  // namespace trombix::test
