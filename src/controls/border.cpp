#include "controls/border.h"

namespace trombix {

namespace {

// One ring of the frame: for each of its Breite lines, the first colour along the top
// and down the left side, then the second colour down the right side and along the
// bottom. Lines leave out their end points.
void borderring(Canvas& cnv, int R, int B, Color first, Color second, int start, int Breite) {
  cnv.pen.color = first;
  for (int k = 0; k < Breite; ++k) {
    const int b = start + k;
    cnv.move_to(R - b, b);
    cnv.line_to(b, b);
    cnv.line_to(b, B - b + 1);
  }
  cnv.pen.color = second;
  for (int k = 0; k < Breite; ++k) {
    const int b = start + k;
    cnv.move_to(R - b, b);
    cnv.line_to(R - b, B - b);
    cnv.line_to(b, B - b);
  }
}

}  // namespace

void border(Canvas& cnv, Color Licht, Color Schatten, bool Innenrand, int Breite) {
  cnv.pen.width = 1;
  const Rect box = cnv.clip_box();
  const int R = box.right - 1;
  const int B = box.bottom - 1;
  borderring(cnv, R, B, Licht, Schatten, 0, Breite);
  if (Innenrand) borderring(cnv, R, B, Schatten, Licht, Breite, Breite);
}

}  // namespace trombix
