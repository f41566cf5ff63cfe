// Input: the engine's input hub, class-wide only. Named controls bound to
// key codes (the configuration's "keys" and the built-in "iSHIFT" and
// "iCTRL") and to joystick inputs; the keyboard state per code; what went
// down and up since the last fixed step; the typed-text buffer; the mouse,
// wheel and touch points; swipes and the accelerometer; joysticks with a
// dead zone and saved bindings.
//
// The kit's stage events change the state at once, between frames. The
// per-step answers (`pressed`, `released`, the mouse's pressed and released
// flags, the swipe flags) describe what happened since the end of the
// previous step; `update`, which the engine calls after every step and at
// scene clean-up, clears them. A press and a release before one step are
// both reported in that step.
//
// Code 0 names no key (a key without a code of its own, an unknown key
// name): such a press counts for "any key", but a control or query of code
// 0 never matches.
//
// Every static is readable and writable by name and every operation
// callable by name ("com.quorvel.Input").
//
// Depends on: the engine through its host (InputHost: the stage, root,
// listener lists, screen metrics), Key, JoystickButton, the kit's events,
// swipe agent, devices and joysticks, the saved-data helpers. Does not:
// include the engine, or translate SDL events (kit/input does).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/input/JoystickButton.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {
class Event;
class KeyboardEvent;
class MouseEvent;
class TouchEvent;
class Stage;
namespace input {
class Joystick;
class SwipeAgent;
}  // namespace input
}  // namespace kit

namespace quorvel::input {

struct InputStatics {
  // ---- control map and keyboard
  runtime::Dynamic _control = runtime::Dynamic::stringMap();  // control -> array of key codes (stored, not copied)
  std::vector<bool> _key;
  int _keyNum = 0;
  std::vector<int> _press;  // never shrinks; only the first _pressNum entries are valid
  int _pressNum = 0;
  std::vector<int> _release;
  int _releaseNum = 0;
  // Presses and releases simulated after the step's key poll: the step's
  // pollers have already asked, so the next step reports them as well, as it
  // would a key that went down between steps.
  std::vector<int> _pressCarried, _releaseCarried;
  std::string keyString;
  int kKeyStringMax = 100;
  int lastKey = 0;
  runtime::Dynamic lastEvent;
  bool _enabled = false;

  // ---- mouse and touch
  double mouseX = 0, mouseY = 0;
  bool mouseDown = false, mouseUp = false, mousePressed = false, mouseReleased = false;
  bool rightMouseDown = false, rightMouseUp = false, rightMousePressed = false, rightMouseReleased = false;
  bool middleMouseDown = false, middleMouseUp = false, middleMousePressed = false, middleMouseReleased = false;
  bool mouseWheel = false;
  int mouseWheelDelta = 0;
  bool multiTouchEnabled = false;
  runtime::Dynamic multiTouchPoints;  // touch id text -> latest event, or null
  int numTouches = 0;

  // ---- swipes and accelerometer
  int swipeDirection = 0;  // -1 none, 0 left, 1 right, 2 up, 3 down
  bool swipedLeft = false, swipedRight = false, swipedUp = false, swipedDown = false;
  double accelX = 0, accelY = 0, accelZ = 0;

  // ---- joysticks
  bool _joystickEnabled = false;
  double joySensitivity = 0.12;
  std::map<int, std::vector<int>> _joyAxisState;
  std::map<int, std::vector<double>> _joyAxisPressure;
  std::map<int, std::vector<int>> _joyHatState;
  std::map<int, std::vector<bool>> _joyButtonState;
  runtime::Dynamic _joyControlMap = runtime::Dynamic::stringMap();     // identifier -> control
  runtime::Dynamic _controlButtonMap = runtime::Dynamic::stringMap();  // control -> array of JoystickButton
};

// What a reset leaves alone: the joystick input lists and the scratch map.
struct InputKept {
  std::vector<std::string> _pressJoy, _releaseJoy, _downJoy;
  runtime::Dynamic joyData;
};

struct Input : runtime::Object {
  HELIX_CLASS(Input)
 public:
  static inline InputStatics s{};
  static inline InputKept kept{};

  // ---- control map (a control's list is the given array itself)
  static void define(const std::string& control, const runtime::Dynamic& keys);
  static void define(const std::string& control, const std::vector<int>& keys);
  static runtime::Dynamic getControlMap() { return s._control; }
  static bool check(const std::string& control);
  static bool pressed(const std::string& control);
  static bool released(const std::string& control);
  static bool checkKey(int code);
  static bool pressedKey(int code);
  static bool releasedKey(int code);
  static int indexOf(const runtime::Dynamic& list, int value);

  // ---- keyboard handlers and simulated keys
  static void onKeyDown(kit::KeyboardEvent& event);
  static void onKeyUp(kit::KeyboardEvent& event);
  static void simulateKeyPress(const std::string& control);
  static void simulateKeyRelease(const std::string& control);
  static void ignoreBackKey(const std::shared_ptr<kit::KeyboardEvent>& event);
  static void loadInputConfig();

  // ---- life cycle
  static void enable();
  static void update();
  // `mouseX` and `mouseY` from the stage's pointer now. The end of every
  // step samples them, and the engine again before each step, so that a
  // press that came in the same frame as a move is tested where it
  // happened rather than where the pointer was a step before.
  static void samplePointer();
  static void resetStatics();
  static void enableSwipeDetection() {}
  static void disableSwipeDetection() {}

  // ---- mouse, touch and swipes
  static void onMouseDown(kit::Event&);
  static void onMouseUp(kit::Event&);
  static void onRightMouseDown(kit::Event&);
  static void onRightMouseUp(kit::Event&);
  static void onMiddleMouseDown(kit::Event&);
  static void onMiddleMouseUp(kit::Event&);
  static void onMouseWheel(kit::MouseEvent& event);
  static void onTouchBegin(const std::shared_ptr<kit::TouchEvent>& event);
  static void onTouchMove(const std::shared_ptr<kit::TouchEvent>& event);
  static void onTouchEnd(const std::shared_ptr<kit::TouchEvent>& event);
  // The stroke's vector of a swipe (x right, y down).
  static void onSwipe(double x, double y);

  // ---- joysticks
  static void enableJoystick();
  static void onJoyAxisMove(int joystick, int axis, double value);
  static void onJoyHatMove(int joystick, int hat, int position);
  static void onJoyButtonDown(int joystick, int button);
  static void onJoyButtonUp(int joystick, int button);
  static void onJoyBallMove(int, int, double, double) {}
  static void joyPress(const std::string& id);
  static void joyRelease(const std::string& id);
  static void mapJoystickButton(const std::string& id, const std::string& control);
  static void unMapJoystickButton(const std::string& id);
  static void unMapControl(const std::string& control);
  static double getButtonPressure(const std::string& control);
  static void setJoySensitivity(double value) { s.joySensitivity = value; }
  static void saveJoystickConfig(const std::string& name);
  static void loadJoystickConfig(const std::string& name);
  static void clearJoystickConfig();
  // The bindings and dead zone from a saved map; what does not have the
  // saved format's types is left out (traced), never trusted.
  static void takeJoystickConfig(const runtime::Dynamic& saved);

 private:
  static void connectJoystick(const std::shared_ptr<kit::input::Joystick>& joystick);
};

}  // namespace quorvel::input
