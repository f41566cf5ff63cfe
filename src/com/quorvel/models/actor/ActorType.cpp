/*
 * Builds actor definitions and registers their fields with the script runtime. A request to load
 * or unload graphics goes through one shared helper, which looks the sprite up by spriteID on each
 * call and hands the request on, so a changed spriteID takes effect at the next request.
 */
#include "com/quorvel/models/actor/ActorType.h"

#include "com/quorvel/models/GameData.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::actor {

// The base takes the name before the atlas id, the reverse of the order here.
ActorType::ActorType(int32_t ID, int32_t atlasID, std::string name, int32_t groupID, int32_t spriteID,
                     runtime::Dynamic behaviorValues, std::shared_ptr<physics::B2BodyDef> bodyDef, int32_t physicsMode,
                     bool autoScale, bool pausable, bool ignoreGravity)
    : Resource(ID, std::move(name), atlasID),
      groupID(groupID),
      spriteID(spriteID),
      behaviorValues(std::move(behaviorValues)),
      bodyDef(std::move(bodyDef)),
      physicsMode(physicsMode),
      autoScale(autoScale),
      pausable(pausable),
      ignoreGravity(ignoreGravity) {}

template <class Call>
void ActorType::forwardToSprite(Call call) {
  // Loading and unloading share this flag, so an unload that comes back here during a load is
  // dropped as well.
  if (forwarding_) return;
  forwarding_ = true;
  // The destructor lowers the flag on every way out, a throwing call included; a flag left up
  // would make this type ignore all later requests.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{forwarding_};
  // A missing sprite has already been traced by the lookup.
  if (auto sprite = GameData::current().resource(spriteID)) call(*sprite);
}

void ActorType::loadGraphics() {
  forwardToSprite([](Resource& sprite) { sprite.loadGraphics(); });
}

void ActorType::unloadGraphics() {
  forwardToSprite([](Resource& sprite) { sprite.unloadGraphics(); });
}

HELIX_DEFINE_CLASS(ActorType, "com.quorvel.models.actor.ActorType", Resource) {
  // These types must follow the constructor's parameters in number and order.
  c.constructor<int32_t, int32_t, std::string, int32_t, int32_t, runtime::Dynamic, std::shared_ptr<physics::B2BodyDef>,
                int32_t, bool, bool, bool>()
      .field("groupID", &ActorType::groupID)
      .field("spriteID", &ActorType::spriteID)
      .field("behaviorValues", &ActorType::behaviorValues)
      .field("bodyDef", &ActorType::bodyDef)
      .field("physicsMode", &ActorType::physicsMode)
      .field("autoScale", &ActorType::autoScale)
      .field("pausable", &ActorType::pausable)
      .field("ignoreGravity", &ActorType::ignoreGravity)
      .method("toString", &ActorType::toString);
}

}  // namespace quorvel::models::actor
