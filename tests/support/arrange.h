#pragma once
#include "core/game.h"

namespace trombix::test {

// Sets up a position of the game by changing its state in place: the state is copied, changed
// by change and handed back whole.
template <class Change>
void arrange(Game& game, Change change) {
  Machine position = game.state();
  change(position);
  game.arrange(position);
}

}  // namespace trombix::test
