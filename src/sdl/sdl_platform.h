/*
 * Adapts the Platform interface to SDL: callers work through the virtual methods, while sound and
 * the runtime folder are answered right here by forwarding.
 */
#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/platform.h"
#include "services/runtime_dir.h"

// Declared only by name, so files that include this header need not pull in SDL's own.
struct SDL_Cursor;

namespace trombix {

// The platform on SDL2's x11 video driver. Construction fails with DisplayError when no
// display can be opened.
class SdlPlatform : public Platform {
 public:
  struct DisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  SdlPlatform();
  ~SdlPlatform() override;

  std::uint64_t ticks_ms() override;
  std::uint64_t ticks_us() override;
  std::uint32_t counter() override;
  bool poll_event(Event& event) override;
  void wait_event(int timeout_ms) override;
  void sleep_ms(int ms) override;
  std::unique_ptr<PlatformWindow> create_window(const WindowOptions& options) override;
  Rect screen_bounds() override;
  Point pointer_position() override;
  void warp_pointer(Point screen) override;
  bool left_button_held() override;
  CursorId create_cursor(std::string_view resource, Point hot_spot) override;
  SoundDevice& sound() override { return *sound_; }
  std::optional<std::string> runtime_folder() override { return runtime_dir(); }
  void set_clipboard_text(const std::string& utf8) override;
  std::string clipboard_text() override;
  void set_primary_selection(const std::string& utf8) override;
  std::string primary_selection() override;

  SDL_Cursor* cursor(CursorId id) const;

 private:
  // Raw pointers: the vector frees none of the cursors when it is destroyed.
  std::vector<SDL_Cursor*> cursors_;
  // Destroyed only after the destructor's body has run, so the device must cope with SDL already
  // shut down. sound() dereferences it unchecked, so it must never be null by then.
  std::unique_ptr<SoundDevice> sound_;
};

}  // namespace trombix
