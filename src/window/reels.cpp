// The reels' pictures: the strips they turn, the turning reel and the resting one; the palette.
#include <string>
#include <utility>
#include <vector>

#include "toolkit/canvas.h"
#include "window/form1.h"
#include "window/imageops.h"

namespace trombix {

void TForm1::drawstrips(const ReelOrders& orders) {
  for (int k = 0; k < kReels; ++k) {
    std::vector<const Bitmap*> cells;
    for (int l = 0; l <= 11; ++l) {
      const symbol s = orders[k][l <= 10 ? l : 1];
      cells.push_back(&reelcells_.at(static_cast<std::size_t>(s)));
    }
    reelstrip[k].set(std::move(cells), kStripRows);
  }
}

void TForm1::turnreel(int k, int position) {
  const Image& image = reelimage(k);
  // The turning reel is drawn straight onto the window, one row below its resting picture;
  // its picture changes only when it rests.
  const Point at{image.left(), 222};
  mach(reelstrip[k], back_buffer(), position, at, kReelWindowHeight);
  mark_drawn(Rect::from_size(at.x, at.y, reelstrip[k].width(), kReelWindowHeight));
  turnedto_[k] = position;
}

void TForm1::restreel(int k) {
  Image& image = reelimage(k);
  mach(reelstrip[k], image.edit_picture(), turnedto_[k], Point{0, 0}, kReelWindowHeight);
  image.picture_changed();
}

void TForm1::drawpalette(int offset) {
  Canvas c(pb1.edit_picture());
  c.draw(0, -120 * offset, palettesource);
  c.pen = Pen{pb1pen_, 1};
  c.font = pb1font_;
  c.set_text_background(std::nullopt);
  for (int i = 0; i < 4; ++i) {
    c.move_to(0, 120 * (i + 1));
    c.line_to(160, 120 * (i + 1));
    c.text_out(2, 120 * i + 1, std::to_string(offset + i + 1) + " von 9");
  }
  pb1.picture_changed();
}

void TForm1::makepb1() { drawpalette(m.paletteoffset); }

}  // namespace trombix
