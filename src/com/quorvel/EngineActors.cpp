// The engine's actor registry and pools.
#include "com/quorvel/Engine.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/actor/Group.h"
#include "runtime/ClassBuilder.h"

namespace quorvel {

void EngineActors::describe(EngineClassBuilder& c) { c.field("allActors", &EngineActors::allActors); }

std::shared_ptr<models::Actor> Engine::getActor(int32_t id) {
  if (!allActors.isIntMap()) return nullptr;
  const auto& items = allActors.asIntMap().items;
  auto found = items.find(id);
  return found == items.end() ? nullptr : found->second.as<models::Actor>();
}

// Creating actors waits for the registry.
std::shared_ptr<models::Actor> Engine::createActor(const std::shared_ptr<models::scene::ActorInstance>& instance) {
  (void)instance;
  return nullptr;
}

std::shared_ptr<models::Actor> Engine::createActorOfType(const std::shared_ptr<models::actor::ActorType>& type,
                                                         double x, double y, int32_t layerID) {
  (void)type;
  (void)x;
  (void)y;
  (void)layerID;
  return nullptr;
}

// The run-time groups wait for the actor registry of the loaded scene.
std::shared_ptr<models::actor::Group> Engine::getGroup(int32_t id, models::Actor* actor) {
  (void)id;
  (void)actor;
  return nullptr;
}

}  // namespace quorvel
