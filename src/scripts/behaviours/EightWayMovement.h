// Eight-way movement: four controls (or four messages, while the controls
// are not used) move the actor at "Speed" on each step in which they are
// held; diagonal motion is slowed to the straight speed unless asked not
// to, turning stops while the actor moves, and the actor shows the moving
// animation of its direction, then the idle one of the direction it last
// moved in once it stops.
//
// A request lasts one step: the velocity is set on every step, zero
// included, so the actor stops in the first step without one.
//
// Depends on: the script API (controls, listeners), the actor's velocity
// and animation. Does not: use the physics body beyond its velocity.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_7_7_8WayMovement : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_7_7_8WayMovement)
 public:
  runtime::Dynamic _DownControl;
  runtime::Dynamic _LeftControl;
  runtime::Dynamic _RightControl;
  double _MoveX = 0;
  double _MoveY = 0;
  bool _NormalizeDiagonalSpeed = true;
  double _Sqrt2 = 0;
  bool _StopTurningWhileMoving = true;
  bool _UseControls = true;
  double _Speed = 30;
  bool _UseAnimations = true;
  runtime::Dynamic _UpAnimationIdle;
  runtime::Dynamic _UpAnimation;
  runtime::Dynamic _DownAnimationIdle;
  runtime::Dynamic _DownAnimation;
  runtime::Dynamic _LeftAnimationIdle;
  runtime::Dynamic _LeftAnimation;
  runtime::Dynamic _RightAnimationIdle;
  runtime::Dynamic _RightAnimation;
  bool _PreferVerticalAnimtations = false;
  runtime::Dynamic _UpControl;

  void init() override;

  // Messages from other scripts: a move request for the next step.
  void _customEvent_MoveUp() { _MoveY = -1; }
  void _customEvent_MoveDown() { _MoveY = 1; }
  void _customEvent_MoveLeft() { _MoveX = -1; }
  void _customEvent_MoveRight() { _MoveX = 1; }

 private:
  void move();
  void showAnimation();
};

}  // namespace scripts::behaviours
