/*
 * Holds the placement data of one actor in a scene and ties it to its actor type when it is
 * constructed. The type is found in the current game data by actorID, so that data must already
 * hold the type by then.
 */
#include "com/quorvel/models/scene/ActorInstance.h"

#include "com/quorvel/models/GameData.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

ActorInstance::ActorInstance(int32_t elementID, int32_t x, int32_t y, double scaleX, double scaleY, int32_t layerID,
                             int32_t angle, int32_t groupID, int32_t actorID, runtime::Dynamic behaviorValues,
                             bool isCustomized)
    : elementID(elementID),
      x(x),
      y(y),
      scaleX(scaleX),
      scaleY(scaleY),
      layerID(layerID),
      angle(angle),
      groupID(groupID),
      actorID(actorID),
      isCustomized(isCustomized),
      behaviorValues(std::move(behaviorValues)) {
  // An identifier without a resource is accepted and leaves actorType unset, so users must check
  // it. A resource of another class, such as a font, raises a text error instead. Setting actorID
  // by name later does not repeat this lookup.
  auto resource = GameData::current().resource(actorID);
  if (!resource) return;
  actorType = std::dynamic_pointer_cast<actor::ActorType>(resource);
  if (!actorType) runtime::throwText("Invalid Cast");
}

HELIX_DEFINE_CLASS(ActorInstance, "com.quorvel.models.scene.ActorInstance", runtime::Object) {
  c.constructor<int32_t, int32_t, int32_t, double, double, int32_t, int32_t, int32_t, int32_t, runtime::Dynamic, bool>()
      .field("elementID", &ActorInstance::elementID)
      .field("x", &ActorInstance::x)
      .field("y", &ActorInstance::y)
      .field("scaleX", &ActorInstance::scaleX)
      .field("scaleY", &ActorInstance::scaleY)
      .field("layerID", &ActorInstance::layerID)
      .field("angle", &ActorInstance::angle)
      .field("groupID", &ActorInstance::groupID)
      .field("actorID", &ActorInstance::actorID)
      .field("isCustomized", &ActorInstance::isCustomized)
      .field("behaviorValues", &ActorInstance::behaviorValues)
      .field("actorType", &ActorInstance::actorType);
}

}  // namespace quorvel::models::scene
