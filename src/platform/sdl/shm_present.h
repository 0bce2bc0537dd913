#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

namespace trombix::x11 {

// Shows a window's pixels through memory shared with the X server: the program writes them
// into the image and the server takes them from there, with neither a copy through the
// connection nor a wait for the server's answer. Only where the server is on this machine and
// the window's pixels are 32-bit blue, green, red words (a 24-bit window); create() gives
// none otherwise, and the caller presents another way.
//
// Nothing waits for the server to have read a put: pixels written for the next one while it
// still reads may show a frame early, never late, and each put shows its own pixels at the
// latest. The frames of a turning reel are milliseconds apart, the server's read takes
// microseconds.
class ShmPresenter {
 public:
  static std::unique_ptr<ShmPresenter> create(SDL_Window* window);
  ~ShmPresenter();
  ShmPresenter(const ShmPresenter&) = delete;
  ShmPresenter& operator=(const ShmPresenter&) = delete;

  // An image of width x height screen pixels, kept while the size stays; false when it
  // cannot be had, and the presenter is of no further use.
  bool fit(int width, int height);
  int width() const;
  int height() const;
  int pitch() const;
  // The image's pixels, rows of pitch() bytes.
  std::uint8_t* pixels();
  // Hands the rectangles of the image (screen pixels, within it) to the window at once.
  void put(std::span<const SDL_Rect> rects);

 private:
  struct State;
  explicit ShmPresenter(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace trombix::x11
