// The script API's operations on actors, regions and groups: creating,
// finding and recycling actors, looking up actor types and collision
// groups, making and asking regions, and continuous collision for fast
// actors. Most forward to the engine; the layer order constants are turned
// into the current scene's layers here, the one place all three creators
// meet.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::behavior {

using models::Actor;
using models::Region;
using models::actor::ActorType;
using models::actor::Collision;
using runtime::Dynamic;

namespace {

// The library's world of the scene, or null (no physics, no scene).
b2World* libraryWorld(engine::Engine& e) { return e.world ? &e.world->world() : nullptr; }

b2Body* libraryBody(const Actor& actor) { return actor.body ? actor.body->body() : nullptr; }

bool anyBullet(engine::Engine& e) {
  for (const auto& actor : engine::EngineActors::ActorWalk(e))
    if (b2Body* body = actor ? libraryBody(*actor) : nullptr; body && body->IsBullet()) return true;
  return false;
}

}  // namespace

// ---- actors and actor types

Script::ActorArg Script::createActor(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  auto e = engine();
  // The engine places a new actor by layer ID: the order is resolved here.
  const auto layer = e->getLayerByOrder(layerConst);
  return s.lastCreatedActor = e->createActorOfType(type, x, y, layer ? layer->ID : -1);
}

Script::ActorArg Script::createRecycledActor(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  return s.lastCreatedActor = engine()->getRecycledActorOfType(type, x, y, layerConst);
}

Script::ActorArg Script::createRecycledActorOnLayer(const ActorTypeArg& type, double x, double y,
                                                    const std::shared_ptr<models::scene::layers::RegularLayer>& layer) {
  if (!layer) runtime::throwText("createRecycledActorOnLayer: no layer given");
  return s.lastCreatedActor = engine()->getRecycledActorOfTypeOnLayer(type, x, y, layer->ID);
}

void Script::createActorInNextScene(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  // The engine keeps the order and resolves it against the next scene's layers.
  engine()->createActorInNextScene(type, x, y, layerConst);
}

void Script::recycleActor(const ActorArg& actor) { engine()->recycleActor(actor); }

Script::ActorArg Script::getActor(int32_t actorID) {
  auto e = s.engine.lock();
  return e ? e->getActor(actorID) : nullptr;
}

Script::ActorArg Script::getLastCreatedActor() { return s.lastCreatedActor; }

Script::ActorArg Script::getCamera() {
  auto e = s.engine.lock();
  return e ? e->camera : nullptr;
}

Script::ActorTypeArg Script::getActorType(int32_t actorTypeID) {
  return std::dynamic_pointer_cast<ActorType>(io::Data::get()->resources.get(actorTypeID));
}

Script::ActorTypeArg Script::getActorTypeByName(const std::string& typeName) {
  return std::dynamic_pointer_cast<ActorType>(io::Data::get()->resourceMap.get(typeName));
}

Dynamic Script::getAllActorTypes() {
  std::vector<Dynamic> types;
  for (const auto& type : io::Data::get()->getAllActorTypes()) types.emplace_back(type);
  return Dynamic::array(std::move(types));
}

Dynamic Script::getActorsOfType(const ActorTypeArg& type) {
  auto e = s.engine.lock();
  return e ? e->getActorsOfType(type) : Dynamic::array();
}

// ---- groups

Script::GroupPtr Script::getActorGroup(int32_t groupID) {
  auto e = s.engine.lock();
  return e ? e->getGroup(groupID, nullptr) : nullptr;
}

Script::GroupPtr Script::getGroupByName(const std::string& groupName) {
  auto e = s.engine.lock();
  return e ? e->getGroupByName(groupName) : nullptr;
}

Script::GroupPtr Script::internalGetGroup(const Dynamic& actor, const physics::B2Fixture* shape,
                                          const Dynamic& collision) {
  auto e = s.engine.lock();
  if (settings::EngineSettings::s.NO_PHYSICS) {
    const auto record = collision.as<Collision>();
    if (!record) runtime::throwNullReference();
    const bool sideA = actor.isObject() && actor.asObject() == record->actorA;
    return e ? e->getGroup(sideA ? record->groupA : record->groupB, nullptr) : nullptr;
  }
  if (!shape) {
    runtime::trace(Dynamic("internalGetGroup - Warning - null shape passed in"));
    const auto own = actor.as<Actor>();
    return own ? own->getGroup() : nullptr;
  }
  int32_t groupID = shape->groupID;
  if (groupID == engine::EngineActors::ACTORS_OWN_GROUP) {
    const auto* holder = shape->body ? dynamic_cast<const Actor*>(shape->body->actor()) : nullptr;
    if (holder)
      groupID = holder->groupID;
    else
      runtime::trace(
          Dynamic("internalGetGroup - Warning - shape inherits groupID from actor but is not attached to a body"));
  }
  return e ? e->getGroup(groupID, nullptr) : nullptr;
}

// ---- regions

Script::RegionArg Script::createBoxRegion(double x, double y, double w, double h) {
  return s.lastCreatedRegion = engine()->createBoxRegion(x, y, w, h);
}

Script::RegionArg Script::createCircularRegion(double x, double y, double r) {
  return s.lastCreatedRegion = engine()->createCircularRegion(x, y, r);
}

Script::RegionArg Script::getRegion(int32_t regionID) {
  auto e = s.engine.lock();
  return e ? e->getRegion(regionID) : nullptr;
}

Script::RegionArg Script::getLastCreatedRegion() { return s.lastCreatedRegion; }

Dynamic Script::getAllRegions() {
  std::vector<Dynamic> regions;
  auto e = s.engine.lock();
  if (e && e->regions.isIntMap())
    for (const auto& [id, value] : e->regions.asIntMap().items)
      if (value.isObject() && std::dynamic_pointer_cast<Region>(value.asObject())) regions.push_back(value);
  return Dynamic::array(std::move(regions));
}

void Script::removeRegion(int32_t regionID) {
  if (auto e = s.engine.lock()) e->removeRegion(regionID);
}

bool Script::isInRegion(const ActorArg& actor, const RegionArg& region) {
  auto e = s.engine.lock();
  return e && e->isInRegion(actor, region);
}

Dynamic Script::getActorsInRegion(const RegionArg& region) {
  std::vector<Dynamic> actors;
  auto e = s.engine.lock();
  if (e && region) {
    const Dynamic contained = region->getContainedActors();
    if (contained.isIntMap())
      for (const auto& [id, value] : contained.asIntMap().items) actors.emplace_back(e->getActor(id));
  }
  return Dynamic::array(std::move(actors));
}

// ---- continuous collision

void Script::makeActorNotPassThroughTerrain(const ActorArg& actor) {
  if (!settings::EngineSettings::s.NO_PHYSICS) {
    auto e = s.engine.lock();
    if (b2World* world = e ? libraryWorld(*e) : nullptr) world->SetContinuousPhysics(true);
    if (actor && actor->physicsMode == Actor::NORMAL_PHYSICS)
      if (b2Body* body = libraryBody(*actor)) body->SetBullet(true);
    return;
  }
  if (actor && actor->physicsMode == Actor::SIMPLE_PHYSICS) actor->continuousCollision = true;
}

void Script::makeActorPassThroughTerrain(const ActorArg& actor) {
  if (settings::EngineSettings::s.NO_PHYSICS) {
    if (actor && actor->physicsMode == Actor::SIMPLE_PHYSICS) actor->continuousCollision = false;
    return;
  }
  if (!actor || actor->physicsMode != Actor::NORMAL_PHYSICS) return;
  if (b2Body* body = libraryBody(*actor)) body->SetBullet(false);
  // The world's flag is shared: it stays on while any actor's body is
  // still a bullet.
  auto e = s.engine.lock();
  if (b2World* world = e ? libraryWorld(*e) : nullptr; world && !anyBullet(*e)) world->SetContinuousPhysics(false);
}

void Script::describeActors(runtime::ClassBuilder<Script>& c) {
  c.staticProperty("FRONT", [] { return FRONT; })
      .staticProperty("MIDDLE", [] { return MIDDLE; })
      .staticProperty("BACK", [] { return BACK; })
      .staticMethod("createActor", &Script::createActor)
      .staticMethod("createRecycledActor", &Script::createRecycledActor)
      .staticMethod("createRecycledActorOnLayer", &Script::createRecycledActorOnLayer)
      .staticMethod("createActorInNextScene", &Script::createActorInNextScene)
      .staticMethod("recycleActor", &Script::recycleActor)
      .staticMethod("getActor", &Script::getActor)
      .staticMethod("getLastCreatedActor", &Script::getLastCreatedActor)
      .staticMethod("getCamera", &Script::getCamera)
      .staticMethod("getActorType", &Script::getActorType)
      .staticMethod("getActorTypeByName", &Script::getActorTypeByName)
      .staticMethod("getAllActorTypes", &Script::getAllActorTypes)
      .staticMethod("getActorsOfType", &Script::getActorsOfType)
      .staticMethod("getActorGroup", &Script::getActorGroup)
      .staticMethod("getGroupByName", &Script::getGroupByName)
      // A fixture is no script value: by name the shape always arrives as
      // none, so the group comes from the record or the actor.
      // TODO(fixture values): pass the shape once collision records hand
      // scripts a fixture value (Collision.thisShape reads as null by name).
      .rawMethod("internalGetGroup",
                 [](Script& self, runtime::Args a) {
                   return self.internalGetGroup(runtime::argAt<Dynamic>(a, 0), nullptr,
                                                runtime::argAt<Dynamic>(a, 2));
                 })
      .staticMethod("createBoxRegion", &Script::createBoxRegion)
      .staticMethod("createCircularRegion", &Script::createCircularRegion)
      .staticMethod("getRegion", &Script::getRegion)
      .staticMethod("getLastCreatedRegion", &Script::getLastCreatedRegion)
      .staticMethod("getAllRegions", &Script::getAllRegions)
      .staticMethod("removeRegion", &Script::removeRegion)
      .staticMethod("isInRegion", &Script::isInRegion)
      .staticMethod("getActorsInRegion", &Script::getActorsInRegion)
      .staticMethod("makeActorNotPassThroughTerrain", &Script::makeActorNotPassThroughTerrain)
      .staticMethod("makeActorPassThroughTerrain", &Script::makeActorPassThroughTerrain);
}

}  // namespace quorvel::behavior
