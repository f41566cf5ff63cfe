// One fixed physics step of 1,000 dynamic boxes resting in stacks on a
// static floor: the engine's world (group filter, contact listener with its
// keys and tables, the body rules pass) against the same world stepped by
// the library alone. The goal is an engine step of at most 1.2 times the
// bare step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/B2World.h"

namespace {

using namespace quorvel;

constexpr int COLUMNS = 100, ROWS = 10;
constexpr int SETTLE_STEPS = 200;

// Y grows downwards, as gravity is +10. The floor's top is at 10.5 - 0.5 = 10, so row 0, centred
// at 9.5 with half-height 0.5, just touches it, and row 9 is centred at 0.5. Columns stand 2 apart
// and boxes are 1 wide, so neighbouring stacks never start in contact.
b2Vec2 boxPosition(int column, int row) { return b2Vec2(-100.0f + column * 2.0f, 9.5f - row * 1.0f); }

void BM_BareStep(benchmark::State& state) {
  b2World world(b2Vec2(0, 10));
  // Resting stacks would otherwise fall asleep and drop out of the solver, leaving almost nothing
  // to time.
  world.SetAllowSleeping(false);
  world.SetContinuousPhysics(false);
  world.SetWarmStarting(true);
  b2BodyDef floorDef;
  floorDef.position.Set(0, 10.5f);
  b2PolygonShape floorShape;
  floorShape.SetAsBox(120, 0.5f);
  world.CreateBody(&floorDef)->CreateFixture(&floorShape, 0);
  b2PolygonShape boxShape;
  boxShape.SetAsBox(0.5f, 0.5f);
  for (int c = 0; c < COLUMNS; ++c)
    for (int r = 0; r < ROWS; ++r) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = boxPosition(c, r);
      world.CreateBody(&def)->CreateFixture(&boxShape, 1);
    }
  // Two simulated seconds outside the timed loop, so that the timed steps see resting contacts.
  for (int i = 0; i < SETTLE_STEPS; ++i) world.Step(0.01f, 3, 3);
  for (auto _ : state) world.Step(0.01f, 3, 3);
}

void BM_EngineStep(benchmark::State& state) {
  models::GameModel::collisionMap().assign(4, std::vector<bool>(4, true));
  physics::B2World world(0, 10);
  world.setScreenBounds(-150, -50, 150, 50);
  // Each actor has its own allocation, so the raw pointer given to createBody stays valid while
  // the vector grows.
  std::vector<std::unique_ptr<physics::ContactActor>> actors;
  auto make = [&](b2BodyType type, b2Vec2 at, float hw, float hh, float density) {
    physics::B2BodyDef def;
    def.def.type = type;
    def.def.position = at;
    actors.push_back(std::make_unique<physics::ContactActor>());
    auto body = world.createBody(def, actors.back().get());
    // Origin and size describe the same box as the shape: half extents of 0.5 give a corner at
    // (-0.5, -0.5) and a size of 1 by 1.
    body->setOrigin(-hw, -hh);
    body->setSize(2 * hw, 2 * hh);
    physics::B2FixtureDef fixture;
    auto shape = std::make_shared<b2PolygonShape>();
    shape->SetAsBox(hw, hh);
    fixture.setShape(shape);
    fixture.def.density = density;
    // The library's default friction, which the bare world's fixtures get by leaving it unset.
    fixture.def.friction = 0.2f;
    fixture.groupID = -1000;
    world.createFixture(*body, fixture);
  };
  make(b2_staticBody, b2Vec2(0, 10.5f), 120, 0.5f, 0);
  for (int c = 0; c < COLUMNS; ++c)
    for (int r = 0; r < ROWS; ++r) make(b2_dynamicBody, boxPosition(c, r), 0.5f, 0.5f, 1);
  for (int i = 0; i < SETTLE_STEPS; ++i) world.step();
  for (auto _ : state) world.step();
  // Read once after the timed loop, so it adds nothing to the step's time.
  state.counters["contacts"] = double(world.listener().keyedContacts());
}

BENCHMARK(BM_BareStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
