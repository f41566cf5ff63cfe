// The script API's operations on input: controls by name, simulated keys,
// the mouse's button and position, and the system cursor.
#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"

#include "com/quorvel/behavior/Script.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/input/Cursor.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;

// Key queries and simulated keys pass straight to input::Input, the button state and position are
// read from Input::s, and the places of the last press and release come from Script::s. Nothing is
// cached here, so an answer is as current as those shared values. Pixel positions are divided by
// SCALE on the way out. describe() gives the function pointers to Script's class builder under the
// names that scripts call.
bool ScriptInput::isKeyDown(const std::string& control) { return input::Input::check(control); }
bool ScriptInput::isKeyPressed(const std::string& control) { return input::Input::pressed(control); }
bool ScriptInput::isKeyReleased(const std::string& control) { return input::Input::released(control); }
// Uses the same check as isKeyDown, with a control name held in Engine::kept, so it answers for
// whatever Input has under that name.
bool ScriptInput::isCtrlDown() { return input::Input::check(engine::Engine::kept.INTERNAL_CTRL); }
bool ScriptInput::isShiftDown() { return input::Input::check(engine::Engine::kept.INTERNAL_SHIFT); }
void ScriptInput::simulateKeyPress(const std::string& control) { input::Input::simulateKeyPress(control); }
void ScriptInput::simulateKeyRelease(const std::string& control) { input::Input::simulateKeyRelease(control); }

bool ScriptInput::isMouseDown() { return input::Input::s.mouseDown; }
bool ScriptInput::isMousePressed() { return input::Input::s.mousePressed; }
bool ScriptInput::isMouseReleased() { return input::Input::s.mouseReleased; }

// With SCALE 2, a mouse at pixel 300 is reported at 150.
double ScriptInput::getMouseX() { return input::Input::s.mouseX / settings::EngineSettings::s.SCALE; }
double ScriptInput::getMouseY() { return input::Input::s.mouseY / settings::EngineSettings::s.SCALE; }
// The camera's offset is in the same pixels as the mouse's, so it is added
// before the division.
double ScriptInput::getMouseWorldX() {
  // With SCALE 2, mouseX 300 and cameraX 100 this gives (300 + 100) / 2 = 200; adding the camera
  // after the division would give 250.
  return (input::Input::s.mouseX + engine::EngineScreen::screen.cameraX) / settings::EngineSettings::s.SCALE;
}
double ScriptInput::getMouseWorldY() {
  return (input::Input::s.mouseY + engine::EngineScreen::screen.cameraY) / settings::EngineSettings::s.SCALE;
}

// No division by SCALE here, unlike getMouseX: the stored values must already be in screen units.
double ScriptInput::getMousePressedX() { return Script::s.mpx; }
double ScriptInput::getMousePressedY() { return Script::s.mpy; }
double ScriptInput::getMouseReleasedX() { return Script::s.mrx; }
double ScriptInput::getMouseReleasedY() { return Script::s.mry; }

std::function<void()> ScriptInput::addStageKeyDownListener(const runtime::Dynamic& fn) {
  const auto& stage = engine::Engine::s.stage;
  // A lambda that does nothing, not an empty std::function, which would throw when called; the
  // caller can call the result without testing it.
  if (!stage) return [] {};
  stage->addEventListener(kit::KeyboardEvent::KEY_DOWN, fn);
  // The weak pointer keeps the returned function from holding the stage alive. fn is copied into
  // the lambda because the parameter's reference may not outlive this call, and removal needs the
  // listener that was added.
  return [weakStage = std::weak_ptr<kit::Stage>(stage), fn] {
    if (auto kept = weakStage.lock()) kept->removeEventListener(kit::KeyboardEvent::KEY_DOWN, fn);
  };
}

void ScriptInput::showCursor() { kit::input::Cursor::show(); }
void ScriptInput::hideCursor() { kit::input::Cursor::hide(); }

void ScriptInput::describe(runtime::ClassBuilder<Script>& c) {
  // The strings are what scripts call, so renaming a C++ function must leave them alone, and a new
  // operation needs its own entry to be reachable by name.
  c.staticMethod("isKeyDown", &ScriptInput::isKeyDown)
      .staticMethod("isKeyPressed", &ScriptInput::isKeyPressed)
      .staticMethod("isKeyReleased", &ScriptInput::isKeyReleased)
      .staticMethod("isCtrlDown", &ScriptInput::isCtrlDown)
      .staticMethod("isShiftDown", &ScriptInput::isShiftDown)
      .staticMethod("simulateKeyPress", &ScriptInput::simulateKeyPress)
      .staticMethod("simulateKeyRelease", &ScriptInput::simulateKeyRelease)
      .staticMethod("isMouseDown", &ScriptInput::isMouseDown)
      .staticMethod("isMousePressed", &ScriptInput::isMousePressed)
      .staticMethod("isMouseReleased", &ScriptInput::isMouseReleased)
      .staticMethod("getMouseX", &ScriptInput::getMouseX)
      .staticMethod("getMouseY", &ScriptInput::getMouseY)
      .staticMethod("getMouseWorldX", &ScriptInput::getMouseWorldX)
      .staticMethod("getMouseWorldY", &ScriptInput::getMouseWorldY)
      .staticMethod("getMousePressedX", &ScriptInput::getMousePressedX)
      .staticMethod("getMousePressedY", &ScriptInput::getMousePressedY)
      .staticMethod("getMouseReleasedX", &ScriptInput::getMouseReleasedX)
      .staticMethod("getMouseReleasedY", &ScriptInput::getMouseReleasedY)
      .staticMethod("showCursor", &ScriptInput::showCursor)
      .staticMethod("hideCursor", &ScriptInput::hideCursor);
}

}  // namespace quorvel::api
