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
// A put from shared memory returns before the server has read it. Pixels written as they are to
// stay (a copy, a reel's rows) may go in meanwhile: a read that meets them shows part of the
// next frame early, never one half drawn, and each put shows its own pixels at the latest.
// Composing a frame, which writes a pixel more than once (a fill, then what lies on it), waits
// with settle() until the server has read every put: a put that asks for it gets the server's
// notice of its end, which the platform's wait takes off the queue, so that the composing after
// it most often finds it read already.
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
  // Hands the rectangles of the image (screen pixels, within it) to the window at once; with
  // notice, the server tells when it has read them.
  void put(std::span<const SDL_Rect> rects, bool notice = false);
  // Returns once the server has read every put from shared memory: at once when what it sent
  // says so, else after a round trip.
  void settle();

 private:
  struct State;
  explicit ImagePresenter(std::unique_ptr<State> state);
  std::unique_ptr<State> s_;
};

// Reads what the server sent on the connection (an Xlib Display) and takes the notices of the
// puts' ends off the queue: Xlib has noted from them how far the server got, and nothing else
// needs them. Whether other events wait.
bool events_beside_notices(void* connection);

}  // namespace trombix::x11
