/*
 * Starts an engine for each test and checks its state through start-up, frames, scene clean-up and
 * reset. Tests drive time with frame(ms), which fills an accumulator that the loop spends in steps
 * of 10 ms, and they watch the result through functions placed in the engine's listener tables.
 * Many values are read both as C++ fields and by name through Dynamic or the class object, and the
 * two views must agree. The engine pointer, settings, screen values and kept flags are static, so
 * a change to them can outlast the engine that a test made. Listener tables belong to the loaded
 * scene, so listeners are set after start() and are gone after a clean-up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include "EngineFixture.h"
#include "com/quorvel/io/DataLoadError.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2ContactFilter.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2World.h"
#include "runtime/Class.h"
#include "runtime/Error.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using runtime::Dynamic;

class EngineStateTest : public EngineTest {};

// An odd width shows the truncation: 1025 / 2 is 512.5 and is stored as 512. Channel numbers equal
// their index, running from 0 to 31.
TEST_F(EngineStateTest, BeginMakes32NumberedChannelsAndTruncatesTheHalfSize) {
  // Set before start(), which reads the logical width to fill in the screen values.
  quorvel::engine::EngineRoot::s.logicalWidth = 1025;
  auto engine = start();
  ASSERT_EQ(engine->channels.size(), 32u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(engine->channels[i]->channelNum, i);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 1025);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidthHalf, 512);
  EXPECT_TRUE(Engine::s.started);
  EXPECT_TRUE(engine->scenes.sceneInitialized);
  EXPECT_EQ(Engine::s.engine, engine);
}

TEST_F(EngineStateTest, BeginLoadsTheGameDataAndCopiesItsAttributesAndAllSceneAtlases) {
  auto engine = start();
  auto model = quorvel::models::GameModel::get();
  EXPECT_EQ(model->scenes.size(), 2u);
  EXPECT_EQ(engine->getGameAttribute("score"), Dynamic(5));
  EXPECT_EQ(engine->getGameAttribute("names").toString(), "[a,2.5]");
  // Only the atlas kept in every scene was waiting to be loaded: the first
  // scene, which lists none, loads it and spends the request.
  EXPECT_EQ(engine->loadedAtlases.toString(), "{1 => 1}");
  EXPECT_EQ(engine->atlasesToLoad.toString(), "{}");
  // The engine's attributes are its own: changing them leaves the model's.
  engine->setGameAttribute("score", 6);
  // The model still holds 5 after the engine's value became 6, so the start must have copied the
  // map and not shared it.
  EXPECT_EQ(model->gameAttributes.asStringMap().items.at("score"), Dynamic(5));
}

TEST_F(EngineStateTest, MissingGameDataStopsTheStartWithTheFileNamed) {
  // Removed before start(), so the load fails in the middle of the start-up.
  served.game.files.erase(quorvel::io::Data::RESOURCES_FILE);
  // A try block is used here because the message matters as well as the type. FAIL() covers the
  // case where nothing is thrown.
  try {
    start();
    FAIL() << "started without its resources";
  } catch (const quorvel::io::DataLoadError& e) {
    // Not a script-level error: no frame guard may swallow it and leave a
    // game without its data running.
    EXPECT_STREQ(e.what(), "Data - Could not load resources. Check your logs for a possible cause.");
  }
  // The failed load leaves no instance behind, so later code cannot pick up half-loaded data.
  EXPECT_EQ(quorvel::io::Data::s.instance, nullptr);
}

TEST_F(EngineStateTest, DisplayTreeIsBuiltUnderTheRootWithTheMaskOnTop) {
  // The mask must be on the root before the start, since the start-up puts it above the layers it
  // adds.
  root->maskLayer = std::make_shared<kit::Shape>();
  auto engine = start();
  std::vector<kit::DisplayObjectPtr> expected = {engine->colorLayer,      engine->master,     engine->hudLayer,
                                                 engine->transitionLayer, engine->debugLayer, engine->shaderLayer,
                                                 root->maskLayer};
  // Children are drawn in list order, later ones on top. The whole list is compared, so a layer
  // added, dropped or moved has to be reflected here.
  EXPECT_EQ(root->children(), expected);
  EXPECT_EQ(engine->hudLayer->name, "__hud__");
  // A layer as the scene's are, that never scrolls.
  EXPECT_EQ(engine->hudLayer->ID, -1);
  EXPECT_EQ(engine->hudLayer->order, -1);
  EXPECT_EQ(engine->hudLayer->scrollFactorX, 0.0);
  EXPECT_EQ(engine->hudLayer->scrollFactorY, 0.0);
  // Actors made from now on reach this engine.
  ASSERT_NE(quorvel::models::ActorEngine::current(), nullptr);
  EXPECT_EQ(quorvel::models::ActorEngine::current()->hudLayer(), engine->hudLayer);
  EXPECT_FALSE(root->mouseChildren);
}

// The listeners get the new state as their first argument: true from pause(), then false from
// unpause().
TEST_F(EngineStateTest, PauseRunsThePauseListenersWithTheNewState) {
  auto engine = start();
  std::vector<Dynamic> seen;
  engine->listeners.whenPausedListeners = listOf([&](runtime::Args a) { seen.push_back(a[0]); });
  engine->pause();
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.paused);
  engine->unpause();
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_EQ(seen, (std::vector<Dynamic>{true, false}));
}

// Of the five events sent while listeners are set, two change the focus. The argument says whether
// focus was lost, not whether it is held: the first value seen is true and comes from DEACTIVATE.
TEST_F(EngineStateTest, FocusListenersRunOnlyOnChanges) {
  auto engine = start();
  std::vector<Dynamic> seen;
  engine->listeners.whenFocusChangedListeners = listOf([&](runtime::Args a) { seen.push_back(a[0]); });
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::ACTIVATE));  // already in focus
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::DEACTIVATE));
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::DEACTIVATE));
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::ACTIVATE));
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::ACTIVATE));
  EXPECT_EQ(seen, (std::vector<Dynamic>{true, false}));
  engine->listeners.whenFocusChangedListeners = Dynamic();  // between scenes
  stage->dispatchEvent(std::make_shared<kit::Event>(kit::Event::DEACTIVATE));
  // The flag follows the event even though the listener table is null, as it is after a clean-up.
  EXPECT_FALSE(Engine::kept.inFocus);
}

TEST_F(EngineStateTest, GameAttributesAndTasks) {
  auto engine = start();
  // An attribute that was never set reads as null and is no error.
  EXPECT_TRUE(engine->getGameAttribute("Lives").isNull());
  engine->setGameAttribute("Lives", 3);
  EXPECT_EQ(engine->getGameAttribute("Lives"), Dynamic(3));
  auto task = Dynamic::stringMap();
  engine->mainLoop.removeTask(task);  // not there: nothing changes
  engine->mainLoop.addTask(task);
  // The same task may be listed twice. One removal takes out a single entry, so one of the two is
  // left at the end.
  engine->mainLoop.addTask(task);
  engine->mainLoop.removeTask(task);
  EXPECT_EQ(engine->mainLoop.tasks.asArray().items.size(), 1u);
}

TEST_F(EngineStateTest, ResetStaticsDetachesTheEngineAndKeepsFocusAndCameraLimit) {
  auto engine = start();
  // These four values are moved away from their usual ones, so the checks below can tell a reset
  // value from one that was kept.
  Engine::kept.inFocus = false;
  Engine::kept.limitCameraToScene = false;
  quorvel::settings::EngineSettings::s.physicsScale = 3;
  quorvel::settings::EngineSettings::s.SCALE = 2;
  Engine::resetStatics();
  EXPECT_EQ(Engine::s.engine, nullptr);
  EXPECT_EQ(quorvel::settings::EngineSettings::s.physicsScale, 10.0);
  EXPECT_EQ(quorvel::settings::EngineSettings::s.SCALE, 1.0);
  EXPECT_FALSE(Engine::kept.inFocus);
  EXPECT_FALSE(Engine::kept.limitCameraToScene);
  // The reset keeps this flag, so it has to be put back by hand for the tests that follow.
  Engine::kept.limitCameraToScene = true;
  // The old engine no longer receives frames.
  int steps = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  // The local pointer keeps the old engine alive with its listeners in place. 50 ms would be
  // enough for several steps, so a count of 0 means that frames no longer reach it.
  frame(50);
  EXPECT_EQ(steps, 0);
}

TEST_F(EngineStateTest, SoundFinishedIgnoresChannelsOutsideTheEngine) {
  auto engine = start();
  int channelRuns = 0;
  // Channel listeners are looked up by channel number, so this list belongs to channel 3 alone.
  engine->listeners.channelListeners.asIntMap().items[3] = listOf([&](runtime::Args) { ++channelRuns; });
  engine->channels[3]->currentSound = "playing";
  engine->soundFinished(3);
  EXPECT_TRUE(engine->channels[3]->currentSound.isNull());
  EXPECT_EQ(channelRuns, 1);
  // -1 and 32 lie just outside the valid range of 0 to 31. Both are ignored without an error and
  // without running a listener.
  engine->soundFinished(-1);
  engine->soundFinished(32);
  EXPECT_EQ(channelRuns, 1);
}

TEST_F(EngineStateTest, EngineIsReachableByName) {
  auto engine = start();
  EXPECT_EQ(Engine::staticClass().getStatic("STEP_SIZE"), Dynamic(10));
  // The write goes through the name lookup and the read through C++, which shows that both reach
  // the same attribute map.
  Dynamic(engine).callMethod("setGameAttribute", std::vector<Dynamic>{"Phase", "1-1"});
  EXPECT_EQ(engine->getGameAttribute("Phase"), Dynamic("1-1"));
}

TEST_F(EngineStateTest, TheFieldsOfThePartsAreReachableByNameAndHoldTheValuesTheCodeSees) {
  auto engine = start();
  const runtime::Class& cls = Engine::staticClass();
  Dynamic e(engine);
  EXPECT_EQ(cls.getStatic("engine").as<Engine>(), engine);
  EXPECT_EQ(cls.getStatic("stage").as<kit::Stage>(), stage);
  // The values models read sit below the engine; by name they are the same.
  cls.setStatic("SCALE", 2.0);
  // The image base becomes a folder in the graphics path, between the fixed part and the file
  // name.
  cls.setStatic("IMG_BASE", "2x");
  cls.setStatic("paused", true);
  cls.setStatic("NO_PHYSICS", true);
  EXPECT_EQ(quorvel::settings::EngineSettings::s.SCALE, 2.0);
  EXPECT_EQ(quorvel::settings::EngineSettings::graphicsPath("sprite-1-0.png"), "assets/graphics/2x/sprite-1-0.png");
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.NO_PHYSICS);
  cls.setStatic("cameraX", 12.5);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, 12.5);
  EXPECT_EQ(cls.getStatic("screenWidthHalf"), Dynamic(512));
  EXPECT_EQ(e.get("scene").asObject(), engine->scenes.scene);
  auto transition = std::make_shared<runtime::Object>();
  e.set("leave", Dynamic(transition));
  EXPECT_EQ(engine->scenes.leave, transition);
  EXPECT_TRUE(e.get("enter").isNull());
  // Taken out again, so that the frame at the end of this test runs with no transition set.
  e.set("leave", Dynamic());
  e.set("mx", 7.0);
  EXPECT_EQ(engine->mainLoop.mx, 7.0);
  EXPECT_EQ(e.get("my"), Dynamic(0.0));
  const Dynamic channels = e.get("channels");
  ASSERT_EQ(channels.asArray().items.size(), 32u);
  EXPECT_EQ(channels.asArray().items[5].get("channelNum"), Dynamic(5));
  // A channel leads back to the engine that owns it.
  EXPECT_EQ(channels.asArray().items[5].get("engine").as<Engine>(), engine);
  quorvel::settings::EngineSettings::s.tileUpdated = true;  // as an animated tile does
  EXPECT_TRUE(e.get("tileUpdated").toBool());
  // 5 ms is less than a step, so this frame runs the drawing pass and no step. The flag must
  // therefore be cleared by drawing.
  frame(5);  // the drawing pass takes the change
  EXPECT_FALSE(e.get("tileUpdated").toBool());
}

// The frame handler and the start-up answer by name, but a script inside a
// frame or a start-up cannot start either again: that would run a step
// inside a step, or load a scene inside a scene load.
TEST_F(EngineStateTest, FrameAndStartUpRefuseByNameToRunInsideThemselves) {
  auto engine = start();
  const Dynamic e(engine);
  int steps = 0;
  std::vector<std::string> refused;
  // The tries are made from within a step, the place where nesting would be possible. Each call
  // has its own try block, so one refusal does not keep the remaining names from being tried.
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) {
    ++steps;
    for (const char* name : {"onUpdate", "begin", "update", "postUpdate", "draw"}) {
      try {
        e.callMethod(name, std::vector<Dynamic>{Dynamic(0)});
      } catch (const runtime::Error& error) {
        refused.push_back(error.value().toString());
      }
    }
  });
  frame(25);
  // 25 ms hold two steps and leave 5 ms over. Two steps with five names each give the ten refusals
  // checked below.
  EXPECT_EQ(steps, 2) << "no step ran inside another";
  ASSERT_EQ(refused.size(), 10u);
  EXPECT_EQ(refused[0], "onUpdate cannot run inside a frame or the engine's start-up");
  EXPECT_EQ(refused[1], "begin cannot run inside a frame or the engine's start-up");
  EXPECT_EQ(refused[2], "update cannot run inside a frame or the engine's start-up");
  EXPECT_EQ(refused[3], "postUpdate cannot run inside a frame or the engine's start-up");
  EXPECT_EQ(refused[4], "draw cannot run inside a frame or the engine's start-up");
  // Outside a frame the handler by name is a frame of its own.
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  // The clock is moved by hand since frame() is not used here. The 5 ms left over make 30 ms in
  // all, yet two steps run and not three: a step needs more than 10 ms waiting, and exactly 10
  // remain.
  now += 25;
  e.callMethod("onUpdate", std::vector<Dynamic>{});
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(engine->mainLoop.lastTime, now);
}

TEST_F(EngineStateTest, EveryListenerTableIsMadeAtSceneLoadAndDroppedAtCleanUp) {
// Turns the engine's own list of tables into their names, so a table added to that list is covered
// here without further work.
#define TABLE_NAME(name, kind) #name,
  const std::vector<std::string> tables = {QUORVEL_LISTENER_TABLES(TABLE_NAME)};
#undef TABLE_NAME
  // Checking both ends guards against an expansion that comes out empty or cut short, in which
  // case the loops below would prove little.
  ASSERT_EQ(tables.front(), "whenKeyPressedListeners");
  ASSERT_EQ(tables.back(), "nativeListeners");
  auto engine = start();
  Dynamic e(engine);
  // Raised by hand, so that the clean-up has something to clear.
  e.set("hasKeyPressedListeners", true);
  for (const auto& table : tables) {
    const Dynamic made = e.get(table);
    // The kind of container differs between tables, so this accepts an array or one of the three
    // map kinds. Three tables are then checked for their exact kind.
    EXPECT_TRUE(made.isArray() || made.isStringMap() || made.isIntMap() || made.isObjectMap()) << table;
  }
  EXPECT_TRUE(e.get("whenKeyPressedListeners").isStringMap());
  EXPECT_TRUE(e.get("collisionListeners").isIntMap());
  EXPECT_TRUE(e.get("soundListeners").isObjectMap());
  engine->scenes.cleanup();
  for (const auto& table : tables) EXPECT_TRUE(e.get(table).isNull()) << table;
  EXPECT_FALSE(engine->listeners.hasKeyPressedListeners);
  // Entering a scene after a clean-up makes the tables anew, not just the first load during the
  // start.
  engine->scenes.enterScene();
  for (const auto& table : tables) EXPECT_FALSE(e.get(table).isNull()) << table;
}

// The loop's parts answer by name outside a frame: one step of the length
// given, the steps the accumulator holds followed by the drawing pass, and
// the drawing pass alone. A time that is not finite is refused.
TEST_F(EngineStateTest, StepStepsOfAFrameAndDrawingPassRunByName) {
  auto engine = start();
  const Dynamic e(engine);
  std::vector<double> stepped;
  int drawn = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args a) { stepped.push_back(a[0].toFloat()); });
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args) { ++drawn; });
  // A direct update is one step of exactly this length. It is not split into steps of 10 ms, and
  // no drawing follows it.
  e.callMethod("update", std::vector<Dynamic>{Dynamic(7.0)});
  EXPECT_EQ(stepped, std::vector<double>{7.0}) << "one step of the given length";
  EXPECT_EQ(drawn, 0);
  // Filled by hand: 25 ms give two steps of 10 and leave 5. The 4321 passed below is stored as the
  // last time and adds nothing to the accumulator.
  engine->mainLoop.acc = 25;
  e.callMethod("postUpdate", std::vector<Dynamic>{Dynamic(4321.0)});
  EXPECT_EQ(stepped, (std::vector<double>{7.0, 10.0, 10.0})) << "the steps 25 ms hold";
  EXPECT_EQ(engine->mainLoop.acc, 5);
  EXPECT_EQ(engine->mainLoop.lastTime, 4321.0);
  EXPECT_EQ(drawn, 1);
  e.callMethod("draw", std::vector<Dynamic>{});
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(stepped.size(), 3u) << "drawing runs no step";
  for (const char* name : {"update", "postUpdate"}) {
    try {
      e.callMethod(name, std::vector<Dynamic>{Dynamic(std::nan(""))});
      ADD_FAILURE() << name << " took a time that is not a number";
    } catch (const runtime::Error& error) {
      EXPECT_EQ(error.value().toString(), std::string(name) + " needs a finite time in ms");
    }
  }
  // The refusal comes before anything is stored. A NaN that got into the last time would spoil the
  // time differences of later frames.
  EXPECT_EQ(engine->mainLoop.lastTime, 4321.0);
  EXPECT_EQ(stepped.size(), 3u);
}

// Inside a world step (a script called from the physics library's contact
// callbacks) the loop's work by name is refused: the world cannot change
// while it steps.
TEST_F(EngineStateTest, TheLoopByNameIsRefusedInsideAWorldStep) {
  auto engine = start();
  const Dynamic e(engine);
  engine->physics.world = std::make_shared<quorvel::physics::B2World>(0, 0);
  b2World& world = engine->physics.world->world();
  // Box2D calls BeginContact from inside Step, while the world is locked. The listener tries the
  // four loop names there and collects the refusals, catching each one so that no exception passes
  // through the library.
  struct Touching : b2ContactListener {
    Dynamic engine;
    std::vector<std::string> refused;
    void BeginContact(b2Contact*) override {
      for (const char* name : {"onUpdate", "update", "postUpdate", "draw"}) {
        try {
          engine.callMethod(name, std::vector<Dynamic>{Dynamic(10.0)});
        } catch (const runtime::Error& error) {
          refused.push_back(error.value().toString());
        }
      }
    }
  } touching;
  touching.engine = e;
  b2ContactFilter everyPair;  // the engine's filter wants actors' fixtures
  world.SetContactListener(&touching);
  world.SetContactFilter(&everyPair);
  b2CircleShape circle;
  // Two circles of radius 1 with centres 0.5 apart overlap, since 0.5 is less than 2, so the
  // contact begins in the first step.
  circle.m_radius = 1;
  for (float x : {0.0f, 0.5f}) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x, 0);
    world.CreateBody(&def)->CreateFixture(&circle, 1);
  }
  int steps = 0;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  world.Step(0.01f, 3, 3);
  // The world holds plain pointers to the listener and the filter, and both are locals of this
  // test. The engine's own must be put back before the test returns, or the world would keep
  // pointers to dead objects.
  world.SetContactListener(&engine->physics.world->listener());
  world.SetContactFilter(&engine->physics.world->filter());
  EXPECT_EQ(steps, 0) << "no step ran inside the world's";
  // Exactly four entries also show that the contact began once. Without any contact the list would
  // be empty and this check would fail.
  EXPECT_EQ(touching.refused, (std::vector<std::string>{
                                  "onUpdate cannot run inside a world step", "update cannot run inside a world step",
                                  "postUpdate cannot run inside a world step", "draw cannot run inside a world step"}));
}

}  // namespace
