#pragma once
#include <optional>
#include <string>
#include <vector>

namespace trombix {

// The size factors the windows can be drawn at.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 4;

// What the command line asks for. Its options change only how large the windows are drawn
// and what the program says about itself, never the game.
struct CommandLine {
  // Every pixel of the windows drawn as scale x scale pixels of the screen; empty leaves the
  // factor to the desktop.
  std::optional<int> scale;
  // Set when the program is to end at once with this status, after writing out to the
  // standard output and err to the standard error.
  std::optional<int> exit_status;
  std::string out;
  // Without an exit status, a warning: the program writes it and runs on.
  std::string err;
};

// Reads the arguments that follow the program's name, left to right, and the value of the
// environment variable TROMBIX_SCALE (null when it is not set), which the option --scale
// overrides. Help and version end with status 0, a wrong use with 2.
CommandLine read_command_line(const std::vector<std::string>& args, const char* scale_variable);

// The program's version, as the build defines it ("1.4").
const char* version();

}  // namespace trombix
