#include "scripts/behaviours/OnScreenButton.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/MouseStates.h"
#include "scripts/common/NameValues.h"

namespace scripts::behaviours {

using S = Design_136_136_OnScreenButton;

namespace {

// A mouse-over listener that acts on one state only.
runtime::Dynamic on(S& script, int state, void (S::*handler)()) {
  return bound(script, [state, handler](S& self, runtime::Args args) {
    if (mouseStateOf(args) == state) (self.*handler)();
  });
}

}  // namespace

HELIX_DEFINE_SCRIPT(Design_136_136_OnScreenButton, quorvel::api::GameActorScript) {
  c.attribute("Normal Animation", &S::_NormalAnimation)
      .attribute("Pressed Animation", &S::_PressedAnimation)
      .attribute("Control", &S::_Control)
      .attribute("Show Only in Mobile Games", &S::_ShowOnlyinMobileGames)
      .attribute("Down", &S::_Down)
      .attribute("Allow Slide", &S::_AllowSlide)
      .attribute("Hover Animation", &S::_HoverAnimation)
      .attribute("Touching IDs", &S::_TouchingIDs)
      .attribute("On Self", &S::_OnSelf)
      .attribute("Was Touching", &S::_WasTouching)
      .attribute("Enable Multi-Touch", &S::_EnableMultiTouch);
}

void S::init() {
  actor->anchorToScreen();
  show(_NormalAnimation);
  // This is no mobile game: such a button leaves at once.
  if (_ShowOnlyinMobileGames) recycleActor(actor);
  addMouseOverActorListener(actor, on(*this, MOUSE_PRESSED, &S::pressed));
  addMouseOverActorListener(actor, on(*this, MOUSE_RELEASED, &S::released));
  addMouseOverActorListener(actor, on(*this, MOUSE_ENTERED, &S::entered));
  addMouseOverActorListener(actor, on(*this, MOUSE_LEFT, &S::left));
  // Touch events are not delivered on this platform: these adders take
  // nothing, so no touch handler of this button ever runs.
  const runtime::Dynamic noTouch = runtime::Dynamic::function([](runtime::Args) { return runtime::Dynamic(); });
  addMultiTouchStartListener(noTouch);
  addMultiTouchMoveListener(noTouch);
  addMultiTouchEndListener(noTouch);
}

void S::pressed() { press(); }

void S::released() {
  if (_Down) {
    simulateKeyRelease(nameText(_Control));
    show(_HoverAnimation);
  }
  _Down = false;
}

void S::entered() {
  if (_AllowSlide && isMouseDown())
    press();
  else
    show(_HoverAnimation);
}

void S::left() {
  if (_AllowSlide && _Down) simulateKeyRelease(nameText(_Control));
  show(_NormalAnimation);
  _Down = false;
}

// The control first, then the look, then the state.
void S::press() {
  simulateKeyPress(nameText(_Control));
  show(_PressedAnimation);
  _Down = true;
}

void S::show(const runtime::Dynamic& animation) { actor->setAnimation(nameText(animation)); }

}  // namespace scripts::behaviours
