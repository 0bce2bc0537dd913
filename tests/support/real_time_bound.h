#pragma once
// A bound in real time on what a test waits for outside its own control: a child process, a
// thread, a socket, a device, a lock. A call that blocks there cannot be interrupted, so when
// the guarded scope outlives its bound the test program says what it waited for and where, and
// ends at once, instead of hanging until the test runner's timeout.
#include <chrono>
#include <cstdint>
#include <source_location>
#include <string>

namespace trombix::test {

class [[nodiscard]] RealTimeBound {
 public:
  RealTimeBound(std::string what, std::chrono::milliseconds bound,
                std::source_location where = std::source_location::current());
  ~RealTimeBound();
  RealTimeBound(const RealTimeBound&) = delete;
  RealTimeBound& operator=(const RealTimeBound&) = delete;

 private:
  std::uint64_t id_;
};

}  // namespace trombix::test
