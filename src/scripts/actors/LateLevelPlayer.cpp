/*
 * Combines the steering and confinement shared with the earlier steered actors with a collision
 * listener of its own. The three listeners are added in init and act on the same actor.
 */
#include "scripts/actors/LateLevelPlayer.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/actors/SteeredActors.h"
#include "scripts/common/Collisions.h"

namespace scripts::actors {

using runtime::Args;
using runtime::Dynamic;

HELIX_DEFINE_SCRIPT(ActorEvents_81, quorvel::api::GameActorScript) {}

void ActorEvents_81::init() {
  setGameAttribute("Counter Variable", Dynamic(0));
  addCollisionListener(
      actor, collisionListener(
                 *this, [](ActorEvents_81& self, const quorvel::models::actor::Collision& c) { self.onCollision(c); }));
  addSteering(*this);
  addConfinement(*this);
}

void ActorEvents_81::onCollision(const quorvel::models::actor::Collision& collision) {
  const auto other = otherActorOf(collision);
  // A collision without another actor, or with one of another type, leaves the motion alone.
  if (!other || !isOfType(*other, PROTEIN_TYPE)) return;
  actor->setVelocity(0, 0);
  // Not idle: writing back the position as read is what drops its fraction.
  actor->setX(actor->getX());
  actor->setY(actor->getY());
}

}  // namespace scripts::actors
