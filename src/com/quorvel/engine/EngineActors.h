// EngineActors: the registry of the scene's actors — every live actor by
// ID, the actors of each actor type, the pools of each type from which
// recycled actors are reused, the ID counter, and the run-time groups by
// ID and by name.
//
// Lifecycle of an actor of a type, as the registry sees it: live (in
// allActors, actorsOfType and its pool), recycled (out of allActors, still
// in actorsOfType and its pool, parked, its body disabled), live again with
// the same ID, or removed (out of every table, destroyed). IDs are never
// reused within a scene: nextID only grows.
//
// The engine holds the registry as `actors`; its operations are in
// EngineActors.cpp.
//
// Depends on: runtime, the actors' seam (for its group ID). Does not: step
// the actors (the loop does) or build the tables at scene load (scene
// loading calls newActorTables).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/engine/EnginePart.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "runtime/Dynamic.h"

namespace quorvel::models {
class Actor;
}
namespace quorvel::models::scene {
class ActorInstance;
}
namespace quorvel::models::actor {
class ActorType;
class Group;
}  // namespace quorvel::models::actor

namespace quorvel::engine {

class EngineActors {
 public:
  explicit EngineActors(Engine& engine) : engine_(engine) {}
  EngineActors(const EngineActors&) = delete;
  EngineActors& operator=(const EngineActors&) = delete;

  // The ID a placed actor carries to ask for the next free one.
  static constexpr int32_t NEXT_FREE_ID = 100000000;
  // The group ID getGroup reads as "the given actor's group", as the
  // actors' seam reads it.
  static constexpr int32_t ACTORS_OWN_GROUP = models::ActorEngine::ACTORS_OWN_GROUP;
  // The Actors group, the answer for a group name no group has.
  static constexpr int32_t ACTORS_GROUP = 3;
  static constexpr int32_t REGIONS_GROUP = -2;

  // Actor ID to live actor, in creation order; a recycled actor is not in it.
  runtime::Dynamic allActors = runtime::Dynamic::intMap();
  // The largest actor ID handed out or seen in this scene.
  int32_t nextID = 0;
  // Actor type ID to the type's actors not yet removed, recycled ones
  // included; scripts get these arrays themselves, not copies.
  runtime::Dynamic actorsOfType = runtime::Dynamic::intMap();
  // Actor type ID to the type's pool: every actor of the type made in this
  // scene and not removed, live or recycled, in creation order.
  runtime::Dynamic recycledActorsOfType = runtime::Dynamic::intMap();
  // Group ID to Group, and group name to the same Group.
  runtime::Dynamic groups = runtime::Dynamic::intMap();
  runtime::Dynamic reverseGroups = runtime::Dynamic::stringMap();

  // The live actors in table order, into a vector kept for reuse so that
  // the per-step walks allocate nothing; the walks tolerate actors that
  // come and go meanwhile. A walk started inside another one gets a vector
  // of its own.
  class ActorWalk {
   public:
    explicit ActorWalk(EngineActors& registry);
    ~ActorWalk();
    ActorWalk(const ActorWalk&) = delete;
    ActorWalk& operator=(const ActorWalk&) = delete;
    auto begin() const { return actors_.begin(); }
    auto end() const { return actors_.end(); }

   private:
    EngineActors& registry_;
    std::vector<std::shared_ptr<models::Actor>> actors_;
  };

  // Registers the registry's tables by name on the engine's class.
  static void describe(EngineClassBuilder& c);

  // ---- actor registry and pools (EngineActors.cpp)
  // The live actor of that ID; null when there is none.
  std::shared_ptr<models::Actor> getActor(int32_t id);
  // Creates and registers a placed actor; its scripts are not started. An
  // instance without an actor type, or whose type names a sprite resource
  // that is not a sprite, is a text error and registers nothing.
  std::shared_ptr<models::Actor> createActor(const std::shared_ptr<models::scene::ActorInstance>& instance);
  // Creates an actor of the type at (x, y), floored, on the layer, starts its
  // scripts and tells the created listeners; null (traced) for a null type.
  std::shared_ptr<models::Actor> createActorOfType(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                                   double y, int32_t layerID);
  // The first recycled actor of the type's pool, revived at (x, y) on the
  // layer with its state reset; a new actor when the pool has none.
  std::shared_ptr<models::Actor> getRecycledActorOfTypeOnLayer(const std::shared_ptr<models::actor::ActorType>& type,
                                                               double x, double y, int32_t layerID);
  // The same on the layer of an order constant (0 front, 1 middle, 2 back),
  // paused when the engine is.
  std::shared_ptr<models::Actor> getRecycledActorOfType(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                                        double y, int32_t layerOrder);
  // The type's pool list itself; null when the type has none.
  runtime::Dynamic getRecycledActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
  // Parks a live actor in its pool: off its layer, far away, listeners
  // dropped, body disabled. Nothing for null or an actor already recycled.
  void recycleActor(const std::shared_ptr<models::Actor>& actor);
  // Removes an actor from every table and destroys it.
  void removeActor(const std::shared_ptr<models::Actor>& actor);
  // Removes and destroys every recycled actor of every pool.
  void optimizePool();
  // The type's actors (recycled ones included), the stored array itself; an
  // empty array when there are none, and (traced) for a null type.
  runtime::Dynamic getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
  // The run-time group of that ID; null when there is none. An ID of
  // ACTORS_OWN_GROUP with an actor means that actor's group.
  std::shared_ptr<models::actor::Group> getGroup(int32_t id, models::Actor* actor = nullptr);
  // The group of that name, or the Actors group when no group has it.
  std::shared_ptr<models::actor::Group> getGroupByName(const std::string& name);
  // Steps of scene loading and clean-up: fresh, empty registry tables with
  // the game's groups and the Regions group, nextID 0; and every actor of
  // the tables destroyed, the tables dropped.
  void newActorTables();
  void dropActorTables();
  // end of actor registry and pools

 private:
  std::vector<std::shared_ptr<models::Actor>> walkScratch_;
  Engine& engine_;
};

}  // namespace quorvel::engine
