#include "window/form1.h"

#include "platform/resources.h"
#include "toolkit/canvas.h"
#include "window/imageops.h"

namespace trombix {

namespace {
WindowOptions main_window_options() {
  WindowOptions o;
  o.title = TForm1::kCaption;
  o.size = TForm1::kClientSize;
  return o;
}
}  // namespace

TForm1::TForm1(EventLoop& loop) : Window(loop, main_window_options()), hig(client()) {
  set_color(rgb(0, 128, 0));
  register_cursor(kHand, "fng", Point{4, 0});  // the fingertip
  register_cursor(kArrow, "dfl", Point{0, 0});
  hig.set_cursor(kArrow);
  paintbackground();
}

// The felt tile repeated from the top-left corner, framed by a raised and a sunken green
// edge of 4 pixels each.
void TForm1::paintbackground() {
  Bitmap& picture = hig.edit_picture();
  picture.resize(kClientSize.width, kClientSize.height);
  Canvas canvas(picture);
  canvas.brush = Brush::pattern(load_picture("hig"));
  canvas.fill_rect(Rect::from_size(0, 0, picture.width(), picture.height()));
  border(canvas, rgb(0, 153, 0), rgb(0, 68, 0), true, 4);
  hig.picture_changed();
}

}  // namespace trombix
