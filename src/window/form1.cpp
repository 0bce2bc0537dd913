// The main window: creation, layout and painting of the machine.
#include "window/form1.h"

#include <cstdio>
#include <string>

#include "controls/border.h"
#include "controls/style.h"
#include "core/format.h"
#include "platform/services/resources.h"
#include "platform/services/runtime_dir.h"
#include "toolkit/event_loop.h"
#include "window/imageops.h"

namespace trombix {

namespace {

// The version text on the felt beside the palette.
const char* const kVersionText = "ZEM-Software   V " TROMBIX_VERSION;

WindowOptions main_window_options() {
  WindowOptions o;
  o.title = TForm1::kCaption;
  // The width is corrected by the layout: the palette's right edge plus the reels' margin.
  o.size = Size{900, kClientHeight};
  return o;
}

Font arial(int points, bool bold, Color color) {
  Font f;
  f.family = "Arial";
  f.set_points(points);
  f.bold = bold;
  f.color = color;
  return f;
}

// The balance: its digits are solid, every pixel ink or felt.
Font displayfont() {
  Font f = arial(30, true, 0);
  f.antialias = false;
  return f;
}

}  // namespace

std::vector<FontFace> TForm1::firstfaces() {
  // The palette's captions, the version text, the balance and the clock, as they are drawn.
  return {arial(8, false, 0), versionfont(), displayfont(), arial(30, true, 0)};
}

std::string TForm1::firsttexts() { return std::string("0123456789:., von ") + kVersionText; }

TForm1::TForm1(EventLoop& loop)
    : Window(loop, main_window_options()),
      game(*this, snd),
      snd(m, loop.platform().sound()),
      hig(client()),
      rahmen1(client()),
      rahmen2(client()),
      rahmen3(client()),
      hebel(client()),
      hebelu(client()),
      Image1(client()),
      Image2(client()),
      Image3(client()),
      knopf1(client()),
      knopf2(client()),
      knopf3(client()),
      pb1(client()),
      Feld1(client()),
      Feld2(client()),
      Feld3(client()),
      innen1(client()),
      innen2(client()),
      innen3(client()),
      pb2(client()),
      fach(client()),
      mille(client()),
      anzeige(client()),
      gewonnen(client()),
      frage1(client()),
      frage2(client()),
      frage3(client()),
      fach2(client()),
      Label1(client()),
      Label2(client()),
      winner(client()),
      Image5(client()),
      verloren(client()),
      grins(client()),
      Label3(client()),
      winn2(client()),
      Image8(client()),
      stn(client()),
      Image6(client()),
      noben(client()),
      nunten(client()),
      info(client()),
      aus(client()),
      mini(client()),
      nochmal(client()),
      liste(client()),
      lsp(client()),
      hlp(client()),
      regi(hlp),
      Panel1(client()),
      Image4(Panel1),
      Timer1(loop),
      Timer2(loop),
      Timer3(loop),
      Timer4(loop),
      Timer5(loop),
      Timer6(loop),
      Timer7(loop) {
  FormCreate();
}

TForm1::~TForm1() = default;

Timer& TForm1::reeltimer(int k) { return k == 0 ? Timer1 : k == 1 ? Timer2 : Timer3; }
Image& TForm1::reelimage(int k) { return k == 0 ? Image1 : k == 1 ? Image2 : Image3; }
Image& TForm1::knopf(int k) { return k == 0 ? knopf1 : k == 1 ? knopf2 : knopf3; }
Image& TForm1::feld(int k) { return k == 0 ? Feld1 : k == 1 ? Feld2 : Feld3; }
Image& TForm1::innen(int k) { return k == 0 ? innen1 : k == 1 ? innen2 : innen3; }
Image& TForm1::frage(int k) { return k == 0 ? frage1 : k == 1 ? frage2 : frage3; }

// A picture of the window with the arrow pointer, see-through by its bottom-left colour or not,
// shown or hidden at start.
void TForm1::dress(Image& img, const char* picture, bool transparent, bool shown) {
  img.set_picture(load_picture(picture));
  img.set_transparent(transparent);
  img.set_visible(shown);
  img.set_cursor(kArrow);
}

void TForm1::makeimg(Image& img, int links) {
  img.set_position(links, 221);
  img.set_picture(Bitmap(160, 122));
}

void TForm1::placeoverlay(Image& img, int left) {
  img.set_position(left, 462);
  img.hide();
  img.set_picture(Bitmap(160, 120));
}

void TForm1::FormCreate() {
  set_color(rgb(0, 128, 0));
  loop().on_restore = [this] { snd.ger("butt", kPlayAndGoOn); };
  registercursors(*this);

  // The drum roll lives as a file while the program runs (see writeroll).
  tempdir = loop().platform().runtime_folder().value_or("");
  if (!tempdir.empty()) snd.setmusicpath(musicfile());

  const Bitmap fld = load_picture("fld");
  for (int k = 0; k < kReels; ++k) feld(k).set_picture(fld);

  palettesource.resize(160, 1080);
  pb1.set_picture(Bitmap(160, 480));
  pb2.set_picture(Bitmap(160, 480));

  rahmen1.set_picture(load_picture("form1/rahmen1"));
  pb1font_ = arial(8, false, 0);
  pb1pen_ = rahmen1.picture().pixel(1, 1);

  {
    // The symbols' pictures serve the palette and the reels' cells, and go.
    std::array<Bitmap, kJoker + 1> symbols;
    for (symbol s = 1; s <= kJoker; ++s)
      symbols[static_cast<std::size_t>(s)] = load_picture("o" + std::to_string(s));
    Canvas c(palettesource);
    for (int i = 0; i < 9; ++i) c.draw(0, 120 * i, symbols[static_cast<std::size_t>(i + 1)]);
    for (std::size_t s = 0; s < symbols.size(); ++s) {
      Bitmap& cell = reelcells_[s];
      cell.resize(160, CellStrip::kCellRows);
      Canvas(cell).draw(0, 0, symbols[s]);
      balken(cell);
    }
  }
  higru(palettesource);
  makepb1();

  for (int k = 0; k < kReels; ++k) makeimg(reelimage(k), kReelLeft[k]);
  game.makestrips();

  // The resting reels, where the rules' state starts them.
  for (int k = 0; k < kReels; ++k) {
    mach(reelstrip[k], reelimage(k).edit_picture(), m.reelpos[k], Point{0, 1}, kReelWindowHeight);
    turnedto_[k] = m.reelpos[k];
    reelimage(k).picture_changed();
  }

  kn_ = load_picture("kn");
  kno_ = load_picture("kno");
  knu_ = load_picture("knu");
  rahmen2.set_picture(rahmen1.picture());
  rahmen3.set_picture(rahmen1.picture());
  knopf1.set_picture(load_picture("form1/knopf1"));
  knopf2.set_picture(knopf1.picture());
  knopf3.set_picture(knopf1.picture());
  frage1.set_picture(load_picture("form1/frage1"));
  frage2.set_picture(frage1.picture());
  frage3.set_picture(frage1.picture());

  makebuttons();
  layout();

  // Event bindings.
  hebel.on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { hebelMouseDown(b, s, x, y); };
  hebel.on_mouse_move = [this](ShiftState s, int x, int y) { hebelMouseMove(s, x, y); };
  hebel.on_mouse_up = [this](MouseButton b, ShiftState s, int x, int y) { hebelMouseUp(b, s, x, y); };
  for (int k = 0; k < kReels; ++k) {
    knopf(k).on_mouse_down = [this, k](MouseButton, ShiftState, int, int) { game.stoppress(k); };
    knopf(k).on_mouse_up = [this, k](MouseButton, ShiftState, int, int) { game.stoprelease(k); };
    reeltimer(k).on_tick = [this, k] { game.reeltick(k); };
  }
  for (Image* bg : backgrounds_) {
    bg->on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { higMouseDown(b, s, x, y); };
  }
  pb1.on_mouse_down = [this](MouseButton b, ShiftState s, int x, int y) { pb1MouseDown(b, s, x, y); };
  Image4.on_mouse_move = [this](ShiftState s, int x, int y) { Image4MouseMove(s, x, y); };
  Image4.on_mouse_up = [this](MouseButton b, ShiftState s, int x, int y) { Image4MouseUp(b, s, x, y); };
  Timer4.on_tick = [this] { game.autostop(); };
  Timer5.on_tick = [this] { game.makezeit(); };
  Timer6.on_tick = [this] { Timer6Timer(); };
}

void TForm1::writeroll() {
  if (tempdir.empty()) return;
  const auto rll = find_resource("rll");
  if (!rll || !write_private_file(musicfile(), *rll))
    std::fprintf(stderr, "trombix: cannot write %s; the drum roll stays silent\n", musicfile().c_str());
}

// The picture buttons, with their settings applied in the order a window description gives.
void TForm1::makebuttons() {
  auto props = [](const char* name, TPicts type) { return buttonprops(std::string("form1/") + name, type); };
  auto press = [this](MouseButton b, ShiftState s, int x, int y) { infoMouseDown(b, s, x, y); };

  TPictBtn::Props p = props("mini", pbNotEnabled);
  p.OnMouseDown = press;
  p.OnClick = [this] { miniClick(); };
  mini.apply(p);

  p = props("noben", pbNotEnabled);
  p.OnClick = [this] { game.paletteup(); };
  noben.apply(p);

  p = props("nunten", pbNotEnabled);
  p.Enabled = false;
  p.OnClick = [this] { game.palettedown(); };
  nunten.apply(p);

  p = props("info", pbNotEnabled);
  p.ShowAccelChar = false;
  p.OnMouseDown = press;
  p.OnClick = [this] { infoClick(); };
  info.apply(p);

  p = props("aus", pbNotEnabled);
  p.OnClick = [this] { ausClick(); };
  aus.apply(p);

  p = props("nochmal", pbOne);
  p.Visible = false;
  p.OnMouseDown = [this](MouseButton, ShiftState, int, int) { nochmalMouseDown(); };
  p.OnClick = [this] { game.restart(); };
  nochmal.apply(p);

  p = props("liste", pbNotEnabled);
  p.OnMouseDown = press;
  p.OnClick = [this] { listeClick(); };
  liste.apply(p);

  // The speaker starts pressed, sound on, until the settings say otherwise.
  p = props("lsp", pbOne);
  p.Snap = true;
  p.AllowUp = true;
  p.Down = true;
  p.OnMouseUp = [this](MouseButton, ShiftState, int, int) { lspMouseUp(); };
  lsp.apply(p);
}

// Every element in its place, row by row; each rule uses only elements placed before it.
void TForm1::layout() {
  rahmen1.set_position(31, 196);
  rahmen2.set_position(rahmen1.right(), rahmen1.top());
  rahmen3.set_position(rahmen2.right(), rahmen1.top());
  for (Image* r : {&rahmen1, &rahmen2, &rahmen3}) r->set_cursor(kArrow);

  dress(hebel, "form1/hebel", true, true);
  hebel.set_position(rahmen3.right(), rahmen1.top() - 109);
  dress(hebelu, "form1/hebelu", true, false);
  hebelu.set_position(hebel.left(), hebel.bottom() - hebelu.height());

  for (int k = 0; k < kReels; ++k) {
    reelimage(k).set_cursor(kArrow);
    knopf(k).set_position(reelimage(k).left() + (160 - 60) / 2, 384);
    knopf(k).set_transparent(true);
    knopf(k).set_cursor(kArrow);
  }

  pb1.set_position(kPaletteLeft, kPaletteTop);
  pb1.set_cursor(kHand);

  // The client width follows from the palette and the reels' margin.
  set_client_size(Size{pb1.right() + rahmen1.left(), kClientHeight});

  // Each field frames its bet by 2 px.
  for (int k = 0; k < kReels; ++k) {
    feld(k).set_position(kBetLeft[k] - 2, 460);
    feld(k).set_cursor(kArrow);
  }

  Panel1.set_bounds(Rect::from_size(0, 0, 160, 120));
  Panel1.set_color(rgb(128, 64, 0));
  Panel1.hide();
  Panel1.set_cursor(kHand);
  Image4.set_picture(Bitmap(160, 120));
  Image4.set_position(0, 0);
  Image4.set_cursor(kHand);

  for (int k = 0; k < kReels; ++k) placeoverlay(innen(k), kBetLeft[k]);
  for (int k = 0; k < kReels; ++k) innen(k).set_cursor(kArrow);

  hig.set_position(0, 0);
  hig.set_cursor(kArrow);
  paintbackground();

  pb2.set_position(pb1.left(), pb1.top());
  pb2.hide();
  pb2.set_cursor(kArrow);

  dress(fach, "form1/fach", false, true);
  fach.set_position(rahmen3.right() - fach.width(), 106);
  dress(mille, "form1/mille", true, true);
  mille.set_position(rahmen3.right() - mille.width(), 27);

  // The balance display lies over its plate; its fill colour is see-through.
  anzeige.set_picture(Bitmap(fach.width(), fach.height(), rgb(1, 0, 0)));
  anzeige.set_position(fach.left(), fach.top());
  anzeige.set_transparent(true);  // the plate shows everywhere but the digits
  anzeige.set_cursor(kArrow);
  anzeigefont_ = displayfont();
  game.makesumme(kRedrawOnly);

  dress(gewonnen, "form1/gewonnen", true, false);
  gewonnen.set_position(rahmen2.left() + 30, 80);

  for (int k = 0; k < kReels; ++k) {
    frage(k).set_position(feld(k).left() + 35, Feld1.top() + 12);
    frage(k).set_transparent(true);
    frage(k).hide();
  }

  dress(fach2, "form1/fach2", false, true);
  fach2.set_position(rahmen1.left(), fach.top());
  Label1.set_transparent(true);
  Label1.set_font(arial(30, true, rgb(0, 0, 0)));
  Label1.set_text("00:00:00");
  Label1.set_position(fach2.left() + 22, fach.top() + 6);
  Label2.set_transparent(true);
  Label2.set_font(arial(30, true, rgb(255, 187, 119)));
  Label2.set_text("00:00:00");
  Label2.set_position(Label1.left() - 3, Label1.top() - 3);

  dress(winner, "form1/winner", true, false);
  winner.set_position(gewonnen.left() + (133 - 198) / 2, mille.top());

  nochmal.set_bounds(Rect::from_size(fach.right() - 126, mille.top() - 2, 126, 41));
  dress(Image5, "form1/Image5", true, false);
  Image5.set_position(nochmal.left() - Image5.width() - 18, 30);

  dress(verloren, "form1/verloren", true, false);
  verloren.set_position(fach2.right() + (fach.left() - fach2.right() - verloren.width()) / 2, fach.top() - 7);
  dress(grins, "form1/grins", true, false);
  grins.set_position(verloren.left(), verloren.top() + 1);

  Label3.set_transparent(true);
  Label3.set_font(arial(30, true, label3color_));
  Label3.set_top(fach.top() + 4);
  Label3.hide();

  dress(winn2, "form1/winn2", true, false);
  winn2.set_bounds(winner.bounds());

  info.set_bounds(Rect::from_size(rahmen1.left(), 20, 42, 41));
  aus.set_bounds(Rect::from_size(client_size().width - 42 - info.left(), info.top(), 42, 41));
  mini.set_bounds(Rect::from_size(aus.left() - 42 - 2, aus.top(), 42, 41));
  liste.set_bounds(Rect::from_size(info.right() + 2, info.top(), 42, 41));
  lsp.set_bounds(Rect::from_size(liste.right() + 2, liste.top(), 42, 41));
  noben.set_bounds(Rect::from_size(pb1.left() + (160 - 32) / 2, pb1.top() - 17 - 12, 32, 17));
  nunten.set_bounds(Rect::from_size(noben.left(), pb1.bottom() + 12, 32, 17));

  hlp.set_bounds(Rect::from_size(nochmal.left() - 19, 14, 39, 39));
  regi.set_picture(load_picture("form1/regi"));
  regi.set_position(0, 0);
  regi.set_cursor(kArrow);
  hlp.hide();

  dress(Image8, "form1/Image8", true, true);
  Image8.set_position(198, 606);

  stn.set_stretch(true);
  stn.set_picture(load_picture("form1/stn"));
  stn.set_size(120, 120);
  stn.set_transparent(true);
  stn.hide();

  sterne();
  hlp.set_shape(makeregion(regi.picture(), rgb(0, 0, 0)));

  Canvas versioncanvas = hig.canvas_over(versionarea());
  versioncanvas.font = versionfont();
  versioncanvas.set_text_background(std::nullopt);
  versioncanvas.text_out(pb1.left() - 22, pb1.bottom(), kVersionText);
  hig.invalidate();

  Image6.set_picture(regi.picture());
  Image6.set_transparent(true);
  // The win shows the star where it last stood before its first jump; before any win that is
  // the middle of the area it jumps in.
  Image6.set_position(60 + (client_size().width - 120) / 2, 60 + (client_size().height - 100) / 2);
  Image6.hide();
}

// The felt tile repeated from the top-left corner, framed by a raised and a sunken green
// edge of 4 pixels each, and the palette's frame.
void TForm1::paintbackground() {
  const auto sides = drumsides();
  const Rect drawn_later[] = {versionarea(), sides[0], sides[1], sides[2], sides[3]};
  hig.lay(
      client_size(), load_picture("hig"), 2 * kFeltFrame,
      [](Canvas& c) { border(c, rgb(0, 153, 0), rgb(0, 68, 0), true, kFeltFrame); }, drawn_later);
  drum(true);
}

// The version text runs upward along the left side of the palette, from its bottom.
Font TForm1::versionfont() {
  Font version;
  version.escapement = 900;
  version.family = "Arial";
  version.set_points(10);
  version.color = rgb(96, 198, 0);
  return version;
}

// Where the version text lies on the felt, a pixel more each side.
Rect TForm1::versionarea() const {
  Bitmap none;
  Canvas measure(none);
  measure.font = versionfont();
  const Size text = measure.text_extent(kVersionText);
  const int x = pb1.left() - 22;
  const int y = pb1.bottom();
  return Rect{x - 1, y - text.width, x + text.height + 1, y + 2};
}

bool TForm1::close_query() { return close_allowed(); }

// However the machine closes (its button, the window manager, a signal), the game ends at
// once: a spin under way stops where it stands, and its waits return.
void TForm1::on_close() {
  game.close();
  Timer6.set_interval(0);
  snd.musicclose();
  confine_pointer(std::nullopt);
  if (!tempdir.empty()) std::remove(musicfile().c_str());  // replaced at the next start anyway
}

}  // namespace trombix
