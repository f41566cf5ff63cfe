// EngineInput: the input state and operations the engine's loop and start-up
// use, with no devices behind them yet: nothing is ever pressed, and the
// mouse stays at (0, 0). The control map of the input layer replaces the
// operations once, at start-up.
//
// The mouse state is class-wide state and a restart resets it. The
// operations are wiring, not state: a restart keeps them, so real input is
// never swapped for do-nothing functions.
//
// Depends on: nothing. Does not: read SDL events.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

struct EngineInputStatics {
  double mouseX = 0, mouseY = 0;
  bool mousePressed = false, mouseReleased = false, mouseDown = false;
};

struct EngineInput {
  static inline EngineInputStatics s{};
  static inline double& mouseX = s.mouseX;
  static inline double& mouseY = s.mouseY;
  static inline bool& mousePressed = s.mousePressed;
  static inline bool& mouseReleased = s.mouseReleased;
  static inline bool& mouseDown = s.mouseDown;

  // Registers the stage's input listeners.
  static std::function<void()> enable;
  // Binds a control to key codes.
  static std::function<void(const std::string& control, const std::vector<int>& keyCodes)> define;
  // The end-of-step reset of pressed and released states.
  static std::function<void()> update;
  static std::function<bool(const std::string& control)> pressed;
  static std::function<bool(const std::string& control)> released;
  // Turns the configured key names into key codes.
  static std::function<void()> loadInputConfig;

  // The mouse state back to its start; the operations stay.
  static void resetStatics() { s = {}; }
  // The operations back to "no devices" (tests that replaced some).
  static void useNoDevices();
};

}  // namespace quorvel
