// The machine reaches the high-score window only through what companions/ says of it: an
// include of the window itself must not compile.
#include "highscore/form2.h"
