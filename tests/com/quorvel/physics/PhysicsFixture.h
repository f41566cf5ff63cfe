// Real Box2D worlds for the physics tests: a group table, bodies with box
// fixtures, and actors and regions that record what the listener does.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"

namespace quorvel::physics::testing {

// A region that records its membership calls.
struct RecordingRegion : ContactActor {
  RecordingRegion() : ContactActor(Kind::Region) {}
  void addActor(ContactActor* actor) override { added.push_back(actor); }
  void removeActor(ContactActor* actor) override { removed.push_back(actor); }
  std::vector<ContactActor*> added, removed;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Groups 0 to 3 all collide, except 2 with 3.
    savedMap_ = models::GameModel::collisionMap();
    models::GameModel::collisionMap().assign(4, std::vector<bool>(4, true));
    models::GameModel::collisionMap()[2][3] = models::GameModel::collisionMap()[3][2] = false;
    savedHook_ = B2ContactListener::s.preSolve;
    world = std::make_shared<B2World>(0.0, 0.0);
    world->setScreenBounds(-100, -100, 100, 100);
  }
  void TearDown() override {
    world.reset();
    models::GameModel::collisionMap() = savedMap_;
    B2ContactListener::s.preSolve = savedHook_;
  }

  // A body at (x, y) with one box fixture (half extents hw, hh).
  std::shared_ptr<B2Body> box(ContactActor* actor, float x, float y, int type = 2, int32_t group = 3,
                              int32_t fixtureGroup = -1000, float hw = 0.5f, float hh = 0.5f) {
    B2BodyDef def;
    def.def.type = type == 0 ? b2_staticBody : type == 1 ? b2_kinematicBody : b2_dynamicBody;
    def.def.position.Set(x, y);
    def.groupID = group;
    auto body = world->createBody(def, actor);
    addBox(*body, fixtureGroup, hw, hh);
    return body;
  }
  B2Fixture* addBox(B2Body& body, int32_t group, float hw = 0.5f, float hh = 0.5f, float dx = 0, float dy = 0) {
    B2FixtureDef fixture;
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(hw, hh, b2Vec2(dx, dy), 0);
    fixture.setShape(shape);
    fixture.def.density = 1;
    fixture.groupID = group;
    return world->createFixture(body, fixture);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world->step();
  }

  std::shared_ptr<B2World> world;

 private:
  std::vector<std::vector<bool>> savedMap_;
  PreSolveHook savedHook_ = nullptr;
};

}  // namespace quorvel::physics::testing
