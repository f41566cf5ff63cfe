// A window manager's close request (WM_DELETE_WINDOW), sent to the game's
// window on an X display, as its close button sends it.
#pragma once

#include <string>

namespace robust_testing {

// False when the display cannot be opened or no top-level window has this
// title.
bool askWindowToClose(const std::string& display, const std::string& title);

}  // namespace robust_testing
