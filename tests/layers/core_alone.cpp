// Compiles with the rules' own include root alone: the control for the refused include.
#include "core/game.h"
