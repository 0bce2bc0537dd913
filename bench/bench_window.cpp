// Composing and presenting the whole main window, as every full repaint does.
#include <benchmark/benchmark.h>

#include "headless_platform.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace {

void BM_compose_and_present_main_window(benchmark::State& state) {
  trombix::test::HeadlessPlatform platform;
  trombix::EventLoop loop(platform);
  trombix::TForm1 form(loop);
  form.show();
  loop.pump();
  for (auto _ : state) {
    form.invalidate();
    loop.pump();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_compose_and_present_main_window)->Unit(benchmark::kMicrosecond);

}  // namespace
