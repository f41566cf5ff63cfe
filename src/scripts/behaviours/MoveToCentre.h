// Moving to the centre: every step the actor's x and y velocities are set
// to 5 (50 pixels a second) towards the screen's centre point, or to 0 on
// an axis where its rounded top-left corner has reached it. It is the
// corner, not the actor's centre, that ends on the centre point.
//
// Depends on: the script API (screen size, listeners).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_91_91_movetocenter : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_91_91_movetocenter)
 public:
  static constexpr double SPEED = 5;

  void init() override;

 private:
  void steer();
};

}  // namespace scripts::behaviours
