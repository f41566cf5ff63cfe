// The engine over the game as the content build writes it: every scene
// of the game loads as the initial scene, and switching between two of
// them again and again leaves the number of live actors and bodies, and
// the process's memory, where they were.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/models/BuiltGameFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::Config;
using quorvel::engine::Engine;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif

class EngineGameScenesTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testing_support::serveBuiltGame();
  }
  void TearDown() override {
    EngineTest::TearDown();
    kit::Assets::reset();
  }
  // The game's scene IDs, from its scene list.
  static std::vector<int32_t> sceneIDs() {
    auto model = quorvel::models::GameModel::get();
    model->loadScenes();
    std::vector<int32_t> ids;
    for (const auto& [id, scene] : model->scenes) ids.push_back(id);
    return ids;
  }
  static size_t liveActors(const Engine& engine) {
    size_t n = 0;
    for (const auto& [id, value] : engine.actors.allActors.asIntMap().items)
      if (!value.isNull()) ++n;
    return n;
  }
  // The process's resident memory in bytes.
  static long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
  }
  testing_support::TraceCapture quiet;
};

TEST_F(EngineGameScenesTest, EverySceneOfTheGameLoadsAsTheInitialSceneWithItsWorld) {
  const auto ids = sceneIDs();
  EXPECT_EQ(ids.size(), 35u);
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    Config::s.initSceneID = id;
    auto engine = start();
    ASSERT_TRUE(engine->scenes.scene);
    EXPECT_EQ(engine->scenes.scene->ID, id);
    EXPECT_TRUE(engine->scenes.sceneInitialized);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.sceneWidth, engine->scenes.scene->sceneWidth);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.sceneHeight, engine->scenes.scene->sceneHeight);
    ASSERT_TRUE(engine->physics.world);
    EXPECT_EQ(engine->physics.world->world().GetGravity(),
              b2Vec2(float(engine->scenes.scene->gravityX), float(engine->scenes.scene->gravityY)));
    ASSERT_TRUE(engine->scenes.camera);
    EXPECT_TRUE(engine->scenes.camera->core.body);
    EXPECT_TRUE(engine->scenes.behaviors);
    // A few steps run in it.
    frame(40);
    EXPECT_DOUBLE_EQ(engine->mainLoop.acc, 10);
    Engine::resetStatics();
    Engine::s.stage = stage;
  }
}

TEST_F(EngineGameScenesTest, EverySceneShowsItsLayersAndPlacedActors) {
  for (int32_t id : sceneIDs()) {
    SCOPED_TRACE(id);
    Config::s.initSceneID = id;
    auto engine = start();
    const auto& scene = *engine->scenes.scene;
    int layers = 0;
    for (int i = 0; i < engine->master->numChildren(); ++i)
      if (std::dynamic_pointer_cast<quorvel::models::scene::layers::RegularLayer>(engine->master->getChildAt(i)))
        ++layers;
    EXPECT_EQ(size_t(layers), scene.layers->empty() ? 1u : scene.layers->size());
    EXPECT_EQ(liveActors(*engine), scene.actors->size());
    for (const auto& [key, value] : engine->actors.allActors.asIntMap().items) {
      auto actor = value.as<quorvel::models::Actor>();
      ASSERT_TRUE(actor);
      EXPECT_TRUE(actor->identity.layer) << actor->toString();
      // Only actors of normal physics have a body.
      EXPECT_EQ(bool(actor->core.body), actor->core.physicsMode == quorvel::models::Actor::NORMAL_PHYSICS)
          << actor->toString();
    }
    Engine::resetStatics();
    Engine::s.stage = stage;
  }
}

TEST_F(EngineGameScenesTest, SwitchingBetweenTwoScenesTwoHundredTimesLeavesActorsBodiesAndMemoryFlat) {
  const int32_t level = 0, title = 57;  // "Phase 1-1" and "Title"
  Config::s.initSceneID = level;
  auto engine = start();
  auto switchTo = [&](int32_t id) {
    engine->scenes.sceneToEnter = id;
    engine->scenes.enterScene();
    ASSERT_EQ(engine->scenes.scene->ID, id);
  };
  // Warm-up: every cache the two scenes fill is filled.
  for (int i = 0; i < 10; ++i) switchTo(i % 2 ? title : level);
  switchTo(level);
  const size_t levelBodies = engine->physics.world->bodies().size(), levelActors = liveActors(*engine);
  switchTo(title);
  const size_t titleBodies = engine->physics.world->bodies().size(), titleActors = liveActors(*engine);
  const long before = residentBytes();

  std::weak_ptr<quorvel::models::Actor> lastCamera = engine->scenes.camera;
  std::weak_ptr<quorvel::physics::B2World> lastWorld = engine->physics.world;
  for (int i = 0; i < 200; ++i) {
    const bool toLevel = i % 2 == 0;
    switchTo(toLevel ? level : title);
    ASSERT_TRUE(lastCamera.expired()) << "switch " << i;
    ASSERT_TRUE(lastWorld.expired()) << "switch " << i;
    ASSERT_EQ(engine->physics.world->bodies().size(), toLevel ? levelBodies : titleBodies) << "switch " << i;
    ASSERT_EQ(liveActors(*engine), toLevel ? levelActors : titleActors) << "switch " << i;
    lastCamera = engine->scenes.camera;
    lastWorld = engine->physics.world;
  }
  // A generous bound: what one switch would leak, 200 times, is far more.
  // The address sanitizer holds freed memory back on purpose, so there the
  // weak pointers and its own leak check stand in for the bound.
  const long grown = residentBytes() - before;
  if (!addressSanitizer) {
    EXPECT_LT(grown, 24L * 1024 * 1024) << grown << " bytes more after 200 switches";
  }
}

}  // namespace
