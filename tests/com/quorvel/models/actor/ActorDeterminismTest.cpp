// A scene of colliding actors replays the same from the same start: boxes
// falling on a static floor and on each other (group 4 pairs with itself in
// the fixture game), each with a collision listener so that the contact
// step runs, stepped as the engine steps them.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Dynamic.h"
#include "support/ActorTestEngine.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;

class ActorDeterminism : public testing_support::GameDataTest {
 protected:
  // Columns of boxes over a floor, a little offset row by row so that they
  // tumble onto each other, and the hash of the scene after `steps` steps.
  static uint64_t run(int steps) {
    quorvel::test::ActorTestEngine engine;
    engine.gravity[1] = 10;
    engine.world()->world().SetGravity(b2Vec2(0, 10));
    engine.world()->setScreenBounds(-10000, -10000, 10000, 10000);

    ActorSetup floor;
    floor.engine = &engine;
    floor.ID = 1;
    floor.groupID = 4;
    floor.x = 320;
    floor.y = 480;
    floor.width = 800;
    floor.height = 20;
    floor.isStationary = true;
    std::vector<ActorPtr> actors{Actor::create(floor)};

    int32_t id = 2;
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 6; ++col) {
        ActorSetup box;
        box.engine = &engine;
        box.ID = id++;
        box.groupID = 4;
        box.x = 100 + col * 70 + (row % 2) * 9;
        box.y = 400 - row * 40;
        box.width = 24 + (col % 3) * 4;
        box.height = 24;
        box.canRotate = true;
        actors.push_back(Actor::create(box));
      }
    for (const auto& a : actors) {
      a->listeners.collisionListeners.asArray().items.push_back(
          runtime::Dynamic::function([](runtime::Args) { return runtime::Dynamic(); }));
      a->listeners.collisionListenerCount = 1;
    }
    engine.actors = actors;
    const float topStart = actors.back()->core.body->body()->GetPosition().y;

    for (int step = 0; step < steps; ++step) {
      engine.now += 10;
      engine.world()->step(0.01f, 3, 3);
      for (const auto& a : actors) a->innerUpdate(10, true);
    }

    // FNV-1a over the exact bits of every position and angle.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](float v) {
      const uint32_t bits = std::bit_cast<uint32_t>(v);
      for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xff;
        hash *= 1099511628211ull;
      }
    };
    for (const auto& a : actors) {
      const b2Body* b = a->core.body->body();
      mix(b->GetPosition().x);
      mix(b->GetPosition().y);
      mix(b->GetAngle());
    }
    // A scene that never moved or never touched would replay trivially.
    EXPECT_GT(actors.back()->core.body->body()->GetPosition().y, topStart + 5);
    EXPECT_GT(actors.front()->contactCount, 0) << "the boxes rest on the floor";
    for (const auto& a : actors) a->destroy();
    return hash;
  }
};

TEST_F(ActorDeterminism, TheSameStartGivesTheSameSceneAfterAThousandSteps) {
  const uint64_t first = run(1000);
  const uint64_t second = run(1000);
  EXPECT_EQ(first, second);
}

}  // namespace
