/*
 * Pointer-led moves pull the machine along; after others a visible window calls posi().
 */
#include "companions/companion_window.h"

namespace trombix {

void CompanionWindow::on_moved(Point) {
  if (!moving()) {
    if (visible()) posi();
    return;
  }
  machine_.followcompanion(machinefor(position()));
}

}  // namespace trombix
