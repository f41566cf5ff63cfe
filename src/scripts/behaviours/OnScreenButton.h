// An on-screen button bound to a control: a press on the actor presses
// the control as its key would (simulated), a release over it releases
// the control, and the actor shows its normal, hover and pressed
// animations. With "Allow Slide" a held button sliding onto the actor
// presses the control and sliding off releases it; without, leaving the
// actor only shows the normal look and forgets the press, the control
// staying pressed. The actor sits on the screen layer.
//
// A button for mobile games only leaves the scene at start, since this
// game runs on desktops. Touches are not delivered on this platform, so
// the touch attributes have no effect.
//
// Depends on: the script API (simulated controls, mouse-over listeners).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_136_136_OnScreenButton : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_136_136_OnScreenButton)
 public:
  runtime::Dynamic _NormalAnimation;
  runtime::Dynamic _PressedAnimation;
  runtime::Dynamic _Control;
  bool _ShowOnlyinMobileGames = false;
  bool _Down = false;
  bool _AllowSlide = false;
  runtime::Dynamic _HoverAnimation;
  runtime::Dynamic _TouchingIDs;
  bool _OnSelf = false;
  bool _WasTouching = false;
  bool _EnableMultiTouch = true;

  void init() override;

 private:
  void pressed();
  void released();
  void entered();
  void left();
  void press();
  void show(const runtime::Dynamic& animation);
};

}  // namespace scripts::behaviours
