#include "real_time_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "clock_bounds.h"

namespace trombix::test {

namespace {

using Clock = std::chrono::steady_clock;

// One thread for the whole test program watches every bound that stands, so a bound costs no
// thread of its own and the program's count of threads stays as the test left it.
class Watchdog {
 public:
  static Watchdog& instance() {
    static Watchdog watchdog;
    return watchdog;
  }

  std::uint64_t add(std::string what, std::chrono::milliseconds bound, std::source_location where) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = next_id_++;
    watches_.push_back(Watch{id, Clock::now() + bound, bound, std::move(what), where});
    if (!thread_.joinable()) thread_ = std::thread([this] { watch(); });
    changed_.notify_all();
    return id;
  }

  void drop(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(watches_, [id](const Watch& w) { return w.id == id; });
    changed_.notify_all();
  }

  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Watch {
    std::uint64_t id;
    Clock::time_point deadline;
    std::chrono::milliseconds bound;
    std::string what;
    std::source_location where;
  };

  void watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (watches_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const auto first =
          std::min_element(watches_.begin(), watches_.end(),
                           [](const Watch& a, const Watch& b) { return a.deadline < b.deadline; });
      if (Clock::now() < first->deadline) {
        // A copy: the watch may be gone by the time the wait looks at its deadline again.
        const Clock::time_point deadline = first->deadline;
        changed_.wait_until(lock, deadline);
        continue;
      }
      // What blocks cannot be woken: say what it was and end the program.
      std::string message = place(first->where) + ": gave up after " + std::to_string(first->bound.count()) +
                            " ms of real time waiting for " + first->what;
      if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        message += std::string(" (") + test->test_suite_name() + "." + test->name() + ")";
      message += "; the test program ends here\n";
      std::fputs(message.c_str(), stderr);
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Watch> watches_;
  std::uint64_t next_id_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

RealTimeBound::RealTimeBound(std::string what, std::chrono::milliseconds bound, std::source_location where)
    : id_(Watchdog::instance().add(std::move(what), bound, where)) {}

RealTimeBound::~RealTimeBound() { Watchdog::instance().drop(id_); }

}  // namespace trombix::test
