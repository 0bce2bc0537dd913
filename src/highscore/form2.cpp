#include "highscore/form2.h"

#include "platform/resources.h"
#include "toolkit/canvas.h"
#include "window/imageops.h"

namespace trombix {

namespace {
WindowOptions options(WindowId main_window) {
  WindowOptions o;
  o.title = "Bestenliste";
  o.size = Size{536, 418};
  o.utility = true;
  o.transient_for = main_window;
  return o;
}
}  // namespace

TForm2::TForm2(EventLoop& loop, WindowId main_window) : Window(loop, options(main_window)), hig(client()) {
  Bitmap& picture = hig.edit_picture();
  picture.resize(client_size().width, client_size().height);
  Canvas c(picture);
  c.brush = Brush::pattern(load_picture("hig3"));
  c.fill_rect(Rect::from_size(0, 0, picture.width(), picture.height()));
  border(c, rgb(51, 51, 207), rgb(34, 34, 127), true, 4);
  hig.picture_changed();
}

}  // namespace trombix
