// The engine's actor registry and pools: making actors from placed
// instances and from actor types, handing out IDs, parking actors in their
// type's pool and reviving them, removing them for good, and the lookups of
// actors and groups.
//
// A parked actor's body stays in the world, disabled and asleep, and is
// enabled again on reuse: the world's own lists are never edited by hand.
#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/Lib.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using models::Actor;
using models::ActorPtr;
using models::actor::ActorType;
using models::actor::Group;
using runtime::Dynamic;
using ActorTypePtr = std::shared_ptr<ActorType>;

namespace {

// Where a recycled actor waits, far from any scene.
constexpr double PARKED = 1000000;
constexpr double RADIANS_PER_DEGREE = 0.01745329251994278;

// The list stored under `key` in an integer map of lists, made first when
// there is none. Null when the table itself is gone (between scenes).
Dynamic listIn(Dynamic& table, int32_t key) {
  if (!table.isIntMap()) return Dynamic();
  auto& items = table.asIntMap().items;
  auto found = items.find(key);
  if (found != items.end() && found->second.isArray()) return found->second;
  Dynamic list = Dynamic::array();
  items.insert_or_assign(key, list);
  return list;
}

bool sameObject(const Dynamic& value, const runtime::Object* object) {
  return value.isObject() && value.asObject().get() == object;
}

// Removes the first entry of the list that is the actor.
void removeFirst(const Dynamic& list, const Actor* actor) {
  if (!list.isArray()) return;
  auto& items = list.asArray().items;
  auto at = std::find_if(items.begin(), items.end(), [&](const Dynamic& v) { return sameObject(v, actor); });
  if (at != items.end()) items.erase(at);
}

Dynamic listUnder(const Dynamic& table, const runtime::ObjectPtr& key) {
  if (!key || !table.isObjectMap()) return Dynamic();
  const auto& items = table.asObjectMap().items;
  auto found = items.find(key);
  return found == items.end() ? Dynamic() : found->second;
}

}  // namespace

void EngineActors::describe(EngineClassBuilder& c) {
  c.rawMethod("getGroup", [](Engine& e, runtime::Args a) -> Dynamic {
    const int32_t id = a.empty() ? 0 : runtime::Convert<int32_t>::from(a[0]);
    const auto actor = a.size() > 1 ? a[1].as<Actor>() : nullptr;
    return Dynamic(e.actors.getGroup(id, actor.get()));
  });
  c.part(&Engine::actors)
      .field("allActors", &EngineActors::allActors)
      .field("nextID", &EngineActors::nextID)
      .field("actorsOfType", &EngineActors::actorsOfType)
      .field("recycledActorsOfType", &EngineActors::recycledActorsOfType)
      .field("groups", &EngineActors::groups)
      .field("reverseGroups", &EngineActors::reverseGroups)
      .method("getActor", &EngineActors::getActor)
      .method("createActor", &EngineActors::createActor)
      .method("createActorOfType", &EngineActors::createActorOfType)
      .method("getRecycledActorOfTypeOnLayer", &EngineActors::getRecycledActorOfTypeOnLayer)
      .method("getRecycledActorOfType", &EngineActors::getRecycledActorOfType)
      .method("getRecycledActorsOfType", &EngineActors::getRecycledActorsOfType)
      .method("recycleActor", &EngineActors::recycleActor)
      .method("removeActor", &EngineActors::removeActor)
      .method("optimizePool", &EngineActors::optimizePool)
      .method("getActorsOfType", &EngineActors::getActorsOfType)
      .method("getGroupByName", &EngineActors::getGroupByName)
      .method("newActorTables", &EngineActors::newActorTables)
      .method("dropActorTables", &EngineActors::dropActorTables);
}

EngineActors::ActorWalk::ActorWalk(EngineActors& registry) : registry_(registry) {
  actors_.swap(registry.walkScratch_);
  actors_.clear();
  if (!registry.allActors.isIntMap()) return;
  for (const auto& [id, value] : registry.allActors.asIntMap().items)
    if (value.isObject()) actors_.push_back(value.as<Actor>());
}

EngineActors::ActorWalk::~ActorWalk() {
  // Let the actors go now, and hand the room back for the next walk.
  actors_.clear();
  if (actors_.capacity() > registry_.walkScratch_.capacity()) actors_.swap(registry_.walkScratch_);
}

// ---- tables of a scene

void EngineActors::newActorTables() {
  allActors = Dynamic::intMap();
  nextID = 0;
  actorsOfType = Dynamic::intMap();
  recycledActorsOfType = Dynamic::intMap();
  groups = Dynamic::intMap();
  reverseGroups = Dynamic::stringMap();
  auto store = [this](const std::shared_ptr<Group>& group) {
    groups.asIntMap().items.insert_or_assign(group->ID, Dynamic(group));
    reverseGroups.asStringMap().items.insert_or_assign(group->name, Dynamic(group));
  };
  for (const auto& def : models::GameModel::get()->groups)
    if (def) store(std::make_shared<Group>(def->ID, def->name));
  store(std::make_shared<Group>(REGIONS_GROUP, "Regions"));
}

void EngineActors::dropActorTables() {
  // Emptied before anything is destroyed, so that what the destruction
  // runs meets no half-destroyed actor in them.
  std::vector<ActorPtr> doomed;
  auto collect = [&](const Dynamic& value) {
    if (value.isObject()) doomed.push_back(value.as<Actor>());
  };
  if (actorsOfType.isIntMap())
    for (auto& [id, list] : actorsOfType.asIntMap().items)
      if (list.isArray()) list.asArray().items.clear();
  if (recycledActorsOfType.isIntMap())
    for (auto& [id, list] : recycledActorsOfType.asIntMap().items)
      if (list.isArray()) {
        for (const auto& v : list.asArray().items) collect(v);
        list.asArray().items.clear();
      }
  if (allActors.isIntMap()) {
    for (const auto& [id, v] : allActors.asIntMap().items) collect(v);
    allActors.asIntMap().items.clear();
  }
  for (const auto& actor : doomed)
    if (actor && !actor->core.destroyed) actor->destroy();
  allActors = Dynamic();
  actorsOfType = Dynamic();
  recycledActorsOfType = Dynamic();
  groups = Dynamic();
  reverseGroups = Dynamic();
}

// ---- lookups

ActorPtr EngineActors::getActor(int32_t id) {
  if (!allActors.isIntMap()) return nullptr;
  const auto& items = allActors.asIntMap().items;
  auto found = items.find(id);
  return found == items.end() ? nullptr : found->second.as<Actor>();
}

Dynamic EngineActors::getActorsOfType(const ActorTypePtr& type) {
  if (!type) {
    runtime::trace(Dynamic("Error: getActorsOfType was passed a null type"));
    return Dynamic::array();
  }
  if (actorsOfType.isIntMap()) {
    const auto& items = actorsOfType.asIntMap().items;
    if (auto found = items.find(type->ID); found != items.end() && found->second.isArray()) return found->second;
  }
  return Dynamic::array();
}

Dynamic EngineActors::getRecycledActorsOfType(const ActorTypePtr& type) {
  if (!type || !recycledActorsOfType.isIntMap()) return Dynamic();
  const auto& items = recycledActorsOfType.asIntMap().items;
  auto found = items.find(type->ID);
  return found == items.end() ? Dynamic() : found->second;
}

std::shared_ptr<Group> EngineActors::getGroup(int32_t id, Actor* actor) {
  if (id == ACTORS_OWN_GROUP && actor) id = actor->getGroupID();
  if (!groups.isIntMap()) return nullptr;
  const auto& items = groups.asIntMap().items;
  auto found = items.find(id);
  return found == items.end() ? nullptr : found->second.as<Group>();
}

std::shared_ptr<Group> EngineActors::getGroupByName(const std::string& name) {
  if (reverseGroups.isStringMap()) {
    const auto& items = reverseGroups.asStringMap().items;
    if (auto found = items.find(name); found != items.end()) return found->second.as<Group>();
  }
  return getGroup(ACTORS_GROUP);
}

// ---- making actors

ActorPtr EngineActors::createActor(const std::shared_ptr<models::scene::ActorInstance>& instance) {
  if (!instance) runtime::throwNullReference();
  const ActorTypePtr& actorType = instance->actorType;
  // A scene file may name an actor type the game does not have.
  if (!actorType)
    runtime::throwText("Actor " + std::to_string(instance->elementID) + ": the game has no actor type " +
                       std::to_string(instance->actorID));
  auto resource = io::Data::get()->resources.get(actorType->spriteID);
  auto sprite = std::dynamic_pointer_cast<models::actor::Sprite>(resource);
  if (resource && !sprite)
    runtime::throwText("Actor type " + actorType->name + ": resource " + std::to_string(actorType->spriteID) +
                       " is not a sprite");

  models::ActorSetup setup;
  setup.engine = &engine_.seam_;
  setup.ID = instance->elementID;
  setup.groupID = instance->groupID;
  setup.x = instance->x;
  setup.y = instance->y;
  setup.layerID = instance->layerID;
  setup.width = -1;
  setup.height = -1;
  setup.sprite = sprite;
  setup.behaviorValues = instance->behaviorValues;
  setup.actorType = actorType;
  setup.bodyDef = settings::EngineSettings::s.NO_PHYSICS ? nullptr : actorType->bodyDef;
  setup.autoScale = actorType->autoScale;
  setup.ignoreGravity = actorType->ignoreGravity;
  setup.physicsMode = actorType->physicsMode;
  ActorPtr actor = Actor::create(setup);

  if (instance->angle != 0) {
    if (actor->currOffsetX == 0 && actor->currOffsetY == 0) {
      actor->setAngle(instance->angle, false);
    } else {
      // Turned about its centre: the origin point moves there for the turn.
      const auto ox = runtime::floorToInt(actor->drawing.currOrigin->x);
      const auto oy = runtime::floorToInt(actor->drawing.currOrigin->y);
      actor->setOriginPoint(runtime::floorToInt(actor->cacheWidth / 2), runtime::floorToInt(actor->cacheHeight / 2));
      actor->setAngle(instance->angle, false);
      actor->setOriginPoint(ox, oy);
    }
  }

  if (instance->scaleX != 1 || instance->scaleY != 1) {
    const double c = std::floor(actor->cacheWidth * 0.5);
    const double d = std::floor(actor->cacheHeight * 0.5);
    if (actor->drawing.currOrigin->x != c || actor->drawing.currOrigin->y != d) {
      // The instance's position is that of the unscaled actor about its
      // origin point: keep the scaled one's origin where it was.
      const double t = instance->angle * RADIANS_PER_DEGREE;
      const double k = (actor->drawing.currOrigin->x - c) * instance->scaleX - actor->currOffsetX;
      const double l = (actor->drawing.currOrigin->y - d) * instance->scaleY - actor->currOffsetY;
      actor->setX(std::cos(t) * k + actor->getX() - std::sin(t) * l);
      actor->setY(std::cos(t) * l + std::sin(t) * k + actor->getY());
    }
    actor->growTo(instance->scaleX, instance->scaleY, 0, Dynamic());
  }

  actor->name = actorType->name;
  listIn(recycledActorsOfType, actorType->ID).asArray().items.push_back(Dynamic(actor));

  if (actorType->physicsMode != Actor::MINIMAL_PHYSICS)
    if (auto group = getGroup(instance->groupID)) group->addChild(Dynamic(actor));

  if (!allActors.isIntMap()) allActors = Dynamic::intMap();
  auto& live = allActors.asIntMap().items;
  // A scene file may give two placed actors the same ID: the second gets a
  // fresh one rather than orphaning the first.
  if (instance->elementID != NEXT_FREE_ID && live.count(instance->elementID)) {
    runtime::trace(Dynamic("Actor ID " + std::to_string(instance->elementID) + " is already in use; " +
                           actorType->name + " gets the next free ID"));
    actor->ID = NEXT_FREE_ID;
  }
  if (instance->elementID == NEXT_FREE_ID || actor->ID == NEXT_FREE_ID) {
    actor->ID = ++nextID;
  } else {
    nextID = std::max(nextID, actor->ID);
  }
  live.insert_or_assign(actor->ID, Dynamic(actor));

  actor->internalUpdate(0, false);
  actor->updateDrawingMatrix();

  if (actorType->ID != -1) listIn(actorsOfType, actorType->ID).asArray().items.push_back(Dynamic(actor));
  behavior::Script::s.lastCreatedActor = actor;
  return actor;
}

namespace {

// The created listeners of the actor's type, then of its group.
void tellCreated(Engine& engine, const ActorPtr& actor) {
  const Dynamic typeList = listUnder(engine.listeners.whenTypeGroupCreatedListeners, actor->identity.type);
  const Dynamic groupList = listUnder(engine.listeners.whenTypeGroupCreatedListeners, actor->getGroup());
  if (!typeList.isNull()) event::EngineListeners::invokeListeners(typeList, Dynamic(actor));
  if (!groupList.isNull()) event::EngineListeners::invokeListeners(groupList, Dynamic(actor));
}

}  // namespace

ActorPtr EngineActors::createActorOfType(const ActorTypePtr& type, double x, double y, int32_t layerID) {
  if (!type) {
    runtime::trace(Dynamic("Tried to create actor with null or invalid type."));
    return nullptr;
  }
  auto instance =
      std::make_shared<models::scene::ActorInstance>(NEXT_FREE_ID, runtime::floorToInt(x), runtime::floorToInt(y), 1.0,
                                                     1.0, layerID, 0, type->groupID, type->ID, Dynamic(), false);
  // The instance finds a game type again by its ID; a type made at run
  // time is not among the game's resources, and is the one meant anyway.
  instance->actorType = type;
  ActorPtr actor = createActor(instance);
  actor->initScripts();
  tellCreated(engine_, actor);
  return actor;
}

// ---- pools

ActorPtr EngineActors::getRecycledActorOfTypeOnLayer(const ActorTypePtr& type, double x, double y, int32_t layerID) {
  if (!type) return createActorOfType(type, x, y, layerID);
  const Dynamic pool = listIn(recycledActorsOfType, type->ID);
  ActorPtr a;
  if (pool.isArray())
    for (const auto& v : pool.asArray().items)
      if (auto candidate = v.isObject() ? v.as<Actor>() : nullptr; candidate && candidate->recycled) {
        a = candidate;
        break;
      }
  if (!a) return createActorOfType(type, x, y, layerID);

  a->identity.createTime = kit::Lib::getTimer();
  if (!allActors.isIntMap()) allActors = Dynamic::intMap();
  allActors.asIntMap().items.insert_or_assign(a->ID, Dynamic(a));
  a->core.dead = a->core.dying = a->recycled = a->flags.killLeaveScreen = false;
  // Recycled while the game was paused, it missed the unpausing: it starts
  // again as a new actor would, running.
  if (a->core.paused) a->unpause();
  a->switchToDefaultAnimation();
  a->enableAllBehaviors();
  if (a->core.physicsMode == Actor::NORMAL_PHYSICS && a->core.body) {
    a->core.body->setAlwaysActive(false);
    a->core.body->setEnabled(true);
    a->core.body->setAwake(true);
  }
  a->scripting.registry = Dynamic::stringMap();
  a->enableActorDrawing();
  a->setXY(x, y, false, true);
  if (a->core.physicsMode == Actor::NORMAL_PHYSICS) {
    a->colX = x;
    a->colY = y;
  }
  a->setAngle(0, false);
  a->setIgnoreGravity(a->flags.defaultGravity);
  a->alpha = 1.0;
  a->core.realScaleX = a->core.realScaleY = 1.0;
  if (a->bodyState.bodyDef) a->motion.continuousCollision = a->bodyState.bodyDef->def.bullet;
  a->updateTweenProperties();
  a->updateDrawingMatrix(true);
  engine_.layerStack.moveActorToLayer(*a, engine_.layerStack.getLayerById(layerID));
  a->initScripts();
  tellCreated(engine_, a);
  return a;
}

ActorPtr EngineActors::getRecycledActorOfType(const ActorTypePtr& type, double x, double y, int32_t layerOrder) {
  const std::shared_ptr<models::scene::Layer> layer = engine_.layerStack.getLayerByOrder(layerOrder);
  ActorPtr a = getRecycledActorOfTypeOnLayer(type, x, y, layer ? layer->ID : -1);
  if (a && settings::EngineSettings::s.paused) {
    a->updateDrawingMatrix();
    a->pause();
  }
  return a;
}

void EngineActors::recycleActor(const ActorPtr& a) {
  if (!a || a->recycled) return;
  // Both lists before any listener runs: a listener may change the group.
  const Dynamic typeList = listUnder(engine_.listeners.whenTypeGroupDiesListeners, a->identity.type);
  const Dynamic groupList = listUnder(engine_.listeners.whenTypeGroupDiesListeners, a->getGroup());
  event::EngineListeners::invokeListeners(a->listeners.whenKilledListeners);
  if (!typeList.isNull()) event::EngineListeners::invokeListeners(typeList, Dynamic(a));
  if (!groupList.isNull()) event::EngineListeners::invokeListeners(groupList, Dynamic(a));
  // A listener may have recycled or removed it already.
  if (a->recycled || a->core.destroyed) return;

  if (a->core.isHUD) a->unanchorFromScreen();
  if (a->core.alwaysSimulate) a->makeSometimesSimulate(false);
  a->motion.firstMove = false;
  a->setXY(PARKED, PARKED, false, true);
  a->colX = a->colY = PARKED;
  a->recycled = true;
  a->flags.killLeaveScreen = false;
  a->screen.lastScreenState = a->screen.lastSceneState = false;
  a->cancelTweens();
  a->clearFilters();
  a->resetBlendMode();
  a->fadeTo(1, 0.01, Dynamic());
  a->core.realScaleX = a->core.realScaleY = 1;
  a->switchToDefaultAnimation();
  a->disableActorDrawing();
  a->removeAttachedImages();
  const bool withBody = a->core.physicsMode == Actor::NORMAL_PHYSICS && a->core.body;
  if (withBody)
    if (physics::B2World* w = a->core.body->world()) w->endContacts(*a->core.body);
  a->removeAllListeners();
  a->resetListeners();
  engine_.layerStack.removeActorFromLayer(*a, a->identity.layer);
  if (withBody) {
    // Disabled and asleep, it leaves the step and the contacts; always
    // active keeps the world's screen rules from enabling it again should
    // the view ever pass its parking place.
    a->core.body->setAlwaysActive(true);
    a->core.body->setEnabled(false);
    a->core.body->setAwake(false);
    if (b2Body* b = a->core.body->body())
      b->SetBullet(a->identity.type && a->identity.type->bodyDef ? a->identity.type->bodyDef->def.bullet : false);
  }
  a->core.xSpeed = a->core.ySpeed = a->core.rSpeed = 0;
  a->motion.continuousCollision = false;

  if (engine_.mainLoop.tasks.isArray()) {
    // One by one from the end, so that a task walk in progress keeps its place.
    const auto& items = engine_.mainLoop.tasks.asArray().items;
    for (size_t i = items.size(); i-- > 0;) {
      const Dynamic& task = items[i];
      if ((task.isObject() || task.isStringMap()) && sameObject(task.get("actor"), a.get()))
        engine_.mainLoop.eraseTaskAt(i);
    }
  }
  if (allActors.isIntMap()) {
    auto& live = allActors.asIntMap().items;
    if (auto found = live.find(a->ID); found != live.end() && sameObject(found->second, a.get())) live.erase(found);
  }
}

void EngineActors::removeActor(const ActorPtr& a) {
  if (!a) return;
  if (allActors.isIntMap()) {
    auto& live = allActors.asIntMap().items;
    if (auto found = live.find(a->ID); found != live.end() && sameObject(found->second, a.get())) live.erase(found);
  }
  engine_.layerStack.removeActorFromLayer(*a, a->identity.layer);
  a->destroy();
  if (a->identity.type && a->core.typeID != -1) {
    if (actorsOfType.isIntMap())
      if (auto found = actorsOfType.asIntMap().items.find(a->core.typeID); found != actorsOfType.asIntMap().items.end())
        removeFirst(found->second, a.get());
    // Out of the pool too: a destroyed actor is never handed out again, and
    // the pool no longer keeps it alive for the rest of the scene.
    if (recycledActorsOfType.isIntMap())
      if (auto found = recycledActorsOfType.asIntMap().items.find(a->core.typeID);
          found != recycledActorsOfType.asIntMap().items.end())
        removeFirst(found->second, a.get());
  }
}

void EngineActors::optimizePool() {
  if (!recycledActorsOfType.isIntMap()) return;
  std::vector<ActorPtr> parked;
  for (const auto& [id, list] : recycledActorsOfType.asIntMap().items)
    if (list.isArray())
      for (const auto& v : list.asArray().items)
        if (auto a = v.isObject() ? v.as<Actor>() : nullptr; a && a->recycled) parked.push_back(a);
  // removeActor takes each out of its pool.
  for (const auto& a : parked) removeActor(a);
}

}  // namespace quorvel::engine
