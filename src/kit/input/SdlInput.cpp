/*
 * Sorts each SDL event by type and turns it into a call on a Joystick or an event dispatched on
 * the stage. Joystick events are settled first and work without a stage; everything after them
 * needs one. Mouse events share the stage's stored pointer position: motion and buttons write it
 * before their event is built, and the wheel reuses the last one. Dispatch happens inside the
 * call, so listeners have run by the time `dispatchSdlEvent` returns.
 */
#include "kit/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/events/MouseEvent.h"
#include "kit/events/TouchEvent.h"
#include "kit/input/Joystick.h"
#include "kit/input/KeyCodes.h"

namespace kit::input {

namespace {

// Builds one keyboard event from the modifiers SDL recorded with the key, not from the state at
// the time of handling. Caps Lock counts for letters alone, and Shift cancels it: with both on,
// the A key gives 'a', while the 1 key gives '!' whenever Shift is held. `shiftKey` reports Shift
// itself, without Caps Lock.
void key(const SDL_KeyboardEvent& e, Stage& stage) {
  const int32_t sym = e.keysym.sym;
  const Uint16 mod = e.keysym.mod;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool caps = (mod & KMOD_CAPS) != 0;
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  auto event =
      std::make_shared<KeyboardEvent>(e.type == SDL_KEYDOWN ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, true,
                                      false, charCodeFromSdl(sym, letter ? shift != caps : shift), keyCodeFromSdl(sym),
                                      keyLocationFromSdl(sym), (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, shift);
  event->repeat = e.repeat != 0;
  stage.dispatchEvent(event);
}

void pointerAt(Stage& stage, double x, double y) {
  stage.mouseX = x;
  stage.mouseY = y;
}

// Takes the position from the stage, so `pointerAt` has to come first when the SDL event carries a
// new one. The modifiers are asked of SDL because its mouse events do not carry them.
std::shared_ptr<MouseEvent> mouse(const char* type, Stage& stage, bool buttonDown, int delta = 0) {
  auto event = std::make_shared<MouseEvent>(type, true, false, stage.mouseX, stage.mouseY, buttonDown, delta);
  const SDL_Keymod mod = SDL_GetModState();
  event->ctrlKey = (mod & KMOD_CTRL) != 0;
  event->altKey = (mod & KMOD_ALT) != 0;
  event->shiftKey = (mod & KMOD_SHIFT) != 0;
  return event;
}

void button(const SDL_MouseButtonEvent& e, Stage& stage) {
  // The pointer is stored before the button is looked at, so a press of an extra button still
  // updates the position though it dispatches nothing.
  pointerAt(stage, e.x, e.y);
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  const char* type = nullptr;
  switch (e.button) {
    case SDL_BUTTON_LEFT: type = down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP; break;
    case SDL_BUTTON_RIGHT: type = down ? MouseEvent::RIGHT_MOUSE_DOWN : MouseEvent::RIGHT_MOUSE_UP; break;
    case SDL_BUTTON_MIDDLE: type = down ? MouseEvent::MIDDLE_MOUSE_DOWN : MouseEvent::MIDDLE_MOUSE_UP; break;
    default: return;
  }
  stage.dispatchEvent(mouse(type, stage, down));
}

// A finger's position is a fraction of the window; the stage is as large
// as the window.
void finger(const SDL_TouchFingerEvent& e, Stage& stage) {
  const char* type = e.type == SDL_FINGERDOWN ? TouchEvent::TOUCH_BEGIN
                     : e.type == SDL_FINGERUP ? TouchEvent::TOUCH_END
                                              : TouchEvent::TOUCH_MOVE;
  // On an 800 pixel wide stage an x of 0.25 becomes 200. A NaN or infinite coordinate becomes 0,
  // so listeners always get a finite fraction to scale.
  const double x = std::isfinite(e.x) ? e.x * stage.stageWidth : 0;
  const double y = std::isfinite(e.y) ? e.y * stage.stageHeight : 0;
  // Finger ids are 64-bit; a touch keeps the same smaller id for its life.
  const int id = static_cast<int>(static_cast<uint64_t>(e.fingerId) & 0x7fffffff);
  stage.dispatchEvent(std::make_shared<TouchEvent>(type, true, false, id, x, y, e.pressure));
}

void joystickAdded(int deviceIndex) {
  SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex);
  if (!joystick) return;
  // The device index is only good for opening; later events name the joystick by its instance id,
  // which is therefore the key in the device map.
  const int id = SDL_JoystickInstanceID(joystick);
  if (Joystick::find(id)) return;
  // SDL gives null for a joystick without a name, and a std::string must not be built from null.
  const char* name = SDL_JoystickName(joystick);
  auto device = Joystick::connect(id, name ? name : "", SDL_JoystickNumAxes(joystick), SDL_JoystickNumButtons(joystick),
                                  SDL_JoystickNumHats(joystick));
  // Set once `connect` has returned, so the connect handlers still see a null handle. `disconnect`
  // closes it.
  device->sdlJoystick = joystick;
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back to
// -1.
double axisValue(Sint16 raw) { return std::clamp(raw / 32767.0, -1.0, 1.0); }

}  // namespace

bool dispatchSdlEvent(const SDL_Event& event, Stage* stage) {
  switch (event.type) {
    // Here `which` is a device index, while in the removal and input events it is the instance id.
    case SDL_JOYDEVICEADDED: joystickAdded(event.jdevice.which); return true;
    case SDL_JOYDEVICEREMOVED: Joystick::disconnect(event.jdevice.which); return true;
    case SDL_JOYAXISMOTION:
      // Input from a joystick that is not in the map is dropped, yet still counts as handled.
      if (auto j = Joystick::find(event.jaxis.which)) j->axisMoved(event.jaxis.axis, axisValue(event.jaxis.value));
      return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (auto j = Joystick::find(event.jbutton.which)) {
        if (event.type == SDL_JOYBUTTONDOWN)
          j->buttonDown(event.jbutton.button);
        else
          j->buttonUp(event.jbutton.button);
      }
      return true;
    case SDL_JOYHATMOTION:
      // SDL's hat bits are already up 1, right 2, down 4 and left 8, so up and right together
      // arrive as 3 unchanged.
      if (auto j = Joystick::find(event.jhat.which)) j->hatMoved(event.jhat.hat, event.jhat.value);
      return true;
    case SDL_JOYBALLMOTION:
      if (auto j = Joystick::find(event.jball.which))
        j->trackballMoved(event.jball.ball, event.jball.xrel, event.jball.yrel);
      return true;
    default: break;
  }
  if (!stage) return false;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key(event.key, *stage); return true;
    case SDL_TEXTINPUT:
      stage->dispatchEvent(std::make_shared<TextEvent>(TextEvent::TEXT_INPUT, true, false, event.text.text));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: button(event.button, *stage); return true;
    case SDL_MOUSEMOTION:
      pointerAt(*stage, event.motion.x, event.motion.y);
      stage->dispatchEvent(mouse(MouseEvent::MOUSE_MOVE, *stage, (event.motion.state & SDL_BUTTON_LMASK) != 0));
      return true;
    case SDL_MOUSEWHEEL: {
      // With a flipped wheel SDL reports the opposite sign, so a y of -1 is turned back into 1.
      const int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      stage->dispatchEvent(mouse(MouseEvent::MOUSE_WHEEL, *stage, false, delta));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: finger(event.tfinger, *stage); return true;
    default: return false;
  }
}

}  // namespace kit::input
