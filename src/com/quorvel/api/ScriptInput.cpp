// The script API's operations on input: controls by name, simulated keys,
// the mouse's button and position, and the system cursor. Registered with
// the sound operations (ScriptSound.cpp).
#include "com/quorvel/Engine.h"
#include "com/quorvel/Input.h"
#include "com/quorvel/behavior/Script.h"
#include "kit/input/Cursor.h"

namespace quorvel::behavior {

bool Script::isKeyDown(const std::string& control) { return Input::check(control); }
bool Script::isKeyPressed(const std::string& control) { return Input::pressed(control); }
bool Script::isKeyReleased(const std::string& control) { return Input::released(control); }
bool Script::isCtrlDown() { return Input::check(Engine::INTERNAL_CTRL); }
bool Script::isShiftDown() { return Input::check(Engine::INTERNAL_SHIFT); }
void Script::simulateKeyPress(const std::string& control) { Input::simulateKeyPress(control); }
void Script::simulateKeyRelease(const std::string& control) { Input::simulateKeyRelease(control); }

bool Script::isMouseDown() { return Input::mouseDown; }
bool Script::isMousePressed() { return Input::mousePressed; }
bool Script::isMouseReleased() { return Input::mouseReleased; }

double Script::getMouseX() { return Input::mouseX / Engine::SCALE; }
double Script::getMouseY() { return Input::mouseY / Engine::SCALE; }
// The camera's offset is in the same pixels as the mouse's, so it is added
// before the division.
double Script::getMouseWorldX() { return (Input::mouseX + Engine::cameraX) / Engine::SCALE; }
double Script::getMouseWorldY() { return (Input::mouseY + Engine::cameraY) / Engine::SCALE; }

double Script::getMousePressedX() { return s.mpx; }
double Script::getMousePressedY() { return s.mpy; }
double Script::getMouseReleasedX() { return s.mrx; }
double Script::getMouseReleasedY() { return s.mry; }

void Script::showCursor() { kit::input::Cursor::show(); }
void Script::hideCursor() { kit::input::Cursor::hide(); }

}  // namespace quorvel::behavior
