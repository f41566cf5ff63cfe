/*
 * Registers the request for an actor by name, with a constructor taking type, x, y and layer. The
 * header only declares ActorType, so its definition is included here.
 */
#include "com/quorvel/models/scene/DeferredActor.h"

#include "com/quorvel/models/actor/ActorType.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

HELIX_DEFINE_CLASS(DeferredActor, "com.quorvel.models.scene.DeferredActor", runtime::Object) {
  c.constructor<std::shared_ptr<actor::ActorType>, double, double, int32_t>()
      .field("type", &DeferredActor::type)
      .field("x", &DeferredActor::x)
      .field("y", &DeferredActor::y)
      .field("layer", &DeferredActor::layer);
}

}  // namespace quorvel::models::scene
