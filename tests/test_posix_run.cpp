// Another program run through the POSIX file system (as the list helper is): a signal the
// program catches meanwhile (a timer's, a child's end) interrupts the waits for the other's
// reply and its end, and must cost neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/services/posix_files.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

volatile sig_atomic_t caught = 0;
void count_it(int) { caught = caught + 1; }

// SIGALRM every 20 ms, caught by a handler that lets interrupted calls fail with EINTR.
class Interruptions {
 public:
  Interruptions() {
    struct sigaction action {};
    action.sa_handler = count_it;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGALRM, &action, &saved_);
    const itimerval every{{0, 20000}, {0, 20000}};
    setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~Interruptions() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &saved_, nullptr);
  }

 private:
  struct sigaction saved_ {};
};

TEST(PosixRun, SignalsCaughtWhileWaitingForTheOtherProgramCostNothing) {
  PosixFileSystem files;
  caught = 0;
  std::optional<std::string> reply;
  {
    const test::RealTimeBound bound("a program that answers after 300 ms", std::chrono::milliseconds(5000));
    const Interruptions interruptions;
    // Silent at first, then its answer in two parts, then a pause before it ends.
    reply = files.run("/bin/sh", {"-c", "sleep 0.3; printf one; sleep 0.2; printf two; sleep 0.2"}, 100,
                      std::chrono::milliseconds(4000));
  }
  EXPECT_GE(caught, 10);
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, "onetwo");
}

TEST(PosixRun, AProgramThatAnsweredButDoesNotEndInTimeIsEndedAndGivesNothing) {
  PosixFileSystem files;
  const auto started = std::chrono::steady_clock::now();
  {
    const test::RealTimeBound bound("a program that does not end", std::chrono::milliseconds(3000));
    EXPECT_FALSE(
        files.run("/bin/sh", {"-c", "printf done; exec sleep 5"}, 100, std::chrono::milliseconds(300)));
  }
  // The wait counts its limit in whole milliseconds, so it may end within the last one.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(299));
}

TEST(PosixRun, AnswerUpToTheLimitIsTakenAndOneByteMoreIsNot) {
  PosixFileSystem files;
  EXPECT_EQ(files.run("/bin/sh", {"-c", "printf 12345"}, 5, std::chrono::milliseconds(4000)), "12345");
  EXPECT_FALSE(files.run("/bin/sh", {"-c", "printf 123456"}, 5, std::chrono::milliseconds(4000)));
  EXPECT_FALSE(files.run("/bin/sh", {"-c", "printf 12345; exit 1"}, 5, std::chrono::milliseconds(4000)));
}

}  // namespace
}  // namespace trombix
