#pragma once
#include <string>

#include "controls/pictbtn.h"
#include "toolkit/element.h"
#include "toolkit/window.h"

namespace trombix {

// The look every window of the game shares: its two pointer shapes and its picture buttons.

// The arrow, and the pointing hand that marks what can be pressed.
inline constexpr CursorShape kArrow = 99;
inline constexpr CursorShape kHand = 100;

// The arrow and the hand for a window of the game; the arrow is its default pointer.
void registercursors(Window& window);

// A picture button's settings with its up and down strips, the resources picture + "_up" and
// picture + "_down", and the hand pointer.
TPictBtn::Props buttonprops(const std::string& picture, TPicts type);

}  // namespace trombix
