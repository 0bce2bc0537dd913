// The balance display and its roll, the intermediate sum, the growing star, the palette's
// looks and the star badge.
#include "core/format.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

namespace {
constexpr Color kDisplayFill = rgb(1, 0, 0);
constexpr Color kDigits = rgb(224, 224, 0);
constexpr Color kSumGreen = rgb(0, 242, 0);
}  // namespace

// At rest the display shows the new amount at once; a roll moves the old one up and out and
// the new one in from below, and the rules wait for its end.
void TForm1::startroll(const std::string& from, const std::string& to, bool rolls) {
  oldtext = from;
  newtext = to;
  const Size newsize = text_size(anzeigefont_.face(), newtext);
  const int h = newsize.height;
  newwidth = newsize.width;
  oldwidth = text_size(anzeigefont_.face(), oldtext).width;
  oldpicture_ = rolltext(oldtext, oldwidth, h);
  newpicture_ = rolltext(newtext, newwidth, h);
  if (!rolls) {
    newy = 6;
    // The old amount stands wholly above the image, its shadow (3 px lower) included; at -h
    // the shadow's last rows would show a comma's tail on the top edge.
    oldy = -h - 3;
    Timer6Timer();
  } else {
    oldy = 6;
    newy = -h;
    Timer6.set_interval(7);
  }
}

// The text's shadow lies 3 px left of and below its face; the picture holds both, its face's
// cell at (3, 0). The cells of the old and the new amount never overlap during a roll, so
// copying the two pictures gives the pixels of drawing the four texts onto the ground.
Bitmap TForm1::rolltext(const std::string& text, int width, int height) const {
  Bitmap picture(width + 3, height + 3, kDisplayFill);
  Canvas c(picture);
  c.set_text_background(std::nullopt);
  c.font = anzeigefont_;
  c.font.color = rgb(0, 0, 0);
  c.text_out(0, 3, text);
  c.font.color = kDigits;
  c.text_out(3, 0, text);
  return picture;
}

void TForm1::showbalance(const std::string& from, const std::string& to) { startroll(from, to, false); }

void TForm1::rollbalance(const std::string& from, const std::string& to) {
  startroll(from, to, true);
  loop().wait_until([this] { return Timer6.standing(); });
}

void TForm1::Timer6Timer() {
  Bitmap& pic = anzeige.edit_picture();
  const int W = pic.width();
  Canvas c(pic);
  c.brush = Brush::solid(kDisplayFill);
  c.fill_rect(Rect::from_size(0, 0, pic.width(), pic.height()));
  c.draw(W - oldwidth - 14, oldy, oldpicture_);
  c.draw(W - newwidth - 14, newy - 3, newpicture_);
  anzeige.picture_changed();
  ++newy;
  ++oldy;
  label3color_ = darkencolor(label3color_, 2);
  Font f = Label3.font();
  f.color = label3color_;
  Label3.set_font(f);
  if (newy == 7) {
    Timer6.set_interval(0);
    l34visible(false);
  }
}

void TForm1::l34visible(bool b) {
  if (b) {
    label3color_ = kSumGreen;
    Font f = Label3.font();
    f.color = label3color_;
    Label3.set_font(f);
    snd.ger("jo", kPlayAndGoOn);
    Label3.show();
  } else {
    Label3.hide();
  }
}

void TForm1::showsum(std::int32_t v) {
  Label3.set_text(formatamount(v));
  const int R = fach2.right();
  const int L = fach.left();
  Label3.set_left(R + (L - R - Label3.width()) / 2);
  l34visible(true);
}

void TForm1::Timer7Timer() { game.startick(); }

void TForm1::sizestar(int size) {
  // About its centre: half the growth to each side.
  const int grow = (size - stn.width()) / 2;
  stn.set_bounds(Rect::from_size(stn.left() - grow, stn.top() - grow, size, size));
}

void TForm1::Timery() { game.badgeblink(); }

void TForm1::grau() {
  noben.set_enabled(false);
  nunten.set_enabled(false);
  drum(false);
  greycopy(pb1.picture(), pb2.edit_picture());
  pb2.picture_changed();
  pb2.show();
}

// A ring 4 px wide around the palette.
Rect TForm1::drumring() const {
  return Rect{pb1.left() - 2, pb1.top() - 2, pb1.right() + 3, pb1.bottom() + 3};
}

std::array<Rect, 4> TForm1::drumsides() const {
  const int l = pb1.left(), t = pb1.top(), r = pb1.right(), b = pb1.bottom();
  return {Rect{l - 4, t - 4, r + 5, t}, Rect{l - 4, b, r + 5, b + 5}, Rect{l - 4, t, l, b},
          Rect{r, t, r + 5, b}};
}

void TForm1::drum(bool en) {
  // The ring is drawn on each side's piece of the felt, which clips it to that side.
  for (const Rect& side : drumsides()) {
    Canvas c = hig.canvas_over(side);
    c.brush = Brush::clear();
    c.pen = Pen{en ? rgb(180, 148, 0) : rgb(136, 153, 80), 4};
    c.rectangle(drumring());
    hig.invalidate(side);
  }
}

void TForm1::sterne() {
  starpos = {Point{97, 249}, Point{294, 249}, Point{491, 249},
             Point{97, 489}, Point{294, 489}, Point{491, 489}};
}

}  // namespace trombix
