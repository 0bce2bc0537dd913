// Another program run through the POSIX file system (as the list helper is): a signal the
// program catches meanwhile (a timer's, a child's end) interrupts the waits for the other's
// reply and its end, and must cost neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/services/posix_files.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

volatile sig_atomic_t caught = 0;
void count_it(int) { caught = caught + 1; }

// A handler that holds the program still for 350 ms, as a stopped or starved process is.
void stall(int) {
  timespec still{0, 350 * 1000 * 1000};
  while (nanosleep(&still, &still) != 0) {}
}

// SIGALRM first after first_us, then every every_us (never when 0), caught by handler, which
// lets interrupted calls fail with EINTR.
class Interruptions {
 public:
  explicit Interruptions(void (*handler)(int) = count_it, suseconds_t first_us = 20000,
                         suseconds_t every_us = 20000) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGALRM, &action, &saved_);
    const itimerval every{{0, every_us}, {0, first_us}};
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

// The program stands still from 50 ms to 400 ms, past the 200 ms given: meanwhile the other one
// answers whole and goes on running. The answer is read only after the deadline, and the wait
// for the other's end then finds no time left at its first look: it must end the other program
// at once rather than wait for a last millisecond that has already gone by.
TEST(PosixRun, AProgramStillRunningWhenItsAnswerIsReadPastTheDeadlineIsEndedAtOnce) {
  PosixFileSystem files;
  std::optional<std::string> reply;
  {
    const test::RealTimeBound bound("a program read past its deadline", std::chrono::milliseconds(1800));
    const Interruptions stalled(stall, 50000, 0);
    reply = files.run("/bin/sh", {"-c", "sleep 0.1; printf done; exec >&-; sleep 2"}, 100,
                      std::chrono::milliseconds(200));
  }
  EXPECT_FALSE(reply);
}

// Where the system reaps the children itself (SIGCHLD ignored), the other program's end and
// status cannot be known: the run gives nothing, at once rather than after its time.
TEST(PosixRun, AnEndThatCannotBeAwaitedGivesNothingAtOnce) {
  PosixFileSystem files;
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGCHLD, &ignore, &saved);
  std::optional<std::string> reply;
  {
    const test::RealTimeBound bound("a program whose end the system took", std::chrono::milliseconds(2000));
    reply = files.run("/bin/sh", {"-c", "printf done"}, 100, std::chrono::milliseconds(4000));
  }
  sigaction(SIGCHLD, &saved, nullptr);
  EXPECT_FALSE(reply);
}

TEST(PosixRun, AnswerUpToTheLimitIsTakenAndOneByteMoreIsNot) {
  PosixFileSystem files;
  EXPECT_EQ(files.run("/bin/sh", {"-c", "printf 12345"}, 5, std::chrono::milliseconds(4000)), "12345");
  EXPECT_FALSE(files.run("/bin/sh", {"-c", "printf 123456"}, 5, std::chrono::milliseconds(4000)));
  EXPECT_FALSE(files.run("/bin/sh", {"-c", "printf 12345; exit 1"}, 5, std::chrono::milliseconds(4000)));
}

}  // namespace
}  // namespace trombix
