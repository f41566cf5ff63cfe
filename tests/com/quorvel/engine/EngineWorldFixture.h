// An engine with a physics world of the test's own (scene loading makes
// the world elsewhere) and actors placed as the engine's registry keeps
// them, for the region, joint and collision-dispatch tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "support/TraceCapture.h"

namespace engine_testing {

class EngineWorldTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedNoPhysics_ = quorvel::settings::EngineSettings::s.NO_PHYSICS;
    engine = start();
    if (!engine->actors.allActors.isIntMap()) engine->actors.allActors = runtime::Dynamic::intMap();
    engine->physics.world = std::make_shared<quorvel::physics::B2World>(0, 0);
    engine->physics.world->setScreenBounds(-1000, -1000, 1000, 1000);
  }
  void TearDown() override {
    quorvel::models::Actor::lastCollided = nullptr;
    engine.reset();
    quorvel::settings::EngineSettings::s.NO_PHYSICS = savedNoPhysics_;
    EngineTest::TearDown();
  }

  // An actor of the registry: ID, group, place and size in pixels, a static
  // or a dynamic body (none under simple physics). Without a sprite its
  // body sits with its centre at (x, y).
  quorvel::models::ActorPtr actor(int32_t id, int32_t group, double x, double y, double w = 20, double h = 20,
                                  bool stationary = false,
                                  int32_t physicsMode = quorvel::models::Actor::NORMAL_PHYSICS) {
    quorvel::models::ActorSetup s;
    s.engine = quorvel::models::ActorEngine::current();
    s.ID = id;
    s.groupID = group;
    s.x = x;
    s.y = y;
    s.width = w;
    s.height = h;
    s.isStationary = stationary;
    s.physicsMode = physicsMode;
    auto a = quorvel::models::Actor::create(s);
    // Without a sprite the box is sized by hand, as an animation would size it.
    a->cacheWidth = w;
    a->cacheHeight = h;
    engine->actors.allActors.asIntMap().items.insert_or_assign(id, runtime::Dynamic(a));
    return a;
  }

  testing_support::TraceCapture traces;
  quorvel::engine::EnginePtr engine;

 private:
  bool savedNoPhysics_ = false;
};

}  // namespace engine_testing
