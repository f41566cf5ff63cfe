// What the engine writes into the script API's class-wide values: the last
// created actor (by the engine's creation and its deferred actors), dropped
// with the scene; the mouse press and release positions, one store under
// both classes' names; and a scene script disabling its own behaviour in
// the scene's manager.
#include <gtest/gtest.h>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/behaviors/Behavior.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::models::behaviors::Behavior;
using quorvel::behavior::SceneScript;
using quorvel::behavior::Script;
using quorvel::models::Actor;
using runtime::Dynamic;

using ScriptEngineTest = EngineActorsTest;

// The value is read once straight from the static store and once by name through the class, so
// both routes must lead to the same actor.
TEST_F(ScriptEngineTest, TheLastActorTheEngineMadeIsTheScriptsLastCreatedActorUntilTheSceneEnds) {
  auto first = engine->actors.createActorOfType(phage(), 10, 10, -1);
  EXPECT_EQ(Script::s.lastCreatedActor, first);
  auto second = engine->actors.createActorOfType(phage(), 20, 10, -1);
  EXPECT_EQ(Script::staticClass().getStatic("lastCreatedActor").as<Actor>(), second);
  // The engine calls above fill in the actor alone, so a region is stored by hand to give the
  // cleanup a second value to drop.
  Script::s.lastCreatedRegion = std::make_shared<quorvel::models::Region>();
  engine->scenes.cleanup();
  for (const char* name : {"lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion", "lastCreatedTerrainRegion"})
    EXPECT_TRUE(Script::staticClass().getStatic(name).isNull()) << name;
}

TEST_F(ScriptEngineTest, AfterTheNextSceneLoadsTheLastDeferredActorIsTheLastCreated) {
  engine->scenes.createActorInNextScene(phage(), 10, 20, 0);
  engine->scenes.createActorInNextScene(phage(), 30, 40, 0);
  // The two deferred requests have to outlive this cleanup, which drops the last created actor.
  // After the load, the later request, the one at x 30, must be the one remembered.
  engine->scenes.cleanup();
  engine->scenes.loadScene(1);
  ASSERT_TRUE(Script::s.lastCreatedActor);
  EXPECT_EQ(Script::s.lastCreatedActor->getX(false), 30);
  EXPECT_EQ(Script::s.lastCreatedActor->core.typeID, 17);
}

TEST_F(ScriptEngineTest, ThePressAndReleasePositionsAreOneStoreUnderBothNames) {
  quorvel::behavior::Script::s.mpx = 12;
  quorvel::behavior::Script::s.mry = 34;
  EXPECT_EQ(Script::staticClass().getStatic("mpx").toFloat(), 12);
  EXPECT_EQ(Script::staticClass().getStatic("mry").toFloat(), 34);
  // Written through Script and read through Engine: with two separate stores, Engine would still
  // give its old value instead of 5.
  Script::staticClass().setStatic("mrx", 5);
  EXPECT_EQ(Engine::staticClass().getStatic("mrx").toFloat(), 5);
  // The reset has to undo values set both ways: mpx and mry were written to the field, mrx by
  // name.
  Script::resetStatics();
  EXPECT_EQ(quorvel::behavior::Script::s.mpx, 0);
  EXPECT_EQ(quorvel::behavior::Script::s.mrx, 0);
  EXPECT_EQ(quorvel::behavior::Script::s.mry, 0);
}

TEST_F(ScriptEngineTest, ASceneScriptDisablesItsBehaviourInTheScenesManager) {
  auto script = std::make_shared<SceneScript>();
  auto behavior = std::make_shared<Behavior>(Dynamic(), engine, 4, "Spawner", "scripts.SceneEvents_1", true, false,
                                             Dynamic::stringMap(), "scene", false);
  // The behaviour goes into the manager before the script knows about it, so the first call below
  // has something it could wrongly disable.
  engine->scenes.behaviors->add(behavior);
  Dynamic(script).callMethod("disableThisBehavior", {});
  EXPECT_TRUE(engine->scenes.behaviors->isBehaviorEnabled("Spawner"))
      << "without its behaviour a script disables nothing";
  // The script finds the behaviour to disable through its wrapper, so the same call now reaches
  // Spawner.
  script->wrapper = behavior;
  Dynamic(script).callMethod("disableThisBehavior", {});
  EXPECT_FALSE(engine->scenes.behaviors->isBehaviorEnabled("Spawner"));
  engine->scenes.cleanup();
  // The local pointer still keeps the behaviour alive, so the wrapper has not expired and the call
  // has to cope with the scene being gone.
  script->disableThisBehavior();  // no scene, no manager: nothing
}

}  // namespace
