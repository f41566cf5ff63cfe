// The full-screen toggle: each press of the mouse button on the actor
// switches full-screen mode to the opposite of its current state.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_167_167_Fullscreenmodeafteeclick : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_167_167_Fullscreenmodeafteeclick)
 public:
  void init() override;
};

}  // namespace scripts::behaviours
