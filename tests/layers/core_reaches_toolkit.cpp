// Must not compile: the rules see only themselves and the value types, never the toolkit
// (the layers test builds this and expects the include to be refused).
#include "core/game.h"
#include "toolkit/window.h"
