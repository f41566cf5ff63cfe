// The corner marker (actor type 96): the level scenes set one down at the
// corner where they let a phage in. It counts itself in "Actors on Stage",
// shrinks to two thirds, turns to face into the cell from its quarter of
// the screen and leaves 1.5 s later, uncounting itself. A marker on either
// midline keeps its angle.
//
// Depends on: the script API (game attributes, screen, tasks, recycling).
// Does not: touch anything but itself and the count; it collides with
// nothing (its type's group, in the content).
#pragma once

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::actors {

class ActorEvents_96 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_96)
 public:
  static constexpr double SCALE = 0.666;
  static constexpr double LIFETIME_MS = 1500;

  void init() override;
};

}  // namespace scripts::actors
