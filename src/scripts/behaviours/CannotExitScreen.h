// Not leaving the screen: every step an actor that has crossed an edge of
// the visible screen is put back onto it, its edge on the screen's, and
// its velocity across that edge is zeroed. The tests run left, top, right,
// bottom, so an actor larger than the screen ends with its right (bottom)
// edge on the screen's. It is always simulated, so that the physics world
// does not put it to sleep off the screen.
//
// Depends on: the script API (screen position and size, listeners).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_165_165_CannotExitScreen : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_165_165_CannotExitScreen)
 public:
  void init() override;

 private:
  void clamp();
};

}  // namespace scripts::behaviours
