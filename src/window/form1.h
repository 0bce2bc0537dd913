#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "companions/companion.h"
#include "companions/host.h"
#include "controls/pictbtn.h"
#include "core/game.h"
#include "sound/sound.h"
#include "toolkit/canvas.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"
#include "window/felt.h"
#include "window/imageops.h"

namespace trombix {

namespace test {
class MachineProbe;
}

// The main window: the machine. It holds the rules and every element of the machine, passes
// the player's input to the rules and shows what they ask for.
class TForm1 : public Window, public MachineView, public CompanionHost {
 public:
  // The caption by which a second start finds the running copy: a no-break space each side.
  static constexpr const char* kCaption = "\u00A0TROMBIX\u00A0";
  static constexpr Size kClientSize{kClientWidth, kClientHeight};

  explicit TForm1(EventLoop& loop);
  using Window::show;
  ~TForm1() override;

  // Writes the drum roll's file, which the first pull plays, into the runtime folder; says so
  // where it cannot, and the roll stays silent then. Once, before the machine shows: a file
  // written takes the disk's time, which the wait before the showing hides.
  void writeroll();

  // The faces the machine's first frame is drawn with, and the characters it draws in them:
  // what a font preparation before the machine is made should make ready.
  static std::vector<FontFace> firstfaces();
  static std::string firsttexts();

  // The companions, once they exist: the high-score window, shown when a game is won and by
  // the list button, and the info page, shown by the info button.
  void setlist(ListCompanion* list) { Form2 = list; }
  void setinfo(InfoCompanion* page) { Form3 = page; }

  // --- the machine as its companion windows reach it (companions.cpp) ---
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
  void takeover(bool viewmode) override;
  void giveback() override;
  void startbadgeblink() override;

 private:
  // The tests' view of the window's elements, timers and handlers.
  friend class test::MachineProbe;

  // The rules and the game's state; the window is their view.
  Game game;
  const Machine& m = game.state();
  Sound snd;

  // --- elements, in the order they lie on top of each other (the last on top) ---
  Felt hig;                         // the felt: the background, as big as the client area
  Image rahmen1, rahmen2, rahmen3;  // the frames of the three reels
  Image hebel, hebelu;              // the lever, up and pulled down
  Image Image1, Image2, Image3;     // the three reels' resting pictures
  Image knopf1, knopf2, knopf3;     // the stop buttons under the reels
  Image pb1;                        // the fruit palette, four cells of the nine fruits
  Image Feld1, Feld2, Feld3;        // the three prediction fields under the reels
  Image innen1, innen2, innen3;     // the bets placed on the fields
  Image pb2;                        // the palette's grey copy while no bet can be placed
  Image fach;                       // the balance display's plate
  Image mille;                      // the goal banner, "Erreiche die Million", while the game is on
  Image anzeige;                    // the balance display's digits, over the plate
  Image gewonnen;                   // the gold bars, once the game is won
  Image frage1, frage2, frage3;     // the question marks on fields without a bet
  Image fach2;                      // the clock's plate
  Label Label1, Label2;             // the clock: its shadow and its digits
  Image winner;                     // "GESCHAFFT" in yellow, once the game is won
  Image Image5;                     // "Zeit abgelaufen"
  Image verloren;                   // the sad face
  Image grins;                      // the smiling face
  Label Label3;                     // the intermediate sum between the plates
  Image winn2;                      // "GESCHAFFT" in red over it, flashing
  Image Image8;                     // the lettering under the fields
  Image stn;                        // the star that grows over a reel or a field
  Image Image6;                     // the small star that jumps about after a win
  TPictBtn noben, nunten;           // the palette's arrows, up and down
  TPictBtn info, aus, mini;         // the info page, closing and minimising the machine
  TPictBtn nochmal;                 // "Neues Spiel" after a lost game
  TPictBtn liste;                   // the high-score list
  TPictBtn lsp;                     // the speaker: sound on or off
  Panel hlp;                        // the round badge beside "Neues Spiel"
  Image regi;                       // the badge's picture
  Panel Panel1;                     // the fruit lifted from the palette
  Image Image4;                     // the lifted fruit's picture

  Timer Timer1, Timer2, Timer3;  // the reels: each turns on its own timer
  Timer Timer4;                  // the automatic stop
  Timer Timer5;                  // the game clock, once a second
  Timer Timer6;                  // the balance display's roll
  Timer Timer7;                  // the effects: growing star, win star, badge blink

  // --- handlers of the machine's elements ---
  void pb1MouseDown(MouseButton button, ShiftState shift, int x, int y);
  void Image4MouseUp(MouseButton button, ShiftState shift, int x, int y);
  bool alle() const { return game.alle(); }
  // Whether a left press at that point of the machine starts its move, as its press handlers
  // would decide now.
  bool pressmoves(Point client) const;
  // A move of the machine has begun and not yet been seen to end at a new place.
  bool movewatch = false;
  int moveleft = 0, movetop = 0;
  // The button of the press that may start a move of the machine.
  MouseButton pressbutton_ = MouseButton::Left;
  void kursor() override;

  // --- the effect timers' ticks: the roll, the growing star, the badge's blink ---
  void Timer6Timer();
  void Timer7Timer();
  void Timery();

  // The high-score window, shown when a game is won and by the list button.
  ListCompanion* Form2 = nullptr;
  // The info page, shown by the info button.
  InfoCompanion* Form3 = nullptr;

  // The user's private folder for the drum-roll file, with a trailing separator; empty when
  // there is none (the game then runs without the drum roll).
  std::string tempdir;
  std::string musicfile() const { return tempdir + "roll.mid"; }

  // The machine may close only while the list does not lie over it.
  bool close_allowed() const { return game.closeallowed(); }

  // The star start positions, top-left corners of a 66 x 66 star, per slot.
  std::array<Point, 6> starpos{};

  // Each reel's resting picture, stop button, field and bet.
  Image& reelimage(int k);
  Image& knopf(int k);
  Image& feld(int k);
  Image& innen(int k);

  // --- the view of the rules ---
  std::uint64_t now_ms() override;
  std::uint32_t counter() override;
  Point pointer() override { return pointer_position(); }
  LeverPoint leverpoint() override { return leverpointat(hebel.from_window(pointer_position())); }
  // Where a point of the lever's picture lies: on the knob's red, on the green ground.
  LeverPoint leverpointat(Point p) const;
  bool leftbuttonheld() override;
  void pump() override;
  void sleep(int ms) override;
  void wait_until_ms(std::uint64_t tick_ms) override;
  void settimer(GameTimer t, int interval_ms) override { timer(t).set_interval(interval_ms); }
  void enabletimer(GameTimer t, bool enabled) override { timer(t).set_enabled(enabled); }
  void effectdoes(EffectTick tick) override;
  void leverhand(bool hand) override;
  void capturewindow() override { capture_window(); }
  void releasecapture() override { release_capture(); }
  void confinepointer(bool to_window) override;
  void warp(Point client) override { warp_pointer(client); }
  void show(Sight sight, bool shown) override;
  void lever(Lever look) override;
  void enable(Button button, bool enabled) override;
  void showbutton(Button button, bool shown) override;
  void stopbutton(int k, StopLook look) override;
  void question(int k, bool shown) override { frage(k).set_visible(shown); }
  void bet(int k, symbol fruit) override;
  void drawstrips(const ReelOrders& orders) override;
  void turnreel(int k, int position) override;
  void restreel(int k) override;
  void drawpalette(int offset) override;
  void greypalette() override { grau(); }
  void liftfruit(symbol fruit, Point at) override;
  void placefruit(Point at) override { Panel1.set_position(at.x, at.y); }
  void dropfruit() override { Panel1.hide(); }
  void placewinstar(Point at) override { Image6.set_position(at.x, at.y); }
  void showtime(const std::string& text) override;
  void showbalance(const std::string& from, const std::string& to) override;
  void rollbalance(const std::string& from, const std::string& to) override;
  void showsum(std::int32_t amount) override;
  void growstar(int slot) override;
  void sizestar(int size) override;
  void openlist(ListState how) override;

  bool close_query() override;
  void on_close() override;
  void on_moved(Point screen) override;
  void on_moving(Point from) override { movingnotice(from); }
  bool press_moves_window(Point client) const override { return pressmoves(client); }
  void handle_event(const Event& event) override;

  // The pictures a press on which is a press on the machine's background: it may move the
  // machine.
  const std::array<Image*, 9> backgrounds_{&hig,      &mille, &winner,   &winn2, &Image5,
                                           &gewonnen, &grins, &verloren, &Image8};

  // --- handlers of the machine's elements, and the window's own buttons ---
  void hebelMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void hebelMouseMove(ShiftState shift, int x, int y);
  void hebelMouseUp(MouseButton button, ShiftState shift, int x, int y);
  void higMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void Image4MouseMove(ShiftState shift, int x, int y);
  void nochmalMouseDown();
  // Starts the interactive move of the machine; its companions follow its moves.
  void dragwindow() override;
  // A move of the machine (or of a companion leading it) takes its first step; the machine
  // stood at from.
  void movingnotice(Point from);
  void infoMouseDown(MouseButton button, ShiftState shift, int x, int y);
  void miniClick();
  void infoClick();
  void listeClick();
  void ausClick();
  void lspMouseUp();
  // --- pictures of the balance display, the stars and the palette ---
  void l34visible(bool b);
  void grau();
  void drum(bool en) override;
  void sterne();
  void makepb1();
  Timer& reeltimer(int k);
  Timer& timer(GameTimer t);
  TPictBtn& button(Button b);
  Image& frage(int k);

  void FormCreate();
  void layout();
  void paintbackground();
  void dress(Image& img, const char* picture, bool transparent, bool shown);
  void makeimg(Image& img, int links);
  void placeoverlay(Image& img, int left);
  void makebuttons();

  // Bitmaps the machine works on, owned from start-up to the end.
  // Each reel's strip: twelve cells of the symbols with their pay-line band, the last cut off
  // where the strip ends, borrowed from reelcells_ (a strip is not kept whole).
  static constexpr int kStripRows = 1360;
  std::array<CellStrip, kReels> reelstrip;
  Bitmap palettesource;
  // The symbols' pictures, 1 to kJoker, with their pay-line band, as cells of every game's
  // strips; 0 a black cell.
  std::array<Bitmap, kJoker + 1> reelcells_;
  // The rows of a reel seen in its window, and where each reel was last drawn turning.
  static constexpr int kReelWindowHeight = 120;
  std::array<int, kReels> turnedto_{};
  Bitmap kn_, kno_, knu_;
  // The version text's font and its place on the felt.
  static Font versionfont();
  Rect versionarea() const;
  // The frame along the felt's edges: a raised and a sunken ring this wide each.
  static constexpr int kFeltFrame = 4;
  // The palette's frame on the felt: its ring, and the four sides of all that drawing it
  // touches, around the palette (which hides what lies under it).
  Rect drumring() const;
  std::array<Rect, 4> drumsides() const;
  Font pb1font_;
  Color pb1pen_ = 0;

  // The roll of the balance display.
  void startroll(const std::string& from, const std::string& to, bool rolls);
  std::string oldtext, newtext;
  int oldwidth = 0, newwidth = 0, oldy = 0, newy = 0;
  // Both amounts with their shadows on the display's ground, rendered once per booking: a
  // frame of the roll only copies them to their places.
  Bitmap oldpicture_, newpicture_;
  Bitmap rolltext(const std::string& text, int width, int height) const;
  Font anzeigefont_;
  Color label3color_ = rgb(0, 242, 0);
};

}  // namespace trombix
