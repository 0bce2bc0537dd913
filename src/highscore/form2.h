#pragma once
#include <array>
#include <string>
#include <string_view>

#include "companions/companion.h"
#include "companions/companion_window.h"
#include "companions/host.h"
#include "controls/pictbtn.h"
#include "highscore/list.h"
#include "highscore/settings.h"
#include "toolkit/edit.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/window.h"

namespace trombix {

// The high-score window "Bestenliste", over the machine and moving with it. In entry mode a
// won game's time is ranked and the player types a name on its row; in view mode the list is
// only shown, and can be cleared when it is full. While shown it takes the machine over.
class TForm2 : public CompanionWindow, public ListCompanion {
 public:
  TForm2(EventLoop& loop, CompanionHost& machine, FileSystem& files,
         std::string_view shared_folder = kSharedFolder, std::string_view helper = kListHelper);

  // Opened for viewing only (true) or to enter a won game's time (false).
  bool viewmode = false;

  void FormShow();
  void FormClose();
  void posi() override;
  void lesen();
  // Store this player's change into the file as it is now: the name signed on the entry row
  // or, with no entry going on, the cleared list; then only the sound setting. False (after the
  // error box) when refused.
  bool schreiben();
  bool tonsp();
  void stufe();
  void okClick();
  void ausClick();
  void loeschClick();

  SettingsFile& settings() { return settings_; }
  // The rows the labels show; in entry mode also where the winning time went.
  const HighScoreList& liste() const { return liste_; }

  // What the machine asks of the list.
  void open(ListMode mode) override;
  void followmachine() override;
  void refocusname() override;
  void storesound() override;

  Image hig, bl;
  std::array<Label, kListRows> ranklabels;
  std::array<Label, kListRows> entrylabels;
  Edit Edit1;
  Image Image1;
  Label Label1;
  TPictBtn ok, loesch, aus;

 protected:
  // The window manager's close request hides the window; it lives as long as the program.
  bool close_query() override;
  bool press_moves_window(Point client) const override;
  void on_moving(Point from) override;
  Point machinefor(Point at) const override;

 private:
  // The row the last stored entry took in the list as stored; -1 when it did not stay in it.
  int storedrow_ = -1;
  // Tells of a refused write in the error box over that window; returns when it is closed.
  void fehler(Window& over);
  void Edit1Change();
  void Edit1KeyDown(const Event& key);
  void Edit1KeyPress(char32_t& ch);
  void higMouseDown(MouseButton button, int x, int y);
  // Paints the page's background into hig, for the window about to show.
  void hintergrund();
  // The labels show the list's rows.
  void zeigen();
  // The row in the edit colour, as a new entry is shown.
  void highlight(int row);

  SettingsFile settings_;
  HighScoreList liste_;
  int listbottom_ = 0;
  Bitmap higtile_;  // the tile the background is laid with
};

}  // namespace trombix
