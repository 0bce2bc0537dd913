// Must not compile: the rules never reach SDL, whose headers the system offers to all
// (the layers test builds this and expects the include to be refused).
#include <SDL2/SDL.h>
#include "core/game.h"
