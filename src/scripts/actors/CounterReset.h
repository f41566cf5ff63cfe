// The counter reset actor (actor type 93): each time one comes on stage,
// also out of the pool, the phages' part counter "Counter Variable" starts
// again from 0.
//
// Depends on: the script API (game attributes). Does not: register
// anything.
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::actors {

class ActorEvents_93 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_93)
 public:
  void init() override;
};

}  // namespace scripts::actors
