// The script API's screen, world and pause operations on an engine with a
// physics world of the test's own: the view in scene pixels, shaking,
// gravity with and without a world, the off-screen margins, debug drawing,
// the two kinds of pause and the paused flag, full screen, and ending the
// game without an application.
#include <gtest/gtest.h>

#include <box2d/b2_world.h>

#include <climits>
#include <cmath>
#include <vector>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "kit/display/Graphics.h"
#include "kit/display/Stage.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::behavior::Script;
using quorvel::api::ScriptScenes;
using quorvel::api::ScriptScreen;
using runtime::Dynamic;

// Most tests here go through call(), the by-name route a script takes, and some use ScriptScreen
// directly. The engine, stage and physics world come from the base fixture, so results are read
// back from those objects and not from the API alone.
class ScriptScreenTest : public EngineActorsTest {
 protected:
  // SCALE sits in settings shared by the whole test program. The view test leaves it at 1.5, which
  // would divide the pixel positions of later tests, so it goes back to 1 before the base class
  // tears down.
  void TearDown() override {
    quorvel::settings::EngineSettings::s.SCALE = 1;
    EngineActorsTest::TearDown();
  }
  // Looks the operation up in Script's static method table, so a test also covers the registration
  // and the conversion of arguments. Leaving out args calls with none, which is how the defaults
  // for missing arguments are reached.
  static Dynamic call(const char* name, std::vector<Dynamic> args = {}) {
    return Script::staticClass().callStatic(name, args);
  }
};

// A plain TEST without the fixture, because a lookup runs no operation and needs no engine. EXPECT
// instead of ASSERT lets one run report each absent name.
TEST(ScriptScreenNamesTest, EveryOperationIsReachableByName) {
  for (const char* name : {"getScreenX",
                           "getScreenY",
                           "getScreenXCenter",
                           "getScreenYCenter",
                           "getScreenWidth",
                           "getScreenHeight",
                           "getStageWidth",
                           "getStageHeight",
                           "startShakingScreen",
                           "stopShakingScreen",
                           "toggleFullScreen",
                           "exitGame",
                           "setGravity",
                           "getGravity",
                           "toPhysicalUnits",
                           "toPixelUnits",
                           "enableContinuousCollisions",
                           "enableDebugDrawing",
                           "disableDebugDrawing",
                           "setOffscreenTolerance",
                           "pause",
                           "unpause",
                           "pauseAll",
                           "unpauseAll",
                           "setTimeScale"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST_F(ScriptScreenTest, TheViewIsTheCameraInScenePixelsWithTheScreenAroundIt) {
  // The centres expected below are half of these sizes, so a different screen size has to stop the
  // test here instead of failing eight times further down.
  ASSERT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 1024);
  ASSERT_EQ(quorvel::engine::EngineScreen::screen.screenHeight, 520);
  struct Case {
    double scale, cameraX, cameraY, x, y;
  };
  // The scene position is the camera divided by the scale: 300 / 2 = 150 and 40 / 2 = 20, and -30
  // / 1.5 = -20, so a negative camera keeps its sign.
  const Case cases[] = {
      {1, 0, 0, 0, 0},
      {1, 300, 40, 300, 40},
      {2, 300, 40, 150, 20},  // the camera is in device pixels
      {1.5, -30, 0, -20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", camera " << c.cameraX << "," << c.cameraY);
    quorvel::settings::EngineSettings::s.SCALE = c.scale;
    quorvel::engine::EngineScreen::screen.cameraX = c.cameraX;
    quorvel::engine::EngineScreen::screen.cameraY = c.cameraY;
    EXPECT_DOUBLE_EQ(call("getScreenX").toFloat(), c.x);
    EXPECT_DOUBLE_EQ(call("getScreenY").toFloat(), c.y);
    // Half the screen size is added after the division and is not scaled itself. At scale 2 with
    // the camera at 300, the centre is 150 + 512 = 662.
    EXPECT_DOUBLE_EQ(call("getScreenXCenter").toFloat(), c.x + 512);
    EXPECT_DOUBLE_EQ(call("getScreenYCenter").toFloat(), c.y + 260);
  }
}

TEST_F(ScriptScreenTest, TheScreenIsTheGamesViewAndTheStageIsWhatTheWindowShows) {
  // The stage is made twice the size of the game's view, so a getter that read the wrong one of
  // the two would show.
  stage->stageWidth = 2048;
  stage->stageHeight = 1040;
  EXPECT_EQ(call("getScreenWidth").toInt(), 1024);
  EXPECT_EQ(call("getScreenHeight").toInt(), 520);
  EXPECT_EQ(call("getStageWidth").toInt(), 2048);
  EXPECT_EQ(call("getStageHeight").toInt(), 1040);
  // Without a stage the size reads as 0 instead of dereferencing null. The pointer is put back
  // afterwards, since it is shared with the rest of the engine.
  Engine::s.stage = nullptr;
  EXPECT_EQ(ScriptScreen::getStageWidth(), 0);
  Engine::s.stage = stage;
}

TEST_F(ScriptScreenTest, AShakeByNameWithoutArgumentsIsAtFivePercentForHalfASecond) {
  struct Case {
    std::vector<Dynamic> args;
    double intensity;
    int timer;
  };
  // The duration is given in seconds and stored in milliseconds: 2 becomes 2000 and 1.5 becomes
  // 1500. An argument passed as null counts as left out, so an intensity of null with 1.5 seconds
  // still shakes at 0.05.
  const Case cases[] = {
      {{}, 0.05, 500},       {{Dynamic(), Dynamic()}, 0.05, 500}, {{0.2}, 0.2, 500},
      {{0.2, 2}, 0.2, 2000}, {{Dynamic(), 1.5}, 0.05, 1500},
  };
  // Nothing stops the shake between cases, so from the second one on this also shows that a new
  // shake replaces the intensity and timer of one already running.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.args.size() << " arguments, intensity " << c.intensity);
    call("startShakingScreen", c.args);
    EXPECT_TRUE(engine->view.isShaking);
    EXPECT_DOUBLE_EQ(engine->view.shakeIntensity, c.intensity);
    EXPECT_EQ(engine->view.shakeTimer, c.timer);
  }
  // Stands in for the offset a shake leaves on the master sprite; stopping has to put the picture
  // back at 0 as well as clear the flag.
  engine->master->x = 7;
  call("stopShakingScreen");
  EXPECT_FALSE(engine->view.isShaking);
  EXPECT_EQ(engine->master->x, 0);
}

TEST_F(ScriptScreenTest, OffscreenMarginsAreTruncatedTowardZero) {
  // The arguments run top, left, bottom, right. Truncation takes -3.7 to -3, where rounding down
  // would give -4.
  call("setOffscreenTolerance", {10.9, 0, -3.7, 5});
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingTop, 10);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingLeft, 0);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingBottom, -3);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingRight, 5);
  // Values no integer holds saturate rather than wrap; missing ones are 0.
  call("setOffscreenTolerance", {1e12, -1e12, std::nan("")});
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingTop, INT_MAX);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingLeft, INT_MIN);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingBottom, 0);
  // The second call passes only three margins, so the right one drops from 5 to 0: a missing
  // margin overwrites the old value and does not keep it.
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingRight, 0);
}

TEST_F(ScriptScreenTest, GravityGoesToTheWorldAndIsReadFromIt) {
  call("setGravity", {2.5, -15});
  // The setter writes to two places: the scene fields, which still hold the value when there is no
  // world, and the Box2D world itself, checked next.
  EXPECT_DOUBLE_EQ(engine->scenes.gravityX, 2.5);
  EXPECT_DOUBLE_EQ(engine->scenes.gravityY, -15);
  const b2Vec2 inWorld = world->world().GetGravity();
  EXPECT_FLOAT_EQ(inWorld.x, 2.5f);
  EXPECT_FLOAT_EQ(inWorld.y, -15.0f);
  auto gravity = call("getGravity").as<kit::Point>();
  ASSERT_TRUE(gravity);
  EXPECT_FLOAT_EQ(static_cast<float>(gravity->x), 2.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(gravity->y), -15.0f);
  // With a world the result is a separate point, so a later read that fills the shared scratch
  // vector cannot change it.
  EXPECT_NE(gravity, Script::dummyVec);
  // The world's own value, even when something else changed it.
  world->world().SetGravity(b2Vec2(0, 3));
  // The scene field still holds -15 here, so reading 3 shows that the getter asks the world and
  // not the stored copy.
  EXPECT_FLOAT_EQ(static_cast<float>(ScriptScreen::getGravity()->y), 3.0f);
}

TEST_F(ScriptScreenTest, WithoutAWorldGravityIsKeptAndReadThroughOneScratchVector) {
  // Only the engine's pointer is cleared. The fixture's own world member keeps the object, so it
  // can be put back at the end.
  engine->physics.world = nullptr;
  ScriptScreen::setGravity(1, 9.5);
  EXPECT_DOUBLE_EQ(engine->scenes.gravityY, 9.5);
  auto first = call("getGravity").as<kit::Point>();
  auto second = call("getGravity").as<kit::Point>();
  // Both reads hand out the same object. A script that keeps the first result sees it change with
  // the next read and must copy the numbers if it needs them longer.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, Script::dummyVec);
  EXPECT_DOUBLE_EQ(first->x, 1);
  EXPECT_DOUBLE_EQ(first->y, 9.5);
  // A script that wrote null over the scratch vector still gets one.
  Script::staticClass().setStatic("dummyVec", Dynamic());
  ASSERT_TRUE(ScriptScreen::getGravity());
  EXPECT_DOUBLE_EQ(ScriptScreen::getGravity()->y, 9.5);
  ScriptScreen::enableContinuousCollisions();  // nothing to switch
  engine->physics.world = world;
}

TEST_F(ScriptScreenTest, UnitsConvertByTheEnginesTenPixelsPerPhysicsUnit) {
  EXPECT_DOUBLE_EQ(call("toPhysicalUnits", {25}).toFloat(), 2.5);
  EXPECT_DOUBLE_EQ(call("toPixelUnits", {2.5}).toFloat(), 25);
  // The trip there and back, -7 to -0.7 to -7, shows that the two conversions are inverses for
  // negative lengths too.
  EXPECT_DOUBLE_EQ(ScriptScreen::toPixelUnits(ScriptScreen::toPhysicalUnits(-7)), -7);
}

TEST_F(ScriptScreenTest, ContinuousCollisionsAreSwitchedOnInTheWorld) {
  // Box2D switches continuous physics on by default, so this makes sure the fixture's world starts
  // with it off; otherwise the check below would pass without the call doing anything.
  ASSERT_FALSE(world->world().GetContinuousPhysics());
  call("enableContinuousCollisions");
  EXPECT_TRUE(world->world().GetContinuousPhysics());
}

TEST_F(ScriptScreenTest, DebugDrawingSwitchesTheFlagAndClearsThePictureUnlessThereIsNoPhysics) {
  auto surface = std::make_shared<kit::Sprite>();
  // The drawer paints into this surface, so whether the surface's graphics are empty tells if a
  // call cleared the picture.
  Engine::s.debugDrawer = std::make_shared<quorvel::physics::B2DebugDraw>(surface, 1, 10, 0, 0);
  // Run before each switch, so that an empty surface afterwards can only come from the call under
  // test.
  const auto drawSomething = [&] {
    surface->graphics->beginFill(0xFF0000, 1);
    surface->graphics->drawRect(0, 0, 5, 5);
    surface->graphics->endFill();
  };
  drawSomething();
  call("enableDebugDrawing");
  EXPECT_TRUE(Engine::s.DEBUG_DRAW);
  EXPECT_TRUE(surface->graphics->empty());
  drawSomething();
  call("disableDebugDrawing");
  EXPECT_FALSE(Engine::s.DEBUG_DRAW);
  EXPECT_TRUE(surface->graphics->empty());

  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  drawSomething();
  // With physics off the flag still changes but the drawing is left as it was, which is the
  // reverse of the two checks above.
  ScriptScreen::enableDebugDrawing();
  EXPECT_TRUE(Engine::s.DEBUG_DRAW);
  EXPECT_FALSE(surface->graphics->empty());
  Engine::s.debugDrawer = nullptr;
  ScriptScreen::disableDebugDrawing();  // no drawer at all: only the flag
  EXPECT_FALSE(Engine::s.DEBUG_DRAW);
}

TEST_F(ScriptScreenTest, PauseReachesTheActorsAndListenersWhilePauseAllOnlySetsTheFlag) {
  auto actor = engine->actors.createActorOfType(bodyType(), 0, 0, -1);
  std::vector<bool> told;
  // Records the boolean handed to the listener, true for a pause and false for the end of one. The
  // empty list after pauseAll and unpauseAll shows that neither told it.
  engine->listeners.whenPausedListeners = listOf([&](runtime::Args a) { told.push_back(a[0].toBool()); });

  call("pauseAll");
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_FALSE(actor->core.paused);
  call("unpauseAll");
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_TRUE(told.empty());

  call("pause");
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_TRUE(actor->core.paused);
  call("unpause");
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_FALSE(actor->core.paused);
  // One entry for each call, in order. A listener told twice, or told by the earlier pauseAll,
  // would make the list longer.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(ScriptScreenTest, DuringATransitionPauseDoesNothingButPauseAllSetsTheFlag) {
  auto actor = engine->actors.createActorOfType(bodyType(), 0, 0, -1);
  ScriptScenes::switchScene(1, ScriptScenes::createFadeOut(1), nullptr);
  // The rest of the test depends on the fade still running. Nothing below steps the engine, so the
  // transition cannot end between the calls.
  ASSERT_TRUE(ScriptScenes::isTransitioning());
  ScriptScreen::pause();
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_FALSE(actor->core.paused);
  ScriptScreen::pauseAll();
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.paused);
  EXPECT_FALSE(actor->core.paused);
  // The paused flag is in the shared settings, so it is cleared here and not left set for the next
  // test.
  ScriptScreen::unpauseAll();
}

TEST_F(ScriptScreenTest, TheTimeScaleIsStored) {
  call("setTimeScale", {0.25});
  EXPECT_DOUBLE_EQ(quorvel::engine::EngineLoop::loop.timeScale, 0.25);
  // The loop object is shared between tests, so the scale returns to 1; otherwise later steps
  // would run at a quarter of their speed.
  ScriptScreen::setTimeScale(1);
}

TEST_F(ScriptScreenTest, ThePausedFlagIsTheEnginesWhicheverPauseSetIt) {
  EXPECT_FALSE(ScriptScreen::isPaused());
  ScriptScreen::pause();
  EXPECT_TRUE(ScriptScreen::isPaused());
  ScriptScreen::unpause();
  EXPECT_FALSE(ScriptScreen::isPaused());
  ScriptScreen::pauseAll();
  EXPECT_TRUE(ScriptScreen::isPaused());
  ScriptScreen::unpauseAll();
  EXPECT_FALSE(ScriptScreen::isPaused());
}

TEST_F(ScriptScreenTest, FullScreenIsWhatTheStageShowsAndTheSwitchIsTheEnginesOwn) {
  const std::pair<int, bool> states[] = {
      {kit::Stage::FULL_SCREEN_INTERACTIVE, true},
      {kit::Stage::FULL_SCREEN, false},  // only the interactive mode counts
      {kit::Stage::NORMAL, false},
  };
  for (const auto& [state, full] : states) {
    stage->setDisplayState(state);
    EXPECT_EQ(ScriptScreen::isInFullScreen(), full) << state;
    // Two separate states are involved: isInFullScreen reads the stage's display state, while
    // setFullScreen works through the view's own flag. Setting the stage directly must leave that
    // flag alone.
    EXPECT_FALSE(engine->view.isFullScreen) << "reading switches nothing";
  }
  ScriptScreen::setFullScreen(true);
  EXPECT_TRUE(engine->view.isFullScreen);
  ScriptScreen::setFullScreen(false);
  EXPECT_FALSE(engine->view.isFullScreen);
}

}  // namespace
