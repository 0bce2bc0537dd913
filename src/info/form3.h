#pragma once
#include <array>

#include "companions/companion.h"
#include "companions/companion_window.h"
#include "companions/host.h"
#include "controls/pictbtn.h"
#include "toolkit/image.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/window.h"

namespace trombix {

// The info page: the rules, the payout table and what the machine's buttons do. It lies over
// the machine with a margin of 8 px and moves with it.
class TForm3 : public CompanionWindow, public InfoCompanion {
 public:
  TForm3(EventLoop& loop, CompanionHost& machine);

  void FormShow();
  void posi() override;

  // What the machine asks of the page.
  void open() override { FormShow(); }
  void followmachine() override;

  Image Image1;
  TPictBtn aus;
  Panel Panel1;
  Memo Memo1;
  // The button icons Panel2 .. Panel8 with their images Image2 .. Image8.
  std::array<Panel, 7> icons;
  std::array<Image, 7> iconimages;

 protected:
  void pointer_down(const Event& event) override;
  bool press_moves_window(Point client) const override;
  void on_moving(Point from) override;
  Point machinefor(Point at) const override;

 private:
  void ausClick();
  void FormMouseDown(MouseButton button);
};

}  // namespace trombix
