// The SDL backend's clipboard and primary selection against a real X server: what the game
// puts there, another X program (xclip) reads, and the other way round. Needs the display
// that run-tests provides; skipped without one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "platform/services/posix_io.h"
#include "real_time_bound.h"

extern char** environ;

namespace trombix {
namespace {

using Clock = std::chrono::steady_clock;

// xclip and the X server answer in milliseconds; this is how long the test waits for them.
constexpr std::chrono::milliseconds kPatience{5000};

bool have_xclip() { return std::system("command -v xclip >/dev/null 2>&1") == 0; }

// A child xclip with a pipe to its stdin (for -i) or from its stdout (for -o).
class Xclip {
 public:
  Xclip(const std::vector<std::string>& args, bool reads_stdin) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (reads_stdin) {
      posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    } else {
      posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    }
    std::vector<std::string> argv_strings = {"xclip"};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    for (const std::string& a : argv_strings) command_ += (command_.empty() ? "" : " ") + a;
    std::vector<char*> argv;
    for (auto& a : argv_strings) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "xclip", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(reads_stdin ? fds[0] : fds[1]);
    fd_ = reads_stdin ? fds[1] : fds[0];
    fcntl(fd_, F_SETFL, O_NONBLOCK);
  }
  ~Xclip() {
    if (fd_ >= 0) close(fd_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      const test::RealTimeBound bound(command_ + " to end when told to", kPatience);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xclip(const Xclip&) = delete;
  Xclip& operator=(const Xclip&) = delete;

  bool started() const { return pid_ > 0; }
  void feed(const std::string& text) {
    (void)write_all(fd_, text);
    close(fd_);
    fd_ = -1;
  }
  // Collects what it prints until it ends, serving our own events meanwhile: SDL answers the
  // selection requests of other programs from its event queue.
  std::optional<std::string> output(SdlPlatform& platform,
                                    std::source_location where = std::source_location::current()) {
    std::string out;
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
      Event e;
      while (platform.poll_event(e)) {}
      char buffer[256];
      ssize_t n;
      while ((n = read(fd_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return out;
      }
      platform.sleep_ms(5);
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << command_ << " did not end within " << kPatience.count() << " ms of real time";
    return std::nullopt;
  }

 private:
  std::string command_;
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
};

// What another program put on the selection, as the game reads it; waits until xclip owns it.
std::string read_back(SdlPlatform& platform, bool primary, const std::string& expected,
                      std::source_location where = std::source_location::current()) {
  std::string got;
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    got = primary ? platform.primary_selection() : platform.clipboard_text();
    if (got == expected) return got;
    platform.sleep_ms(20);
  }
  ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
      << "the game did not read \"" << expected << "\" from the "
      << (primary ? "primary selection" : "clipboard") << " within " << kPatience.count()
      << " ms of real time";
  return got;
}

TEST(X11Clipboard, TheClipboardAndThePrimarySelectionReachOtherProgramsBothWays) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display";
  if (!have_xclip()) GTEST_SKIP() << "xclip is not installed";
  SdlPlatform platform;

  // From another program into the game.
  for (const bool primary : {false, true}) {
    const std::string text = primary ? "primär ausgewählt" : "von außen: Jürgen";
    Xclip put({"-selection", primary ? "primary" : "clipboard", "-i", "-quiet"}, true);
    ASSERT_TRUE(put.started());
    put.feed(text);
    EXPECT_EQ(read_back(platform, primary, text), text) << (primary ? "primary" : "clipboard");
  }

  // From the game to another program; the two stay apart.
  platform.set_clipboard_text("Bert & Ernie ü");
  platform.set_primary_selection("Auswahl");
  for (const bool primary : {false, true}) {
    Xclip get({"-selection", primary ? "primary" : "clipboard", "-o"}, false);
    ASSERT_TRUE(get.started());
    const std::optional<std::string> expected = primary ? "Auswahl" : "Bert & Ernie ü";
    EXPECT_EQ(get.output(platform), expected);
  }
}

}  // namespace
}  // namespace trombix
