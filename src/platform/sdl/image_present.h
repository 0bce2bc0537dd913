#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "platform/sdl/pixel_layout.h"

namespace trombix::x11 {

// Shows a window's pixels through an image of the window's own depth and layout (24 bits as
// ours, 16 or 30 bits converted on the way in; see PixelLayout). The program writes the pixels
// into the image, and the server takes them from memory shared with it where it can, with
// neither a copy through the connection nor a wait for the server's answer; a server that
// cannot reach our memory (one elsewhere, or without the extension) gets them through the
// connection. create() gives none off X or for a window of a layout that cannot be drawn so
// (a palette of 8 bits), and the caller presents another way.
//
// Nothing waits for the server to have read a put from shared memory: pixels written for the
// next one while it still reads may show a frame early, never late, and each put shows its own
// pixels at the latest. The frames of a turning reel are milliseconds apart, the server's read
// takes microseconds.
class ImagePresenter {
 public:
  static std::unique_ptr<ImagePresenter> create(SDL_Window* window);
  ~ImagePresenter();
  ImagePresenter(const ImagePresenter&) = delete;
  ImagePresenter& operator=(const ImagePresenter&) = delete;

  // An image of width x height screen pixels, kept while the size stays; false when it
  // cannot be had, and the presenter is of no further use.
  bool fit(int width, int height);
  // Whether the image lies in memory shared with the server.
  bool shared() const;
  int width() const;
  int height() const;
  int pitch() const;
  const PixelLayout& layout() const;
  // The image's pixels, rows of pitch() bytes of the layout's pixels.
  std::uint8_t* pixels();
  // Hands the rectangles of the image (screen pixels, within it) to the window at once.
  void put(std::span<const SDL_Rect> rects);

 private:
  struct State;
  explicit ImagePresenter(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

}  // namespace trombix::x11
