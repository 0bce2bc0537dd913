#pragma once
// Bounds on a virtual clock for the waits of a test. A test's wait, and every wait of the game
// nested in it, may run the clock only so far: past that the clock refuses to go on and throws,
// naming what the test waited for and the line it waited on. A wait that can never end thus
// fails its test at once, instead of creeping on in virtual milliseconds for as long as real
// time allows.
#include <algorithm>
#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trombix::test {

// Thrown by a clock that was to run past the bound of a wait: the wait never ended.
class WaitTooLong : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "file:line" of a place in a test, the file without its folders.
inline std::string place(const std::source_location& where) {
  const std::string_view file = where.file_name();
  const std::size_t slash = file.find_last_of('/');
  return std::string(slash == std::string_view::npos ? file : file.substr(slash + 1)) + ":" +
         std::to_string(where.line());
}

class ClockBounds {
 public:
  // Keeps its bound for as long as it lives.
  class [[nodiscard]] Guard {
   public:
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { bounds_.drop(id_); }

   private:
    friend class ClockBounds;
    Guard(ClockBounds& bounds, std::uint64_t id) : bounds_(bounds), id_(id) {}
    ClockBounds& bounds_;
    std::uint64_t id_;
  };

  // A bound of bound_ms from now_us on, for the wait for what at where. Bounds nest: the
  // earliest of those that stand holds, so a wait of the game inside a test's wait ends with
  // it at the latest.
  Guard add(std::string what, std::uint64_t now_us, std::uint64_t bound_ms, std::source_location where) {
    bounds_.push_back(Bound{next_id_, now_us + bound_ms * 1000u, bound_ms, std::move(what), where});
    return Guard(*this, next_id_++);
  }

  // Throws WaitTooLong when the clock may not go on to t_us.
  void check(std::uint64_t t_us) const {
    const Bound* first = earliest();
    if (first && t_us > first->deadline_us) {
      throw WaitTooLong(place(first->where) + ": gave up after " + std::to_string(first->ms) +
                        " ms of virtual time waiting for " + first->what);
    }
  }

  // What the innermost standing bound waits for and where, empty when none stands: the wait
  // that stands still is the innermost.
  std::string waiting_for() const {
    return bounds_.empty() ? std::string()
                           : place(bounds_.back().where) + ": waiting for " + bounds_.back().what;
  }

 private:
  struct Bound {
    std::uint64_t id;
    std::uint64_t deadline_us;
    std::uint64_t ms;
    std::string what;
    std::source_location where;
  };
  const Bound* earliest() const {
    auto it = std::min_element(bounds_.begin(), bounds_.end(),
                               [](const Bound& a, const Bound& b) { return a.deadline_us < b.deadline_us; });
    return it == bounds_.end() ? nullptr : &*it;
  }
  void drop(std::uint64_t id) {
    std::erase_if(bounds_, [id](const Bound& b) { return b.id == id; });
  }

  std::vector<Bound> bounds_;
  std::uint64_t next_id_ = 0;
};

}  // namespace trombix::test
