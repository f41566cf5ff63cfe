// The engine's layer operations. Until the layer tables exist these keep
// the actor's own layer links only, as the actors need them.
#include "com/quorvel/Engine.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "runtime/ClassBuilder.h"

namespace quorvel {

using LayerPtr = std::shared_ptr<models::scene::Layer>;

void EngineLayers::describe(EngineClassBuilder& c) { (void)c; }

// The layer tables and the warning for an unknown ID wait for the layers
// of the loaded scene.
LayerPtr Engine::getLayerById(int32_t id, bool warn) {
  (void)id;
  (void)warn;
  return nullptr;
}

void Engine::moveActorToLayer(models::Actor& actor, const LayerPtr& target) {
  models::ActorEngine::placeOnLayer(actor, target, hudLayer);
}

void Engine::removeActorFromLayer(models::Actor& actor, const LayerPtr& from) {
  models::ActorEngine::takeOffLayer(actor, from, hudLayer);
}

// Moves across layers wait for the layer order of the loaded scene.
void Engine::bringToFront(models::Actor& actor) { (void)actor; }
void Engine::sendToBack(models::Actor& actor) { (void)actor; }
void Engine::bringForward(models::Actor& actor) { (void)actor; }
void Engine::sendBackward(models::Actor& actor) { (void)actor; }

// Waits for the layer tables.
void Engine::initLayers() {}

}  // namespace quorvel
