// The engine's layer operations. Until the layer tables exist these keep
// the actor's own layer links only, as the actors need them.
#include "com/quorvel/Engine.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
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
  // A copy: the target may be the actor's own cachedLayer, which leaving
  // the HUD clears.
  const LayerPtr to = target;
  if (!to || actor.layer == to) return;
  const LayerPtr from = actor.layer;
  if (!from || from->scrollFactorX != to->scrollFactorX || from->scrollFactorY != to->scrollFactorY)
    actor.updateMatrix = true;
  if (to == hudLayer) {
    if (actor.physicsMode == models::Actor::NORMAL_PHYSICS && actor.body) actor.body->setAlwaysActive(true);
    actor.isHUD = true;
    actor.cachedLayer = from;
  }
  if (from) removeActorFromLayer(actor, from);
  to->actorContainer->addChild(actor.self<models::Actor>());
  actor.layer = to;
}

void Engine::removeActorFromLayer(models::Actor& actor, const LayerPtr& from) {
  if (!from || actor.layer != from) return;
  if (from == hudLayer) {
    if (actor.physicsMode == models::Actor::NORMAL_PHYSICS && actor.body)
      actor.body->setAlwaysActive(actor.alwaysSimulate);
    actor.isHUD = false;
    actor.cachedLayer = nullptr;
  }
  auto self = actor.self<models::Actor>();
  if (from->actorContainer->contains(self)) from->actorContainer->removeChild(self);
  actor.layer = nullptr;
}

// Moves across layers wait for the layer order of the loaded scene.
void Engine::bringToFront(models::Actor& actor) { (void)actor; }
void Engine::sendToBack(models::Actor& actor) { (void)actor; }
void Engine::bringForward(models::Actor& actor) { (void)actor; }
void Engine::sendBackward(models::Actor& actor) { (void)actor; }

// Waits for the layer tables.
void Engine::initLayers() {}

}  // namespace quorvel
