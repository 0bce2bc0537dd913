// The title buttons of the borderless machine and the sound switch.
#include "toolkit/event_loop.h"
#include "window/form1.h"

namespace trombix {

void TForm1::infoMouseDown(MouseButton, ShiftState, int, int) { snd.ger("butt", kPlayAndGoOn); }

void TForm1::miniClick() { native().minimize(); }

void TForm1::infoClick() {
  if (Form3) Form3->open();
}

void TForm1::listeClick() { game.showlist(); }

// Only a move that really takes the machine away is watched: a still press leaves the focus
// alone.
void TForm1::movingnotice(Point from) {
  if (visible() && !movewatch) {
    movewatch = true;
    moveleft = from.x;
    movetop = from.y;
  }
}

// After a move, the first pointer movement over the machine gives the name field of the
// high-score window its focus back, so the player can type on.
void TForm1::handle_event(const Event& event) {
  if (event.type == EventType::FocusLost) game.focuslost();
  if (event.type == EventType::PointerMove && movewatch) {
    const Point p = position();
    if (p.x != moveleft || p.y != movetop) movewatch = false;
    if (Form2) Form2->refocusname();
  }
  Window::handle_event(event);
}

// The companion windows follow every move of the machine, shown or not; one that the window
// manager is moving leads, and the machine follows it instead.
void TForm1::on_moved(Point) {
  if (!visible()) return;
  if (Form2) Form2->followmachine();
  if (Form3) Form3->followmachine();
}

void TForm1::ausClick() {
  snd.ger("butt", kPlayAndWait);
  close();
}

void TForm1::lspMouseUp() {
  game.switchsound(lsp.Down());
  if (Form2) Form2->storesound();
}

}  // namespace trombix
