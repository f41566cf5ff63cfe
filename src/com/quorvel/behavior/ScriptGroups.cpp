// The group of one side of a collision, as a script asks for it: from the
// collision record when the game runs without physics, else from the
// side's fixture.
#include "com/quorvel/behavior/Script.h"

#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using models::Actor;
using models::actor::Collision;
using runtime::Dynamic;

// The engine is consulted only at the final lookup, so without one the result there is null, yet
// the errors and traces before it still occur.
Script::GroupPtr Script::internalGetGroup(const Dynamic& actor, const physics::B2Fixture* shape,
                                          const Dynamic& collision) {
  models::ActorEngine* seam = models::ActorEngine::current();
  if (settings::EngineSettings::s.NO_PHYSICS) {
    const auto record = collision.as<Collision>();
    if (!record) runtime::throwNullReference();
    // Anything other than actorA counts as side B, even null or an actor outside the collision:
    // with groupA 3 and groupB 5, such an argument looks up 5.
    const bool sideA = actor.isObject() && actor.asObject() == record->actorA;
    return seam ? seam->getGroup(sideA ? record->groupA : record->groupB, nullptr) : nullptr;
  }
  // Without a fixture the actor's own group is the fallback, or null if the argument is no Actor.
  if (!shape) {
    runtime::trace(Dynamic("internalGetGroup - Warning - null shape passed in"));
    const auto own = actor.as<Actor>();
    return own ? own->getGroup() : nullptr;
  }
  int32_t groupID = shape->groupID;
  // This value marks a fixture that takes its group from the actor holding its body. If no such
  // actor is found, the marker itself goes on to the lookup.
  if (groupID == models::ActorEngine::ACTORS_OWN_GROUP) {
    const auto* holder = shape->body ? dynamic_cast<const Actor*>(shape->body->actor()) : nullptr;
    if (holder)
      groupID = holder->groupID;
    else
      runtime::trace(
          Dynamic("internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body"));
  }
  return seam ? seam->getGroup(groupID, nullptr) : nullptr;
}

}  // namespace quorvel::behavior
