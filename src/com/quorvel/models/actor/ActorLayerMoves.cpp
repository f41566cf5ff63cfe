// Actor layer moves: to a given actor layer, one actor layer forward or
// backward, to the front or back of the stack, onto the heads-up layer and
// back. Every move is the engine's (through the engine seam): the engine
// knows the stack, keeps the HUD bookkeeping (isHUD, cachedLayer, the body's
// always-active mark) and raises updateMatrix when the scroll factors change.
//
// An actor on the heads-up layer stays there through every move but
// unanchorFromScreen: the HUD is not part of the scene's stack, so "forward"
// or "to the back" mean nothing for it, and leaving it must restore the
// layer it came from.
//
// Depends on: the engine seam, Layer. Does not: reorder actors inside a
// layer (ActorProperties.cpp does).
#include "com/quorvel/models/actor/Actor.h"

#include <string>

#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models {

namespace {

// The engine that moves the actor: its own, else the current one. Without
// either the move cannot happen, which is a text error naming the actor.
ActorEngine& movingEngine(const Actor& actor, const char* operation) {
  ActorEngine* e = actor.core.engine ? actor.core.engine : ActorEngine::current();
  if (!e)
    runtime::throwText("Actor " + actor.name + " (" + std::to_string(actor.ID) + ")." + operation +
                       ": no engine to move the actor in");
  return *e;
}

}  // namespace

void Actor::moveToLayer(const runtime::Dynamic& target) {
  if (core.isHUD) return;
  // Only an actor layer can hold actors; a background layer, another
  // object or a plain value is passed over without a word.
  if (!target.isObject()) return;
  auto to = std::dynamic_pointer_cast<scene::Layer>(target.asObject());
  if (!to) return;
  movingEngine(*this, "moveToLayer").moveActorToLayer(*this, to);
}

void Actor::bringForward() {
  if (core.isHUD) return;
  movingEngine(*this, "bringForward").bringForward(*this);
}

void Actor::bringToFront() {
  if (core.isHUD) return;
  movingEngine(*this, "bringToFront").bringToFront(*this);
}

void Actor::sendBackward() {
  if (core.isHUD) return;
  movingEngine(*this, "sendBackward").sendBackward(*this);
}

void Actor::sendToBack() {
  if (core.isHUD) return;
  movingEngine(*this, "sendToBack").sendToBack(*this);
}

void Actor::anchorToScreen() {
  if (core.isHUD) return;
  ActorEngine& e = movingEngine(*this, "anchorToScreen");
  e.moveActorToLayer(*this, e.hudLayer());
}

void Actor::unanchorFromScreen() {
  if (!core.isHUD) return;
  // The engine remembered the layer when the actor went onto the HUD; a
  // null one (the actor was on no layer) leaves the actor where it is. The
  // engine gets a copy: leaving the HUD clears cachedLayer during the move.
  const std::shared_ptr<scene::Layer> back = identity.cachedLayer;
  movingEngine(*this, "unanchorFromScreen").moveActorToLayer(*this, back);
}

void describeActorLayerMoves(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("moveToLayer", &A::moveToLayer)
      .method("bringForward", &A::bringForward)
      .method("bringToFront", &A::bringToFront)
      .method("sendBackward", &A::sendBackward)
      .method("sendToBack", &A::sendToBack)
      .method("anchorToScreen", &A::anchorToScreen)
      .method("unanchorFromScreen", &A::unanchorFromScreen);
}

void ActorEngine::placeOnLayer(Actor& actor, const std::shared_ptr<scene::Layer>& target,
                               const std::shared_ptr<scene::Layer>& hud) {
  // A copy: the target may be the actor's own cachedLayer, which leaving
  // the HUD clears.
  const std::shared_ptr<scene::Layer> to = target;
  if (!to || actor.identity.layer == to) return;
  const std::shared_ptr<scene::Layer> from = actor.identity.layer;
  if (!from || from->scrollFactorX != to->scrollFactorX || from->scrollFactorY != to->scrollFactorY)
    actor.core.updateMatrix = true;
  if (to == hud) {
    if (actor.core.physicsMode == Actor::NORMAL_PHYSICS && actor.core.body) actor.core.body->setAlwaysActive(true);
    actor.core.isHUD = true;
    actor.identity.cachedLayer = from;
  }
  if (from) takeOffLayer(actor, from, hud);
  to->actorContainer->addChild(actor.self<Actor>());
  actor.identity.layer = to;
}

void ActorEngine::takeOffLayer(Actor& actor, const std::shared_ptr<scene::Layer>& from,
                               const std::shared_ptr<scene::Layer>& hud) {
  if (!from || actor.identity.layer != from) return;
  if (from == hud) {
    if (actor.core.physicsMode == Actor::NORMAL_PHYSICS && actor.core.body)
      actor.core.body->setAlwaysActive(actor.core.alwaysSimulate);
    actor.core.isHUD = false;
    actor.identity.cachedLayer = nullptr;
  }
  auto self = actor.self<Actor>();
  if (from->actorContainer->contains(self)) from->actorContainer->removeChild(self);
  actor.identity.layer = nullptr;
}

}  // namespace quorvel::models
