// Must not compile: the rules never reach SDL, whose headers the system offers to all
// (the layers test builds this and expects the include to be refused).
#include "core/game.h"
#include <SDL2/SDL.h>
