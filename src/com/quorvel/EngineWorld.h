// EngineWorld: the scene's physics world and what lives in it apart from
// the actors — the regions, the terrain regions and the joints, each by ID.
//
// Listed first among the engine's parts, so that the world outlives every
// actor and layer that still holds a body in it.
//
// Depends on: physics. Does not: step the world (the loop does).
#pragma once

#include <memory>

#include "com/quorvel/EnginePart.h"

namespace quorvel::physics {
class B2World;
}

namespace quorvel {

struct EngineWorld {
  // Null while the game runs without physics, and between scenes.
  std::shared_ptr<physics::B2World> world;

  // Registers the world's values by name on the engine's class.
  static void describe(EngineClassBuilder& c);
};

}  // namespace quorvel
