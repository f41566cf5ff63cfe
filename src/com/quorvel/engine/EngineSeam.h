// EngineSeam: the engine as the actors see it. Models never include the
// engine; they reach it through models::ActorEngine, which this object
// implements by forwarding to the engine's own tables and operations.
// An object of its own rather than a base of Engine: several of the seam's
// names are fields of the engine that scripts reach by name.
//
// Depends on: Engine, its screen and loop parts, the input. Does not: own anything.
#pragma once

#include "com/quorvel/models/actor/ActorEngine.h"

namespace quorvel::engine {

class Engine;

class EngineSeam final : public models::ActorEngine {
 public:
  explicit EngineSeam(Engine& engine) : engine_(engine) {}

  physics::B2World* world() override;
  std::shared_ptr<models::scene::Layer> getLayerById(int32_t id, bool warn = true) override;
  void moveActorToLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer) override;
  void removeActorFromLayer(models::Actor& actor, const std::shared_ptr<models::scene::Layer>& layer) override;
  void bringToFront(models::Actor& actor) override;
  void sendToBack(models::Actor& actor) override;
  void bringForward(models::Actor& actor) override;
  void sendBackward(models::Actor& actor) override;
  std::shared_ptr<models::scene::Layer> hudLayer() override;
  std::shared_ptr<models::actor::Group> getGroup(int32_t id, models::Actor* actor) override;
  double clock() const override;
  void initBehaviors(models::behaviors::AttachedBehaviors& manager, const runtime::Dynamic& values,
                     models::Actor& parent, bool init) override;
  runtime::ObjectPtr engineObject() override;
  std::vector<std::shared_ptr<models::Actor>> allActors() override;
  double gravityX() const override;
  double gravityY() const override;
  runtime::Dynamic typeGroupListeners(TypeGroupTable table, const runtime::Dynamic& key) override;
  bool hasTypeGroupListeners(TypeGroupTable table, int32_t a, int32_t b) override;
  void handleCollision(models::Actor& actor, const std::shared_ptr<models::actor::Collision>& collision) override;
  bool isHUDZoomable() const override;
  double zoomMultiplier() const override;
  std::shared_ptr<models::Actor> getActor(int32_t id) override;
  std::shared_ptr<models::Region> getRegion(int32_t id) override;
  // The engine's live screen, the pointer as the input last saw it, and the
  // fixed step's length.
  const settings::ScreenStatics& screen() const override;
  settings::PointerState pointer() const override;
  int stepSize() const override;

 private:
  const runtime::Dynamic& table(TypeGroupTable table) const;
  Engine& engine_;
};

}  // namespace quorvel::engine
