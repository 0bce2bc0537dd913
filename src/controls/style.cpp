/*
 * Gives a window its pointer shapes and fills the settings that a picture button takes in through
 * apply().
 */
#include "controls/style.h"

#include "platform/services/resources.h"

namespace trombix {

void registercursors(Window& window) {
  window.register_cursor(kHand, "fng", Point{4, 0});  // the fingertip
  window.register_cursor(kArrow, "dfl", Point{0, 0});
  window.set_default_cursor(kArrow);
}

TPictBtn::Props buttonprops(const std::string& picture, TPicts type) {
  // Fields not set here stay empty, so apply() leaves those properties as they are.
  TPictBtn::Props p;
  p.cursor = kHand;
  p.PictType = type;
  p.PictDown = load_picture(picture + "_down");
  p.PictUp = load_picture(picture + "_up");
  return p;
}

}  // namespace trombix
