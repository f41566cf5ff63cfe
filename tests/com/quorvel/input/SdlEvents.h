// Real SDL events pushed through SDL's queue and handed to the kit's
// translation onto a stage, as the application's event loop does.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "kit/display/Stage.h"
#include "kit/input/KeyCodes.h"
#include "kit/input/SdlInput.h"

namespace input_testing {

// Holds SDL's event subsystem for its own lifetime and turns each helper call into one pushed
// event, dispatched before the call returns. Tests can therefore check the effect on the next
// line.
class SdlEvents {
 public:
  explicit SdlEvents(kit::Stage* stage) : stage_(stage) {
    ok_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    EXPECT_TRUE(ok_) << SDL_GetError();
  }
  // Quits the subsystem only if the constructor started it, which keeps SDL's reference count
  // balanced.
  ~SdlEvents() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }
  // A copy would quit the subsystem a second time.
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  void push(SDL_Event event) {
    // SDL copies the event and returns 1 when it is queued; 0 means an event filter dropped it and
    // a negative value is an error. The loop below then empties the whole queue, so events that
    // were already waiting are dispatched as well.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    SDL_Event polled;
    while (SDL_PollEvent(&polled)) kit::input::dispatchSdlEvent(polled, stage_);
  }
  // A key by the engine's code; `repeat` as the keyboard's auto-repeat sends it.
  void key(bool down, int code, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // Callers pass the engine's key codes, which are translated here to SDL's key symbols.
    e.key.keysym.sym = kit::input::sdlFromKeyCode(code);
    e.key.keysym.mod = mod;
    push(e);
  }
  void tap(int code) {
    key(true, code);
    key(false, code);
  }
  void button(bool down, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  void wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
  }
  // Positions are fractions of the window from 0 to 1, unlike the pixels of button and motion. The
  // type is SDL's own, such as SDL_FINGERDOWN.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  void axis(int joystick, int axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = joystick;
    e.jaxis.axis = static_cast<Uint8>(axis);
    e.jaxis.value = value;
    push(e);
  }
  // The value is a mask of SDL_HAT_ bits. The hat index stays 0, so this moves the joystick's
  // first hat.
  void hat(int joystick, Uint8 value) {
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = joystick;
    e.jhat.value = value;
    push(e);
  }
  void joyButton(bool down, int joystick, int button) {
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.which = joystick;
    e.jbutton.button = static_cast<Uint8>(button);
    push(e);
  }

 private:
  // Not owned: the stage must outlive this object.
  kit::Stage* stage_;
  bool ok_ = false;
};

}  // namespace input_testing
