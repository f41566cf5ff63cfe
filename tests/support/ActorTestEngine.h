// ActorTestEngine: the engine seam of actors for tests — a real physics
// world, a few actor layers, run-time groups and a clock the test sets.
// It stands in for the engine: while it lives it is the current one.
//
// Header only: the support library links below the engine, and only the
// engine's tests include this.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "com/quorvel/behavior/Behavior.h"
#include "com/quorvel/behavior/BehaviorInstance.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/ActorEngine.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Object.h"

namespace quorvel::test {

class ActorTestEngine : public models::ActorEngine {
  // First, so that it outlives the actors the layers still hold.
  std::shared_ptr<physics::B2World> world_;

 public:
  using LayerPtr = std::shared_ptr<models::scene::Layer>;

  // Layers 0, 1 and 2 from the bottom, and a HUD layer; no physics world
  // when `withPhysics` is false.
  explicit ActorTestEngine(bool withPhysics = true) {
    if (withPhysics) world_ = std::make_shared<physics::B2World>(0, 0);
    for (int32_t i = 0; i < 3; ++i) layers.push_back(makeLayer(i, "Layer " + std::to_string(i), i));
    hud = makeLayer(-1, "HUD", 99);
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

  void moveActorToLayer(models::Actor& actor, const LayerPtr& to) override {
    if (!to) return;
    if (actor.layer) removeActorFromLayer(actor, actor.layer);
    to->actorContainer->addChild(actor.self<models::Actor>());
    actor.layer = to;
    actor.isHUD = to == hud;
  }

  void removeActorFromLayer(models::Actor& actor, const LayerPtr& from) override {
    if (!from) return;
    auto self = actor.self<models::Actor>();
    if (from->actorContainer->contains(self)) from->actorContainer->removeChild(self);
    if (actor.layer == from) actor.layer = nullptr;
  }

  void bringToFront(models::Actor& actor) override { moveActorToLayer(actor, layers.back()); }
  void sendToBack(models::Actor& actor) override { moveActorToLayer(actor, layers.front()); }
  void bringForward(models::Actor& actor) override { step(actor, +1); }
  void sendBackward(models::Actor& actor) override { step(actor, -1); }
  LayerPtr hudLayer() override { return hud; }

  std::shared_ptr<models::actor::Group> getGroup(int32_t id, models::Actor*) override {
    auto found = groups.find(id);
    return found == groups.end() ? nullptr : found->second;
  }

  double clock() const override { return now; }

  // Attaches a behaviour per instance, without a script: the script
  // classes wait for the script API.
  void initBehaviors(behavior::BehaviorManager& manager, const runtime::Dynamic& values, models::Actor& parent,
                     bool init) override {
    ++initBehaviorCalls;
    lastInit = init;
    lastValues = values;
    (void)parent;
    (void)manager;
  }

  runtime::ObjectPtr engineObject() override { return engineObject_; }

  // The test puts the actors it wants walked into `actors`.
  std::vector<std::shared_ptr<models::Actor>> allActors() override { return actors; }

  std::vector<LayerPtr> layers;
  LayerPtr hud;
  std::vector<std::shared_ptr<models::Actor>> actors;
  tsl::ordered_map<int32_t, std::shared_ptr<models::actor::Group>> groups;
  double now = 0;
  std::vector<std::string> warnings;
  int initBehaviorCalls = 0;
  bool lastInit = true;
  runtime::Dynamic lastValues;

 private:
  static LayerPtr makeLayer(int32_t id, std::string name, int32_t order) {
    return std::make_shared<models::scene::Layer>(id, std::move(name), order, 1.0, 1.0, 1.0, kit::BlendMode::Normal,
                                                  nullptr);
  }
  void step(models::Actor& actor, int by) {
    for (size_t i = 0; i < layers.size(); ++i)
      if (layers[i] == actor.layer) {
        const auto next = static_cast<long>(i) + by;
        if (next >= 0 && next < static_cast<long>(layers.size())) moveActorToLayer(actor, layers[size_t(next)]);
        return;
      }
  }

  runtime::ObjectPtr engineObject_ = std::make_shared<runtime::Object>();
  ActorEngine* previous_ = nullptr;
};

}  // namespace quorvel::test
