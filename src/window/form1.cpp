#include "window/form1.h"

#include <algorithm>
#include <cstring>

#include "platform/resources.h"

namespace trombix {

namespace {
WindowOptions main_window_options() {
  WindowOptions o;
  o.title = TForm1::kCaption;
  o.size = TForm1::kClientSize;
  return o;
}
}  // namespace

TForm1::TForm1(EventLoop& loop) : Window(loop, main_window_options()), hig_(load_picture("hig")) {}

void TForm1::paint(Bitmap& target, const Rect& area) {
  const int tw = hig_.width();
  const int th = hig_.height();
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* tile_row = hig_.row(y % th);
    std::uint8_t* out = target.row(y);
    for (int x = area.left; x < area.right;) {
      const int tx = x % tw;
      const int n = std::min(tw - tx, area.right - x);
      std::memcpy(out + 3 * x, tile_row + 3 * tx, static_cast<std::size_t>(3 * n));
      x += n;
    }
  }
}

}  // namespace trombix
