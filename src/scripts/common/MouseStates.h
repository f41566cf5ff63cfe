// The mouse states an actor's update hands its mouse-over listeners each
// step, as the game's behaviours name them, and how a listener reads its
// own state from its arguments.
#pragma once

#include "runtime/Dynamic.h"

namespace scripts {

inline constexpr int MOUSE_ENTERED = 1;   // the pointer came over the actor in this step
inline constexpr int MOUSE_PRESSED = 3;   // the button went down over it in this step
inline constexpr int MOUSE_RELEASED = 5;  // the button was released over it in this step
inline constexpr int MOUSE_LEFT = -1;     // the pointer left it in this step
inline constexpr int MOUSE_NONE = 0;

// The state a mouse-over listener was called with; none when the first
// argument is no number.
inline int mouseStateOf(runtime::Args args) {
  return !args.empty() && args[0].isNumber() ? args[0].toInt() : MOUSE_NONE;
}

}  // namespace scripts
