// ActorTestEngine: the engine seam of actors for tests — a real physics
// world, a few actor layers, run-time groups, and a clock, a screen, a
// pointer and a step length the test sets.
// It stands in for the engine: while it lives it is the current one.
//
// Header only: the support library links below the engine, and only the
// engine's tests include this.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Object.h"

namespace quorvel::test {

class ActorTestEngine : public models::ActorEngine {
  // First, so that it outlives the actors the layers still hold.
  std::shared_ptr<physics::B2World> world_;

 public:
  using LayerPtr = std::shared_ptr<models::scene::Layer>;

  // Layers 0, 1 and 2 from the bottom (orders 0, 1, 2), and a HUD layer as
  // the engine makes it (ID -1, order -1, scroll factors 0); no physics
  // world when `withPhysics` is false.
  explicit ActorTestEngine(bool withPhysics = true) {
    if (withPhysics) world_ = std::make_shared<physics::B2World>(0, 0);
    for (int32_t i = 0; i < 3; ++i) layers.push_back(makeLayer(i, "Layer " + std::to_string(i), i));
    hud = makeLayer(-1, "__hud__", -1, 0.0);
    previous_ = current();
    setCurrent(this);
  }
  // The actors on the layers hold their layer: let them go first.
  ~ActorTestEngine() override {
    for (auto& l : layers) l->actorContainer->removeChildren();
    hud->actorContainer->removeChildren();
    setCurrent(previous_);
  }
  ActorTestEngine(const ActorTestEngine&) = delete;
  ActorTestEngine& operator=(const ActorTestEngine&) = delete;

  physics::B2World* world() override { return world_.get(); }

  LayerPtr getLayerById(int32_t id, bool warn = true) override {
    for (auto& l : layers)
      if (l->ID == id) return l;
    if (warn) warnings.push_back("no layer " + std::to_string(id));
    return layers.empty() ? nullptr : layers.back();
  }

  // The engine's layer moves: the HUD bookkeeping, the transform flag when
  // the scroll rate changes, and the actor as the last child of its new
  // layer.
  void moveActorToLayer(models::Actor& actor, const LayerPtr& target) override {
    ++layerMoves;
    placeOnLayer(actor, target, hud);
  }

  void removeActorFromLayer(models::Actor& actor, const LayerPtr& from) override { takeOffLayer(actor, from, hud); }

  void bringToFront(models::Actor& actor) override {
    ++layerMoves;
    if (actor.identity.layer != hud) moveActorToLayer(actor, layers.back());
  }
  void sendToBack(models::Actor& actor) override {
    ++layerMoves;
    if (actor.identity.layer != hud) moveActorToLayer(actor, layers.front());
  }
  void bringForward(models::Actor& actor) override {
    ++layerMoves;
    step(actor, +1);
  }
  void sendBackward(models::Actor& actor) override {
    ++layerMoves;
    step(actor, -1);
  }
  LayerPtr hudLayer() override { return hud; }

  std::shared_ptr<models::actor::Group> getGroup(int32_t id, models::Actor*) override {
    auto found = groups.find(id);
    return found == groups.end() ? nullptr : found->second;
  }

  double clock() const override { return now; }
  const settings::ScreenStatics& screen() const override { return screenValues; }
  settings::PointerState pointer() const override { return pointerValues; }
  int stepSize() const override { return stepMs; }

  // Attaches a behaviour per instance, without a script: the script
  // classes wait for the script API.
  void initBehaviors(models::behaviors::AttachedBehaviors& manager, const runtime::Dynamic& values,
                     models::Actor& parent, bool init) override {
    ++initBehaviorCalls;
    lastInit = init;
    lastValues = values;
    (void)parent;
    (void)manager;
  }

  runtime::ObjectPtr engineObject() override { return engineObject_; }

  // The test puts the actors it wants walked into `actors`.
  std::vector<std::shared_ptr<models::Actor>> allActors() override { return actors; }
  double gravityX() const override { return gravity[0]; }
  double gravityY() const override { return gravity[1]; }
  // Listener lists by table name, then by key (an Int, or an object's
  // identity for the object-keyed tables).
  runtime::Dynamic typeGroupListeners(TypeGroupTable table, const runtime::Dynamic& key) override {
    auto t = listenerTables.find(tableName(table));
    if (t == listenerTables.end()) return {};
    for (const auto& [k, list] : t->second)
      if (sameKey(k, key)) return list;
    return {};
  }
  // The same lookup, without a copy of the list.
  bool hasTypeGroupListeners(TypeGroupTable table, int32_t a, int32_t b) override {
    auto t = listenerTables.find(tableName(table));
    if (t == listenerTables.end()) return false;
    auto held = [&](int32_t key) {
      for (const auto& [k, list] : t->second)
        if (sameKey(k, runtime::Dynamic(key))) return !list.isNull();
      return false;
    };
    return held(a) || held(b);
  }
  // Records every delivery, in order.
  void handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision) override {
    handled.push_back({&actor, collision});
  }
  std::shared_ptr<models::Actor> getActor(int32_t id) override {
    for (const auto& a : actors)
      if (a && a->ID == id) return a;
    return nullptr;
  }

  double gravity[2] = {0, 0};
  // Table name to (key, listener list) pairs.
  std::map<std::string, std::vector<std::pair<runtime::Dynamic, runtime::Dynamic>>, std::less<>> listenerTables;
  struct Handled {
    models::Actor* actor;
    std::shared_ptr<models::actor::Collision> collision;
  };
  std::vector<Handled> handled;
  std::vector<LayerPtr> layers;
  LayerPtr hud;
  std::vector<std::shared_ptr<models::Actor>> actors;
  tsl::ordered_map<int32_t, std::shared_ptr<models::actor::Group>> groups;
  double now = 0;
  // What the frame hands the actors: blank, as without an engine, until
  // the test sets it.
  settings::ScreenStatics screenValues{};
  settings::PointerState pointerValues{};
  int stepMs = DEFAULT_STEP_SIZE;
  std::vector<std::string> warnings;
  // Calls of the layer moves (moveActorToLayer, bringToFront, sendToBack,
  // bringForward, sendBackward), those that move nothing included.
  int layerMoves = 0;
  int initBehaviorCalls = 0;
  bool lastInit = true;
  runtime::Dynamic lastValues;

 private:
  static bool sameKey(const runtime::Dynamic& a, const runtime::Dynamic& b) {
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && a.asObject() == b.asObject();
    return a == b;
  }
  static LayerPtr makeLayer(int32_t id, std::string name, int32_t order, double scroll = 1.0) {
    return std::make_shared<models::scene::Layer>(id, std::move(name), order, scroll, scroll, 1.0,
                                                  kit::BlendMode::Normal, nullptr);
  }
  // The layer of the next order above (below) the actor's, when there is
  // one; every layer here holds actors, so none is passed over. The HUD
  // and an actor on no layer stay.
  void step(models::Actor& actor, int by) {
    if (!actor.identity.layer || actor.identity.layer == hud) return;
    for (auto& l : layers)
      if (l->order == actor.identity.layer->order + by) return moveActorToLayer(actor, l);
  }

  runtime::ObjectPtr engineObject_ = std::make_shared<runtime::Object>();
  ActorEngine* previous_ = nullptr;
};

}  // namespace quorvel::test
