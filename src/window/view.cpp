// The machine as the view of the rules: its timers, its pictures and buttons, the pointer and
// the nested waits.
#include "controls/style.h"
#include "toolkit/event_loop.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

std::uint64_t TForm1::now_ms() { return loop().now_ms(); }

std::uint32_t TForm1::counter() { return loop().platform().counter(); }

bool TForm1::leftbuttonheld() { return loop().platform().left_button_held(); }

void TForm1::pump() { loop().pump(); }

void TForm1::sleep(int ms) { loop().sleep(ms); }

// Blocks in a nested wait until the clock reaches tick_ms, but gives up early once m.closed is
// set, so a caller can't take the return as proof that the time has passed.
void TForm1::wait_until_ms(std::uint64_t tick_ms) {
  // The deadline argument is in thousandths of a millisecond: tick 2500 is passed as 2500000.
  loop().wait_until([this, tick_ms] { return m.closed || loop().now_ms() >= tick_ms; }, tick_ms * 1000);
}

// The effect timer leaves the switch by break, so Timer7 is also the result for a value without a
// case.
Timer& TForm1::timer(GameTimer t) {
  switch (t) {
    case GameTimer::reel1: return Timer1;
    case GameTimer::reel2: return Timer2;
    case GameTimer::reel3: return Timer3;
    case GameTimer::autostop: return Timer4;
    case GameTimer::clock: return Timer5;
    case GameTimer::effect: break;
  }
  return Timer7;
}

// Swaps only what a Timer7 tick does; the interval stays as it is, so starting the timer is a
// separate step.
void TForm1::effectdoes(EffectTick tick) {
  switch (tick) {
    case EffectTick::growstar: Timer7.on_tick = [this] { Timer7Timer(); }; break;
    case EffectTick::winjump: Timer7.on_tick = [this] { game.winstep(); }; break;
    case EffectTick::badgeblink: Timer7.on_tick = [this] { Timery(); }; break;
  }
}

// The qualifier is needed: a plain kursor() here would call itself without end.
void TForm1::kursor() { Window::kursor(); }

void TForm1::leverhand(bool hand) { hebel.set_cursor(hand ? kHand : kArrow); }

void TForm1::confinepointer(bool to_window) {
  if (to_window) {
    confine_pointer(Rect::from_size(0, 0, client_size().width, client_size().height));
  } else {
    confine_pointer(std::nullopt);
  }
}

// The move follows the button that pressed: a right or middle press on the lever's ground is
// handed on as a left one, and the machine moves until that button is released.
void TForm1::dragwindow() {
  // pressbutton_ was stored by the mouse-down handlers before they passed the press to the game.
  release_capture();
  begin_move(pressbutton_);
}

void TForm1::show(Sight sight, bool shown) {
  // Every Sight needs a case below, because e is dereferenced after the switch without a check.
  Element* e = nullptr;
  switch (sight) {
    case Sight::goal: e = &mille; break;
    case Sight::won: e = &gewonnen; break;
    case Sight::winner: e = &winner; break;
    case Sight::winnerred: e = &winn2; break;
    case Sight::timeup: e = &Image5; break;
    case Sight::lost: e = &verloren; break;
    case Sight::smile: e = &grins; break;
    case Sight::star: e = &stn; break;
    case Sight::winstar: e = &Image6; break;
    case Sight::sum: e = &Label3; break;
    case Sight::badge: e = &hlp; break;
    case Sight::greycover: e = &pb2; break;
  }
  e->set_visible(shown);
}

// A look that is neither down nor up hides both pictures.
void TForm1::lever(Lever look) {
  hebelu.set_visible(look == Lever::down);
  hebel.set_visible(look == Lever::up);
}

TPictBtn& TForm1::button(Button b) {
  switch (b) {
    case Button::mini: return mini;
    case Button::info: return info;
    case Button::liste: return liste;
    case Button::noben: return noben;
    case Button::nunten: return nunten;
    case Button::aus: return aus;
    case Button::nochmal: break;
  }
  return nochmal;
}

void TForm1::enable(Button b, bool enabled) { button(b).set_enabled(enabled); }

void TForm1::showbutton(Button b, bool shown) { button(b).set_visible(shown); }

void TForm1::stopbutton(int k, StopLook look) {
  knopf(k).set_picture(look == StopLook::live ? kn_ : look == StopLook::held ? knu_ : kno_);
  knopf(k).set_cursor(look == StopLook::live ? kHand : kArrow);
}

// Apart from 0, which clears the field, the number isn't used to draw: the picture comes from
// Image4, so liftfruit must have drawn that fruit there before.
void TForm1::bet(int k, symbol fruit) {
  Image& bet = innen(k);
  if (fruit == 0) {
    bet.hide();
    return;
  }
  // The lifted fruit, blended with its field.
  bet.set_picture(Image4.picture());
  mischen(feld(k).picture(), bet.edit_picture());
  bet.picture_changed();
  bet.show();
}

void TForm1::liftfruit(symbol fruit, Point at) {
  Panel1.set_position(at.x, at.y);
  Canvas c(Image4.edit_picture());
  // The source holds the fruits stacked 120 px apart, counted from 1: fruit 3 is drawn at -240,
  // which brings its cell to the top of Image4.
  c.draw(0, -120 * (fruit - 1), palettesource);
  Image4.picture_changed();
  Panel1.show();
  // From here the mouse moves and the release go to Image4, whose handlers pass them to the game
  // as fruitmove and drop.
  set_capture(&Image4);
}

void TForm1::showtime(const std::string& text) {
  Label1.set_text(text);
  Label2.set_text(Label1.text());
}

// Returns only when Timer7 stands still, so the tick handler must be set beforehand through
// effectdoes and has to stop the timer itself.
void TForm1::growstar(int slot) {
  stn.set_bounds(Rect::from_size(starpos[slot].x, starpos[slot].y, m.starsize, m.starsize));
  stn.show();
  Timer7.set_interval(16);
  loop().wait_until([this] { return Timer7.standing(); });
}

// Does nothing while Form2 is empty; every state other than viewing opens the list for entry.
void TForm1::openlist(ListState how) {
  if (Form2) Form2->open(how == ListState::viewing ? ListMode::view : ListMode::entry);
}

}  // namespace trombix
