// The modal error box of a fatal failure: SDL's message box where a display
// exists; the message goes to standard error in every case (headless runs,
// tests, logs).
//
// Depends on: SDL2. Does not: end the process.
#pragma once

#include <string>

namespace kit {

// Shows the box and waits until it is closed.
void showErrorBox(const std::string& title, const std::string& message);
// True when no display can show a box (no X or Wayland display, or a
// headless SDL video driver).
bool headless();

}  // namespace kit
