// The player's actor of levels 3-4 to 4-4 and the bonus round (actor type
// 81): steered with the arrow keys and kept in the central circle like the
// earlier levels' steered actors, it resets the phages' part counter as it
// comes on stage and stops dead, on a whole pixel, whenever a defensive
// protein touches it.
//
// Depends on: the steered actors' listeners, the script API (game
// attributes, collisions). Does not: dim itself or switch its steering off
// (the protein's lock does).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "runtime/Dynamic.h"

namespace scripts::actors {

class ActorEvents_81 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_81)
 public:
  static constexpr int PROTEIN_TYPE = 198;

  void init() override;

 private:
  void onCollision(const quorvel::models::actor::Collision& collision);
};

}  // namespace scripts::actors
