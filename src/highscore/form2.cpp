#include "highscore/form2.h"

#include "platform/font.h"
#include "platform/resources.h"
#include "toolkit/canvas.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

namespace {

constexpr int kListLeft = 90;
constexpr int kListTop = 75;
constexpr int kClientWidth = 536;

// The list's rows are labels in bold Courier New of 16 px; the window's height follows their
// measured height: ten rows 20 px apart below the list's top, a margin of 10 above and below.
int listbottom() {
  FontFace face;
  face.family = "Courier New";
  face.pixel_size = 16;
  face.bold = true;
  const int label_height = text_size(face, "0").height;
  return kListTop + 10 + 20 * 9 + label_height + 10;
}

WindowOptions options(WindowId main_window) {
  WindowOptions o;
  o.title = "Bestenliste";
  o.size = Size{kClientWidth, listbottom() + 125};
  o.utility = true;
  o.transient_for = main_window;
  return o;
}

}  // namespace

TForm2::TForm2(EventLoop& loop, TForm1& form1)
    : Window(loop, options(form1.id())), hig(client()), bl(client()), aus(client()), ok(client()), form1_(form1) {
  TForm1::registercursors(*this);
  const Size size = client_size();
  Bitmap& picture = hig.edit_picture();
  picture.resize(size.width, size.height);
  Canvas c(picture);
  c.brush = Brush::pattern(load_picture("hig3"));
  c.fill_rect(Rect::from_size(0, 0, size.width, size.height));
  border(c, rgb(51, 51, 207), rgb(34, 34, 127), true, 4);
  // The black list area, outlined in the frame's light colour and once more outside it.
  c.brush = Brush::solid(rgb(0, 0, 0));
  c.rectangle(Rect{kListLeft, kListTop, size.width - kListLeft, listbottom()});
  c.brush = Brush::clear();
  c.pen.color = rgb(153, 153, 255);
  c.rectangle(Rect{kListLeft - 1, kListTop - 1, size.width - kListLeft + 1, listbottom() + 1});
  hig.picture_changed();
  hig.set_cursor(TForm1::kArrow);

  bl.set_picture(load_picture("form2/bl"));
  bl.set_position((size.width - bl.width()) / 2, 30);
  bl.set_cursor(TForm1::kArrow);

  TPictBtn::Props p;
  p.cursor = TForm1::kHand;
  p.PictType = pbOne;
  p.PictDown = load_picture("form2/aus_down");
  p.PictUp = load_picture("form2/aus_up");
  p.OnClick = [this] { ausClick(); };
  aus.apply(p);
  aus.set_position(473, 19);

  p = TPictBtn::Props{};
  p.cursor = TForm1::kHand;
  p.PictType = pbNotEnabled;
  p.PictDown = load_picture("form2/ok_down");
  p.PictUp = load_picture("form2/ok_up");
  p.OnClick = [this] { okClick(); };
  ok.apply(p);
  ok.set_left((size.width - ok.width()) / 2);
}

void TForm2::posi() {
  const Point main = form1_.position();
  set_position(Point{main.x + form1_.pb1.left() - 4 - client_size().width,
                     main.y + form1_.client_size().height - client_size().height - 8});
}

void TForm2::FormShow() {
  form1_.aus.SetEnabled(false);
  form1_.liste.SetEnabled(false);
  pb2wasvisible_ = form1_.pb2.visible();
  hlpwasvisible_ = form1_.hlp.visible();
  form1_.hlp.hide();
  nochmalwasvisible_ = form1_.nochmal.Visible();
  form1_.nochmal.SetVisible(false);
  posi();
  form1_.hebel.hide();
  // Without a list there is no row for the time: OK only closes, standing where it stands
  // when the clear button is hidden.
  ok.set_top(client_size().height - ok.height() - 19 - 15);
  ok.SetEnabled(true);
  show();
  native().raise();
}

void TForm2::FormClose() {
  hide();
  form1_.aus.SetEnabled(true);
  form1_.liste.SetEnabled(true);
  form1_.nochmal.SetVisible(nochmalwasvisible_);
  form1_.hlp.set_visible(hlpwasvisible_);
  const Machine& m = form1_.m;
  if (!viewmode) {
    form1_.nochmal.SetVisible(true);
    form1_.hlp.show();
  } else if (pb2wasvisible_) {
    if (form1_.mille.visible()) {
      form1_.pb2.hide();
      form1_.noben.SetEnabled(m.paletteoffset <= 4 && !m.gameover);
      form1_.nunten.SetEnabled(m.paletteoffset >= 1 && !m.gameover);
    } else {
      form1_.nochmal.SetVisible(true);
    }
  }
  form1_.hebel.set_visible(form1_.mille.visible());
  form1_.invalidate();
}

bool TForm2::close_query() {
  if (visible()) FormClose();
  return false;
}

void TForm2::okClick() {
  form1_.snd.ger("butt", 1);
  FormClose();
}

void TForm2::ausClick() {
  form1_.snd.ger("butt", 0);
  FormClose();
}

}  // namespace trombix
