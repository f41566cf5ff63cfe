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
// The operations are the engine's, in EngineActors.cpp.
//
// Depends on: runtime. Does not: step the actors (the loop does) or build
// the tables at scene load (scene loading calls newActorTables).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/engine/EnginePart.h"
#include "runtime/Dynamic.h"

namespace quorvel::models {
class Actor;
}

namespace quorvel::engine {

struct EngineActors {
  // The ID a placed actor carries to ask for the next free one.
  static constexpr int32_t NEXT_FREE_ID = 100000000;
  // The group ID getGroup reads as "the given actor's group".
  static constexpr int32_t ACTORS_OWN_GROUP = -1000;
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

 private:
  std::vector<std::shared_ptr<models::Actor>> walkScratch_;
};

}  // namespace quorvel::engine
