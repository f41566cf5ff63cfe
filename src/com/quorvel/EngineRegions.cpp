// The engine's regions, terrain regions and joints.
#include "com/quorvel/Engine.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/ClassBuilder.h"

namespace quorvel {

void EngineWorld::describe(EngineClassBuilder& c) { c.readOnly("world", &EngineWorld::world); }

// Regions, terrain regions and joints wait for their tables.
void Engine::loadRegions() {}
void Engine::loadTerrainRegions() {}
void Engine::loadJoints() {}

}  // namespace quorvel
