#include "highscore/form2.h"

#include <cstdio>

#include "base/text.h"
#include "controls/border.h"
#include "controls/errorbox.h"
#include "controls/style.h"
#include "platform/services/font.h"
#include "platform/services/resources.h"
#include "toolkit/canvas.h"
#include "toolkit/event_loop.h"

namespace trombix {

namespace {

constexpr int kListLeft = 90;
constexpr int kListTop = 75;
constexpr int kClientWidth = 536;
constexpr Color kAqua = rgb(128, 255, 255);

Font listfont(Color color) {
  Font f;
  f.family = "Courier New";
  f.pixel_size = 16;
  f.bold = true;
  f.color = color;
  return f;
}

// Ten rows 20 px apart below the list's top, margins of 10; the rows are as tall as the list
// font's labels measure.
int listbottom() { return kListTop + 10 + 20 * 9 + text_size(listfont(0).face(), "0").height + 10; }

WindowOptions options(WindowId main_window) {
  WindowOptions o;
  o.title = "Bestenliste";
  o.size = Size{kClientWidth, listbottom() + 125};
  o.utility = true;
  o.transient_for = main_window;
  return o;
}

template <std::size_t... I>
std::array<Label, sizeof...(I)> labels(Element& parent, std::index_sequence<I...>) {
  return {((void)I, Label(parent))...};
}

// Blanks and control characters at either end do not make a name.
bool blank(const std::string& s) {
  for (unsigned char c : s) {
    if (c > ' ') return false;
  }
  return true;
}

}  // namespace

TForm2::TForm2(EventLoop& loop, CompanionHost& machine, FileSystem& files, std::string_view shared_folder,
               std::string_view helper)
    : CompanionWindow(loop, options(machine.ownerid()), machine),
      hig(client()),
      bl(client()),
      ranklabels(labels(client(), std::make_index_sequence<kListRows>())),
      entrylabels(labels(client(), std::make_index_sequence<kListRows>())),
      Edit1(client()),
      Image1(client()),
      Label1(client()),
      ok(client()),
      loesch(client()),
      aus(client()),
      settings_(files, shared_folder, helper) {
  registercursors(*this);
  for (int i = 0; i < kListRows; ++i) {
    for (Label* l : {&ranklabels[i], &entrylabels[i]}) {
      l->set_font(listfont(rgb(255, 255, 0)));
      l->set_color(rgb(0, 0, 0));
      l->set_cursor(kArrow);
    }
    char rank[8];
    std::snprintf(rank, sizeof rank, "%2d", i + 1);
    Font f = listfont(kAqua);
    ranklabels[i].set_font(f);
    ranklabels[i].set_text(rank);
    ranklabels[i].set_position(kListLeft + 10, kListTop + 10 + 20 * i);
    entrylabels[i].set_position(kListLeft + 40, kListTop + 10 + 20 * i);
  }
  stufe();
  listbottom_ = listbottom();

  const Size size = client_size();
  higtile_ = load_picture("hig3");
  hig.set_size(size.width, size.height);
  hig.set_cursor(kArrow);

  bl.set_picture(load_picture("form2/bl"));
  bl.set_position((size.width - bl.width()) / 2, 30);
  bl.set_cursor(kArrow);
  Image1.set_picture(load_picture("form2/Image1"));
  Image1.set_transparent(true);
  Image1.set_position((size.width - Image1.width()) / 2, listbottom_ + 20);
  Image1.set_cursor(kArrow);
  for (Image* img : {&hig, &bl, &Image1}) {
    img->on_mouse_down = [this](MouseButton b, ShiftState, int x, int y) { higMouseDown(b, x, y); };
  }

  Edit1.set_font(listfont(kAqua));
  Edit1.set_color(rgb(0, 0, 0));
  Edit1.set_max_length(kLongestName);
  Edit1.set_bounds(Rect::from_size(220, 0, 221, 19));
  Edit1.hide();
  Edit1.on_change = [this] { Edit1Change(); };
  Edit1.on_key_down = [this](const Event& e) { Edit1KeyDown(e); };
  Edit1.on_key_press = [this](char32_t& ch) { Edit1KeyPress(ch); };

  Label1.set_font(listfont(rgb(0, 255, 255)));
  Label1.set_color(rgb(0, 0, 0));
  Label1.set_transparent(true);
  Label1.hide();

  auto strip = [](const char* name, TPicts type) { return buttonprops(std::string("form2/") + name, type); };
  TPictBtn::Props p = strip("aus", pbOne);
  p.OnClick = [this] { ausClick(); };
  aus.apply(p);
  aus.set_position(473, 19);
  p = strip("ok", pbNotEnabled);
  p.OnClick = [this] { okClick(); };
  ok.apply(p);
  ok.set_left((size.width - ok.width()) / 2);
  p = strip("loesch", pbOne);
  p.OnClick = [this] { loeschClick(); };
  loesch.apply(p);
  loesch.set_position((size.width - loesch.width()) / 2, size.height - loesch.height() - 65);

  // Keys reach the window first: any key brings the focus back into the name field.
  key_preview = true;
  on_key_preview = [this](const Event&) {
    if (Edit1.visible() && !Edit1.focused()) Edit1.set_focus();
    return false;
  };

  lesen();
  machine_.playsound("start", kPlayAndGoOn);
}

void TForm2::stufe() {
  const std::vector<Color> colours = labelgradient(kListRows - 1, rgb(255, 255, 0), rgb(255, 80, 80));
  for (int i = 0; i < kListRows; ++i) {
    Font f = entrylabels[i].font();
    f.color = colours[i];
    entrylabels[i].set_font(f);
  }
}

void TForm2::lesen() {
  const Settings s = settings_.lesen();
  liste_.read(s);
  zeigen();
  machine_.setsoundon(s.soundon);
}

void TForm2::zeigen() {
  for (int i = 0; i < kListRows; ++i) entrylabels[i].set_text(liste_.row(i));
}

bool TForm2::schreiben() {
  const int row = liste_.entryrow();
  const auto stored = row >= 0 ? settings_.add_entry(liste_.row(row), machine_.soundon())
                               : settings_.clear_list(machine_.soundon());
  if (!stored) {
    fehler(*this);
    return false;
  }
  // The list as it is stored now, with what other players stored since it was read; a new
  // entry keeps its highlight on the row it took there.
  storedrow_ = stored->row;
  liste_.read(stored->settings);
  zeigen();
  if (stored->row != row) {
    stufe();
    if (stored->row >= 0) highlight(stored->row);
  }
  return true;
}

void TForm2::highlight(int row) {
  Font f = entrylabels[row].font();
  f.color = kAqua;
  entrylabels[row].set_font(f);
}

bool TForm2::tonsp() {
  if (settings_.tonsp(machine_.soundon())) return true;
  machine_.reporterror(settings_.writeerror());
  return false;
}

void TForm2::fehler(Window& over) {
  ErrorBox box(over, settings_.writeerror());
  box.run();
}

void TForm2::posi() {
  const MachinePlace machine = machine_.place();
  set_position(Point{machine.at.x + machine.paletteleft - 4 - client_size().width,
                     machine.at.y + machine.size.height - client_size().height - 8});
}

// The background is as big as the window and shows only while the window does: it is painted
// when the window shows and dropped when it hides.
void TForm2::hintergrund() {
  const Size size = client_size();
  Bitmap picture(size.width, size.height);
  Canvas c(picture);
  c.brush = Brush::pattern(higtile_);
  c.fill_rect(Rect::from_size(0, 0, size.width, size.height));
  border(c, rgb(51, 51, 207), rgb(34, 34, 127), true, 4);
  // The black list area, outlined in the light colour the frame left in the pen, and once more
  // one pixel further out.
  c.brush = Brush::solid(rgb(0, 0, 0));
  c.rectangle(Rect{kListLeft, kListTop, size.width - kListLeft, listbottom_});
  c.brush = Brush::clear();
  c.pen.color = rgb(153, 153, 255);
  c.rectangle(Rect{kListLeft - 1, kListTop - 1, size.width - kListLeft + 1, listbottom_ + 1});
  hig.set_picture(std::move(picture));
}

void TForm2::FormShow() {
  if (hig.picture().empty()) hintergrund();
  Label1.hide();
  machine_.takeover(viewmode);
  posi();
  ok.set_enabled(false);
  Edit1.set_text("");
  liste_.end_entry();
  const std::string clock = machine_.elapsedtext();
  if (viewmode) {
    loesch.set_visible(liste_.full());
  } else {
    loesch.set_visible(false);
    stufe();
    liste_.enter(clock);
    zeigen();
  }
  ok.set_top(client_size().height - ok.height() - 19 - (loesch.visible() ? 0 : 15));
  const int entryrow = liste_.entryrow();
  if (entryrow < 0) {
    if (!viewmode) {
      Label1.set_text(clock);
      Label1.set_position((client_size().width - Label1.width()) / 2, Image1.top());
      Label1.show();
    }
    Edit1.hide();
    Image1.hide();
    ok.set_enabled(true);
  } else {
    Image1.show();
    Edit1.show();
    Edit1.set_top(entrylabels[0].top() + 20 * entryrow);
    highlight(entryrow);
    Edit1.set_focus();
  }
  show();
  native().raise();
  if (Edit1.visible()) native().focus();
}

void TForm2::FormClose() {
  hide();
  hig.set_picture(Bitmap());
  machine_.giveback();
}

bool TForm2::close_query() {
  if (visible()) ausClick();
  return false;
}

void TForm2::Edit1Change() { ok.set_enabled(!blank(Edit1.text())); }

void TForm2::Edit1KeyDown(const Event& key) {
  machine_.playsound("klk", key.key == Key::Return ? kPlayAndWait : kPlayAndGoOn);
}

void TForm2::Edit1KeyPress(char32_t& ch) {
  if (ch == U'\r') {
    ch = 0;
    if (ok.enabled()) okClick();
    return;
  }
  if (Edit1.text().empty()) ch = ascii_upper(ch);
}

void TForm2::okClick() {
  if (liste_.entryrow() >= 0 && !viewmode) {
    liste_.sign(Edit1.text());
    zeigen();
    // A refused write keeps the window open with the unsaved row.
    if (!schreiben()) return;
    // An entry that other players' faster times pushed out of the list as it was stored has
    // no row to point the badge at.
    if (storedrow_ >= 0) machine_.startbadgeblink();
  }
  machine_.playsound("butt", kPlayAndGoOn);
  FormClose();
}

void TForm2::ausClick() {
  lesen();
  if (!viewmode) stufe();
  machine_.playsound("butt", kPlayAndWait);
  FormClose();
}

void TForm2::loeschClick() {
  liste_.clear();
  zeigen();
  loesch.set_visible(false);
  stufe();
  ok.set_top(client_size().height - ok.height() - 34);
  machine_.playsound("butt", kPlayAndGoOn);
  schreiben();
}

bool TForm2::press_moves_window(Point client) const {
  const Element* under = element_at(client);
  if (under != &hig && under != &bl && under != &Image1) return false;
  const Point p = under->from_window(client);
  const Bitmap& background = hig.picture();
  return !(background.contains(p.x, p.y) && background.pixel(p.x, p.y) == rgb(0, 0, 0));
}

// The window manager moves this window by a press on it; the machine follows, and so keeps
// the window where posi puts it.
void TForm2::on_moving(Point) { machine_.companionmoving(); }

Point TForm2::machinefor(Point at) const {
  const MachinePlace machine = machine_.place();
  return Point{at.x - machine.paletteleft + 4 + client_size().width,
               at.y - machine.size.height + client_size().height + 8};
}

// The background moves the machine, and this window with it; the black list area does not.
void TForm2::higMouseDown(MouseButton button, int x, int y) {
  if (button != MouseButton::Left) return;
  const Bitmap& background = hig.picture();
  if (background.contains(x, y) && background.pixel(x, y) == rgb(0, 0, 0)) return;
  machine_.startmove();
}

void TForm2::open(ListMode mode) {
  viewmode = mode == ListMode::view;
  FormShow();
}

void TForm2::followmachine() {
  if (!moving()) posi();
}

void TForm2::refocusname() {
  if (!visible() || !Edit1.visible()) return;
  Edit1.set_focus();
  native().focus();
}

void TForm2::storesound() { tonsp(); }

}  // namespace trombix
