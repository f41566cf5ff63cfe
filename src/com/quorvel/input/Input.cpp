/*
 * Collects keyboard, mouse, touch, swipe, accelerometer and joystick input into shared static
 * records and answers questions about them by control name or key code. `enable` hooks the
 * handlers to the host's stage. Between two calls of `update` the handlers fill the press and
 * release records, and `update` empties them, so `pressed` and `released` speak of the current
 * step. Joystick inputs travel as identifier strings that are bound to controls. `s` holds the
 * state that a reset renews, `kept` the joystick lists that outlive it, and `wiring` the listeners
 * to take off again.
 */
#include "com/quorvel/input/Input.h"

#include <cmath>
#include <initializer_list>

#include "com/quorvel/input/InputHost.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/input/Key.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/utils/SavedData.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/geom/Point.h"
#include "kit/input/Devices.h"
#include "kit/input/Joystick.h"
#include "kit/input/KeyCodes.h"
#include "kit/input/Swipe.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::input {

using runtime::Dynamic;

namespace {

// What `enable` registered, so that a reset removes exactly that. Wiring,
// not state: scripts never see it.
struct Wiring {
  // Weak, so that the wiring does not keep the stage or the root alive; when a lock fails there is
  // nothing left to unhook.
  std::weak_ptr<runtime::Object> stage;
  std::weak_ptr<runtime::Object> root;
  // The listener values are stored beside their event types because `resetStatics` has to pass the
  // very values that `enable` added.
  std::vector<std::pair<const char*, Dynamic>> stageListeners;
  std::vector<std::pair<const char*, Dynamic>> touchListeners;
  Dynamic swipeListener;
  // The swipe agent (`roxAgent` by name), detached when it is replaced.
  std::shared_ptr<kit::input::SwipeAgent> agent;
};
// Made on first use; `resetStatics` replaces its contents as a whole.
Wiring& wiring() {
  static Wiring w;
  return w;
}

// Null before `enable`, after a reset and once the stage is gone. The cast relies on `enable`
// storing nothing but a stage in this field. The raw pointer holds no reference, so callers use it
// at once and do not store it.
kit::Stage* listenedStage() { return static_cast<kit::Stage*>(wiring().stage.lock().get()); }

Dynamic vectorToArray(const auto& values) {
  auto list = Dynamic::array();
  for (const auto& v : values) list.asArray().items.emplace_back(v);
  return list;
}

// Lenient with what a script assigns: a value that is not an array gives an empty vector, an entry
// that is not a number gives 0 in a list of numbers, and a null entry gives an empty string in a
// list of strings.
template <class T>
std::vector<T> arrayToVector(const Dynamic& list) {
  std::vector<T> out;
  if (!list.isArray()) return out;
  for (const auto& item : list.asArray().items) {
    if constexpr (std::is_same_v<T, bool>)
      out.push_back(item.toBool());
    else if constexpr (std::is_same_v<T, int>)
      out.push_back(item.isNumber() ? item.toInt() : 0);
    else if constexpr (std::is_same_v<T, double>)
      out.push_back(item.isNumber() ? item.toFloat() : 0.0);
    else
      out.push_back(item.isNull() ? std::string() : item.toString());
  }
  return out;
}

// Maps of joystick id to a list, as scripts see them.
template <class T>
Dynamic joyMapToDynamic(const std::map<int, std::vector<T>>& map) {
  auto out = Dynamic::intMap();
  for (const auto& [id, list] : map) out.asIntMap().items[id] = vectorToArray(list);
  return out;
}
// A value that is not an int map gives an empty map, so assigning one from a script drops the
// records of every joystick.
template <class T>
std::map<int, std::vector<T>> joyMapFromDynamic(const Dynamic& v) {
  std::map<int, std::vector<T>> out;
  if (v.isIntMap())
    for (const auto& [id, list] : v.asIntMap().items) out[id] = arrayToVector<T>(list);
  return out;
}

// Reads without creating anything, so a question about an unknown joystick or index does not grow
// the map.
template <class T>
T entryOr(const std::map<int, std::vector<T>>& map, int id, int index, T fallback) {
  auto at = map.find(id);
  if (at == map.end() || index < 0 || index >= static_cast<int>(at->second.size())) return fallback;
  return at->second[index];
}
// Makes the joystick's list when it is missing and grows it with zero values: writing index 5 into
// a list of 2 leaves six entries, of which 2 to 4 are zero. The upper bound keeps one stray index
// from allocating a huge list.
template <class T>
void setEntry(std::map<int, std::vector<T>>& map, int id, int index, T value) {
  if (index < 0 || index > 4096) return;  // platform indices are small
  auto& list = map[id];
  if (index >= static_cast<int>(list.size())) list.resize(index + 1, T{});
  list[index] = value;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The control's key list, or null when it has none.
Dynamic controlList(const std::string& control) {
  if (!Input::s._control.isStringMap()) return Dynamic();
  const auto& items = Input::s._control.asStringMap().items;
  auto at = items.find(control);
  return at == items.end() || !at->second.isArray() ? Dynamic() : at->second;
}

// The key codes of a list, as numbers (what a script put in that is not a
// number counts as code 0).
int codeOf(const Dynamic& v) { return v.isNumber() ? v.toInt() : 0; }

// `_key` is indexed by key code and grows in `onKeyDown`, so a code past its end reads as up.
bool keyDown(int code) { return code >= 0 && code < static_cast<int>(Input::s._key.size()) && Input::s._key[code]; }

// Code 0 names no key: it is what a key without a code of its own reports
// (the "é" of a French layout), what a key name the table lacks becomes, and
// what a list entry that is not a number counts as. Pressing such a key is
// still pressing a key, so it is recorded and counts for "any key"; but no
// control and no query of code 0 matches it, or a misspelt binding would
// fire on every key the table does not know.
bool namesKey(int code) { return code != kit::input::NO_KEY_CODE; }

// `count`, not the size of the list, says how many records are live: the vector keeps its length
// from step to step.
bool inFirst(const std::vector<int>& list, int count, int code) {
  for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i)
    if (list[i] == code) return true;
  return false;
}

// The per-step answer for one direction: keys last to first, then the first
// joystick identifier bound to the control.
bool stepAnswer(const std::string& control, const std::vector<int>& records, int count,
                const std::vector<std::string>& joy) {
  const Dynamic list = controlList(control);
  if (list.isNull()) return false;
  const auto& codes = list.asArray().items;
  for (int i = static_cast<int>(codes.size()) - 1; i >= 0; --i) {
    const int code = codeOf(codes[i]);
    // A negative code in a control's list stands for any key and matches as soon as the step has a
    // record. The conditional binds more loosely than `&&`, so its last branch is the whole test
    // for a named key.
    if (code < 0 ? count != 0 : namesKey(code) && inFirst(records, count, code)) return true;
  }
  if (Input::s._joyControlMap.isStringMap())
    for (const auto& [id, bound] : Input::s._joyControlMap.asStringMap().items)
      if (bound.isString() && bound.asString() == control) return contains(joy, id);
  return false;
}

// Slots left over from earlier steps are overwritten before the vector grows, so it needs no new
// memory once it has reached the busiest step's length.
void record(std::vector<int>& list, int& count, int code) {
  if (count < static_cast<int>(list.size()))
    list[count] = code;
  else
    list.push_back(code);
  ++count;
}

// The used slots get -1 because `pressedKey` and `releasedKey` search the whole vector without
// looking at the count; a code left behind would be reported again in the next step.
void clearRecords(std::vector<int>& list, int& count) {
  for (int i = count - 1; i >= 0; --i) list[i] = -1;
  count = 0;
}

// The event as a value for listeners (null for one not held by a shared
// reference, which only C++ callers make).
Dynamic eventValue(kit::Event& event) {
  auto held = event.weak_from_this().lock();
  return held ? Dynamic(held) : Dynamic();
}

using Listeners = InputHost::Listeners;

// Null while no host runs; `enable` and `enableJoystick` then return without having changed
// anything.
kit::StagePtr hostStage() { return InputHost::current() ? InputHost::current()->stage() : nullptr; }

// Calls the engine's listeners of `which` with the values; nothing while no
// engine runs.
void callListeners(Listeners which, std::initializer_list<Dynamic> values = {}) {
  const InputHost* host = InputHost::current();
  if (!host) return;
  const Dynamic list = host->listeners(which);
  if (!list.isNull()) host->invokeListeners(list, runtime::Args(values.begin(), values.size()));
}

// A simulated key goes down or up as a real one would. Before the step's
// key poll (and between steps) that is all: the poll reports it, to the
// pollers and the key listeners alike. After the poll, the step's pollers
// have asked already: the control's key listeners hear of it at once, and
// the record is carried into the next step, whose pollers have not seen it.
// The poll counts as done only after it has walked every control, so a key
// that one of its listeners simulates is never called at once as well: it
// reaches the listeners through the poll, when its control is still to
// come.
void simulate(const std::string& control, bool down) {
  const Dynamic list = controlList(control);
  // A control with no list at all: nothing to simulate.
  if (list.isNull()) return;
  const auto& codes = list.asArray().items;
  // Only the control's first key is simulated. An empty list gives code 0, which still counts for
  // "any key" but matches no control.
  const int code = codes.empty() ? 0 : codeOf(codes[0]);
  auto event = std::make_shared<kit::KeyboardEvent>(down ? kit::KeyboardEvent::KEY_DOWN : kit::KeyboardEvent::KEY_UP,
                                                    true, true, code, code);
  auto& s = Input::s;
  // Comparing the count before and after tells whether the handler recorded the key. One that is
  // already down adds no press, so nothing is carried into the next step for it.
  const int recordedBefore = down ? s._pressNum : s._releaseNum;
  if (down)
    Input::onKeyDown(*event);
  else
    Input::onKeyUp(*event);
  const InputHost* host = InputHost::current();
  if (!host || !host->keyPollOccurred()) return;
  if ((down ? s._pressNum : s._releaseNum) > recordedBefore)
    (down ? s._pressCarried : s._releaseCarried).push_back(code);
  host->callKeyListeners(control, down, !down);
}

// Pointer to game pixels on one axis; a scale the screen has not computed
// yet (0) counts as 1, so the position is never infinite.
double toGame(double stage, int offset, double scale) {
  if (!std::isfinite(scale) || scale == 0) scale = 1;
  // With an offset of 100 and a scale of 2, a pointer at stage position 500 is at game position
  // 200.
  return (stage - offset) / scale;
}

// The identifiers are built here and in the two functions below, for example `1, +axis 0`, `0,
// left hat` and `0, 3`. They are the keys of `_joyControlMap`, which is also saved, so another
// spelling would leave saved bindings without a match.
std::string axisId(int joystick, int axis, bool positive) {
  return std::to_string(joystick) + (positive ? ", +axis " : ", -axis ") + std::to_string(axis);
}
std::string hatId(int joystick, const char* word) { return std::to_string(joystick) + ", " + word + " hat"; }
std::string buttonId(int joystick, int button) { return std::to_string(joystick) + ", " + std::to_string(button); }

// `mapJoystickButton` and `unMapJoystickButton` erase from the returned value and do not store it
// back: they rely on it sharing its array with the map.
Dynamic buttonList(const std::string& control) {
  if (!Input::s._controlButtonMap.isStringMap()) return Dynamic();
  const auto& items = Input::s._controlButtonMap.asStringMap().items;
  auto at = items.find(control);
  return at == items.end() || !at->second.isArray() ? Dynamic() : at->second;
}

// A mouse button handler called by name; it reads nothing of its event, so
// a call without one stands in a plain event.
void onButton(void (*handler)(kit::Event&), const kit::EventPtr& event) {
  if (event) return handler(*event);
  kit::Event none{std::string()};
  handler(none);
}

// Makes the map and the control's list when either is missing or has been overwritten with
// something else, so a control's first button needs no preparation.
void appendButton(const std::string& control, const JoystickButtonPtr& button) {
  if (!Input::s._controlButtonMap.isStringMap()) Input::s._controlButtonMap = Dynamic::stringMap();
  auto& items = Input::s._controlButtonMap.asStringMap().items;
  auto& list = items[control];
  if (!list.isArray()) list = Dynamic::array();
  list.asArray().items.push_back(Dynamic(button));
}

}  // namespace

// Binds the address of a member of `Input::s`. That stays right across a reset, because
// `resetStatics` assigns new contents to the same object.
#define QUORVEL_INPUT_FIELD(name) staticField(#name, &Input::s.name)
// The getter builds a new array on each read, so a script that changes the array has to assign it
// back for the change to reach the engine.
#define QUORVEL_INPUT_LIST(name, T)                       \
  staticProperty(                                         \
      #name, [] { return vectorToArray(Input::s.name); }, \
      [](const Dynamic& v) { Input::s.name = arrayToVector<T>(v); })
#define QUORVEL_INPUT_JOYMAP(name, T)                       \
  staticProperty(                                           \
      #name, [] { return joyMapToDynamic(Input::s.name); }, \
      [](const Dynamic& v) { Input::s.name = joyMapFromDynamic<T>(v); })
// Works on `kept` instead of `s`, so what a script writes here is still there after a reset.
#define QUORVEL_INPUT_KEPT(name)                             \
  staticProperty(                                            \
      #name, [] { return vectorToArray(Input::kept.name); }, \
      [](const Dynamic& v) { Input::kept.name = arrayToVector<std::string>(v); })

HELIX_DEFINE_CLASS(Input, "com.quorvel.Input", runtime::Object) {
  c.QUORVEL_INPUT_FIELD(_control)
      .QUORVEL_INPUT_LIST(_key, bool)
      .QUORVEL_INPUT_FIELD(_keyNum)
      .QUORVEL_INPUT_LIST(_press, int)
      .QUORVEL_INPUT_FIELD(_pressNum)
      .QUORVEL_INPUT_LIST(_release, int)
      .QUORVEL_INPUT_FIELD(_releaseNum)
      .QUORVEL_INPUT_FIELD(keyString)
      .QUORVEL_INPUT_FIELD(kKeyStringMax)
      .QUORVEL_INPUT_FIELD(lastKey)
      .QUORVEL_INPUT_FIELD(lastEvent)
      .QUORVEL_INPUT_FIELD(_enabled)
      .QUORVEL_INPUT_FIELD(mouseX)
      .QUORVEL_INPUT_FIELD(mouseY)
      .QUORVEL_INPUT_FIELD(mouseDown)
      .QUORVEL_INPUT_FIELD(mouseUp)
      .QUORVEL_INPUT_FIELD(mousePressed)
      .QUORVEL_INPUT_FIELD(mouseReleased)
      .QUORVEL_INPUT_FIELD(rightMouseDown)
      .QUORVEL_INPUT_FIELD(rightMouseUp)
      .QUORVEL_INPUT_FIELD(rightMousePressed)
      .QUORVEL_INPUT_FIELD(rightMouseReleased)
      .QUORVEL_INPUT_FIELD(middleMouseDown)
      .QUORVEL_INPUT_FIELD(middleMouseUp)
      .QUORVEL_INPUT_FIELD(middleMousePressed)
      .QUORVEL_INPUT_FIELD(middleMouseReleased)
      .QUORVEL_INPUT_FIELD(mouseWheel)
      .QUORVEL_INPUT_FIELD(mouseWheelDelta)
      .QUORVEL_INPUT_FIELD(multiTouchEnabled)
      .QUORVEL_INPUT_FIELD(multiTouchPoints)
      .QUORVEL_INPUT_FIELD(numTouches)
      .QUORVEL_INPUT_FIELD(swipeDirection)
      .QUORVEL_INPUT_FIELD(swipedLeft)
      .QUORVEL_INPUT_FIELD(swipedRight)
      .QUORVEL_INPUT_FIELD(swipedUp)
      .QUORVEL_INPUT_FIELD(swipedDown)
      .QUORVEL_INPUT_FIELD(accelX)
      .QUORVEL_INPUT_FIELD(accelY)
      .QUORVEL_INPUT_FIELD(accelZ)
      .QUORVEL_INPUT_FIELD(_joystickEnabled)
      .QUORVEL_INPUT_FIELD(joySensitivity)
      .QUORVEL_INPUT_JOYMAP(_joyAxisState, int)
      .QUORVEL_INPUT_JOYMAP(_joyAxisPressure, double)
      .QUORVEL_INPUT_JOYMAP(_joyHatState, int)
      .QUORVEL_INPUT_JOYMAP(_joyButtonState, bool)
      .QUORVEL_INPUT_FIELD(_joyControlMap)
      .QUORVEL_INPUT_FIELD(_controlButtonMap)
      .QUORVEL_INPUT_KEPT(_pressJoy)
      .QUORVEL_INPUT_KEPT(_releaseJoy)
      .QUORVEL_INPUT_KEPT(_downJoy)
      .staticField("joyData", &Input::kept.joyData)
      .staticMethod("define", static_cast<void (*)(const std::string&, const Dynamic&)>(&Input::define))
      .staticMethod("getControlMap", &Input::getControlMap)
      .staticMethod("check", &Input::check)
      .staticMethod("pressed", &Input::pressed)
      .staticMethod("released", &Input::released)
      .staticMethod("checkKey", &Input::checkKey)
      .staticMethod("pressedKey", &Input::pressedKey)
      .staticMethod("releasedKey", &Input::releasedKey)
      .staticMethod("indexOf", &Input::indexOf)
      .staticMethod(
          "onKeyDown",
          +[](const std::shared_ptr<kit::KeyboardEvent>& e) {
            // The C++ handlers take a reference, so a script's null event has to be dropped here.
            if (e) Input::onKeyDown(*e);
          })
      .staticMethod(
          "onKeyUp",
          +[](const std::shared_ptr<kit::KeyboardEvent>& e) {
            if (e) Input::onKeyUp(*e);
          })
      .staticMethod("simulateKeyPress", &Input::simulateKeyPress)
      .staticMethod("simulateKeyRelease", &Input::simulateKeyRelease)
      .staticMethod("ignoreBackKey", &Input::ignoreBackKey)
      .staticMethod("loadInputConfig", &Input::loadInputConfig)
      .staticMethod("enable", &Input::enable)
      .staticMethod("update", &Input::update)
      .staticMethod("resetStatics", &Input::resetStatics)
      // The swipe agent that `enable` made, null before it and after a
      // reset. One written in its place takes over: the one it replaces
      // stops listening, as a reset would stop it.
      .staticProperty(
          "roxAgent", [] { return Dynamic(wiring().agent); },
          [](const Dynamic& v) {
            auto agent = runtime::Convert<std::shared_ptr<kit::input::SwipeAgent>>::from(v);
            auto& w = wiring();
            // The comparison keeps an agent that is written back over itself from being detached.
            if (w.agent && w.agent != agent) w.agent->detach();
            w.agent = std::move(agent);
          })
      .staticMethod("enableSwipeDetection", &Input::enableSwipeDetection)
      .staticMethod("disableSwipeDetection", &Input::disableSwipeDetection)
      // The button handlers read nothing of their event: any event, or none.
      .staticMethod(
          "onMouseDown", +[](const kit::EventPtr& e) { onButton(&Input::onMouseDown, e); })
      .staticMethod(
          "onMouseUp", +[](const kit::EventPtr& e) { onButton(&Input::onMouseUp, e); })
      .staticMethod(
          "onRightMouseDown", +[](const kit::EventPtr& e) { onButton(&Input::onRightMouseDown, e); })
      .staticMethod(
          "onRightMouseUp", +[](const kit::EventPtr& e) { onButton(&Input::onRightMouseUp, e); })
      .staticMethod(
          "onMiddleMouseDown", +[](const kit::EventPtr& e) { onButton(&Input::onMiddleMouseDown, e); })
      .staticMethod(
          "onMiddleMouseUp", +[](const kit::EventPtr& e) { onButton(&Input::onMiddleMouseUp, e); })
      .staticMethod(
          "onMouseWheel",
          +[](const std::shared_ptr<kit::MouseEvent>& e) {
            if (e) Input::onMouseWheel(*e);
          })
      .staticMethod("onTouchBegin", &Input::onTouchBegin)
      .staticMethod("onTouchMove", &Input::onTouchMove)
      .staticMethod("onTouchEnd", &Input::onTouchEnd)
      .staticMethod("onSwipe", &Input::onSwipe)
      .staticMethod("enableJoystick", &Input::enableJoystick)
      .staticMethod("onJoyAxisMove", &Input::onJoyAxisMove)
      .staticMethod("onJoyHatMove", &Input::onJoyHatMove)
      .staticMethod("onJoyButtonDown", &Input::onJoyButtonDown)
      .staticMethod("onJoyButtonUp", &Input::onJoyButtonUp)
      .staticMethod("onJoyBallMove", &Input::onJoyBallMove)
      .staticMethod("joyPress", &Input::joyPress)
      .staticMethod("joyRelease", &Input::joyRelease)
      .staticMethod("mapJoystickButton", &Input::mapJoystickButton)
      .staticMethod("unMapJoystickButton", &Input::unMapJoystickButton)
      .staticMethod("unMapControl", &Input::unMapControl)
      .staticMethod("getButtonPressure", &Input::getButtonPressure)
      .staticMethod("setJoySensitivity", &Input::setJoySensitivity)
      .staticMethod("saveJoystickConfig", &Input::saveJoystickConfig)
      .staticMethod("loadJoystickConfig", &Input::loadJoystickConfig)
      .staticMethod("clearJoystickConfig", &Input::clearJoystickConfig);
}

#undef QUORVEL_INPUT_FIELD
#undef QUORVEL_INPUT_LIST
#undef QUORVEL_INPUT_JOYMAP
#undef QUORVEL_INPUT_KEPT

// ---- control map ------------------------------------------------------------

void Input::define(const std::string& control, const Dynamic& keys) {
  // A script may have put something else in `_control`; it is replaced by an empty map before the
  // write. The keys themselves are stored unchecked, and `controlList` later treats a value that
  // is not an array as no list.
  if (!s._control.isStringMap()) s._control = Dynamic::stringMap();
  s._control.asStringMap().items[control] = keys;
}

void Input::define(const std::string& control, const std::vector<int>& keys) { define(control, vectorToArray(keys)); }

// Asks whether an input is held now, from `_key`, `_keyNum` and `_downJoy`. These last until the
// release, whereas the records behind `pressed` and `released` are emptied by `update`.
bool Input::check(const std::string& control) {
  const Dynamic list = controlList(control);
  if (list.isNull()) return false;
  const auto& codes = list.asArray().items;
  for (int i = static_cast<int>(codes.size()) - 1; i >= 0; --i) {
    const int code = codeOf(codes[i]);
    if (code < 0 ? s._keyNum > 0 : namesKey(code) && keyDown(code)) return true;
  }
  // Each identifier bound to the control is tried here, while `stepAnswer` lets the first one it
  // finds decide.
  if (s._joyControlMap.isStringMap())
    for (const auto& [id, bound] : s._joyControlMap.asStringMap().items)
      if (bound.isString() && bound.asString() == control && contains(kept._downJoy, id)) return true;
  return false;
}

bool Input::pressed(const std::string& control) { return stepAnswer(control, s._press, s._pressNum, kept._pressJoy); }

bool Input::released(const std::string& control) {
  return stepAnswer(control, s._release, s._releaseNum, kept._releaseJoy);
}

bool Input::checkKey(int code) { return code < 0 ? s._keyNum > 0 : namesKey(code) && keyDown(code); }

// A negative code is answered from the count before the search, so it cannot match the -1 that
// `clearRecords` leaves in used slots.
bool Input::pressedKey(int code) {
  if (code < 0) return s._pressNum != 0;
  return namesKey(code) && std::find(s._press.begin(), s._press.end(), code) != s._press.end();
}

bool Input::releasedKey(int code) {
  if (code < 0) return s._releaseNum != 0;
  return namesKey(code) && std::find(s._release.begin(), s._release.end(), code) != s._release.end();
}

// Compares as floating point, so an entry of 2.5 does not match 2. An entry that is not a number
// is passed over here, not taken for 0 as in `codeOf`. Gives -1 when nothing matches or the value
// is no array.
int Input::indexOf(const Dynamic& list, int value) {
  if (!list.isArray()) return -1;
  const auto& items = list.asArray().items;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].isNumber() && items[i].toFloat() == value) return static_cast<int>(i);
  return -1;
}

// ---- keyboard ---------------------------------------------------------------

void Input::onKeyDown(kit::KeyboardEvent& event) {
  const int c = event.keyCode;
  // Set before the range check, so `lastKey` also names a key that is recorded nowhere.
  s.lastKey = c;
  // `_key` has one slot for each code up to the highest one pressed, so this limit bounds its
  // size; a code such as the 0x4000010E that `ignoreBackKey` looks for would need over a billion
  // slots. The listeners do not hear of such a key from here either.
  if (c > 7000) return;
  if (c == 8) {
    if (!s.keyString.empty()) s.keyString.pop_back();
  } else if ((c >= 48 && c <= 57) || (c >= 65 && c <= 90) || c == 32) {
    if (static_cast<int>(s.keyString.size()) > s.kKeyStringMax) s.keyString.erase(0, 1);
    // Digits, capital letters and the space get here, and their key codes equal their character
    // codes, so the cast is enough. Letters are stored as capitals.
    s.keyString += static_cast<char>(c);
  }
  // Negative codes are no key of the keyboard: typed nothing, recorded nothing.
  if (c >= 0 && !keyDown(c)) {
    if (c >= static_cast<int>(s._key.size())) s._key.resize(c + 1, false);
    s._key[c] = true;
    // Counted only on the change from up to down: repeated events of a held key add neither to
    // `_keyNum` nor to the step's records, and a single release balances them.
    ++s._keyNum;
    record(s._press, s._pressNum, c);
  }
  // Called after the records are up to date, so a listener that asks `checkKey` finds the key
  // down. Repeated events of a held key reach the listeners too.
  callListeners(Listeners::AnyKeyPressed, {eventValue(event)});
}

void Input::onKeyUp(kit::KeyboardEvent& event) {
  const int c = event.keyCode;
  if (c > 7000) return;
  // A release whose press was not seen, such as that of a key held since before `enable`, changes
  // no record; without this test `_keyNum` would fall too low. The listeners are called all the
  // same.
  if (keyDown(c)) {
    s._key[c] = false;
    --s._keyNum;
    record(s._release, s._releaseNum, c);
  }
  callListeners(Listeners::AnyKeyReleased, {eventValue(event)});
}

void Input::simulateKeyPress(const std::string& control) { simulate(control, true); }
void Input::simulateKeyRelease(const std::string& control) { simulate(control, false); }

void Input::ignoreBackKey(const std::shared_ptr<kit::KeyboardEvent>& event) {
  s.lastEvent = event ? Dynamic(event) : Dynamic();
  if (!event || event->keyCode != 0x4000010E) return;
  event->preventDefault();
  // Gathered first and simulated afterwards: simulating calls listeners, and one that defines a
  // control would change the map while this loop walks it. Only a first key of 27 counts, because
  // `simulate` sends a control's first key.
  std::vector<std::string> escapes;
  if (s._control.isStringMap())
    for (const auto& [control, list] : s._control.asStringMap().items)
      if (list.isArray() && !list.asArray().items.empty() && codeOf(list.asArray().items[0]) == 27)
        escapes.push_back(control);
  for (const auto& control : escapes) {
    if (event->type == kit::KeyboardEvent::KEY_DOWN)
      simulateKeyPress(control);
    else
      simulateKeyRelease(control);
  }
}

void Input::loadInputConfig() {
  if (!settings::Config::s.keys.isStringMap()) return;
  for (const auto& [control, names] : settings::Config::s.keys.asStringMap().items) {
    auto codes = Dynamic::array();
    // The configuration is outside input: a name that is not text is no
    // key (0), and a lone name counts as a list of one.
    const auto add = [&](const Dynamic& name) {
      codes.asArray().items.push_back(Dynamic(name.isString() ? Key::keyFromName(name.asString()) : 0));
    };
    if (names.isArray())
      for (const auto& name : names.asArray().items) add(name);
    else if (!names.isNull())
      add(names);
    // Done even when `codes` is empty: a control whose configured names are null loses the keys it
    // had before.
    define(control, codes);
  }
}

// ---- life cycle -------------------------------------------------------------

void Input::enable() {
  const kit::StagePtr stage = hostStage();
  // A second call while input is enabled must not get past this line, or each event would be
  // handled twice and the first set of listeners could no longer be removed.
  if (s._enabled || !stage) return;
  auto& w = wiring();
  w.stage = stage;
  const auto on = [](void (*fn)(kit::Event&)) { return kit::EventDispatcher::listener(fn); };
  w.stageListeners = {
      {kit::KeyboardEvent::KEY_DOWN, kit::EventDispatcher::listener([](kit::Event& e) {
         // Scripts can dispatch events too, and the type name alone does not prove the class; an
         // event of another class is ignored.
         if (auto* k = dynamic_cast<kit::KeyboardEvent*>(&e)) onKeyDown(*k);
       })},
      {kit::KeyboardEvent::KEY_UP, kit::EventDispatcher::listener([](kit::Event& e) {
         if (auto* k = dynamic_cast<kit::KeyboardEvent*>(&e)) onKeyUp(*k);
       })},
      {kit::MouseEvent::MOUSE_DOWN, on(&onMouseDown)},
      {kit::MouseEvent::MOUSE_UP, on(&onMouseUp)},
      {kit::MouseEvent::MOUSE_WHEEL, kit::EventDispatcher::listener([](kit::Event& e) {
         if (auto* m = dynamic_cast<kit::MouseEvent*>(&e)) onMouseWheel(*m);
       })},
      {kit::MouseEvent::RIGHT_MOUSE_DOWN, on(&onRightMouseDown)},
      {kit::MouseEvent::RIGHT_MOUSE_UP, on(&onRightMouseUp)},
      {kit::MouseEvent::MIDDLE_MOUSE_DOWN, on(&onMiddleMouseDown)},
      {kit::MouseEvent::MIDDLE_MOUSE_UP, on(&onMiddleMouseUp)},
  };
  for (const auto& [type, fn] : w.stageListeners) stage->addEventListener(type, fn, false, 2);

  s.multiTouchEnabled = kit::input::Multitouch::supportsTouchEvents;
  w.touchListeners.clear();
  if (s.multiTouchEnabled) {
    s.multiTouchPoints = Dynamic::stringMap();
    kit::input::Multitouch::inputMode = kit::input::Multitouch::TOUCH_POINT;
    const auto touch = [](void (*fn)(const std::shared_ptr<kit::TouchEvent>&)) {
      return kit::EventDispatcher::listener([fn](kit::Event& e) {
        // The handlers need a shared pointer, since `multiTouchPoints` keeps the event after its
        // dispatch is over.
        if (dynamic_cast<kit::TouchEvent*>(&e)) fn(e.self<kit::TouchEvent>());
      });
    };
    w.touchListeners = {{kit::TouchEvent::TOUCH_BEGIN, touch(&onTouchBegin)},
                        {kit::TouchEvent::TOUCH_MOVE, touch(&onTouchMove)},
                        {kit::TouchEvent::TOUCH_END, touch(&onTouchEnd)}};
    for (const auto& [type, fn] : w.touchListeners) stage->addEventListener(type, fn);
  }

  // A stage comes from a host, so there is one here.
  const auto root = InputHost::current()->root();
  if (root) {
    w.root = root;
    // An agent can be here already when a script wrote `roxAgent` before `enable`. It has to stop
    // listening, or two agents would watch for the same swipe.
    if (w.agent) w.agent->detach();
    w.agent = std::make_shared<kit::input::SwipeAgent>(root, stage.get());
    w.swipeListener = kit::EventDispatcher::listener([](kit::Event& e) {
      auto* gesture = dynamic_cast<kit::input::GestureEvent*>(&e);
      if (!gesture) return;
      // A gesture whose extra value is missing or is not a point carries no direction and is
      // ignored.
      auto point = gesture->extra.isObject() ? gesture->extra.as<kit::Point>() : nullptr;
      if (point) onSwipe(point->x, point->y);
    });
    root->addEventListener(kit::input::GestureEvent::SWIPE, w.swipeListener);
  }
  // The on-screen joysticks listen on the same stage and draw on the root.
  input::Joystick::host.stage = stage;
  if (root) input::Joystick::host.root = root;

  // -1 means that no swipe is waiting, as 0 to 3 stand for left, right, up and down in `update`.
  s.swipeDirection = -1;
  s.mouseX = s.mouseY = 0;
  s.accelX = s.accelY = s.accelZ = 0;
  s.swipedLeft = s.swipedRight = s.swipedUp = s.swipedDown = false;
  s.numTouches = 0;
  s._enabled = true;
}

// Marks the border between two steps. Key, mouse and joystick events recorded since the last call
// are cleared, so questions about them have to come before it. A swipe goes the other way: this
// call turns it into a flag, which then lasts until the next call.
void Input::update() {
  // Swipes: a pending one becomes this step's flag and reaches the listeners.
  s.swipedLeft = s.swipedRight = s.swipedUp = s.swipedDown = false;
  // `onSwipe` keeps one direction only, so of several swipes since the last call the latest is
  // reported.
  if (s.swipeDirection >= 0) {
    switch (s.swipeDirection) {
      case 0: s.swipedLeft = true; break;
      case 1: s.swipedRight = true; break;
      case 2: s.swipedUp = true; break;
      default: s.swipedDown = true; break;
    }
    callListeners(Listeners::Swiped);
    // Cleared after the listeners have run, so they can still read `swipeDirection`.
    s.swipeDirection = -1;
  }
  // Without a reading the last values stay; they do not fall back to 0.
  if (const auto reading = kit::input::Accelerometer::read()) {
    s.accelX = reading->x;
    s.accelY = reading->y;
    s.accelZ = reading->z;
  }
  samplePointer();
  clearRecords(s._press, s._pressNum);
  clearRecords(s._release, s._releaseNum);
  // Has to follow the clearing above, which would wipe these records. They are the simulated keys
  // that came after the key poll; here they enter the new step's records, and emptying the carried
  // lists keeps them from coming back in the step after.
  for (int code : s._pressCarried) record(s._press, s._pressNum, code);
  for (int code : s._releaseCarried) record(s._release, s._releaseNum, code);
  s._pressCarried.clear();
  s._releaseCarried.clear();
  // `_downJoy` is not cleared with these two: it lists what is held, and an entry goes when its
  // input is released.
  kept._pressJoy.clear();
  kept._releaseJoy.clear();
  s.mousePressed = s.mouseReleased = false;
  s.rightMousePressed = s.rightMouseReleased = false;
  s.middleMousePressed = s.middleMouseReleased = false;
  s.mouseWheelDelta = 0;
}

void Input::samplePointer() {
  auto* stage = listenedStage();
  // Before `enable` and after the stage is gone the last position stays as it was.
  if (!stage) return;
  const settings::ScreenStatics& screen = InputHost::currentScreen();
  s.mouseX = toGame(stage->mouseX, screen.screenOffsetX, screen.screenScaleX);
  s.mouseY = toGame(stage->mouseY, screen.screenOffsetY, screen.screenScaleY);
}

// Undoes what `enable` set up and starts the state afresh. The listeners must come off before `w`
// is emptied, because the wiring holds the values needed to remove them.
void Input::resetStatics() {
  auto& w = wiring();
  if (auto* stage = listenedStage()) {
    for (const auto& [type, fn] : w.stageListeners) stage->removeEventListener(type, fn);
    for (const auto& [type, fn] : w.touchListeners) stage->removeEventListener(type, fn);
  }
  if (w.agent) w.agent->detach();
  if (auto root = std::static_pointer_cast<kit::DisplayObject>(w.root.lock()))
    root->removeEventListener(kit::input::GestureEvent::SWIPE, w.swipeListener);
  w = Wiring{};
  // The joystick input lists and the scratch map stay, as the platform's
  // joystick subscriptions do.
  s = InputStatics{};
}

// ---- mouse and touch --------------------------------------------------------

namespace {
// A second down without an up between them is ignored, so `pressed` is not raised again while the
// button is held.
void buttonDown(bool& down, bool& pressed, bool& up) {
  if (down) return;
  down = pressed = true;
  up = false;
}
void buttonUp(bool& down, bool& up, bool& released) {
  down = false;
  // The two flags differ in how long they last: `up` stays until the button's next press,
  // `released` until the next `update`.
  up = released = true;
}
void touchListeners(Listeners which, const std::shared_ptr<kit::TouchEvent>& event) {
  callListeners(which, {Dynamic(event)});
}
}  // namespace

void Input::onMouseDown(kit::Event&) { buttonDown(s.mouseDown, s.mousePressed, s.mouseUp); }
void Input::onMouseUp(kit::Event&) { buttonUp(s.mouseDown, s.mouseUp, s.mouseReleased); }
void Input::onRightMouseDown(kit::Event&) { buttonDown(s.rightMouseDown, s.rightMousePressed, s.rightMouseUp); }
void Input::onRightMouseUp(kit::Event&) { buttonUp(s.rightMouseDown, s.rightMouseUp, s.rightMouseReleased); }
void Input::onMiddleMouseDown(kit::Event&) { buttonDown(s.middleMouseDown, s.middleMousePressed, s.middleMouseUp); }
void Input::onMiddleMouseUp(kit::Event&) { buttonUp(s.middleMouseDown, s.middleMouseUp, s.middleMouseReleased); }

void Input::onMouseWheel(kit::MouseEvent& event) {
  s.mouseWheel = true;
  s.mouseWheelDelta = event.delta;
}

void Input::onTouchBegin(const std::shared_ptr<kit::TouchEvent>& event) {
  if (!event) return;
  // The listeners run before the touch is stored, so they find `multiTouchPoints` and `numTouches`
  // as they were without it.
  touchListeners(Listeners::TouchStart, event);
  if (s.multiTouchPoints.isStringMap())
    s.multiTouchPoints.asStringMap().items[std::to_string(event->touchPointID)] = Dynamic(event);
  ++s.numTouches;
}

void Input::onTouchMove(const std::shared_ptr<kit::TouchEvent>& event) {
  if (!event) return;
  // The listeners are given the new event while the map still holds the touch's previous one, so
  // they can compare the two positions. Afterwards the entry is replaced; the number of touches
  // does not change.
  touchListeners(Listeners::TouchDrag, event);
  if (s.multiTouchPoints.isStringMap())
    s.multiTouchPoints.asStringMap().items[std::to_string(event->touchPointID)] = Dynamic(event);
}

void Input::onTouchEnd(const std::shared_ptr<kit::TouchEvent>& event) {
  if (!event) return;
  // The listeners run first, so they still find the ending touch in the map and in the count.
  touchListeners(Listeners::TouchEnd, event);
  if (s.multiTouchPoints.isStringMap())
    s.multiTouchPoints.asStringMap().items.erase(std::to_string(event->touchPointID));
  --s.numTouches;
}

void Input::onSwipe(double x, double y) {
  // NaN fails each comparison below and would still come out as one of the directions.
  if (std::isnan(x) || std::isnan(y)) return;
  // The longer component decides and a tie counts as vertical: (30, -30) gives 2, up, and (-40,
  // 10) gives 0, left. Positive y is down.
  if (std::abs(y) >= std::abs(x))
    s.swipeDirection = y > 0 ? 3 : 2;
  else
    s.swipeDirection = x > 0 ? 1 : 0;
}

// ---- joysticks --------------------------------------------------------------

void Input::enableJoystick() {
  if (s._joystickEnabled || !hostStage()) return;
  s._joystickEnabled = true;
  // The subscription has to stand before `enable` is called below, as the joysticks that are
  // already plugged in are reported through it.
  kit::input::Joystick::onConnect().push_back(&Input::connectJoystick);
  for (const auto& [id, joystick] : kit::input::Joystick::devices()) connectJoystick(joystick);
  // SDL reports the joysticks already plugged in as they connect.
  kit::input::Joystick::enable();
}

void Input::connectJoystick(const std::shared_ptr<kit::input::Joystick>& joystick) {
  if (!joystick) return;
  runtime::trace("Connected Joystick: " + joystick->name);
  const int d = joystick->id;
  const int axes = std::max(0, joystick->numAxes);
  // The lists are made anew, so a joystick that comes back under the same id starts with its axes
  // neutral and no button down. The hat needs two entries, horizontal first and vertical second.
  s._joyAxisState[d] = std::vector<int>(axes, 0);
  s._joyAxisPressure[d] = std::vector<double>(axes, 0.0);
  s._joyHatState[d] = {0, 0};
  s._joyButtonState[d] = {};
  // The callbacks capture the id by value and not the pointer, so storing them in the joystick
  // does not make it own itself.
  joystick->onAxisMove.push_back([d](int axis, double value) { onJoyAxisMove(d, axis, value); });
  joystick->onButtonDown.push_back([d](int button) { onJoyButtonDown(d, button); });
  joystick->onButtonUp.push_back([d](int button) { onJoyButtonUp(d, button); });
  joystick->onHatMove.push_back([d](int hat, int position) { onJoyHatMove(d, hat, position); });
  // Weak, because the callback is stored in the joystick it names: a shared pointer would form a
  // cycle and keep the joystick alive for good.
  std::weak_ptr<kit::input::Joystick> weak = joystick;
  joystick->onDisconnect.push_back([weak] {
    if (auto j = weak.lock()) runtime::trace("Disconnected Joystick: " + j->name);
  });
}

void Input::onJoyAxisMove(int d, int axis, double value) {
  const double dead = s.joySensitivity;
  // With a dead zone of 0.12, a value of 0.1 gives 0, 0.5 gives 1 and -0.5 gives -1. A value equal
  // to the bound is still neutral.
  const int next = value < -dead ? -1 : value > dead ? 1 : 0;  // NaN fails both: 0
  const int old = entryOr(s._joyAxisState, d, axis, 0);
  // Only a change of state sends anything. A jump from -1 to 1 between two events releases the
  // `-axis` identifier first and then presses `+axis`, so the two are not held together.
  if (next != old) {
    if (old == -1) joyRelease(axisId(d, axis, false));
    if (old == 1) joyRelease(axisId(d, axis, true));
    if (next == -1) joyPress(axisId(d, axis, false));
    if (next == 1) joyPress(axisId(d, axis, true));
  }
  // State and pressure are written after the calls above, so a gamepad listener still reads the
  // former ones. The pressure is kept raw, also inside the dead zone.
  setEntry(s._joyAxisState, d, axis, next);
  setEntry(s._joyAxisPressure, d, axis, value);
}

void Input::onJoyHatMove(int d, int, int position) {
  // `position` is a bit mask: 1 is up, 2 right, 4 down and 8 left. A diagonal sets two bits: 3
  // gives h = 1 and v = -1, so right and up are held together.
  const int h = (position & 8) ? -1 : (position & 2) ? 1 : 0;
  const int v = (position & 1) ? -1 : (position & 4) ? 1 : 0;
  const int oh = entryOr(s._joyHatState, d, 0, 0);
  const int ov = entryOr(s._joyHatState, d, 1, 0);
  if (h != oh) {
    if (oh == -1) joyRelease(hatId(d, "left"));
    if (oh == 1) joyRelease(hatId(d, "right"));
    if (h == -1) joyPress(hatId(d, "left"));
    if (h == 1) joyPress(hatId(d, "right"));
  }
  // The two axes are compared apart: going from position 3 to 2 releases up while right stays
  // held, without a new press.
  if (v != ov) {
    if (ov == -1) joyRelease(hatId(d, "up"));
    if (ov == 1) joyRelease(hatId(d, "down"));
    if (v == -1) joyPress(hatId(d, "up"));
    if (v == 1) joyPress(hatId(d, "down"));
  }
  s._joyHatState[d] = {h, v};
}

void Input::onJoyButtonDown(int d, int button) {
  // Stored before the call, so that a listener asking `getButtonPressure` for the control already
  // finds the button down.
  setEntry(s._joyButtonState, d, button, true);
  joyPress(buttonId(d, button));
}

void Input::onJoyButtonUp(int d, int button) {
  setEntry(s._joyButtonState, d, button, false);
  joyRelease(buttonId(d, button));
}

namespace {
bool bound(const std::string& id) {
  return Input::s._joyControlMap.isStringMap() && Input::s._joyControlMap.asStringMap().items.contains(id);
}
}  // namespace

// Only a bound identifier enters the lists that `pressed` and `check` read. The listeners hear of
// unbound ones as well, which is how they can learn an identifier to pass to `mapJoystickButton`.
void Input::joyPress(const std::string& id) {
  if (bound(id)) {
    kept._pressJoy.push_back(id);
    kept._downJoy.push_back(id);
  }
  callListeners(Listeners::AnyGamepadPressed, {Dynamic(id)});
}

void Input::joyRelease(const std::string& id) {
  if (bound(id)) {
    kept._releaseJoy.push_back(id);
    // An input that was bound while held has no entry here, as its press came before the binding;
    // its release is still recorded.
    if (auto at = std::find(kept._downJoy.begin(), kept._downJoy.end(), id); at != kept._downJoy.end())
      kept._downJoy.erase(at);
  }
  callListeners(Listeners::AnyGamepadReleased, {Dynamic(id)});
}

// Keeps two maps in step: `_joyControlMap` leads from an identifier to its control,
// `_controlButtonMap` from a control to its buttons. An identifier has one control at a time, so
// the button leaves the old control's list before it joins the new one. A control may have several
// buttons.
void Input::mapJoystickButton(const std::string& id, const std::string& control) {
  const auto button = JoystickButton::fromID(id);
  if (!s._joyControlMap.isStringMap()) s._joyControlMap = Dynamic::stringMap();
  auto& map = s._joyControlMap.asStringMap().items;
  if (auto at = map.find(id); at != map.end()) {
    const Dynamic list = buttonList(at->second.isString() ? at->second.asString() : std::string());
    if (!list.isNull())
      std::erase_if(list.asArray().items, [&](const Dynamic& b) {
        // Scripts can write to these lists, so an entry that is not a joystick button is passed
        // over and stays.
        auto other = b.isObject() ? std::dynamic_pointer_cast<JoystickButton>(b.asObject()) : nullptr;
        return other && button->equals(other);
      });
  }
  appendButton(control, button);
  map[id] = Dynamic(control);
}

// Takes the button out of its control's list and then drops the binding. The order matters: the
// binding is what tells which list to search.
void Input::unMapJoystickButton(const std::string& id) {
  if (!s._joyControlMap.isStringMap()) return;
  auto& map = s._joyControlMap.asStringMap().items;
  auto at = map.find(id);
  if (at == map.end()) return;
  const Dynamic list = buttonList(at->second.isString() ? at->second.asString() : std::string());
  if (!list.isNull()) {
    auto& items = list.asArray().items;
    for (auto it = items.begin(); it != items.end(); ++it) {
      auto b = it->isObject() ? std::dynamic_pointer_cast<JoystickButton>(it->asObject()) : nullptr;
      if (b && b->id == id) {
        // Erasing invalidates the iterator, so the loop has to end here; one button is removed at
        // most.
        items.erase(it);
        break;
      }
    }
  }
  map.erase(id);
}

// Clears both directions: the control's whole button list, then each identifier that still names
// the control. Its keys in `_control` are not touched.
void Input::unMapControl(const std::string& control) {
  if (s._controlButtonMap.isStringMap()) s._controlButtonMap.asStringMap().items.erase(control);
  if (!s._joyControlMap.isStringMap()) return;
  auto& map = s._joyControlMap.asStringMap().items;
  // The loop header has no increment, because erasing already yields the next element; stepping
  // again would skip it.
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.isString() && it->second.asString() == control)
      it = map.erase(it);
    else
      ++it;
  }
}

// A held button or hat direction gives 1 at once. Otherwise the strongest of the bound axes
// counts: 0.4 and -0.7, each pushed in its bound direction, give 0.7. When none of them is active
// the answer comes from `check`, so a control held by a key gives 1 as well.
double Input::getButtonPressure(const std::string& control) {
  const Dynamic list = buttonList(control);
  if (!list.isNull()) {
    double p = 0;
    for (const auto& item : list.asArray().items) {
      auto b = item.isObject() ? std::dynamic_pointer_cast<JoystickButton>(item.asObject()) : nullptr;
      // The reads below need three entries. A fourth, the direction, may be missing and then
      // counts as 0, which matches no axis and no hat.
      if (!b || b->a.size() < 3) continue;
      const int device = b->a[0], kind = b->a[1], index = b->a[2];
      const int direction = b->a.size() > 3 ? b->a[3] : 0;
      // An input of a joystick that never connected has no state: not active.
      if (kind == JoystickButton::AXIS) {
        // The state is tested before the pressure is read, so an axis that is within the dead zone
        // or pushed the other way adds nothing.
        if (entryOr(s._joyAxisState, device, index, 0) == direction && direction != 0)
          p = std::max(p, std::abs(entryOr(s._joyAxisPressure, device, index, 0.0)));
      } else if (kind == JoystickButton::HAT) {
        if (s._joyHatState.contains(device) && direction != 0 && entryOr(s._joyHatState, device, index, 0) == direction)
          return 1;
      } else if (kind == JoystickButton::BUTTON) {
        if (entryOr(s._joyButtonState, device, index, false)) return 1;
      }
    }
    if (p != 0) return p;
  }
  return check(control) ? 1 : 0;
}

// Uses `kept.joyData` as a scratch map that is emptied again afterwards. The button lists are not
// saved, as `takeJoystickConfig` makes them again from the identifiers.
void Input::saveJoystickConfig(const std::string& name) {
  kept.joyData = Dynamic::stringMap();
  // The two names have to match those that `takeJoystickConfig` looks up; a change on one side
  // alone would lose the setting on loading.
  kept.joyData.set("_joyControlMap", s._joyControlMap);
  kept.joyData.set("joySensitivity", s.joySensitivity);
  utils::saved::saveMap(kept.joyData, "_jc-" + name, Dynamic());
  kept.joyData = Dynamic();
}

void Input::loadJoystickConfig(const std::string& name) {
  kept.joyData = Dynamic::stringMap();
  // Nothing is handed on from an empty map, so the current bindings and dead zone stay when there
  // is no saved data.
  utils::saved::loadMap(kept.joyData, "_jc-" + name, Dynamic::function([](runtime::Args) {
                          if (kept.joyData.isStringMap() && !kept.joyData.asStringMap().items.empty())
                            takeJoystickConfig(kept.joyData);
                          kept.joyData = Dynamic();
                          return Dynamic();
                        }));
  kept.joyData = Dynamic();
}

// What was saved is checked like any outside input. Bindings and dead zone are judged apart: one
// that is missing or unusable leaves the current value in place, and the other is still taken.
void Input::takeJoystickConfig(const Dynamic& saved) {
  if (!saved.isStringMap()) return;
  const auto& items = saved.asStringMap().items;
  if (auto at = items.find("_joyControlMap"); at != items.end()) {
    if (at->second.isStringMap()) {
      // Both maps are built aside and assigned together after the loop, so they describe the same
      // bindings. Nothing of the former bindings is merged in.
      auto bindings = Dynamic::stringMap();
      auto buttons = Dynamic::stringMap();
      for (const auto& [id, control] : at->second.asStringMap().items) {
        if (!control.isString()) {
          runtime::trace("Saved joystick binding of " + id + " is not a control name; left out");
          continue;
        }
        bindings.asStringMap().items[id] = control;
        // Identifiers with the same control gather in one list: `0, 1` and `0, 2` both bound to
        // one control give it two buttons.
        auto& list = buttons.asStringMap().items[control.asString()];
        if (!list.isArray()) list = Dynamic::array();
        list.asArray().items.push_back(Dynamic(JoystickButton::fromID(id)));
      }
      s._joyControlMap = bindings;
      s._controlButtonMap = buttons;
    } else {
      runtime::trace("Saved joystick bindings are not a map; the bindings stay as they were");
    }
  }
  if (auto at = items.find("joySensitivity"); at != items.end()) {
    // The range matters to `onJoyAxisMove`: with a dead zone of -0.1 an axis at rest would satisfy
    // 0 < 0.1 and count as pushed to the negative side.
    const Dynamic& value = at->second;
    if (value.isNumber() && std::isfinite(value.toFloat()) && value.toFloat() >= 0 && value.toFloat() <= 1)
      s.joySensitivity = value.toFloat();
    else
      runtime::trace("Saved joystick dead zone is not a number from 0 to 1; it stays " +
                     std::to_string(s.joySensitivity));
  }
}

// Empties both maps together, since one without the other would leave buttons with no binding.
// Only the running state changes: a configuration saved under a name stays and can be loaded
// again.
void Input::clearJoystickConfig() {
  s._joyControlMap = Dynamic::stringMap();
  s._controlButtonMap = Dynamic::stringMap();
  s.joySensitivity = 0.12;
}

}  // namespace quorvel::input
