#include "scripts/actors/LateLevelPlayer.h"

#include "com/quorvel/models/actor/Actor.h"
#include "scripts/actors/SteeredActors.h"
#include "scripts/common/Collisions.h"
#include "scripts/common/ScriptBodies.h"

namespace scripts::actors {

using runtime::Args;
using runtime::Dynamic;

HELIX_DEFINE_SCRIPT(ActorEvents_81, quorvel::api::GameActorScript) {}

void ActorEvents_81::init() {
  setGameAttribute("Counter Variable", Dynamic(0));
  addCollisionListener(
      actor, bound(*this, [](ActorEvents_81& self, Args a) { self.onCollision(a.empty() ? Dynamic() : a[0]); }));
  addSteering(*this);
  addConfinement(*this);
}

void ActorEvents_81::onCollision(const Dynamic& collision) {
  const auto other = otherActorOf(collision);
  if (!other || !isOfType(*other, PROTEIN_TYPE)) return;
  actor->setVelocity(0, 0);
  actor->setX(actor->getX());
  actor->setY(actor->getY());
}

}  // namespace scripts::actors
