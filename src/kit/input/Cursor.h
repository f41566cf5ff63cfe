// Cursor: the system mouse cursor over the game's window, shown or hidden.
//
// The choice is SDL's and holds for every window of the process; it is
// remembered even before a window exists, and applies once one does.
//
// Depends on: SDL2 (in the .cpp). Does not: draw a cursor of its own.
#pragma once

namespace kit::input {

struct Cursor {
  static void show();
  static void hide();
  // Whether the system cursor is currently set to be shown.
  static bool isVisible();
};

}  // namespace kit::input
