// The actor's life cycle: starting its scripts, the bookkeeping of the
// listeners scripts registered on its behalf, dying, being destroyed,
// following another actor, resuming after a pause and its text form.
#include "com/quorvel/models/actor/Actor.h"

#include <string>
#include <vector>

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/AttachedBehaviors.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/ListenerWalk.h"

namespace quorvel::models {

using runtime::Dynamic;

namespace {

constexpr auto DIES_TABLE = ActorEngine::TypeGroupTable::Deaths;

// Empties a listener list in place: scripts may still hold it.
void emptyList(const Dynamic& list) {
  if (list.isArray()) list.asArray().items.clear();
}

}  // namespace

void Actor::initScripts() {
  if (core.physicsMode == MINIMAL_PHYSICS) {
    core.handlesCollisions = false;
    return;
  }
  core.handlesCollisions = true;
  // The behaviours' scripts first: their init registers the when-created
  // listeners that run next.
  if (scripting.behaviors) scripting.behaviors->initScripts();
  const std::vector<Dynamic> args{listeners.whenCreatedListeners};
  // A text error is traced here and the walk goes on; anything else passes
  // to the caller.
  runtime::walkListeners(listeners.whenCreatedListeners,
                         [&](const Dynamic& f) { return runtime::guarded([&] { f.call(args); }); });
}

void Actor::registerListener(const Dynamic& list, const Dynamic& listener) {
  if (!listeners.allListenerReferences.isArray()) listeners.allListenerReferences = Dynamic::array();
  if (!listeners.allListeners.isIntMap()) listeners.allListeners = Dynamic::intMap();
  auto& refs = listeners.allListenerReferences.asArray().items;
  int i = runtime::indexOf(refs, list);
  if (i < 0) {
    refs.push_back(list);
    i = static_cast<int>(refs.size()) - 1;
    listeners.allListeners.asIntMap().items[i] = Dynamic::array();
  }
  auto& stored = listeners.allListeners.asIntMap().items[i];
  if (!stored.isArray()) stored = Dynamic::array();
  stored.asArray().items.push_back(listener);
}

void Actor::removeAllListeners() {
  if (!listeners.allListenerReferences.isArray()) return;
  auto& refs = listeners.allListenerReferences.asArray().items;
  for (int i = 0; i < static_cast<int>(refs.size()); ++i) {
    const Dynamic& list = refs[i];
    if (!list.isArray() || !listeners.allListeners.isIntMap()) continue;
    auto found = listeners.allListeners.asIntMap().items.find(i);
    if (found == listeners.allListeners.asIntMap().items.end() || !found->second.isArray()) continue;
    auto& items = list.asArray().items;
    for (const Dynamic& fn : found->second.asArray().items)
      for (int j = static_cast<int>(items.size()) - 1; j >= 0; --j)
        if (items[j] == fn) items.erase(items.begin() + j);
  }
  refs.clear();
  // The map keeps its entries: a list registered again gets a fresh array
  // under its new index (registerListener replaces it).
}

void Actor::resetListeners() {
  if (listeners.allListeners.isIntMap()) listeners.allListeners.asIntMap().items.clear();
  emptyList(listeners.allListenerReferences);
  for (const Dynamic* list :
       {&listeners.whenUpdatedListeners, &listeners.whenDrawingListeners, &listeners.whenKilledListeners,
        &listeners.mouseOverListeners, &listeners.positionListeners, &listeners.collisionListeners})
    emptyList(*list);
  listeners.positionListenerCount = 0;
  listeners.collisionListenerCount = 0;
}

void Actor::die() {
  // Once: a second kill while dying (a script killing an actor that is
  // already on its way out) would run the kill listeners twice.
  if (core.dying) return;
  core.dying = true;
  ActorEngine* e = core.engine ? core.engine : ActorEngine::current();
  // Both lists are looked up before any listener runs, as the actor's
  // group may change in a kill listener.
  const Dynamic typeList = e && identity.type ? e->typeGroupListeners(DIES_TABLE, Dynamic(identity.type)) : Dynamic();
  const std::shared_ptr<actor::Group> group = e ? e->getGroup(getGroupID(), this) : nullptr;
  const Dynamic groupList = group ? e->typeGroupListeners(DIES_TABLE, Dynamic(group)) : Dynamic();
  runtime::callListeners(listeners.whenKilledListeners, {}, "Actor listeners");
  runtime::callListeners(typeList, {Dynamic(self<Actor>())}, "Actor listeners");
  runtime::callListeners(groupList, {Dynamic(self<Actor>())}, "Actor listeners");
  removeAllListeners();
}

void Actor::destroy() {
  if (core.destroyed) return;
  core.destroyed = true;

  for (const auto& [name, anim] : drawing.animationMap)
    if (anim) anim->visible = false;
  utils::Utils::removeAllChildren(kit::DisplayObjectContainerPtr(self<Actor>()));

  if (core.physicsMode == NORMAL_PHYSICS && core.body) {
    if (physics::B2World* world = core.body->world()) {
      // Ends every contact by hand, so that both actors' tables and any
      // region membership are current now; the library ends the touching
      // ones again when the body goes, which the listener ignores (it
      // forgets a contact's key at its first end).
      world->endContacts(*core.body);
      // Queued by the world while it is stepping.
      world->destroyBody(*core.body);
    }
  }

  cancelTweens();
  lastCollided = nullptr;

  drawing.shapeMap.clear();
  drawing.originMap.clear();
  drawing.defaultAnim.clear();
  drawing.animationMap.clear();
  core.currAnimation = nullptr;
  currOffsetX = 0;
  currOffsetY = 0;
  drawing.currOrigin = nullptr;
  core.body = nullptr;
  drawing.sprite = nullptr;
  contacts.clear();
  regionContacts.clear();
  contactCount = 0;
  collisionsCount = 0;
  drawing.transformPoint = nullptr;
  drawing.transformMatrix = nullptr;
  for (Dynamic* list : {&listeners.whenCreatedListeners, &listeners.whenUpdatedListeners,
                        &listeners.whenDrawingListeners, &listeners.whenKilledListeners, &listeners.mouseOverListeners,
                        &listeners.positionListeners, &listeners.collisionListeners})
    *list = Dynamic();
  listeners.allListeners = Dynamic();
  listeners.allListenerReferences = Dynamic();
  listeners.positionListenerCount = 0;
  listeners.collisionListenerCount = 0;
  scripting.registry = Dynamic();
  collisions.clear();
  masks.simpleCollisions.clear();

  if (bodyState.bodyDef) {
    bodyState.bodyDef->def.userData.pointer = 0;
    bodyState.bodyDef = nullptr;
  }
  if (scripting.behaviors) scripting.behaviors->destroy();
}

void Actor::follow(const ActorPtr& actor) {
  if (!actor) return;
  if (core.physicsMode != NORMAL_PHYSICS) {
    moveActorBy(actor->getXCenter() - core.realX, actor->getYCenter() - core.realY, Dynamic(), false);
    return;
  }
  if (!core.body || !actor->core.body) return;
  const b2Body* mine = core.body->body();
  const b2Body* theirs = actor->core.body->body();
  if (!mine || !theirs) return;
  core.body->setTransform(theirs->GetPosition().x, theirs->GetPosition().y, mine->GetAngle());
}

void Actor::unpause() {
  // Undoes pause, which passes over an actor of a type that does not pause.
  if (!isPausable()) return;
  kit::Actuate::resume(Dynamic(self()));
  if (tweens.tweenAngle) kit::Actuate::resume(Dynamic(tweens.tweenAngle));
  if (tweens.tweenLoc) kit::Actuate::resume(Dynamic(tweens.tweenLoc));
  if (scripting.behaviors)
    for (const auto& script : scripting.behaviors->scripts()) kit::Actuate::resume(Dynamic(script));
  core.paused = false;
  if (core.physicsMode == NORMAL_PHYSICS && core.body) core.body->setPaused(false);
}

std::string Actor::toString() const {
  if (name.empty()) return "Unknown Actor " + std::to_string(ID);
  return "[Actor " + std::to_string(ID) + "," + name + "]";
}

void describeActorLifecycle(runtime::ClassBuilder<Actor>& c) {
  using A = Actor;
  c.method("initScripts", &A::initScripts)
      .method("registerListener", &A::registerListener)
      .method("removeAllListeners", &A::removeAllListeners)
      .method("resetListeners", &A::resetListeners)
      .method("die", &A::die)
      .method("destroy", &A::destroy)
      .method("follow", &A::follow)
      .method("unpause", &A::unpause)
      .method("toString", &A::toString);
}

}  // namespace quorvel::models
