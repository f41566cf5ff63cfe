// EngineInput: the input state and operations the engine's loop and start-up
// use, with no devices behind them yet: nothing is ever pressed, and the
// mouse stays at (0, 0). The control map of the input layer replaces it.
//
// Depends on: nothing. Does not: read SDL events.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

struct EngineInput {
  static double mouseX, mouseY;
  static bool mousePressed, mouseReleased, mouseDown;

  // Registers the stage's input listeners.
  static std::function<void()> enable;
  // Binds a control to key codes.
  static std::function<void(const std::string& control, const std::vector<int>& keyCodes)> define;
  // The end-of-step reset of pressed and released states.
  static std::function<void()> update;
  static std::function<bool(const std::string& control)> pressed;
  static std::function<bool(const std::string& control)> released;

  static void resetStatics();
};

}  // namespace quorvel
