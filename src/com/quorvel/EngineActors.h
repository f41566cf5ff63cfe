// EngineActors: the registry of the scene's actors — every live actor by
// ID, the pools of recycled actors by type and the run-time groups.
//
// Depends on: runtime. Does not: step the actors (the loop does).
#pragma once

#include "com/quorvel/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel {

struct EngineActors {
  // Actor ID to actor, in creation order; an entry may be null.
  runtime::Dynamic allActors = runtime::Dynamic::intMap();

  // Registers the registry's tables by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel
