// ScriptInput: the script API's operations on controls, simulated keys, the
// mouse and the cursor (ScriptInput.cpp), registered by name on the Script
// class by describe(); the game's scripts reach them unqualified through the
// bases in GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior

namespace quorvel::api {

struct ScriptInput {
  // Controls by name, as the input maps them to keys.
  static bool isKeyDown(const std::string& control);
  static bool isKeyPressed(const std::string& control);
  static bool isKeyReleased(const std::string& control);
  static bool isCtrlDown();
  static bool isShiftDown();
  static void simulateKeyPress(const std::string& control);
  static void simulateKeyRelease(const std::string& control);
  static bool isMouseDown();
  static bool isMousePressed();
  static bool isMouseReleased();
  // The mouse in screen units (the input's pixels over SCALE), and in
  // scene units with the camera's offset added before the division.
  static double getMouseX();
  static double getMouseY();
  static double getMouseWorldX();
  static double getMouseWorldY();
  // Where the button last went down and up, in whole screen units.
  static double getMousePressedX();
  static double getMousePressedY();
  static double getMouseReleasedX();
  static double getMouseReleasedY();
  // Hands fn every key-down event of the stage (a kit::KeyboardEvent) as a
  // listener of the stage's own, which hears every key, until the returned
  // function is called: that takes fn off the stage it was added to, if
  // that stage still lives. Without a stage nothing listens and the
  // returned function does nothing. Only for the game's C++ scripts: by
  // name scripts reach the stage itself.
  static std::function<void()> addStageKeyDownListener(const runtime::Dynamic& fn);
  static void showCursor();
  static void hideCursor();

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
