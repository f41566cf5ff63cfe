// What the game's collision listeners ask of the collision record they are
// handed: the other actor, and whether it is of a given actor type (its
// type, or its group, the same object as that type).
//
// Depends on: the script API (actor types), the collision record. Does not:
// look at the record's points or sides.
#pragma once

#include <memory>

#include "runtime/Dynamic.h"

namespace quorvel::models {
class Actor;
}  // namespace quorvel::models
namespace quorvel::models::actor {
class Collision;
}  // namespace quorvel::models::actor

namespace scripts {

// The collision's other actor, or null when it is no actor.
std::shared_ptr<quorvel::models::Actor> otherActorOf(const quorvel::models::actor::Collision& collision);

// Whether that actor is of the actor type `typeId`.
bool isOfType(quorvel::models::Actor& actor, int typeId);

}  // namespace scripts
