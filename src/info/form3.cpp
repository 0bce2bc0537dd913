/*
 * Builds the page of rules that lies over the machine's window and keeps the two together. The
 * constructor sets the text first and then places the icons by the text's measured lines. After
 * that, moves run both ways: posi puts the page 8 pixels inside the machine, while a drag of the
 * page goes to the machine through on_moving and machinefor. A left press that reaches
 * FormMouseDown starts a move of the machine.
 */
#include "info/form3.h"

#include <string>

#include "controls/style.h"
#include "platform/services/resources.h"

namespace trombix {

namespace {

constexpr Color kPage = rgb(255, 255, 223);

WindowOptions options(const CompanionHost& machine) {
  const Size around = machine.place().size;
  WindowOptions o;
  o.title = "Info";
  // 16 less in each direction leaves a margin of 8 on every side once posi has shifted the page by
  // 8: a machine 800 wide gets a page 784 wide.
  o.size = Size{around.width - 16, around.height - 16};
  o.utility = true;
  o.transient_for = machine.ownerid();
  return o;
}

// The rules and the payout table, line by line; lines 4, 7, 10 and 13 leave room for the
// button icons before each "=".
std::vector<std::string> ruleslines() {
  return {
      "Es handelt sich hierbei um eine simple  \"Slotmachine\"  mit drei Rollen,  welche jeweils über "
      "neun Bilder von Früchten und einen Joker verfügen.  Die Besonderheit ist,  dass man  zusätzlich "
      "darauf \"wetten\" kann, welches Bild bei der jeweiligen Rolle nach dem Durchlauf angezeigt wird. "
      "Dazu gibt es rechts ein Feld mit ebenfalls neun Bildern (ohne Joker),  die man einzeln mit der "
      "linken Maus- tatste auf die Felder unterhalb der Rollen ziehen kann.  Nachdem der Hebelknauf "
      "angeklickt wurde, kann mit dem jeweiligen Button unterhalb der Rolle diese gestoppt werden.",
      "",
      "",
      "      = Diese Info-Seite wird angezeigt                      = Geräusche ein/aus",
      "",
      "",
      "      = Die Bestenliste wird angezeigt                       = Ein Bild nach oben",
      "",
      "",
      "      = Das Programm wird minimiert                          = Ein Bild nach unten",
      "",
      "",
      "      = Das Programm wird beendet",
      "",
      "Einsatz (Hebel drücken)               ->   -   2.500",
      "zwei gleich Früchte                   ->   +  10.000",
      "zwei Joker                            ->   +  20.000",
      "zwei gleiche Früchte und ein Joker    ->   +  40.000",
      "drei gleiche Früchte                  ->   + 100.000",
      "drei Joker                            ->   + 150.000",
      "Zusatzwette (Rolle und unten gleich)  ->   +  50.000",
      "",
      "Sie starten mit 500.000 und müssen diese so schnell wie möglich auf eine Million verdoppeln.",
      "Die kürzesten Zeiten werden in eine Bestenliste eingetragen.",
      "",
      "(Das Programm wird komplett mit der Maus bedient)",
      "",
      "",
  };
}

}  // namespace

// Memo1 is built on Panel1 and each icon image on its own panel. Members are initialised in the
// order of their declaration, so the class must declare these parents before their children.
TForm3::TForm3(EventLoop& loop, CompanionHost& machine)
    : CompanionWindow(loop, options(machine), machine),
      Image1(client()),
      aus(client()),
      Panel1(client()),
      Memo1(Panel1),
      icons{Panel(client()), Panel(client()), Panel(client()), Panel(client()),
            Panel(client()), Panel(client()), Panel(client())},
      iconimages{Image(icons[0]), Image(icons[1]), Image(icons[2]), Image(icons[3]),
                 Image(icons[4]), Image(icons[5]), Image(icons[6])} {
  set_color(kPage);
  registercursors(*this);
  const Size size = client_size();

  TPictBtn::Props p = buttonprops("form3/aus", pbOne);
  p.OnClick = [this] { ausClick(); };
  aus.apply(p);
  // Measured from the right edge: 42 for the button and 12 for the margin, the same 12 as at the
  // top.
  aus.set_position(size.width - 42 - 12, 12);

  Image1.set_picture(load_picture("form3/Image1"));
  Image1.set_transparent(true);
  // Centring needs the picture's width, so the picture is loaded before this.
  Image1.set_position((size.width - Image1.width()) / 2, 12);

  Memo1.set_color(kPage);
  // The icon rows further down are worked out from this text's line tops and line height, so the
  // font, bounds, wrapping and lines must all be set before the icons are placed.
  Font memo;
  memo.family = "Courier New";
  memo.pixel_size = 13;
  memo.color = rgb(0, 98, 49);
  Memo1.set_font(memo);
  Panel1.set_bounds(Rect::from_size(60, 100, size.width - 25 - 60, 515));
  Panel1.set_color(kPage);
  Memo1.set_bounds(Rect::from_size(0, 0, Panel1.width(), Panel1.height()));
  Memo1.set_word_wrap(true);
  Memo1.set_lines(ruleslines());
  // Moves the panel 10 to the left of where its bounds put it but keeps its width, so 35 pixels
  // stay free on the right: the client width less 50 less (width - 85).
  Panel1.set_position(50, 100);
  // The text takes no presses: they reach the page and move the machine.
  Panel1.set_enabled(false);

  // Panel2 .. Panel8: info, list, minimise, exit, palette up, palette down, sound.
  for (int i = 0; i < 7; ++i) {
    // The resource numbers start at 2 because Image1 is the heading picture: index 0 loads Image2
    // and index 6 loads Image8.
    iconimages[i].set_picture(load_picture("form3/Image" + std::to_string(i + 2)));
    // The panel takes its size from the picture just loaded, and beside() later centres by that
    // height.
    icons[i].set_size(iconimages[i].width(), iconimages[i].height());
    icons[i].set_color(kPage);
    iconimages[i].on_mouse_down = [this](MouseButton b, ShiftState, int, int) { FormMouseDown(b); };
  }
  Image1.on_mouse_down = [this](MouseButton b, ShiftState, int, int) { FormMouseDown(b); };
  Panel& Panel2 = icons[0];
  Panel& Panel3 = icons[1];
  Panel& Panel4 = icons[2];
  Panel& Panel5 = icons[3];
  Panel& Panel6 = icons[4];
  Panel& Panel7 = icons[5];
  Panel& Panel8 = icons[6];
  // Each icon stands centred on the line it explains (lines 4, 7, 10 and 13), where the line
  // leaves room for it; with the text's own line height the rows follow the text.
  auto beside = [this](const Panel& icon, std::size_t line) {
    // line counts the strings of ruleslines() from 0, so 3 means its fourth string. An icon taller
    // than the line gets a negative offset: with a line height of 15 and an icon of 25 it starts 5
    // pixels above the line.
    return Panel1.top() + Memo1.line_top(line) + (Memo1.line_height() - icon.height()) / 2;
  };
  Panel2.set_position(Panel1.left(), beside(Panel2, 3));
  Panel3.set_position(50, beside(Panel3, 6));
  Panel4.set_position(50, beside(Panel4, 9));
  Panel5.set_position(50, beside(Panel5, 12));
  Panel6.set_position(497, beside(Panel6, 6));
  // Panel7 and Panel8 take their left edge from Panel6, so Panel6 must be placed first; they end
  // up at 497 and 492.
  Panel7.set_position(Panel6.left(), beside(Panel7, 9));
  Panel8.set_position(Panel6.left() - 5, beside(Panel8, 3));
}

void TForm3::posi() {
  const Point main = machine_.place().at;
  set_position(Point{main.x + 8, main.y + 8});
}

void TForm3::followmachine() {
  // While the page itself is being moved it leads and the machine follows, so putting it back here
  // would work against the drag.
  if (!moving()) posi();
}

void TForm3::FormShow() {
  // The machine may have moved while the page was hidden, so the position is taken afresh before
  // the page appears.
  posi();
  show();
  native().raise();
}

void TForm3::ausClick() {
  machine_.playsound("butt", kPlayAndWait);
  hide();
}

void TForm3::pointer_down(const Event& event) { FormMouseDown(event.button); }

bool TForm3::press_moves_window(Point client) const {
  const Element* under = element_at(client);
  // No element under the point means bare page. The heading and the icon images count as page too,
  // while the close button does not, so a press there stays a click.
  if (!under || under == &Image1) return true;
  for (const Image& icon : iconimages) {
    if (under == &icon) return true;
  }
  return false;
}

// The window manager moves the page by a press on it; the machine follows, and so keeps the
// page over it with its margin.
void TForm3::on_moving(Point) { machine_.companionmoving(); }

// The inverse of posi, and both must use the same margin: a page at (108, 58) belongs to a machine
// at (100, 50).
Point TForm3::machinefor(Point at) const { return Point{at.x - 8, at.y - 8}; }

void TForm3::FormMouseDown(MouseButton button) {
  if (button != MouseButton::Left) return;
  // The press may have left the pointer captured by this page, so the capture is given up before
  // the machine starts its move.
  release_capture();
  machine_.startmove();
}

}  // namespace trombix
