// The script API's operations on actors, regions and groups: creating,
// finding and recycling actors, looking up actor types and collision
// groups, making and asking regions, and continuous collision for fast
// actors. Most forward to the engine; the layer order constants are turned
// into the current scene's layers here, the one place all three creators
// meet.
#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::api {

using behavior::Script;

using models::Actor;
using models::Region;
using models::actor::ActorType;
using runtime::Dynamic;

namespace {

// The library's world of the scene, or null (no physics, no scene).
b2World* libraryWorld(engine::Engine& e) { return e.physics.world ? &e.physics.world->world() : nullptr; }

// Walks the engine's actors and stops at the first bullet. Empty entries and actors without a
// library body are passed over.
bool anyBullet(engine::Engine& e) {
  for (const auto& actor : engine::EngineActors::ActorWalk(e.actors))
    if (b2Body* body = actor ? actor->libraryBody() : nullptr; body && body->IsBullet()) return true;
  return false;
}

}  // namespace

// ---- actors and actor types

Script::ActorArg ScriptActors::createActor(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  // The creating operations get the engine through Script::engine(), while the lookups below lock
  // the weak reference themselves and give null or an empty result when no engine is there.
  auto e = Script::engine();
  // The engine places a new actor by layer ID: the order is resolved here.
  const auto layer = e->layerStack.getLayerByOrder(layerConst);
  // A layer order that the current scene does not have is passed on as layer ID -1. The new actor
  // is also remembered for getLastCreatedActor.
  return Script::s.lastCreatedActor = e->actors.createActorOfType(type, x, y, layer ? layer->ID : -1);
}

Script::ActorArg ScriptActors::createRecycledActor(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  return Script::s.lastCreatedActor = Script::engine()->actors.getRecycledActorOfType(type, x, y, layerConst);
}

// Takes a layer object instead of an order, so its ID goes to the engine directly and no lookup by
// order is needed.
Script::ActorArg ScriptActors::createRecycledActorOnLayer(
    const ActorTypeArg& type, double x, double y, const std::shared_ptr<models::scene::layers::RegularLayer>& layer) {
  // The layer's ID is read in the next step, so a missing layer is reported by name here instead
  // of being dereferenced.
  if (!layer) runtime::throwText("createRecycledActorOnLayer: no layer given");
  return Script::s.lastCreatedActor = Script::engine()->actors.getRecycledActorOfTypeOnLayer(type, x, y, layer->ID);
}

// Returns nothing and leaves the last created actor as it was, since the request is only handed to
// the scene switch.
void ScriptActors::createActorInNextScene(const ActorTypeArg& type, double x, double y, int32_t layerConst) {
  // The engine keeps the order and resolves it against the next scene's layers.
  Script::engine()->scenes.createActorInNextScene(type, x, y, layerConst);
}

void ScriptActors::recycleActor(const ActorArg& actor) { Script::engine()->actors.recycleActor(actor); }

Script::ActorArg ScriptActors::getActor(int32_t actorID) {
  auto e = Script::s.engine.lock();
  return e ? e->actors.getActor(actorID) : nullptr;
}

// The three creators above that return an actor each overwrite this value, whether the actor was
// made new or recycled.
Script::ActorArg ScriptActors::getLastCreatedActor() { return Script::s.lastCreatedActor; }

Script::ActorArg ScriptActors::getCamera() {
  auto e = Script::s.engine.lock();
  return e ? e->scenes.camera : nullptr;
}

// Resources of several kinds share one table, so an ID that belongs to something other than an
// actor type gives null, as does an unknown one.
ScriptActors::ActorTypeArg ScriptActors::getActorType(int32_t actorTypeID) {
  return std::dynamic_pointer_cast<ActorType>(io::Data::get()->resources.get(actorTypeID));
}

// The same cast as in getActorType, but looked up by name: a name held by another kind of resource
// gives null.
ScriptActors::ActorTypeArg ScriptActors::getActorTypeByName(const std::string& typeName) {
  return std::dynamic_pointer_cast<ActorType>(io::Data::get()->resourceMap.get(typeName));
}

// Builds a new array on each call, so a script may change the list without touching the engine's
// data.
Dynamic ScriptActors::getAllActorTypes() {
  std::vector<Dynamic> types;
  for (const auto& type : io::Data::get()->getAllActorTypes()) types.emplace_back(type);
  return Dynamic::array(std::move(types));
}

Dynamic ScriptActors::getActorsOfType(const ActorTypeArg& type) {
  auto e = Script::s.engine.lock();
  // Without an engine the result is an empty array, not null, so a script can loop over it without
  // a test.
  return e ? e->actors.getActorsOfType(type) : Dynamic::array();
}

// ---- groups

ScriptActors::GroupPtr ScriptActors::getActorGroup(int32_t groupID) {
  auto e = Script::s.engine.lock();
  return e ? e->actors.getGroup(groupID, nullptr) : nullptr;
}

ScriptActors::GroupPtr ScriptActors::getGroupByName(const std::string& groupName) {
  auto e = Script::s.engine.lock();
  return e ? e->actors.getGroupByName(groupName) : nullptr;
}

// ---- regions

Script::RegionArg ScriptActors::createBoxRegion(double x, double y, double w, double h) {
  // Both region creators store their result in the same place, so getLastCreatedRegion gives the
  // later of a box and a circle.
  return Script::s.lastCreatedRegion = Script::engine()->physics.createBoxRegion(x, y, w, h);
}

Script::RegionArg ScriptActors::createCircularRegion(double x, double y, double r) {
  return Script::s.lastCreatedRegion = Script::engine()->physics.createCircularRegion(x, y, r);
}

Script::RegionArg ScriptActors::getRegion(int32_t regionID) {
  auto e = Script::s.engine.lock();
  return e ? e->physics.getRegion(regionID) : nullptr;
}

Script::RegionArg ScriptActors::getLastCreatedRegion() { return Script::s.lastCreatedRegion; }

Dynamic ScriptActors::getAllRegions() {
  std::vector<Dynamic> regions;
  auto e = Script::s.engine.lock();
  // The region table is a dynamic value, so its form is tested before it is read as a map. Entries
  // that are not regions are left out, and the IDs are dropped from the result.
  if (e && e->physics.regions.isIntMap())
    for (const auto& [id, value] : e->physics.regions.asIntMap().items)
      if (value.isObject() && std::dynamic_pointer_cast<Region>(value.asObject())) regions.push_back(value);
  return Dynamic::array(std::move(regions));
}

// Without an engine there is nothing to remove, and the call does nothing.
void ScriptActors::removeRegion(int32_t regionID) {
  if (auto e = Script::s.engine.lock()) e->physics.removeRegion(regionID);
}

// Answers false without an engine; otherwise the physics part decides.
bool ScriptActors::isInRegion(const ActorArg& actor, const RegionArg& region) {
  auto e = Script::s.engine.lock();
  return e && e->physics.isInRegion(actor, region);
}

Dynamic ScriptActors::getActorsInRegion(const RegionArg& region) {
  std::vector<Dynamic> actors;
  auto e = Script::s.engine.lock();
  if (e && region) {
    // Only the keys of this map are used: they are actor IDs, and each is looked up again through
    // the engine. A null region or a missing engine gives an empty array.
    const Dynamic contained = region->getContainedActors();
    if (contained.isIntMap())
      for (const auto& [id, value] : contained.asIntMap().items) actors.emplace_back(e->actors.getActor(id));
  }
  return Dynamic::array(std::move(actors));
}

// ---- continuous collision

void ScriptActors::makeActorNotPassThroughTerrain(const ActorArg& actor) {
  // There are two separate ways: with the physics library, the world's flag and the body's bullet
  // flag are set; under NO_PHYSICS, only the actor's own motion flag is.
  if (!settings::EngineSettings::s.NO_PHYSICS) {
    auto e = Script::s.engine.lock();
    // The world's flag is turned on before the actor is looked at, so it goes on even for a null
    // actor or one that is not under normal physics. Box2D needs it on for a bullet body to be
    // treated as one.
    if (b2World* world = e ? libraryWorld(*e) : nullptr) world->SetContinuousPhysics(true);
    if (actor && actor->core.physicsMode == Actor::NORMAL_PHYSICS)
      if (b2Body* body = actor->libraryBody()) body->SetBullet(true);
    return;
  }
  // Actors in any other physics mode are left unchanged.
  if (actor && actor->core.physicsMode == Actor::SIMPLE_PHYSICS) actor->motion.continuousCollision = true;
}

// Undoes makeActorNotPassThroughTerrain by the same two ways. For a null actor or one in another
// physics mode it returns early and leaves the world's flag alone.
void ScriptActors::makeActorPassThroughTerrain(const ActorArg& actor) {
  if (settings::EngineSettings::s.NO_PHYSICS) {
    if (actor && actor->core.physicsMode == Actor::SIMPLE_PHYSICS) actor->motion.continuousCollision = false;
    return;
  }
  if (!actor || actor->core.physicsMode != Actor::NORMAL_PHYSICS) return;
  // This body's flag is cleared before anyBullet runs, as the actor would otherwise count itself
  // and keep the world's flag on.
  if (b2Body* body = actor->libraryBody()) body->SetBullet(false);
  // The world's flag is shared: it stays on while any actor's body is
  // still a bullet.
  auto e = Script::s.engine.lock();
  // With two bullet actors, releasing the first leaves the world's flag on because the second is
  // still found; releasing the second turns it off.
  if (b2World* world = e ? libraryWorld(*e) : nullptr; world && !anyBullet(*e)) world->SetContinuousPhysics(false);
}

// Registers the operations on the Script class, so scripts reach them by name there. The layer
// constants are registered as properties with a getter only.
void ScriptActors::describe(runtime::ClassBuilder<Script>& c) {
  c.staticProperty("FRONT", [] { return FRONT; })
      .staticProperty("MIDDLE", [] { return MIDDLE; })
      .staticProperty("BACK", [] { return BACK; })
      .staticMethod("createActor", &ScriptActors::createActor)
      .staticMethod("createRecycledActor", &ScriptActors::createRecycledActor)
      .staticMethod("createRecycledActorOnLayer", &ScriptActors::createRecycledActorOnLayer)
      .staticMethod("createActorInNextScene", &ScriptActors::createActorInNextScene)
      .staticMethod("recycleActor", &ScriptActors::recycleActor)
      .staticMethod("getActor", &ScriptActors::getActor)
      .staticMethod("getLastCreatedActor", &ScriptActors::getLastCreatedActor)
      .staticMethod("getCamera", &ScriptActors::getCamera)
      .staticMethod("getActorType", &ScriptActors::getActorType)
      .staticMethod("getActorTypeByName", &ScriptActors::getActorTypeByName)
      .staticMethod("getAllActorTypes", &ScriptActors::getAllActorTypes)
      .staticMethod("getActorsOfType", &ScriptActors::getActorsOfType)
      .staticMethod("getActorGroup", &ScriptActors::getActorGroup)
      .staticMethod("getGroupByName", &ScriptActors::getGroupByName)
      // The shape is a fixture (a collision record's thisShape or
      // otherShape) or null.
      .rawMethod("internalGetGroup",
                 [](Script& self, runtime::Args a) {
                   // The arguments are read by position: the shape is the second. The local
                   // pointer holds the fixture during the call, since internalGetGroup receives
                   // only a raw pointer.
                   const auto shape = runtime::argAt<Dynamic>(a, 1).as<physics::B2Fixture>();
                   return self.internalGetGroup(runtime::argAt<Dynamic>(a, 0), shape.get(),
                                                runtime::argAt<Dynamic>(a, 2));
                 })
      .staticMethod("createBoxRegion", &ScriptActors::createBoxRegion)
      .staticMethod("createCircularRegion", &ScriptActors::createCircularRegion)
      .staticMethod("getRegion", &ScriptActors::getRegion)
      .staticMethod("getLastCreatedRegion", &ScriptActors::getLastCreatedRegion)
      .staticMethod("getAllRegions", &ScriptActors::getAllRegions)
      .staticMethod("removeRegion", &ScriptActors::removeRegion)
      .staticMethod("isInRegion", &ScriptActors::isInRegion)
      .staticMethod("getActorsInRegion", &ScriptActors::getActorsInRegion)
      .staticMethod("makeActorNotPassThroughTerrain", &ScriptActors::makeActorNotPassThroughTerrain)
      .staticMethod("makeActorPassThroughTerrain", &ScriptActors::makeActorPassThroughTerrain);
}

}  // namespace quorvel::api
