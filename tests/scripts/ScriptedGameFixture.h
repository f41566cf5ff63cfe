// The real engine over the built game with the game's script classes
// registered, started on the level scene "Phase 2-1" (scene 9) with the
// scene's own behaviours held still and its spacer array (actor 20) taken
// off, since it shoves what it passes, so that each test sets down the
// actors and game attributes it pins. The player's actor (actor 1) stays.
// One step() is one fixed 10 ms step.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/models/BuiltGameFixture.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/tween/Actuate.h"
#include "scripts/ScriptsStartup.h"
#include "support/TraceCapture.h"

namespace scripts_testing {

using ActorPtr = std::shared_ptr<quorvel::models::Actor>;

// The bodies keep positions, angles and velocities in single precision.
inline constexpr double PIXEL = 1e-3;
inline constexpr double RADIAN = 1e-5;
inline constexpr double SPEED = 1e-4;

class ScriptedGameTest : public engine_testing::EngineTest {
 protected:
  static constexpr int LEVEL_SCENE = 9;

  void SetUp() override {
    EngineTest::SetUp();
    testing_support::serveBuiltGame();
    // Tweens run on the game's clock, as in the game.
    kit::SimpleActuator::getTime = &quorvel::engine::EngineLoop::engineSeconds;
    scripts::startup();
    quorvel::settings::Config::s.initSceneID = LEVEL_SCENE;
    engine = start();
    ASSERT_TRUE(engine->scenes.scene);
    for (const auto& b : engine->scenes.behaviors->list()) b->enabled = false;
    quorvel::api::ScriptActors::recycleActor(quorvel::api::ScriptActors::getActor(20));
    // The arrow keys, as the game's configuration binds them.
    using quorvel::input::Input;
    Input::define("up", std::vector<int>{38});
    Input::define("down", std::vector<int>{40});
    Input::define("left", std::vector<int>{37});
    Input::define("right", std::vector<int>{39});
    // The loop runs a step once a frame has more than one step's time;
    // from here on every frame of 10 ms runs exactly one.
    frame(10);
  }
  void TearDown() override {
    engine = nullptr;
    EngineTest::TearDown();
    kit::Assets::reset();
  }

  void step(int count = 1) {
    for (int i = 0; i < count; ++i) frame(10);
  }
  // An actor of the type, made as the level scripts make them, on the
  // front layer at (x, y) (its top-left corner).
  static ActorPtr create(int typeId, double x, double y) {
    using quorvel::api::ScriptActors;
    return ScriptActors::createRecycledActor(ScriptActors::getActorType(typeId), x, y, ScriptActors::FRONT);
  }
  // The actors of the type on stage (not those back in the pool).
  static std::vector<ActorPtr> alive(int typeId) {
    std::vector<ActorPtr> found;
    const auto all = quorvel::api::ScriptActors::getActorsOfType(quorvel::api::ScriptActors::getActorType(typeId));
    for (const auto& item : all.asArray().items)
      if (auto a = item.isObject() ? std::dynamic_pointer_cast<quorvel::models::Actor>(item.asObject()) : nullptr)
        if (a->isAlive()) found.push_back(a);
    return found;
  }
  static size_t countOf(int typeId) { return alive(typeId).size(); }
  // The script of the actor's behaviour of that name, or null.
  template <class T = quorvel::behavior::Script>
  static std::shared_ptr<T> scriptOf(const ActorPtr& actor, const std::string& behaviorName) {
    if (!actor || !actor->scripting.behaviors) return nullptr;
    for (const auto& b : actor->scripting.behaviors->list())
      if (b->name == behaviorName) return std::dynamic_pointer_cast<T>(b->script);
    return nullptr;
  }
  void setAttribute(const std::string& name, const runtime::Dynamic& value) { engine->setGameAttribute(name, value); }
  runtime::Dynamic attribute(const std::string& name) { return engine->getGameAttribute(name); }

  testing_support::TraceCapture trace;
  quorvel::engine::EnginePtr engine;
};

}  // namespace scripts_testing
