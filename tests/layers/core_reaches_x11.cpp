// Must not compile: the rules never reach X, whose headers the system offers to all
// (the layers test builds this and expects the include to be refused).
#include <X11/Xlib.h>
#include "core/game.h"
