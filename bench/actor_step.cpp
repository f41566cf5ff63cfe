// One engine step of 1,000 actors: normal-physics boxes resting in stacks on
// a static floor, each with a collision listener so that the contact step
// runs (the world's step, then every actor's update), against the bare
// physics-library step of a copy of the same bodies; and 1,000 simple-physics actors
// moving on their own. After the runs the engine and bare steps are
// interleaved round by round and the median of each round's own ratio is
// printed, so that a host loaded by other work shows about the same figure
// as an idle one. The goal is an engine step of at most 1.5 times the bare
// step.
//
// The scene runs on the tests' stand-in for the engine, which records every
// collision handed to the engine for the tests to read. Here the records are
// only counted: a list of every delivery of the run (some 1,900 a step)
// is a cost of the test double that no engine has, and the engine's own
// type and group dispatch is not part of the actors' step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTiming.h"
#include "com/quorvel/io/GameReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Dynamic.h"
#include "support/ActorTestEngine.h"
#include "vrk/io/VrkWriter.h"

// Under callgrind (--collect-atstart=no) the interleaved rounds' engine and
// bare steps are counted apart, in two dumps, so that instruction counts of
// the steady steps can be compared on a host too noisy to time.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HELIX_COUNT_STEPS(name, steps) \
  do {                                 \
    CALLGRIND_TOGGLE_COLLECT;          \
    steps;                             \
    CALLGRIND_TOGGLE_COLLECT;          \
    CALLGRIND_DUMP_STATS_AT(name);     \
  } while (0)
#else
#define HELIX_COUNT_STEPS(name, steps) \
  do {                                 \
  } while (0)
#endif

namespace {

using namespace quorvel;
using models::Actor;
using models::ActorPtr;
using models::ActorSetup;

constexpr int COLUMNS = 100, ROWS = 10;
constexpr int SETTLE_STEPS = 200;
constexpr double STEP_MS = 10;

// A game without groups or pairs: every group collides with every other.
void setUpGame() {
  static bool done = false;
  if (done) return;
  done = true;
  static ::vrk::io::VrkWriter out(io::vrk::Typedefs::get());
  auto game = std::make_shared<io::vrk::VrkGame>(&out);
  game->allocateNew();
  models::GameModel::s.instance = io::GameReader::read(*game);
  models::GameModel::collisionMap().assign(5, std::vector<bool>(5, true));
}

// The tests' engine stand-in, counting the collisions handed to it.
struct CountingEngine : test::ActorTestEngine {
  void handleCollision(models::Actor&, const std::shared_ptr<models::actor::Collision>&) override { ++delivered; }
  long delivered = 0;
};

// The scene: a floor and COLUMNS × ROWS boxes of 10 pixels, settled.
struct Scene {
  explicit Scene(int32_t physicsMode) {
    setUpGame();
    engine.gravity[1] = 10;
    engine.world()->world().SetGravity(b2Vec2(0, 10));
    engine.world()->setScreenBounds(-1500, -500, 1500, 500);
    ActorSetup floor;
    floor.engine = &engine;
    floor.ID = 0;
    floor.groupID = 3;
    floor.x = 0;
    floor.y = 105;
    floor.width = 2400;
    floor.height = 10;
    floor.isStationary = true;
    floor.physicsMode = physicsMode;
    actors.push_back(Actor::create(floor));
    int32_t id = 1;
    for (int c = 0; c < COLUMNS; ++c)
      for (int r = 0; r < ROWS; ++r) {
        ActorSetup box;
        box.engine = &engine;
        box.ID = id++;
        box.groupID = 3;
        box.x = -1000 + c * 20;
        box.y = 95 - r * 10;
        box.width = box.height = 10;
        box.physicsMode = physicsMode;
        auto a = Actor::create(box);
        a->listeners.collisionListeners.asArray().items.push_back(
            runtime::Dynamic::function([](runtime::Args) { return runtime::Dynamic(); }));
        a->listeners.collisionListenerCount = 1;
        if (physicsMode == Actor::SIMPLE_PHYSICS) a->core.xSpeed = 0.5;
        actors.push_back(a);
      }
    engine.actors = actors;
    for (int i = 0; i < SETTLE_STEPS; ++i) engineStep();
  }
  void engineStep() {
    engine.now += STEP_MS;
    engine.world()->step(0.01f, 3, 3);
    for (const auto& a : actors) a->innerUpdate(STEP_MS, true);
  }

  CountingEngine engine;
  std::vector<ActorPtr> actors;
};

// The same bodies in a world of the physics library alone (no group filter,
// no contact listener), copied from a settled scene.
struct BareWorld {
  explicit BareWorld(b2World& from) : world(from.GetGravity()) {
    world.SetAllowSleeping(from.GetAllowSleeping());
    world.SetContinuousPhysics(from.GetContinuousPhysics());
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef def;
      def.type = b->GetType();
      def.position = b->GetPosition();
      def.angle = b->GetAngle();
      def.linearVelocity = b->GetLinearVelocity();
      def.angularVelocity = b->GetAngularVelocity();
      def.fixedRotation = b->IsFixedRotation();
      def.allowSleep = b->IsSleepingAllowed();
      def.gravityScale = b->GetGravityScale();
      b2Body* copy = world.CreateBody(&def);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fixture;
        fixture.shape = f->GetShape();
        fixture.density = f->GetDensity();
        fixture.friction = f->GetFriction();
        fixture.restitution = f->GetRestitution();
        fixture.isSensor = f->IsSensor();
        copy->CreateFixture(&fixture);
      }
    }
  }
  void step() { world.Step(0.01f, 3, 3); }
  b2World world;
};

void BM_EngineStepNormal(benchmark::State& state) {
  Scene scene(Actor::NORMAL_PHYSICS);
  for (auto _ : state) scene.engineStep();
}

void BM_BareStepNormal(benchmark::State& state) {
  Scene scene(Actor::NORMAL_PHYSICS);
  BareWorld bare(scene.engine.world()->world());
  for (auto _ : state) bare.step();
}

void BM_EngineStepSimple(benchmark::State& state) {
  Scene scene(Actor::SIMPLE_PHYSICS);
  for (auto _ : state) scene.engineStep();
}

BENCHMARK(BM_EngineStepNormal)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareStepNormal)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_EngineStepSimple)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The two halves of the engine step on their own, to show where its time
// goes: the world's step (with the engine's contact filter and listener),
// and the actors' updates over the contacts the scene rests in.
void BM_EngineWorldStepOnly(benchmark::State& state) {
  Scene scene(Actor::NORMAL_PHYSICS);
  for (auto _ : state) {
    scene.engine.now += STEP_MS;
    scene.engine.world()->step(0.01f, 3, 3);
  }
}

void BM_ActorUpdatesOnly(benchmark::State& state) {
  Scene scene(Actor::NORMAL_PHYSICS);
  for (auto _ : state)
    for (const auto& a : scene.actors) a->innerUpdate(STEP_MS, true);
}

BENCHMARK(BM_EngineWorldStepOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ActorUpdatesOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Rounds of 20 steps each way, from the same settled bodies.
  Scene scene(Actor::NORMAL_PHYSICS);
  BareWorld bareWorld(scene.engine.world()->world());
  const int rounds = 41, steps = 20;
  std::vector<double> ratios;
  const long deliveredBefore = scene.engine.delivered;
  for (int i = 0; i < rounds; ++i) {
    const double engine = bench_timing::timed([&] {
      for (int s = 0; s < steps; ++s) scene.engineStep();
    });
    const double bare = bench_timing::timed([&] {
      for (int s = 0; s < steps; ++s) bareWorld.step();
    });
    ratios.push_back(engine / bare);
  }
  std::printf("%ld collisions delivered per engine step\n",
              (scene.engine.delivered - deliveredBefore) / (rounds * steps));
  std::printf("%d actors, %d interleaved rounds of %d steps: engine step / bare physics step median ratio %.2f\n",
              COLUMNS * ROWS, rounds, steps, bench_timing::median(ratios));
  HELIX_COUNT_STEPS("engine steps", for (int s = 0; s < steps; ++s) scene.engineStep());
  HELIX_COUNT_STEPS("bare steps", for (int s = 0; s < steps; ++s) bareWorld.step());
  benchmark::Shutdown();
  return 0;
}
