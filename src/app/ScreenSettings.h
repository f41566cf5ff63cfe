// The settings the window is sized from, checked once at start: without a
// usable stage size and game scale the window would be 0 by 0 pixels (a
// missing key reads as 0) or too small to hold a pixel, and the game would
// run where nobody can see it. Each is a text error naming the key and its
// value, which ends the start in the error box.
//
// Depends on: the configuration as loaded. Does not: change any setting.
#pragma once

namespace app {

void requireUsableScreenSettings();

}  // namespace app
