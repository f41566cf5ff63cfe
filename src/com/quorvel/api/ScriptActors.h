// ScriptActors: the script API's operations on actors, actor types, regions and
// groups (ScriptActors.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace quorvel::models {
class Actor;
class Region;
}  // namespace quorvel::models
namespace quorvel::models::actor {
class ActorType;
class Group;
}  // namespace quorvel::models::actor
namespace quorvel::models::scene::layers {
class RegularLayer;
}  // namespace quorvel::models::scene::layers

namespace quorvel::api {

struct ScriptActors {
  using ActorArg = std::shared_ptr<models::Actor>;
  using RegionArg = std::shared_ptr<models::Region>;
  using ActorTypeArg = std::shared_ptr<models::actor::ActorType>;
  using GroupPtr = std::shared_ptr<models::actor::Group>;
  // Layer order constants: the scene's top, middle and bottom layer. Any
  // other value means the top layer, after a trace.
  static constexpr int32_t FRONT = 0;
  static constexpr int32_t MIDDLE = 1;
  static constexpr int32_t BACK = 2;
  // An actor of the type at (x, y) on the layer of that order, its scripts
  // started; null (traced) for a null type. Kept as lastCreatedActor.
  static ActorArg createActor(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  // The same, reusing a recycled actor of the type when its pool has one;
  // paused at once when the engine is paused and the type is pausable.
  static ActorArg createRecycledActor(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  // On that very layer; a null layer is a text error.
  static ActorArg createRecycledActorOnLayer(const ActorTypeArg& type, double x, double y,
                                             const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
  // Queued: made when the next scene loads, on that scene's layer of the
  // order. lastCreatedActor is left alone until then.
  static void createActorInNextScene(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  static void recycleActor(const ActorArg& actor);
  static ActorArg getActor(int32_t actorID);
  static ActorArg getLastCreatedActor();
  static ActorArg getCamera();
  // Null when the game has no resource of that ID or name, or it is not an
  // actor type.
  static ActorTypeArg getActorType(int32_t actorTypeID);
  static ActorTypeArg getActorTypeByName(const std::string& typeName);
  // Arrays of ActorType and of Actor.
  static runtime::Dynamic getAllActorTypes();
  static runtime::Dynamic getActorsOfType(const ActorTypeArg& type);
  static GroupPtr getActorGroup(int32_t groupID);
  static GroupPtr getGroupByName(const std::string& groupName);
  // Top-left corner (x, y) in pixels. Kept as lastCreatedRegion.
  static RegionArg createBoxRegion(double x, double y, double w, double h);
  static RegionArg createCircularRegion(double x, double y, double r);
  static RegionArg getRegion(int32_t regionID);
  static RegionArg getLastCreatedRegion();
  // A new array of the scene's regions, in the table's order.
  static runtime::Dynamic getAllRegions();
  static void removeRegion(int32_t regionID);
  static bool isInRegion(const ActorArg& actor, const RegionArg& region);
  // The actors the region holds, in its table's order; null for an actor
  // that is gone.
  static runtime::Dynamic getActorsInRegion(const RegionArg& region);
  // Continuous collision for a fast actor, so it cannot tunnel through
  // terrain: the world's flag and the body's bullet mark with physics, the
  // actor's own flag under simple physics. Undoing it turns the world's
  // flag off once no actor's body is a bullet.
  static void makeActorNotPassThroughTerrain(const ActorArg& actor);
  static void makeActorPassThroughTerrain(const ActorArg& actor);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
