// What a window on an X display shows, read back from the server as a
// person would see it.
#pragma once

#include <string>

namespace robust_testing {

// Whether the display takes a connection, tried for up to five seconds (a
// server that has just made its socket may not answer yet).
bool displayAnswers(const std::string& display);

// Whether the top-level window with this title shows anything but black;
// false too when the display cannot be opened or no window has the title.
bool windowShowsSomething(const std::string& display, const std::string& title);

}  // namespace robust_testing
