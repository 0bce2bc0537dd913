// The command line: what each use of it asks for, what the program writes and the status it
// ends with, read before any display or lock is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace trombix {
namespace {

TEST(CommandLine, EachUseEndsOrRunsWithTheFactorAndTheStatusItAsksFor) {
  constexpr int kRuns = -1;  // no exit: the game starts
  struct Case {
    std::vector<std::string> args;
    const char* variable;  // TROMBIX_SCALE, null when unset
    int status;
    std::optional<int> scale;
    const char* out;  // a part of what goes to the standard output ("" when nothing does)
    const char* err;  // the same for the standard error
  };
  const Case cases[] = {
      {{}, nullptr, kRuns, std::nullopt, "", ""},
      {{"--"}, nullptr, kRuns, std::nullopt, "", ""},
      {{"--help"}, nullptr, 0, std::nullopt, "Usage: trombix", ""},
      {{"-h"}, nullptr, 0, std::nullopt, "--scale N", ""},
      {{"--version"}, nullptr, 0, std::nullopt, "trombix ", ""},
      // Left to right: the first that ends the program decides.
      {{"--help", "--bogus"}, nullptr, 0, std::nullopt, "Usage: trombix", ""},
      {{"--bogus", "--help"}, nullptr, 2, std::nullopt, "", "unknown option '--bogus'"},
      {{"-x"}, nullptr, 2, std::nullopt, "", "unknown option '-x'"},
      {{"--scal", "2"}, nullptr, 2, std::nullopt, "", "unknown option '--scal'"},
      {{"game.ini"}, nullptr, 2, std::nullopt, "", "unexpected argument 'game.ini'"},
      {{"--", "--help"}, nullptr, 2, std::nullopt, "", "unexpected argument '--help'"},
      {{"--scale", "1"}, nullptr, kRuns, 1, "", ""},
      {{"--scale", "4"}, nullptr, kRuns, 4, "", ""},
      {{"--scale=3"}, nullptr, kRuns, 3, "", ""},
      {{"--scale", "2", "--scale", "3"}, nullptr, kRuns, 3, "", ""},
      {{"--scale", "5"}, nullptr, 2, std::nullopt, "", "not '5'"},
      {{"--scale", "0"}, nullptr, 2, std::nullopt, "", "not '0'"},
      {{"--scale", "-1"}, nullptr, 2, std::nullopt, "", "not '-1'"},
      {{"--scale", "2x"}, nullptr, 2, std::nullopt, "", "not '2x'"},
      {{"--scale", "1.5"}, nullptr, 2, std::nullopt, "", "not '1.5'"},
      {{"--scale="}, nullptr, 2, std::nullopt, "", "not ''"},
      {{"--scale"}, nullptr, 2, std::nullopt, "", "--scale needs a factor"},
      // The environment sets the factor where the command line does not; a wrong value is
      // named and left aside.
      {{}, "2", kRuns, 2, "", ""},
      {{}, "", kRuns, std::nullopt, "", ""},
      {{"--scale", "1"}, "3", kRuns, 1, "", ""},
      {{"--scale", "1"}, "nine", kRuns, 1, "", ""},
      {{}, "7", kRuns, std::nullopt, "", "TROMBIX_SCALE=7 is ignored"},
      {{"--version"}, "7", 0, std::nullopt, "trombix ", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line + "TROMBIX_SCALE=" + (c.variable ? c.variable : "(unset)"));
    const CommandLine got = read_command_line(c.args, c.variable);
    EXPECT_EQ(got.exit_status.value_or(kRuns), c.status);
    EXPECT_EQ(got.scale, c.scale);
    if (*c.out) {
      EXPECT_NE(got.out.find(c.out), std::string::npos) << got.out;
    } else {
      EXPECT_EQ(got.out, "");
    }
    if (*c.err) {
      EXPECT_NE(got.err.find(c.err), std::string::npos) << got.err;
    } else {
      EXPECT_EQ(got.err, "");
    }
  }
}

TEST(CommandLine, AWrongUseSaysWhereToLookAndEveryMessageEndsItsLine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"--scale", "5"}, {"--scale"}, {"now"}}) {
    const CommandLine got = read_command_line(args, nullptr);
    EXPECT_EQ(got.err.rfind("trombix: ", 0), 0u) << got.err;
    EXPECT_NE(got.err.find("trombix --help"), std::string::npos) << got.err;
    EXPECT_EQ(got.err.back(), '\n');
  }
  EXPECT_EQ(read_command_line({}, "x").err.back(), '\n');
  EXPECT_EQ(read_command_line({"--help"}, nullptr).out.back(), '\n');
}

TEST(CommandLine, TheVersionIsTheProjectsOwn) {
  // The project's one definition of it, which the machine shows too.
  EXPECT_EQ(read_command_line({"--version"}, nullptr).out,
            std::string("trombix ") + TROMBIX_PROJECT_VERSION + "\n");
}

}  // namespace
}  // namespace trombix
