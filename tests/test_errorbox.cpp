// The error box over the machine: the game goes on behind it and OK closes it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "controls/errorbox.h"
#include "headless_platform.h"
#include "machine_driver.h"
#include "toolkit/timer.h"

namespace trombix {
namespace {

using test::MachineDriver;

// A refused write of the sound switch while the reels turn: the box stands over the machine,
// the reels and the clock go on behind it, the machine takes no clicks, and OK closes it.
TEST(ErrorBox, TheGameRunsOnBehindTheBoxAndOkClosesIt) {
  MachineDriver d;
  TForm1& f = d.f();
  d.pull();
  d.files.refuse_writes(true);
  std::optional<std::array<int, 3>> reels;
  std::string clock;
  int ticks = 0;
  bool turned = false, clock_ran = false;
  Timer probe(d.loop, 1100);
  probe.on_tick = [&] {
    auto* box = dynamic_cast<ErrorBox*>(d.loop.modal());
    if (!box) return;
    if (++ticks == 1) {
      EXPECT_EQ(box->position().y + box->client_size().height / 2,
                f.position().y + f.client_size().height / 2);
      reels = std::array<int, 3>{f.m.reelpos[0], f.m.reelpos[1], f.m.reelpos[2]};
      clock = f.Label2.text();
      // A click on the machine's close button waits for the box: it is dropped.
      d.press(f.aus, Point{20, 20});
      d.release(f.aus, Point{20, 20});
      return;
    }
    turned = *reels != std::array<int, 3>{f.m.reelpos[0], f.m.reelpos[1], f.m.reelpos[2]};
    clock_ran = f.Label2.text() != clock;
    d.press(box->ok, Point{20, 20});
    d.release(box->ok, Point{20, 20});
  };
  d.press(f.lsp, Point{20, 20});
  d.release(f.lsp, Point{20, 20});
  d.settle();
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(turned);
  EXPECT_TRUE(clock_ran);
  EXPECT_EQ(d.loop.modal(), nullptr);
  EXPECT_FALSE(f.closed());
  EXPECT_TRUE(f.visible());
}

// A signal that asks the program to end ends it also while the box waits for OK: over the
// machine (the sound switch refused) and over the list window, which itself never closes
// (clearing the list refused).
TEST(ErrorBox, ASignalEndsTheProgramWhileTheBoxStands) {
  for (const bool over_list : {false, true}) {
    SCOPED_TRACE(over_list ? "over the list" : "over the machine");
    MachineDriver d;
    TForm1& f = d.f();
    TForm2& list = *d.form2;
    // As the program's entry does.
    d.loop.on_quit = [&f] { f.force_close(); };
    TPictBtn* button = &f.lsp;
    if (over_list) {
      // A full list can be cleared.
      Settings full;
      for (int i = 0; i < kListRows; ++i) full.liste[i] = "00:10:0" + std::to_string(i) + " P";
      ASSERT_TRUE(list.settings().schreiben(full));
      list.lesen();
      d.press(f.liste, Point{20, 20});
      d.release(f.liste, Point{20, 20});
      d.settle();
      ASSERT_TRUE(list.loesch.visible());
      button = &list.loesch;
    }
    d.files.refuse_writes(true);
    Window* stood_over = nullptr;
    int shown = 0;
    Timer probe(d.loop, 500);
    probe.on_tick = [&] {
      auto* box = dynamic_cast<ErrorBox*>(d.loop.modal());
      if (!box || box->done()) return;
      // The box stays until it is told to go: the signal comes after a while.
      if (++shown < 3) return;
      stood_over = box->position().y + box->client_size().height / 2 ==
                           list.position().y + list.client_size().height / 2
                       ? static_cast<Window*>(&list)
                       : static_cast<Window*>(&f);
      Event quit;
      quit.type = EventType::Quit;
      d.platform.queue(quit);
    };
    d.press(*button, Point{20, 20});
    d.release(*button, Point{20, 20});
    d.run_until([&f] { return f.closed(); }, "the machine to close on the signal", 10000);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(stood_over, over_list ? static_cast<Window*>(&list) : static_cast<Window*>(&f));
    EXPECT_EQ(d.loop.modal(), nullptr);
    EXPECT_TRUE(f.closed());
  }
}

// A failure before any other window stands: the box is a window of its own, centred on the
// screen and in the taskbar, says the message, and OK, Enter or a signal end it.
TEST(ErrorBox, ABoxOfItsOwnStandsCentredOnTheScreenUntilOkEnterOrASignal) {
  enum class End { Ok, Enter, Signal };
  for (const End end : {End::Ok, End::Enter, End::Signal}) {
    SCOPED_TRACE(static_cast<int>(end));
    test::HeadlessPlatform platform;
    EventLoop loop(platform);
    ErrorBox box(loop, "TROMBIX l\u00e4uft schon");
    const test::HeadlessWindow& native = *platform.window(box.id());
    EXPECT_FALSE(native.options().utility);
    EXPECT_FALSE(native.options().transient_for.has_value());
    const Rect screen = platform.screen_bounds();
    EXPECT_LE(std::abs(box.position().x + box.client_size().width / 2 - (screen.left + screen.right) / 2), 1);
    EXPECT_LE(std::abs(box.position().y + box.client_size().height / 2 - (screen.top + screen.bottom) / 2),
              1);
    EXPECT_EQ(box.message(), "TROMBIX l\u00e4uft schon");
    bool shown_while_waiting = false;
    Timer probe(loop, 300);
    probe.on_tick = [&] {
      probe.set_interval(0);
      shown_while_waiting = native.visible();
      switch (end) {
        case End::Ok:
          platform.press(box.id(), Point{box.ok.left() + 20, box.ok.top() + 20});
          platform.release(box.id(), Point{box.ok.left() + 20, box.ok.top() + 20});
          break;
        case End::Enter: platform.press_key(box.id(), Key::Return); break;
        case End::Signal: {
          Event quit;
          quit.type = EventType::Quit;
          platform.queue(quit);
          break;
        }
      }
    };
    const auto bound = platform.bound("the box to end", 5000);
    box.run();
    EXPECT_TRUE(shown_while_waiting);
    EXPECT_FALSE(native.visible());
    EXPECT_EQ(box.done(), end != End::Signal);
  }
}

}  // namespace
}  // namespace trombix
