// Staying in the circle region: a behaviour the game data may attach that
// does nothing at all (no attributes, an empty start-up).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::behaviours {

class Design_25_25_StayinCircleRegion : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_25_25_StayinCircleRegion)
 public:
  void init() override {}
};

}  // namespace scripts::behaviours
