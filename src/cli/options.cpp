/*
 * Turns the arguments and the environment's factor into one CommandLine and prints nothing itself.
 * Help, version or the first wrong argument ends the reading at once, so whatever follows it is
 * not looked at. When --scale is repeated, the last value counts. The environment is consulted
 * only after the arguments have all been accepted without giving a factor.
 */
#include "cli/options.h"

#include <charconv>
#include <string_view>

namespace trombix {
namespace {

constexpr const char* kUsage =
    "Usage: trombix [OPTION]...\n"
    "A one-player fruit slot machine: from 500,000 to a million within the hour.\n"
    "\n"
    "  --scale N    draw every window N times as large, N from 1 to 4; without it the\n"
    "               factor follows the desktop's Xft.dpi, else the size of the screen\n"
    "  -h, --help   print this help and end\n"
    "  --version    print the version and end\n"
    "\n"
    "The environment variable TROMBIX_SCALE=N sets the factor as --scale does; the option\n"
    "wins over it.\n";

constexpr const char* kTryHelp = "Try 'trombix --help' for the options.\n";

// A whole number from kMinScale to kMaxScale, digits only.
std::optional<int> scale_of(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // Overflow sets the error, and "2x" stops before the end, so both are refused. A minus sign does
  // parse; "-1" falls to the range check below.
  if (text.empty() || error != std::errc{} || at != end) return std::nullopt;
  if (value < kMinScale || value > kMaxScale) return std::nullopt;
  return value;
}

// Starts from a fresh CommandLine, so a factor accepted earlier is dropped along with the rest.
CommandLine refused(const std::string& message) {
  CommandLine c;
  c.exit_status = 2;
  c.err = "trombix: " + message + "\n" + kTryHelp;
  return c;
}

CommandLine ending(const std::string& out) {
  CommandLine c;
  c.exit_status = 0;
  c.out = out;
  return c;
}

}  // namespace

const char* version() { return TROMBIX_VERSION; }

CommandLine read_command_line(const std::vector<std::string>& args, const char* scale_variable) {
  CommandLine result;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as operands, and after "--" so does everything, even
    // "--help".
    if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
      return refused("unexpected argument '" + arg + "': the program takes options only");
    }
    if (arg == "--") {
      options_end = true;
    } else if (arg == "--help" || arg == "-h") {
      return ending(kUsage);
    } else if (arg == "--version") {
      return ending(std::string("trombix ") + version() + "\n");
    } else if (arg == "--scale" || arg.starts_with("--scale=")) {
      std::string value;
      if (arg == "--scale") {
        if (i + 1 == args.size()) return refused("--scale needs a factor, a whole number from 1 to 4");
        // The next argument is taken whatever it looks like: "--scale --help" complains of the
        // value '--help' and shows no help.
        value = args[++i];
      } else {
        // Skips the 8 characters of "--scale="; with nothing after them the value is empty and
        // scale_of refuses it.
        value = arg.substr(8);
      }
      const auto scale = scale_of(value);
      if (!scale) return refused("--scale takes a whole number from 1 to 4, not '" + value + "'");
      result.scale = scale;
    } else {
      return refused("unknown option '" + arg + "'");
    }
  }
  // A variable set to the empty string counts as not set and draws no warning.
  if (!result.scale && scale_variable && *scale_variable) {
    result.scale = scale_of(scale_variable);
    // Unlike a bad option, a bad variable leaves exit_status empty, so the program still starts.
    if (!result.scale) {
      result.err = std::string("trombix: TROMBIX_SCALE=") + scale_variable +
                   " is ignored: the factor is a whole number from 1 to 4\n";
    }
  }
  return result;
}

}  // namespace trombix
