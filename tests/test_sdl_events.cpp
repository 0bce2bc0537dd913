// The SDL backend's translation of SDL's events into the program's, at its own level: events
// put into SDL's queue as the X driver would queue them, read back through poll_event on a
// backend drawn at the factor 2, so that every position passes through the scaled
// conversion. Needs the display that run-tests provides; skipped without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/sdl/image_present.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/x11.h"
#include "real_time_bound.h"

namespace trombix {
namespace {

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    platform_.emplace(SdlPlatform::Scaling{2, Size{100, 100}});
    ASSERT_EQ(platform_->scale_factor(), 2);
    drain();
  }

  // What SDL itself queued meanwhile (its start, the X server's notices) is no part of a case.
  void drain() {
    Event ignored;
    while (platform_->poll_event(ignored)) {}
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The first event the backend makes of e, if any.
  std::optional<Event> translate(SDL_Event e) {
    drain();
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Event out;
    if (!platform_->poll_event(out)) return std::nullopt;
    return out;
  }

  static SDL_Event motion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = 7;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
  }
  static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = 8;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = 9;
    e.key.keysym.sym = sym;
    return e;
  }
  static SDL_Event window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = 10;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
  }

  std::optional<SdlPlatform> platform_;
};

TEST_F(SdlEventsTest, PointerMovesArriveInProgramPixelsRoundedDownWithTheLeftButtonsState) {
  struct Case {
    int x, y;
    Uint32 state;
    Point pos;
    bool left_held;
  };
  // A screen pixel belongs to the program pixel it lies in, left of and above the window too.
  const Case cases[] = {
      {21, 9, 0, {10, 4}, false},
      {20, 8, SDL_BUTTON_LMASK, {10, 4}, true},
      {-1, -3, 0, {-1, -2}, false},
      {0, 1, SDL_BUTTON_RMASK, {0, 0}, false},
      {1799, 1299, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, {899, 649}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    const auto out = translate(motion(c.x, c.y, c.state));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->type, EventType::PointerMove);
    EXPECT_EQ(out->window, 7u);
    EXPECT_EQ(out->pos, c.pos);
    EXPECT_EQ(out->left_held, c.left_held);
  }
}

TEST_F(SdlEventsTest, PressesAndReleasesOfTheThreeButtonsArriveAndOthersDoNot) {
  struct Case {
    Uint8 which;
    MouseButton expected;
  };
  const Case cases[] = {{SDL_BUTTON_LEFT, MouseButton::Left},
                        {SDL_BUTTON_RIGHT, MouseButton::Right},
                        {SDL_BUTTON_MIDDLE, MouseButton::Middle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << int(c.which));
    const auto down = translate(button(SDL_MOUSEBUTTONDOWN, c.which, 245, -3));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, EventType::PointerDown);
    EXPECT_EQ(down->button, c.expected);
    EXPECT_EQ(down->window, 8u);
    EXPECT_EQ(down->pos, (Point{122, -2}));
    const auto up = translate(button(SDL_MOUSEBUTTONUP, c.which, 3, 4));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::PointerUp);
    EXPECT_EQ(up->button, c.expected);
    EXPECT_EQ(up->pos, (Point{1, 2}));
  }
  // The side buttons (and the wheel's) are nothing the game reads: no event at all.
  EXPECT_FALSE(translate(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10)));
  EXPECT_FALSE(translate(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 10, 10)));
}

TEST_F(SdlEventsTest, KeysArriveAsTheGamesKeysAndPrintableOnesAsCharacters) {
  struct Case {
    SDL_Keycode sym;
    Key expected;
  };
  const Case cases[] = {
      {SDLK_RETURN, Key::Return},
      {SDLK_KP_ENTER, Key::Return},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete},
      {SDLK_TAB, Key::Tab},
      {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},
      {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},
      {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
      // Printable: from the space up to the last code point, on both sides of each end.
      {31, Key::Unknown},
      {SDLK_SPACE, Key::Character},
      {SDLK_a, Key::Character},
      {0xE4, Key::Character},  // ä
      {0x10FFFF, Key::Character},
      {0x110000, Key::Unknown},
      {SDLK_F1, Key::Unknown},
      {SDLK_LSHIFT, Key::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.sym);
    const auto down = translate(key(SDL_KEYDOWN, c.sym));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, EventType::KeyDown);
    EXPECT_EQ(down->window, 9u);
    EXPECT_EQ(down->key, c.expected);
    EXPECT_EQ(down->character, c.expected == Key::Character ? static_cast<char32_t>(c.sym) : 0);
    const auto up = translate(key(SDL_KEYUP, c.sym));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, EventType::KeyUp);
    EXPECT_EQ(up->key, c.expected);
  }
}

TEST_F(SdlEventsTest, EachModifierArrivesOnItsOwn) {
  struct Case {
    SDL_Keymod held;
    bool shift, ctrl, alt;
  };
  const Case cases[] = {{KMOD_NONE, false, false, false},
                        {KMOD_LSHIFT, true, false, false},
                        {KMOD_RCTRL, false, true, false},
                        {KMOD_LALT, false, false, true},
                        {static_cast<SDL_Keymod>(KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT), true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "modifiers " << int(c.held));
    SDL_SetModState(c.held);
    const auto out = translate(key(SDL_KEYDOWN, SDLK_a));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->modifiers.shift, c.shift);
    EXPECT_EQ(out->modifiers.ctrl, c.ctrl);
    EXPECT_EQ(out->modifiers.alt, c.alt);
  }
  SDL_SetModState(KMOD_NONE);
}

TEST_F(SdlEventsTest, TextArrivesAsItsUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = 11;
  std::strcpy(e.text.text, "\xC3\xA4\xE2\x82\xAC");  // ä€
  const auto out = translate(e);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->type, EventType::TextInput);
  EXPECT_EQ(out->window, 11u);
  EXPECT_EQ(out->text, "\xC3\xA4\xE2\x82\xAC");
}

TEST_F(SdlEventsTest, TheWindowsNoticesArriveAndAMoveInProgramPixels) {
  struct Case {
    Uint8 what;
    EventType expected;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_CLOSE, EventType::CloseRequest},
                        {SDL_WINDOWEVENT_HIT_TEST, EventType::MoveStarted},
                        {SDL_WINDOWEVENT_MINIMIZED, EventType::WindowMinimized},
                        {SDL_WINDOWEVENT_RESTORED, EventType::WindowRestored},
                        {SDL_WINDOWEVENT_EXPOSED, EventType::Exposed},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained},
                        {SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "window event " << int(c.what));
    const auto out = translate(window(c.what));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->type, c.expected);
    EXPECT_EQ(out->window, 10u);
  }
  const auto moved = translate(window(SDL_WINDOWEVENT_MOVED, 41, -5));
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->type, EventType::WindowMoved);
  EXPECT_EQ(moved->pos, (Point{20, -3}));
  // What the game does not follow passes by.
  EXPECT_FALSE(translate(window(SDL_WINDOWEVENT_SHOWN)));
  EXPECT_FALSE(translate(window(SDL_WINDOWEVENT_ENTER)));
}

TEST_F(SdlEventsTest, TheSessionsQuitArrivesAndOtherEventsPassBy) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto out = translate(quit);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->type, EventType::Quit);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  EXPECT_FALSE(translate(wheel));
}

TEST_F(SdlEventsTest, EveryQueuedEventArrivesInItsOrderAndThenNone) {
  drain();
  SDL_Event a = motion(2, 2, 0), b = button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0),
            c = key(SDL_KEYDOWN, SDLK_ESCAPE);
  for (SDL_Event* e : {&a, &b, &c}) ASSERT_EQ(SDL_PushEvent(e), 1);
  Event out;
  ASSERT_TRUE(platform_->poll_event(out));
  EXPECT_EQ(out.type, EventType::PointerMove);
  ASSERT_TRUE(platform_->poll_event(out));
  EXPECT_EQ(out.type, EventType::KeyDown);
  EXPECT_FALSE(platform_->poll_event(out));
}

// The window manager's move starts from SDL's hit test on a left press: the point the move
// test is asked about is the press in program pixels, a press it claims becomes the start of a
// move where a window manager takes moves and an ordinary press where none does, and one it
// does not claim is an ordinary press. Pressed through the X server (xdotool), as a player would.
TEST_F(SdlEventsTest, TheMoveTestIsAskedInProgramPixelsAndDecidesWhoTakesThePress) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  WindowOptions options;
  options.title = "hit test";
  options.size = Size{100, 80};
  options.position = Point{60, 50};
  auto window = platform_->create_window(options);
  std::vector<Point> asked;
  // The top 20 rows move the window.
  window->set_move_test([&](Point client) {
    asked.push_back(client);
    return client.y < 20;
  });
  window->show();
  SDL_Window* sdl = SDL_GetWindowFromID(window->id());
  ASSERT_NE(sdl, nullptr);
  // What comes of a press at a client point given in screen pixels from the window's corner.
  const auto press = [&](Point screen_offset) -> std::optional<Event> {
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    drain();
    const std::string click = "xdotool mousemove " + std::to_string(x + screen_offset.x) + " " +
                              std::to_string(y + screen_offset.y) + " sleep 0.1 click 1";
    const test::RealTimeBound bound("a press through the X server", std::chrono::milliseconds(5000));
    if (std::system(click.c_str()) != 0) return std::nullopt;
    for (int i = 0; i < 200; ++i) {
      Event e;
      while (platform_->poll_event(e)) {
        if (e.type == EventType::PointerDown || e.type == EventType::MoveStarted) return e;
      }
      SDL_Delay(10);
    }
    return std::nullopt;
  };
  // Mapped and placed first: a press before lands on nothing.
  {
    const test::RealTimeBound bound("the window on the screen", std::chrono::milliseconds(5000));
    for (int i = 0; i < 200 && !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN); ++i) SDL_Delay(10);
    SDL_Delay(300);
  }
  const bool wm_moves = x11::wm_moves_windows(sdl);

  const auto ordinary = press(Point{41, 101});
  ASSERT_TRUE(ordinary);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), (Point{20, 50}));
  EXPECT_EQ(ordinary->type, EventType::PointerDown);
  EXPECT_EQ(ordinary->pos, (Point{20, 50}));
  EXPECT_EQ(ordinary->button, MouseButton::Left);

  // Last, as the window manager may keep the move it takes going.
  asked.clear();
  const auto claimed = press(Point{21, 9});
  ASSERT_TRUE(claimed);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back(), (Point{10, 4}));
  EXPECT_EQ(claimed->type, wm_moves ? EventType::MoveStarted : EventType::PointerDown);
  if (!wm_moves) {
    EXPECT_EQ(claimed->pos, (Point{10, 4}));
  }
}

// The X server's notice that it has read a frame from shared memory wakes no wait shorter than
// SDL's pump (a reel's): the wait takes it off the queue itself and waits on to its time. The window
// manager's own events may still end a wait early, now and then; the notices of a frame put before every wait
// would end them all.
TEST_F(SdlEventsTest, TheServersNoticeOfAReadFrameWakesNoWait) {
  WindowOptions options;
  options.title = "notices";
  options.size = Size{40, 30};
  // Away from the other cases' windows, which may be on the screen at the same time.
  options.position = Point{500, 400};
  auto window = platform_->create_window(options);
  window->show();
  SDL_Window* sdl = SDL_GetWindowFromID(window->id());
  ASSERT_NE(sdl, nullptr);
  const std::unique_ptr<x11::ImagePresenter> image = x11::ImagePresenter::create(sdl);
  if (!image || !image->fit(80, 60) || !image->shared()) GTEST_SKIP() << "no memory shared with the X server";
  {
    const test::RealTimeBound bound("the window on the screen", std::chrono::milliseconds(5000));
    for (int i = 0; i < 200 && !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_SHOWN); ++i) SDL_Delay(10);
    SDL_Delay(300);
  }
  drain();
  const SDL_Rect all{0, 0, 80, 60};
  constexpr int kWaitMs = 60;
  int whole = 0;
  for (int round = 0; round < 8; ++round) {
    image->put(std::span<const SDL_Rect>(&all, 1), true);
    const auto start = std::chrono::steady_clock::now();
    {
      const test::RealTimeBound bound("a wait of 60 ms", std::chrono::milliseconds(2000));
      platform_->wait_event(kWaitMs);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= std::chrono::milliseconds(kWaitMs - 5)) ++whole;
    drain();
  }
  EXPECT_GE(whole, 4) << "of 8 waits after a frame's put, only " << whole << " lasted their time";
}

}  // namespace
}  // namespace trombix
