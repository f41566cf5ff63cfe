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
  if (physicsMode == MINIMAL_PHYSICS) {
    handlesCollisions = false;
    return;
  }
  handlesCollisions = true;
  // The behaviours' scripts first: their init registers the when-created
  // listeners that run next.
  if (behaviors) behaviors->initScripts();
  const std::vector<Dynamic> args{whenCreatedListeners};
  // A text error is traced here and the walk goes on; anything else passes
  // to the caller.
  runtime::walkListeners(whenCreatedListeners,
                         [&](const Dynamic& f) { return runtime::guarded([&] { f.call(args); }); });
}

void Actor::registerListener(const Dynamic& list, const Dynamic& listener) {
  if (!allListenerReferences.isArray()) allListenerReferences = Dynamic::array();
  if (!allListeners.isIntMap()) allListeners = Dynamic::intMap();
  auto& refs = allListenerReferences.asArray().items;
  int i = runtime::indexOf(refs, list);
  if (i < 0) {
    refs.push_back(list);
    i = static_cast<int>(refs.size()) - 1;
    allListeners.asIntMap().items[i] = Dynamic::array();
  }
  auto& stored = allListeners.asIntMap().items[i];
  if (!stored.isArray()) stored = Dynamic::array();
  stored.asArray().items.push_back(listener);
}

void Actor::removeAllListeners() {
  if (!allListenerReferences.isArray()) return;
  auto& refs = allListenerReferences.asArray().items;
  for (int i = 0; i < static_cast<int>(refs.size()); ++i) {
    const Dynamic& list = refs[i];
    if (!list.isArray() || !allListeners.isIntMap()) continue;
    auto found = allListeners.asIntMap().items.find(i);
    if (found == allListeners.asIntMap().items.end() || !found->second.isArray()) continue;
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
  if (allListeners.isIntMap()) allListeners.asIntMap().items.clear();
  emptyList(allListenerReferences);
  for (const Dynamic* list : {&whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners, &mouseOverListeners,
                              &positionListeners, &collisionListeners})
    emptyList(*list);
  positionListenerCount = 0;
  collisionListenerCount = 0;
}

void Actor::die() {
  // Once: a second kill while dying (a script killing an actor that is
  // already on its way out) would run the kill listeners twice.
  if (dying) return;
  dying = true;
  ActorEngine* e = engine ? engine : ActorEngine::current();
  // Both lists are looked up before any listener runs, as the actor's
  // group may change in a kill listener.
  const Dynamic typeList = e && type ? e->typeGroupListeners(DIES_TABLE, Dynamic(type)) : Dynamic();
  const std::shared_ptr<actor::Group> group = e ? e->getGroup(getGroupID(), this) : nullptr;
  const Dynamic groupList = group ? e->typeGroupListeners(DIES_TABLE, Dynamic(group)) : Dynamic();
  runtime::callListeners(whenKilledListeners, {}, "Actor listeners");
  runtime::callListeners(typeList, {Dynamic(self<Actor>())}, "Actor listeners");
  runtime::callListeners(groupList, {Dynamic(self<Actor>())}, "Actor listeners");
  removeAllListeners();
}

void Actor::destroy() {
  if (destroyed) return;
  destroyed = true;

  for (const auto& [name, anim] : animationMap)
    if (anim) anim->visible = false;
  utils::Utils::removeAllChildren(kit::DisplayObjectContainerPtr(self<Actor>()));

  if (physicsMode == NORMAL_PHYSICS && body) {
    if (physics::B2World* world = body->world()) {
      // Ends every contact by hand, so that both actors' tables and any
      // region membership are current now; the library ends the touching
      // ones again when the body goes, which the listener ignores (it
      // forgets a contact's key at its first end).
      world->endContacts(*body);
      // Queued by the world while it is stepping.
      world->destroyBody(*body);
    }
  }

  cancelTweens();
  lastCollided = nullptr;

  shapeMap.clear();
  originMap.clear();
  defaultAnim.clear();
  animationMap.clear();
  currAnimation = nullptr;
  currOffsetX = 0;
  currOffsetY = 0;
  currOrigin = nullptr;
  body = nullptr;
  sprite = nullptr;
  contacts.clear();
  regionContacts.clear();
  contactCount = 0;
  collisionsCount = 0;
  transformPoint = nullptr;
  transformMatrix = nullptr;
  for (Dynamic* list : {&whenCreatedListeners, &whenUpdatedListeners, &whenDrawingListeners, &whenKilledListeners,
                        &mouseOverListeners, &positionListeners, &collisionListeners})
    *list = Dynamic();
  allListeners = Dynamic();
  allListenerReferences = Dynamic();
  positionListenerCount = 0;
  collisionListenerCount = 0;
  registry = Dynamic();
  collisions.clear();
  simpleCollisions.clear();

  if (bodyDef) {
    bodyDef->def.userData.pointer = 0;
    bodyDef = nullptr;
  }
  if (behaviors) behaviors->destroy();
}

void Actor::follow(const ActorPtr& actor) {
  if (!actor) return;
  if (physicsMode != NORMAL_PHYSICS) {
    moveActorBy(actor->getXCenter() - realX, actor->getYCenter() - realY, Dynamic(), false);
    return;
  }
  if (!body || !actor->body) return;
  const b2Body* mine = body->body();
  const b2Body* theirs = actor->body->body();
  if (!mine || !theirs) return;
  body->setTransform(theirs->GetPosition().x, theirs->GetPosition().y, mine->GetAngle());
}

void Actor::unpause() {
  // Undoes pause, which passes over an actor of a type that does not pause.
  if (!isPausable()) return;
  kit::Actuate::resume(Dynamic(self()));
  if (tweenAngle) kit::Actuate::resume(Dynamic(tweenAngle));
  if (tweenLoc) kit::Actuate::resume(Dynamic(tweenLoc));
  if (behaviors)
    for (const auto& script : behaviors->scripts()) kit::Actuate::resume(Dynamic(script));
  paused = false;
  if (physicsMode == NORMAL_PHYSICS && body) body->setPaused(false);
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
