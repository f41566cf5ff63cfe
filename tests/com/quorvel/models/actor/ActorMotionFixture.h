// What the actor motion tests share: actors in each physics mode on the
// test engine's real physics world, and an actor whose simple moves meet a
// stand-in for the actors and regions around it, so that a test sees every
// step of a walk.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace actor_motion {

using quorvel::models::Actor;
using quorvel::models::ActorSetup;
using runtime::Dynamic;

// An actor whose simple moves meet what the test puts around it.
class WatchedActor : public Actor {
 public:
  struct Check {
    double x, y;          // where the actor was tested
    double realX, realY;  // where it stood then
  };
  // Every region test of a step, in order.
  std::vector<Check> regionChecks;
  // Every overlap test with the groups, in order.
  std::vector<Check> groupChecks;
  // Whether an actor of the groups overlaps this one placed at (x, y).
  std::function<bool(double x, double y)> occupied;
  // What the collision records of a hit give: null for no solid record.
  std::shared_ptr<quorvel::models::actor::Collision> record;
  // A fixed frame size for the centre setters (0: the actor's own).
  double width = 0, height = 0;

  double getWidth() override { return width; }
  double getHeight() override { return height; }

 private:
  bool blockedAt(const Dynamic&, double x, double y) override {
    groupChecks.push_back({x, y, core.realX, core.realY});
    return occupied && occupied(x, y);
  }
  void enterRegionAt(double x, double y) override { regionChecks.push_back({x, y, core.realX, core.realY}); }
  std::shared_ptr<quorvel::models::actor::Collision> solidCollisionFound(double, double) override { return record; }
};

class ActorMotionTest : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    settings_ = quorvel::settings::EngineSettings::s;
  }
  void TearDown() override {
    quorvel::settings::EngineSettings::s = settings_;
    GameDataTest::TearDown();
  }

  // Group 3 collides with the tile group in the served game, so its actors
  // have groups to collide with.
  ActorSetup setup(int32_t mode, double x = 0, double y = 0) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 5;
    s.groupID = 3;
    s.x = x;
    s.y = y;
    s.physicsMode = mode;
    return s;
  }
  std::shared_ptr<WatchedActor> make(int32_t mode, double x = 0, double y = 0) {
    auto a = std::make_shared<WatchedActor>();
    a->construct(setup(mode, x, y));
    a->name = "Hero";
    return a;
  }
  static b2Vec2 bodyAt(const Actor& a) { return a.core.body->body()->GetPosition(); }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;

 private:
  quorvel::settings::EngineSettingsValues settings_;
};

}  // namespace actor_motion
