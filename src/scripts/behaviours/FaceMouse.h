// Facing and following the mouse: once the pointer has come over the actor
// ("Drag Check" true), and while it is inside the level's region ("Mouse in
// Region", which the level scenes keep), the actor turns to face the pointer
// and glides half the way to it in 0.18 s, anew on every step, so that it
// trails the pointer and settles on it. Other scripts end the drag by
// setting "Drag Check" false.
//
// "Initial Angle" (90 by default) is added to the pointer's direction: the
// game's images point up, so 90 turns them to the pointer. x, y and angle
// are the step's scratch values (the pointer from the actor's centre, and
// its direction in degrees), reachable by name.
//
// Depends on: the script API (mouse, game attributes, listeners), the tween
// kit's linear easing. Does not: read its "Current Region".
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_2_2_FaceMouse : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_2_2_FaceMouse)
 public:
  static constexpr double GLIDE_SECONDS = 0.18;
  // The mouse state of the step in which the pointer came over the actor.
  static constexpr int POINTER_ENTERED = 1;

  double x = 0;
  double y = 0;
  double angle = 0;
  double initAngle = 90;
  RegionArg _CurrentRegion;

  void init() override;

 private:
  void follow();
};

}  // namespace scripts::behaviours
