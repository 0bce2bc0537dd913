// Forced into every source that includes tests/support/ when clang before 15 compiles it
// (tests/CMakeLists.txt). The system's libstdc++ declares std::source_location only where the
// compiler has __builtin_source_location, which clang gained in 15, so the tests' bounds that
// name the line they stand on would not compile.
// The library's older source_location of the fundamentals TS is the same type on the builtins
// that clang 14 does have, and it is taken into std under the standard's name.
#pragma once
#include <version>
#if !defined(__cpp_lib_source_location)
#include <experimental/source_location>
namespace std {
using experimental::source_location;
}  // namespace std
#endif
