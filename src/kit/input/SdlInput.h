// SdlInput: SDL's input events turned into the stage's events. Keys become
// "keyDown" / "keyUp" KeyboardEvents with the classic key codes (an
// auto-repeat is flagged), typed text a "textInput" TextEvent, mouse
// buttons "mouseDown" / "mouseUp" (and the right and middle variants),
// motion "mouseMove", the wheel "mouseWheel", fingers "touchBegin",
// "touchMove" and "touchEnd"; each keeps the stage's pointer position in
// window pixels. Joystick events go to the kit's Joystick devices.
//
// The event loop calls it between frames; listeners run at once, in
// priority order. Errors thrown by listeners are not caught here.
//
// Depends on: SDL2 (in the .cpp), Stage, the kit's events, Joystick. Does
// not: poll SDL (the application does).
#pragma once

union SDL_Event;

namespace kit {
class Stage;
}

namespace kit::input {

// True when the event was an input event (handled here); the stage may be
// null for joystick events, which need none.
bool dispatchSdlEvent(const SDL_Event& event, Stage* stage);

}  // namespace kit::input
