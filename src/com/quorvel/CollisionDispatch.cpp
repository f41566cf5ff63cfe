// The engine's collision dispatch: the type and group collision listeners
// of the records actors deliver.
#include "com/quorvel/Engine.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/actor/Collision.h"

namespace quorvel {

// The dispatch to the type and group tables waits for the collision
// listener tables of the loaded scene.
void Engine::handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision) {
  (void)actor;
  (void)collision;
}

}  // namespace quorvel
