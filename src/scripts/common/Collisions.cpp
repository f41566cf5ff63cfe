#include "scripts/common/Collisions.h"

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"

namespace scripts {

using runtime::Dynamic;

std::shared_ptr<quorvel::models::Actor> otherActorOf(const Dynamic& collision) {
  auto record = collision.isObject()
                    ? std::dynamic_pointer_cast<quorvel::models::actor::Collision>(collision.asObject())
                    : nullptr;
  return record ? std::dynamic_pointer_cast<quorvel::models::Actor>(record->otherActor) : nullptr;
}

bool isOfType(quorvel::models::Actor& actor, int typeId) {
  return quorvel::api::ScriptText::sameAsAny(Dynamic(quorvel::api::ScriptActors::getActorType(typeId)),
                                             Dynamic(actor.getType()), Dynamic(actor.getGroup()));
}

}  // namespace scripts
