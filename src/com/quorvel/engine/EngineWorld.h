// EngineWorld: the scene's physics world and what lives in it apart from
// the actors — the regions, the terrain regions and the joints, each by ID,
// and the pairs of actors whose collision was dispatched in this step.
//
// Listed first among the engine's parts, so that the world outlives every
// actor and layer that still holds a body in it.
//
// The tables are integer maps (runtime values, so that scripts and the loop
// walk them like the actor table): `regions` holds Region objects,
// `terrainRegions` Terrain objects, `joints` physics::B2Joint records, and
// `collisionPairs` maps an actor ID to an integer map whose keys are the
// actors it met in this step. Each registry numbers its own objects; an ID
// is never held twice: an object whose ID is taken gets a fresh one.
//
// Depends on: physics. Does not: step the world (the loop does), or create
// and drop the tables around a scene (scene loading and clean-up do).
#pragma once

#include <memory>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel::physics {
class B2World;
}

namespace quorvel::engine {

struct EngineWorld {
  // Null while the game runs without physics, and between scenes.
  std::shared_ptr<physics::B2World> world;

  // Region ID to Region, terrain region ID to Terrain, joint ID to B2Joint.
  // Empty until a scene loads; null between scenes.
  runtime::Dynamic regions = runtime::Dynamic::intMap();
  runtime::Dynamic terrainRegions = runtime::Dynamic::intMap();
  runtime::Dynamic joints = runtime::Dynamic::intMap();
  // Actor ID to an integer map of the actor IDs it was dispatched with in
  // this step (the values mean nothing). Null: no pair bookkeeping.
  runtime::Dynamic collisionPairs;

  // Registers the world's values and the region, joint and collision
  // operations by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel::engine
