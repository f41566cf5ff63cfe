/*
 * Passes the listed classes to the runtime in a single registerClasses call, so the scene model
 * can be looked up by class name; a class missing from that list is not registered by this call.
 */
#include "com/quorvel/models/SceneClasses.h"

#include "com/quorvel/settings/PhysicsMode.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/DeferredActor.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "runtime/Class.h"

namespace quorvel::models {

void registerSceneClasses() {
  runtime::registerClasses<settings::PhysicsMode, Scene, scene::ActorInstance, scene::DeferredActor, scene::RegionDef,
                           scene::TerrainDef, scene::Wireframe>();
}

}  // namespace quorvel::models
