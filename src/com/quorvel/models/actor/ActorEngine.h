// ActorEngine: what an actor needs of the engine it lives in — the physics
// world, the layers and the drawing order across them, the HUD layer, the
// run-time groups, the clock, the attachment of behaviours, the table of
// all actors, and what a frame hands its actors: the screen (camera, sizes,
// padding), the pointer and the fixed step's length.
//
// Models never include Engine.h: the engine implements this seam
// (engine::EngineSeam), tests use a small implementation of their own.
// Bodies are made in the world of the current engine (`current()`),
// whatever engine the actor was given, as the rest of the engine expects.
//
// Depends on: the screen and pointer values (settings), declarations.
// Does not: own the actors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/settings/ScreenStatics.h"
#include "runtime/Dynamic.h"

namespace quorvel::physics {
class B2World;
}
namespace quorvel::models::behaviors {
class AttachedBehaviors;
}
namespace quorvel::models::scene {
class Layer;
}
namespace quorvel::models::actor {
class Collision;
class Group;
}  // namespace quorvel::models::actor

namespace quorvel::models {

class Actor;
class Region;

class ActorEngine {
 public:
  virtual ~ActorEngine() = default;

  // The engine actors are made in; null before one exists.
  static ActorEngine* current() { return current_; }
  static void setCurrent(ActorEngine* engine) { current_ = engine; }

  // Null while the engine runs without physics.
  virtual physics::B2World* world() = 0;

  // The actor layer of that ID. An unknown ID is reported (when warn is
  // set) and replaced by another layer, so the result is never null while
  // the scene has a layer.
  virtual std::shared_ptr<scene::Layer> getLayerById(int32_t id, bool warn = true) = 0;
  virtual void moveActorToLayer(Actor& actor, const std::shared_ptr<scene::Layer>& layer) = 0;
  virtual void removeActorFromLayer(Actor& actor, const std::shared_ptr<scene::Layer>& layer) = 0;
  virtual void bringToFront(Actor& actor) = 0;
  virtual void sendToBack(Actor& actor) = 0;
  virtual void bringForward(Actor& actor) = 0;
  virtual void sendBackward(Actor& actor) = 0;
  virtual std::shared_ptr<scene::Layer> hudLayer() = 0;

  // The layer moves every engine makes the same way: the HUD bookkeeping
  // (always active, the layer to go back to), the transform flag when the
  // scroll rate changes, and the actor as the last child of its new layer.
  static void placeOnLayer(Actor& actor, const std::shared_ptr<scene::Layer>& layer,
                           const std::shared_ptr<scene::Layer>& hud);
  static void takeOffLayer(Actor& actor, const std::shared_ptr<scene::Layer>& layer,
                           const std::shared_ptr<scene::Layer>& hud);

  // The group ID getGroup reads as "the given actor's group", which a
  // fixture carries to take its actor's group.
  static constexpr int32_t ACTORS_OWN_GROUP = -1000;
  // The run-time group of that ID; null when there is none. An ID of
  // ACTORS_OWN_GROUP with an actor means that actor's group.
  virtual std::shared_ptr<actor::Group> getGroup(int32_t id, Actor* actor) = 0;

  // Milliseconds since the engine started.
  virtual double clock() const = 0;

  // Attaches the behaviours listed in `values` (behaviour ID to instance) to
  // `parent`; their scripts start only when `init` is set.
  virtual void initBehaviors(behaviors::AttachedBehaviors& manager, const runtime::Dynamic& values, Actor& parent,
                             bool init) = 0;

  // The engine object scripts see as the actor's `engine`; null when none.
  virtual runtime::ObjectPtr engineObject() = 0;

  // A copy of the engine's table of all actors, in table order; entries may
  // be null. A copy, so that callers may let actors come and go while they
  // walk it. Empty for an engine without actors.
  virtual std::vector<std::shared_ptr<Actor>> allActors() { return {}; }

  // What the per-step update, the collisions and the life cycle need of the
  // engine. The defaults stand for an engine without a scene; the engine's
  // seam overrides them.

  // The scene's gravity, in physics units per second squared.
  virtual double gravityX() const { return 0; }
  virtual double gravityY() const { return 0; }

  // The engine's tables of listener lists by actor type and group:
  // "collisionListeners" and "typeGroupPositionListeners" keyed by a type ID
  // or a group ID + 1000000, "whenTypeGroupDiesListeners" keyed by the type
  // or Group object. Named by value, not by text: two of them are asked of
  // every actor on every step.
  enum class TypeGroupTable { Collisions, Positions, Deaths };
  // The table's name on the engine.
  static const char* tableName(TypeGroupTable table) {
    switch (table) {
      case TypeGroupTable::Collisions: return "collisionListeners";
      case TypeGroupTable::Positions: return "typeGroupPositionListeners";
      case TypeGroupTable::Deaths: return "whenTypeGroupDiesListeners";
    }
    return "";
  }

  // The listener list the table keeps under `key`; null when there is none.
  virtual runtime::Dynamic typeGroupListeners(TypeGroupTable table, const runtime::Dynamic& key) {
    (void)table;
    (void)key;
    return {};
  }
  // Whether the table keeps a list (not null) under the integer key `a` or
  // `b`: the per-step test, which copies no list.
  virtual bool hasTypeGroupListeners(TypeGroupTable table, int32_t a, int32_t b) {
    return !typeGroupListeners(table, runtime::Dynamic(a)).isNull() ||
           !typeGroupListeners(table, runtime::Dynamic(b)).isNull();
  }

  // Runs the engine's type and group collision listeners for a record the
  // actor delivers.
  virtual void handleCollision(Actor& actor, const std::shared_ptr<actor::Collision>& collision) {
    (void)actor;
    (void)collision;
  }

  // The engine's zoom of the heads-up display: whether it zooms with the
  // world and by how much (heads-up pointer tests divide by it).
  virtual bool isHUDZoomable() const { return false; }
  virtual double zoomMultiplier() const { return 1; }
  // The live actor of that ID; null when there is none.
  virtual std::shared_ptr<Actor> getActor(int32_t id) {
    (void)id;
    return nullptr;
  }
  // The region of that ID in the current scene; null when there is none.
  virtual std::shared_ptr<Region> getRegion(int32_t id) {
    (void)id;
    return nullptr;
  }

  // What the frame hands its actors and regions. Without an engine
  // they see a blank screen (no camera, no size), a pointer at the origin
  // that is not pressed, and the engine's default step of 10 ms.
  virtual const settings::ScreenStatics& screen() const { return settings::ScreenStatics::blank(); }
  virtual settings::PointerState pointer() const { return {}; }
  virtual int stepSize() const { return DEFAULT_STEP_SIZE; }
  static constexpr int DEFAULT_STEP_SIZE = 10;

  // The same, asked of `engine`, or of the current engine when that is
  // null (an actor not yet given one), or blank without either.
  static const settings::ScreenStatics& screenOf(const ActorEngine* engine) {
    const ActorEngine* e = engine ? engine : current_;
    return e ? e->screen() : settings::ScreenStatics::blank();
  }
  static settings::PointerState pointerOf(const ActorEngine* engine) {
    const ActorEngine* e = engine ? engine : current_;
    return e ? e->pointer() : settings::PointerState{};
  }
  static int stepSizeOf(const ActorEngine* engine) {
    const ActorEngine* e = engine ? engine : current_;
    return e ? e->stepSize() : DEFAULT_STEP_SIZE;
  }

 private:
  static inline ActorEngine* current_ = nullptr;
};

}  // namespace quorvel::models
