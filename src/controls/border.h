#pragma once
#include "base/color.h"
#include "toolkit/canvas.h"

namespace trombix {

// The frame the game's windows paint around their backgrounds.

// A raised frame of Breite pixels along the edges of the canvas's clip box (light on the
// top and left, shadow on the right and bottom) and, when Innenrand, a sunken frame of
// Breite pixels inside it. Leaves the pen one pixel wide.
void border(Canvas& cnv, Color Licht, Color Schatten, bool Innenrand, int Breite);

}  // namespace trombix
