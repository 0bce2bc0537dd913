#pragma once
// The tests' view into the machine's window: its elements, timers and handlers, which the
// window keeps to itself. The probe reaches them as the window's friend, under the names the
// window gives them, so that a test reads like the handlers it drives.
#include <array>
#include <string>

#include "window/form1.h"

namespace trombix::test {

class MachineProbe {
 public:
  explicit MachineProbe(TForm1& f)
      : form(f),
        game(f.game),
        m(f.m),
        snd(f.snd),
        Form2(f.Form2),
        Form3(f.Form3),
        starpos(f.starpos),
        movewatch(f.movewatch),
        moveleft(f.moveleft),
        movetop(f.movetop),
        hig(f.hig),
        rahmen1(f.rahmen1),
        rahmen2(f.rahmen2),
        rahmen3(f.rahmen3),
        hebel(f.hebel),
        hebelu(f.hebelu),
        Image1(f.Image1),
        Image2(f.Image2),
        Image3(f.Image3),
        knopf1(f.knopf1),
        knopf2(f.knopf2),
        knopf3(f.knopf3),
        pb1(f.pb1),
        Feld1(f.Feld1),
        Feld2(f.Feld2),
        Feld3(f.Feld3),
        innen1(f.innen1),
        innen2(f.innen2),
        innen3(f.innen3),
        pb2(f.pb2),
        fach(f.fach),
        mille(f.mille),
        anzeige(f.anzeige),
        gewonnen(f.gewonnen),
        frage1(f.frage1),
        frage2(f.frage2),
        frage3(f.frage3),
        fach2(f.fach2),
        winner(f.winner),
        Image5(f.Image5),
        verloren(f.verloren),
        grins(f.grins),
        winn2(f.winn2),
        Image8(f.Image8),
        stn(f.stn),
        Image6(f.Image6),
        regi(f.regi),
        Image4(f.Image4),
        Label1(f.Label1),
        Label2(f.Label2),
        Label3(f.Label3),
        noben(f.noben),
        nunten(f.nunten),
        info(f.info),
        aus(f.aus),
        mini(f.mini),
        nochmal(f.nochmal),
        liste(f.liste),
        lsp(f.lsp),
        hlp(f.hlp),
        Panel1(f.Panel1),
        Timer1(f.Timer1),
        Timer2(f.Timer2),
        Timer3(f.Timer3),
        Timer4(f.Timer4),
        Timer5(f.Timer5),
        Timer6(f.Timer6),
        Timer7(f.Timer7) {}

  // The window itself, as the platform and the companions see it.
  TForm1& form;
  operator TForm1&() const { return form; }
  WindowId id() const { return form.id(); }
  Element& client() const { return form.client(); }
  Size client_size() const { return form.client_size(); }
  Bitmap& back_buffer() const { return form.back_buffer(); }
  void invalidate() const { form.invalidate(); }
  void show() const { form.show(); }
  bool visible() const { return form.visible(); }
  Point position() const { return form.position(); }
  void force_close() const { form.force_close(); }
  bool closed() const { return form.closed(); }
  Element* capture() const { return form.capture(); }
  bool window_captured() const { return form.window_captured(); }
  bool moving() const { return form.moving(); }
  Point pointer_position() const { return form.pointer_position(); }
  CursorShape shown_cursor() const { return form.shown_cursor(); }

  // The rules and what the window holds of the game.
  Game& game;
  const Machine& m;
  Sound& snd;
  ListCompanion*& Form2;
  InfoCompanion*& Form3;
  std::array<Point, 6>& starpos;
  bool& movewatch;
  int& moveleft;
  int& movetop;

  // The elements, in the order they lie on top of each other, and the timers.
  Image &hig, &rahmen1, &rahmen2, &rahmen3, &hebel, &hebelu, &Image1, &Image2, &Image3, &knopf1, &knopf2,
      &knopf3, &pb1, &Feld1, &Feld2, &Feld3, &innen1, &innen2, &innen3, &pb2, &fach, &mille, &anzeige,
      &gewonnen, &frage1, &frage2, &frage3, &fach2, &winner, &Image5, &verloren, &grins, &winn2, &Image8,
      &stn, &Image6, &regi, &Image4;
  Label &Label1, &Label2, &Label3;
  TPictBtn &noben, &nunten, &info, &aus, &mini, &nochmal, &liste, &lsp;
  Panel &hlp, &Panel1;
  Timer &Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6, &Timer7;

  // The window's handlers and pictures, as its elements and timers call them.
  void pb1MouseDown(MouseButton b, ShiftState s, int x, int y) const { form.pb1MouseDown(b, s, x, y); }
  void Image4MouseUp(MouseButton b, ShiftState s, int x, int y) const { form.Image4MouseUp(b, s, x, y); }
  void Timer6Timer() const { form.Timer6Timer(); }
  void Timer7Timer() const { form.Timer7Timer(); }
  void Timery() const { form.Timery(); }
  void kursor() const { form.kursor(); }
  bool alle() const { return form.alle(); }
  bool pressmoves(Point client_point) const { return form.pressmoves(client_point); }
  bool close_allowed() const { return form.close_allowed(); }
  std::string musicfile() const { return form.musicfile(); }
  Image& reelimage(int k) const { return form.reelimage(k); }
  Image& knopf(int k) const { return form.knopf(k); }
  Image& feld(int k) const { return form.feld(k); }
  Image& innen(int k) const { return form.innen(k); }
};

}  // namespace trombix::test
