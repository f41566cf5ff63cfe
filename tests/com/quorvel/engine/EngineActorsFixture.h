// An engine over the small written game with fresh registry tables and a
// physics world of the test's own, and the actor types the registry tests
// make actors of.
#pragma once

#include <box2d/b2_body.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2World.h"

namespace engine_testing {

class EngineActorsTest : public EngineTest {
 protected:
  using ActorPtr = quorvel::models::ActorPtr;
  using ActorTypePtr = std::shared_ptr<quorvel::models::actor::ActorType>;

  void SetUp() override {
    EngineTest::SetUp();
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    engine = start();
    world = std::make_shared<quorvel::physics::B2World>(0, 0);
    engine->physics.world = world;
    engine->actors.newActorTables();
  }
  void TearDown() override {
    // The actors' bodies go while their world is still there.
    engine->actors.dropActorTables();
    engine->physics.world = nullptr;
    world = nullptr;
    engine = nullptr;
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    EngineTest::TearDown();
  }

  // The game's type 17 "PhageType": simple physics, group 3, sprite 16.
  static ActorTypePtr phage() {
    return std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(17));
  }
  // A type with a dynamic body (normal physics) drawn by sprite 16, whose
  // walk animation gives it a circle; pausable, unlike the game's types.
  static ActorTypePtr bodyType(int32_t id = 60, int32_t physicsMode = 0, bool bullet = false) {
    auto def = std::make_shared<quorvel::physics::B2BodyDef>();
    def->def.type = b2_dynamicBody;
    def->def.bullet = bullet;
    def->mass = 1;
    def->aMass = 1;
    return std::make_shared<quorvel::models::actor::ActorType>(
        id, 1, "Body " + std::to_string(id), 3, 16, runtime::Dynamic::stringMap(), def, physicsMode, true, true, false);
  }
  // The live actor's b2Body, or null.
  static b2Body* libraryBody(const ActorPtr& a) { return a && a->core.body ? a->core.body->body() : nullptr; }

  quorvel::engine::EnginePtr engine;
  std::shared_ptr<quorvel::physics::B2World> world;
};

}  // namespace engine_testing
