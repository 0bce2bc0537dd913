// The error box over the machine: the game goes on behind it and OK closes it.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "controls/errorbox.h"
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

}  // namespace
}  // namespace trombix
