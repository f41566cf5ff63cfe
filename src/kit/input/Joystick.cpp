/*
 * Keeps the connected joysticks in one map by instance id and passes their input on to lists of
 * handlers. A device enters through `connect`, is looked up with `find` and leaves through
 * `disconnect`. The map and the connect handlers are shared by the whole process and built on
 * first use.
 */
#include "kit/input/Joystick.h"

#include <SDL2/SDL.h>

#include "runtime/Trace.h"

namespace kit::input {

namespace {
// Handlers are walked over a copy: one may add or remove others.
template <class List, class... A>
void fire(const List& list, A... args) {
  // A handler added during the walk first runs at the next event, and one removed still runs in
  // this one.
  const auto copy = list;
  for (const auto& fn : copy)
    if (fn) fn(args...);
}
}  // namespace

Joystick::Joystick(int id, std::string name, int numAxes, int numButtons, int numHats)
    : id(id), name(std::move(name)), numAxes(numAxes), numButtons(numButtons), numHats(numHats) {}

std::map<int, JoystickPtr>& Joystick::devices() {
  static std::map<int, JoystickPtr> connected;
  return connected;
}

std::vector<std::function<void(const JoystickPtr&)>>& Joystick::onConnect() {
  static std::vector<std::function<void(const JoystickPtr&)>> handlers;
  return handlers;
}

void Joystick::enable() {
  // SDL counts the starts of a subsystem, so a repeated call must not add another.
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
    runtime::trace(std::string("Joysticks are not available: ") + SDL_GetError());
}

JoystickPtr Joystick::connect(int id, std::string name, int numAxes, int numButtons, int numHats) {
  auto device = std::make_shared<Joystick>(id, std::move(name), numAxes, numButtons, numHats);
  devices()[id] = device;
  fire(onConnect(), device);
  return device;
}

void Joystick::disconnect(int id) {
  auto device = find(id);
  if (!device) return;
  devices().erase(id);
  // The device is already out of the map, while the local pointer keeps it alive. Its SDL handle
  // is closed only after these handlers have run.
  fire(device->onDisconnect);
  if (device->sdlJoystick) SDL_JoystickClose(static_cast<SDL_Joystick*>(device->sdlJoystick));
}

JoystickPtr Joystick::find(int id) {
  auto at = devices().find(id);
  return at == devices().end() ? nullptr : at->second;
}

void Joystick::resetStatics() {
  devices().clear();
  onConnect().clear();
}

void Joystick::axisMoved(int axis, double value) { fire(onAxisMove, axis, value); }
void Joystick::buttonDown(int button) { fire(onButtonDown, button); }
void Joystick::buttonUp(int button) { fire(onButtonUp, button); }
void Joystick::hatMoved(int hat, int position) { fire(onHatMove, hat, position); }
void Joystick::trackballMoved(int ball, double x, double y) { fire(onTrackballMove, ball, x, y); }

}  // namespace kit::input
