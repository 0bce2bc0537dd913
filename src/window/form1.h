#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "companions/companion.h"
#include "companions/host.h"
#include "controls/pictbtn.h"
#include "controls/style.h"
#include "core/machine.h"
#include "sound/sound.h"
#include "toolkit/bitmap.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"

namespace trombix {

// The main window: the machine. It owns the machine state and every element of the machine,
// and its methods are the game's handlers and operations.
class TForm1 : public Window, public CompanionHost {
 public:
  // The caption by which a second start finds the running copy: a no-break space each side.
  static constexpr const char* kCaption = "\u00A0TROMBIX\u00A0";
  static constexpr Size kClientSize{899, 650};

  explicit TForm1(EventLoop& loop);
  ~TForm1() override;

  Machine m;
  Sound snd;

  // --- elements, in the order they lie on top of each other (the last on top) ---
  Image hig;  // the background picture, as big as the client area
  Image rahmen1, rahmen2, rahmen3;
  Image hebel, hebelu;
  Image Image1, Image2, Image3;
  Image knopf1, knopf2, knopf3;
  Image pb1;
  Image Feld1, Feld2, Feld3;
  Image innen1, innen2, innen3;
  Image pb2;
  Image fach, mille, anzeige, gewonnen;
  Image frage1, frage2, frage3;
  Image fach2;
  Label Label1, Label2;
  Image winner, Image5, verloren, grins;
  Label Label3;
  Image winn2, Image8, stn, Image6;
  TPictBtn noben, nunten, info, aus, mini, nochmal, liste, lsp;
  Panel hlp;
  Image regi;
  Panel Panel1;
  Image Image4;

  Timer Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, Timer7;

  // --- the spin cycle ---
  void druck();
  void hhoch();
  void s15();
  bool alle() const;
  bool alle3() const;
  void Timer4Timer();
  void nochmalClick();
  void nochmalMouseDown();
  void enablewindowbuttons();

  // --- reels and stop buttons ---
  void makestrips();
  // One tick of reel k (0..2): Timer1Timer .. Timer3Timer.
  void reeltick(int k);
  void knopfMouseDown(int k);
  void knopfMouseUp(int k);
  // The release of stop button k: its reel's stop request.
  void up(int k);
  void machknopf();
  void notknopf();

  // --- lever and pointer feedback ---
  void hebelMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void hebelMouseMove(ShiftState shift, int x, int y);
  void hebelMouseUp(MouseButton button, ShiftState shift, int x, int y);
  void higMouseDown(MouseButton button, ShiftState shift, int x, int y);
  // Starts the interactive move of the machine; its companions follow its moves.
  void dragwindow();
  // A move of the machine (or of a companion leading it) takes its first step; the machine
  // stood at from.
  void movingnotice(Point from);
  // Whether a left press at that point of the machine starts its move, as its press handlers
  // would decide now.
  bool pressmoves(Point client) const;
  // A move of the machine has begun and not yet been seen to end at a new place.
  bool movewatch = false;
  int moveleft = 0, movetop = 0;
  void mkursor(int x, int y);
  void kursor();
  void akursor();
  bool keystate(int vk);

  // --- bookings and the balance display ---
  bool makesumme(std::int32_t v);
  void Timer6Timer();
  void l34visible(bool b);
  void grau();
  void drum(bool en);
  void sterne();

  // --- side bets ---
  void makepb1();
  void notinnen();
  void notfrage();
  void pb1MouseDown(MouseButton button, ShiftState shift, int x, int y);
  void startdrag();
  void Image4MouseMove(ShiftState shift, int x, int y);
  void verschieben(Element& control);
  void Image4MouseUp(MouseButton button, ShiftState shift, int x, int y);
  void zurueck();
  void enddrag();
  bool fruitdrag = false;
  symbol dragfruit = 0;
  int hometop = 0;
  int grabx = 0, graby = 0;

  void nobenClick();
  void nuntenClick();

  // --- payouts ---
  int gewinn();
  int gleiche();
  void zwischensumme(std::int32_t v);
  bool makestern(int w);
  void Timer7Timer();
  void Timery();

  // --- the game clock and the end of a game ---
  void makezeit();
  void zeitende();
  void amende();
  void winstep();
  int wincount = 0;
  int blinkcount = 0;

  // --- the window's own buttons ---
  void infoMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void miniClick();
  void infoClick();
  void listeClick();
  void ausClick();
  void lspMouseUp();

  // The high-score window, shown when a game is won and by the list button.
  ListCompanion* Form2 = nullptr;
  // The info page, shown by the info button.
  InfoCompanion* Form3 = nullptr;

  // The user's private folder for the drum-roll file, with a trailing separator; empty when
  // there is none (the game then runs without the drum roll).
  std::string tempdir;
  std::string musicfile() const { return tempdir + "roll.mid"; }

  // The machine may close only while its exit button is enabled.
  bool close_allowed() const { return aus.Enabled(); }

  // The star start positions, top-left corners of a 66 x 66 star, per slot.
  std::array<Point, 6> starpos{};

  // Where the three reels turn and rest.
  Timer& reeltimer(int k);
  Image& reelimage(int k);
  Image& knopf(int k);
  Image& feld(int k);
  Image& innen(int k);
  Image& frage(int k);

 protected:
  bool close_query() override;
  void on_close() override;
  void on_moved(Point screen) override;
  void on_moving(Point from) override { movingnotice(from); }
  bool press_moves_window(Point client) const override { return pressmoves(client); }
  void handle_event(const Event& event) override;

 private:
  void FormCreate();
  void layout();
  void paintbackground();
  void dress(Image& img, const char* picture, bool transparent, bool shown);
  void makeimg(Image& img, int links);
  void placeoverlay(Image& img, int left);
  void makebuttons();

  // Bitmaps the machine works on, owned from start-up to the end.
  std::array<Bitmap, kReels> reelstrip;
  Bitmap palettesource;
  Bitmap workbitmap;
  Bitmap kn_, kno_, knu_;
  Canvas higcanvas_;  // the background picture's surface with its pen and font
  Font pb1font_;
  Color pb1pen_ = 0;

  // The roll of the balance display.
  std::string oldtext, newtext;
  int oldwidth = 0, newwidth = 0, oldy = 0, newy = 0;
  Font anzeigefont_;
  Color label3color_ = rgb(0, 242, 0);
  bool losing_ = false;

  // --- the machine as its companion windows reach it (companions.cpp) ---
 public:
  WindowId ownerid() const override;
  MachinePlace place() const override;
  void companionmoving() override;
  void followcompanion(Point at) override;
  void startmove() override;
  void playsound(std::string_view name, int wait) override;
  bool soundon() const override;
  void setsoundon(bool on) override;
  void reporterror(const std::string& message) override;
  std::string elapsedtext() const override;
  void takeover() override;
  void giveback(bool viewmode) override;
  void startbadgeblink() override;

 private:
  // What the list's take-over hid, for its view mode to give back.
  bool pb2wasvisible_ = false;
  bool hlpwasvisible_ = false;
  bool nochmalwasvisible_ = false;
};

}  // namespace trombix
