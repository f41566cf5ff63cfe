/*
 * Answers collision listeners' questions by a checked cast and a comparison with the type looked
 * up by id.
 */
#include "scripts/common/Collisions.h"

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"

namespace scripts {

using runtime::Dynamic;

std::shared_ptr<quorvel::models::Actor> otherActorOf(const quorvel::models::actor::Collision& collision) {
  // The cast can give null, so callers must test the result before passing it by reference to
  // isOfType.
  return std::dynamic_pointer_cast<quorvel::models::Actor>(collision.otherActor);
}

bool isOfType(quorvel::models::Actor& actor, int typeId) {
  // A match with either the type or the group is enough.
  return quorvel::api::ScriptText::sameAsAny(Dynamic(quorvel::api::ScriptActors::getActorType(typeId)),
                                             Dynamic(actor.getType()), Dynamic(actor.getGroup()));
}

}  // namespace scripts
