// Later copies of the program call on a socket; the loop must hear them without polling.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace trombix {

// A thread that blocks in poll() on the watched descriptors and a pipe of its own, and posts
// an SDL event when one of them can be read. It then watches only its pipe until the loop has
// handled the event and handed it the descriptors anew, so one readiness makes one event.
class ReadableWatch {
 public:
  ReadableWatch(std::function<std::vector<int>()> descriptors, std::function<void()> on_ready, int wake_loop)
      : descriptors_(std::move(descriptors)), on_ready_(std::move(on_ready)), wake_loop_(wake_loop) {
    event_type_ = SDL_RegisterEvents(1);
    if (event_type_ == static_cast<Uint32>(-1) || pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
      wake_[0] = wake_[1] = -1;
      return;
    }
    fds_ = descriptors_();
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // Without the thread the game still plays; only a later copy's call goes unheard.
      std::fprintf(stderr, "trombix: cannot watch for later copies: no thread\n");
    }
  }
  ~ReadableWatch() {
    if (thread_.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
      }
      poke();
      thread_.join();
    }
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
  }
  ReadableWatch(const ReadableWatch&) = delete;
  ReadableWatch& operator=(const ReadableWatch&) = delete;

  // For poll_event: whether e is this watch's event; if so, it has been served.
  bool serve(const SDL_Event& e) {
    if (wake_[0] < 0 || e.type != event_type_) return false;
    if (on_ready_) on_ready_();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fds_ = descriptors_();
      armed_ = true;
    }
    poke();
    return true;
  }

 private:
  void poke() {
    const char c = 1;
    while (write(wake_[1], &c, 1) < 0 && errno == EINTR) {}
  }

  void run() {
    std::vector<pollfd> polled;
    for (;;) {
      polled.clear();
      polled.push_back(pollfd{wake_[0], POLLIN, 0});
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_) return;
        if (armed_) {
          for (int fd : fds_) polled.push_back(pollfd{fd, POLLIN, 0});
        }
      }
      if (poll(polled.data(), polled.size(), -1) < 0) continue;
      if (polled[0].revents != 0) {
        char buf[64];
        while (read(wake_[0], buf, sizeof buf) > 0) {}
        continue;
      }
      bool ready = false;
      for (std::size_t i = 1; i < polled.size(); ++i) ready = ready || polled[i].revents != 0;
      if (!ready) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        armed_ = false;
      }
      SDL_Event e{};
      e.type = event_type_;
      SDL_PushEvent(&e);
      // The loop may wait on the X connection rather than in SDL's wait, which the push
      // would have woken.
      if (wake_loop_ >= 0) {
        const char c = 1;
        while (write(wake_loop_, &c, 1) < 0 && errno == EINTR) {}
      }
    }
  }

  std::function<std::vector<int>()> descriptors_;
  std::function<void()> on_ready_;
  int wake_loop_ = -1;
  Uint32 event_type_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::vector<int> fds_;
  bool armed_ = true;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace trombix
