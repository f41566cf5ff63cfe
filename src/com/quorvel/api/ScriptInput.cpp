// The script API's operations on input: controls by name, simulated keys,
// the mouse's button and position, and the system cursor. Registered with
// the sound operations (ScriptSound.cpp).
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/behavior/Script.h"
#include "kit/input/Cursor.h"

namespace quorvel::behavior {

bool Script::isKeyDown(const std::string& control) { return input::Input::check(control); }
bool Script::isKeyPressed(const std::string& control) { return input::Input::pressed(control); }
bool Script::isKeyReleased(const std::string& control) { return input::Input::released(control); }
bool Script::isCtrlDown() { return input::Input::check(engine::Engine::kept.INTERNAL_CTRL); }
bool Script::isShiftDown() { return input::Input::check(engine::Engine::kept.INTERNAL_SHIFT); }
void Script::simulateKeyPress(const std::string& control) { input::Input::simulateKeyPress(control); }
void Script::simulateKeyRelease(const std::string& control) { input::Input::simulateKeyRelease(control); }

bool Script::isMouseDown() { return input::Input::mouseDown; }
bool Script::isMousePressed() { return input::Input::mousePressed; }
bool Script::isMouseReleased() { return input::Input::mouseReleased; }

double Script::getMouseX() { return input::Input::mouseX / settings::EngineSettings::s.SCALE; }
double Script::getMouseY() { return input::Input::mouseY / settings::EngineSettings::s.SCALE; }
// The camera's offset is in the same pixels as the mouse's, so it is added
// before the division.
double Script::getMouseWorldX() { return (input::Input::mouseX + engine::EngineScreen::screen.cameraX) / settings::EngineSettings::s.SCALE; }
double Script::getMouseWorldY() { return (input::Input::mouseY + engine::EngineScreen::screen.cameraY) / settings::EngineSettings::s.SCALE; }

double Script::getMousePressedX() { return s.mpx; }
double Script::getMousePressedY() { return s.mpy; }
double Script::getMouseReleasedX() { return s.mrx; }
double Script::getMouseReleasedY() { return s.mry; }

void Script::showCursor() { kit::input::Cursor::show(); }
void Script::hideCursor() { kit::input::Cursor::hide(); }

}  // namespace quorvel::behavior
