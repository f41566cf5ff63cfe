// The engine's camera, zoom, full-screen switch, frame-rate meter, physics
// units and sleeping, on an engine without a window.
#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <limits>

#include "EngineFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/physics/B2World.h"
#include "kit/display/StatsMeter.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/geom/Point.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using quorvel::engine::EngineScreen;
using runtime::Dynamic;

// A main sprite whose screen computation a test can replace.
class HookRoot : public engine_testing::TestRoot {
 public:
  // Called after the base computation has run, so a test can overwrite what TestRoot::initScreen
  // worked out. While it is empty, just the base computation happens.
  std::function<void()> onInitScreen;
  void initScreen(bool fullScreen) override {
    TestRoot::initScreen(fullScreen);
    if (onInitScreen) onInitScreen();
  }
};

class EngineScreenTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base fixture has already put its own root on the stage. That one is taken off and the
    // hooked root put in its place before a test calls start(), so the engine is built on the
    // hooked one. root and hook point to the same object.
    EngineTest::SetUp();
    stage->removeChild(root);
    hook = std::make_shared<HookRoot>();
    root = hook;
    stage->addChild(root);
  }
  void TearDown() override {
    // The engine is released before the base fixture takes down what it was built on.
    engine = nullptr;
    // The camera limit sits in Engine::kept, which Engine::resetStatics leaves alone, so a test
    // that turned it off would change the next one unless it is put back here.
    Engine::kept.limitCameraToScene = true;
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    EngineTest::TearDown();
  }
  std::shared_ptr<HookRoot> hook;
  quorvel::engine::EnginePtr engine;
};

// The corner is the camera's place minus half the view (512 by 260), held between 0 and scene size
// minus view size, then multiplied by the scale. In the first row 5000 - 512 = 4488 is cut to 2000
// - 1024 = 976. For y the upper bound would be 400 - 520 = -120, and the lower bound of 0 wins.
// With the limit off, a corner may be negative or lie past the scene.
TEST_F(EngineScreenTest, TheViewCornerFollowsTheCameraAndStaysInsideTheSceneWhenLimited) {
  struct Case {
    bool limit;
    int sceneWidth, sceneHeight;
    double scale, x, y;
    double cameraX, cameraY;
  } cases[] = {
      // A scene lower than the view: the corner stays at the top.
      {true, 2000, 400, 1, 5000, 300, 2000 - 1024, 0},
      {true, 3000, 2000, 1, 1500, 1000, 1500 - 512, 1000 - 260},
      {true, 3000, 2000, 1, 100, 100, 0, 0},
      // Narrower and lower than the view on both axes.
      {true, 800, 300, 1, 600, 200, 0, 0},
      {false, 2000, 400, 1, 0, 0, -512, -260},
      {false, 800, 300, 1, 5000, 300, 5000 - 512, 300 - 260},
      // The corner is in screen pixels: scene pixels times the scale.
      {true, 2000, 400, 2, 5000, 300, (2000 - 1024) * 2, 0},
      {false, 2000, 400, 2, 700, 400, (700 - 512) * 2, (400 - 260) * 2},
  };
  engine = start();
  ASSERT_TRUE(engine->scenes.camera);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", scene " << c.sceneWidth << "x" << c.sceneHeight
                                    << ", scale " << c.scale << ", at " << c.x << "," << c.y);
    // One engine serves all rows, so moveCamera has to read these settings anew at each call. A
    // row sets all four of them and depends on no earlier row.
    Engine::kept.limitCameraToScene = c.limit;
    quorvel::engine::EngineScreen::screen.sceneWidth = c.sceneWidth;
    quorvel::engine::EngineScreen::screen.sceneHeight = c.sceneHeight;
    quorvel::settings::EngineSettings::s.SCALE = c.scale;
    engine->view.moveCamera(c.x, c.y);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, c.cameraX);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraY, c.cameraY);
    // The limit acts on the view corner alone. The camera itself keeps the place asked for, so x
    // stays 5000 even where the corner was cut to 976.
    EXPECT_EQ(engine->scenes.camera->core.realX, c.x);
    EXPECT_EQ(engine->scenes.camera->core.realY, c.y);
  }
}

// The camera goes to colX plus half of cacheWidth, and likewise for y, rather than to the actor's
// own position. The view corner is then that centre minus half the view.
TEST_F(EngineScreenTest, FollowingAnActorCentresTheCameraOnItsCollisionBox) {
  engine = start();
  auto type = std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(17));
  ASSERT_TRUE(type);
  auto actor = engine->actors.createActorOfType(type, 700, 500, -1);
  ASSERT_TRUE(actor);
  // Without the limit the corner is the plain difference, so the expected value needs no knowledge
  // of the scene's size and may be negative.
  Engine::kept.limitCameraToScene = false;
  engine->view.cameraFollow(*actor);
  EXPECT_EQ(engine->scenes.camera->core.realX, actor->colX + actor->cacheWidth * 0.5);
  EXPECT_EQ(engine->scenes.camera->core.realY, actor->colY + actor->cacheHeight * 0.5);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, actor->colX + actor->cacheWidth * 0.5 - 512);
  // The two old flags are taken by name and change nothing.
  engine->callMethod("cameraFollow", std::vector<Dynamic>{Dynamic(actor), Dynamic(false), Dynamic(false)});
  EXPECT_EQ(engine->scenes.camera->core.realX, actor->colX + actor->cacheWidth * 0.5);
}

TEST_F(EngineScreenTest, APlaceThatIsNotANumberIsRefusedBeforeItReachesTheView) {
  engine = start();
  engine->view.moveCamera(100, 100);
  const double before = quorvel::engine::EngineScreen::screen.cameraX;
  // NaN and infinity are both refused, and one bad coordinate is enough: the 0 given for the other
  // axis does not let the call through.
  EXPECT_THROW(engine->view.moveCamera(std::nan(""), 0), runtime::Error);
  EXPECT_THROW(engine->view.moveCamera(0, std::numeric_limits<double>::infinity()), runtime::Error);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, before);
}

// Zoom divides the view and multiplies the root's scale: 1024 by 520 becomes 512 by 260, and an
// unzoomed scale of 0.5 becomes 1. The scroll rectangle is in screen pixels, so it is the smaller
// view times SCALE, 512 * 2 = 1024 wide.
TEST_F(EngineScreenTest, ZoomTwoShowsHalfTheSceneAtTwiceTheSize) {
  engine = start();
  quorvel::settings::EngineSettings::s.SCALE = 2;
  // setZoom multiplies this stored base and not the root's current scale, so the base is given a
  // value other than 1 to make the product visible.
  quorvel::engine::EngineScreen::screen.unzoomedScaleX = quorvel::engine::EngineScreen::screen.unzoomedScaleY = 0.5;
  quorvel::engine::EngineScreen::screen.sceneWidth = 3000;
  quorvel::engine::EngineScreen::screen.sceneHeight = 2000;
  // The camera is placed before the zoom, so that setZoom itself must move the corner: from (1000
  // - 512) * 2 = 976 to (1000 - 256) * 2 = 1488.
  engine->view.moveCamera(1000, 800);
  engine->view.setZoom(2);
  EXPECT_EQ(engine->view.zoomMultiplier, 2);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 512);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenHeight, 260);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidthHalf, 256);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenHeightHalf, 130);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenScaleX, 1);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenScaleY, 1);
  EXPECT_EQ(root->scaleX, 1);
  EXPECT_EQ(root->scaleY, 1);
  ASSERT_TRUE(root->scrollRect);
  EXPECT_EQ(root->scrollRect->x, 0);
  EXPECT_EQ(root->scrollRect->y, 0);
  EXPECT_EQ(root->scrollRect->width, 512 * 2);
  EXPECT_EQ(root->scrollRect->height, 260 * 2);
  // The view corner is worked out again for the smaller view.
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, (1000 - 256) * 2);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraY, (800 - 130) * 2);
  // The heads-up layer keeps its size and place.
  EXPECT_EQ(engine->hudLayer->scaleX, 0.5);
  EXPECT_EQ(engine->hudLayer->scaleY, 0.5);
  EXPECT_EQ(engine->hudLayer->x, 0);
}

// With isHUDZoomable set, the layer keeps scale 1 and so grows with the root. It is shifted by the
// negated view corner: at camera 1000, 800 and zoom 2 that is -744, -670. Later camera moves must
// shift it again, not just setZoom.
TEST_F(EngineScreenTest, AZoomableHeadsUpLayerZoomsAndMovesAgainstTheCamera) {
  engine = start();
  quorvel::engine::EngineScreen::screen.sceneWidth = 3000;
  quorvel::engine::EngineScreen::screen.sceneHeight = 2000;
  engine->view.isHUDZoomable = true;
  engine->view.moveCamera(1000, 800);
  EXPECT_EQ(engine->hudLayer->x, 0) << "not zoomed: the layer stays";
  engine->view.setZoom(2);
  EXPECT_EQ(engine->hudLayer->scaleX, 1);
  EXPECT_EQ(engine->hudLayer->x, -(1000 - 256));
  EXPECT_EQ(engine->hudLayer->y, -(800 - 130));
  engine->view.moveCamera(1500, 900);
  EXPECT_EQ(engine->hudLayer->x, -(1500 - 256));
  EXPECT_EQ(engine->hudLayer->y, -(900 - 130));
}

TEST_F(EngineScreenTest, AZoomThatIsNotPositiveIsTracedAndChangesNothing) {
  engine = start();
  // A valid zoom comes first, so the values checked below differ from those of a fresh engine and
  // a silent fall back to zoom 1 would be noticed.
  engine->view.setZoom(2);
  testing_support::TraceCapture capture;
  for (double zoom : {-1.0, 0.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(zoom);
    // Emptied for each value, since a trace left by the previous one would otherwise satisfy the
    // check.
    capture.clear();
    engine->view.setZoom(zoom);
    EXPECT_TRUE(capture.contains("You cannot set Zoom less than or equal to 0"));
    EXPECT_EQ(engine->view.zoomMultiplier, 2);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 512);
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenHeight, 260);
    EXPECT_EQ(root->scaleX, 2);
    EXPECT_EQ(root->scrollRect->width, 512);
    EXPECT_EQ(engine->hudLayer->scaleX, 0.5);
  }
}

// The duration is given in seconds and kept in ms: 0.5 becomes 500. A second call replaces both
// timer and intensity and adds nothing to what was left.
TEST_F(EngineScreenTest, ShakingStopsInTheStepThatBringsTheTimerToExactlyZero) {
  engine = start();
  engine->view.shakeScreen(0.05, 0.5);
  EXPECT_EQ(engine->view.shakeTimer, 500);
  EXPECT_EQ(engine->view.shakeIntensity, 0.05);
  engine->view.shakeScreen(0.1, 0.03);  // a new shake starts over
  EXPECT_EQ(engine->view.shakeTimer, 30);
  // The loop steps while more than 10 ms are waiting, so a first frame of exactly 10 would run no
  // step. Starting with 11 leaves 1 ms over, and each later frame of 10 then runs one step: the
  // timer goes 30, 20, 10, 0.
  frame(11);
  frame(10);
  EXPECT_TRUE(engine->view.isShaking);
  EXPECT_EQ(engine->view.shakeTimer, 10);
  frame(10);
  // Reaching zero is enough. The shake does not wait for a further step that would take the timer
  // below it, and the shaken layer is back at its place.
  EXPECT_FALSE(engine->view.isShaking);
  EXPECT_EQ(engine->view.shakeTimer, 0);
  EXPECT_EQ(engine->master->x, 0);
  EXPECT_EQ(engine->master->y, 0);
}

TEST_F(EngineScreenTest, SwitchingToTheSameStateRunsNeitherTheScreenNorTheListeners) {
  engine = start();
  int calls = 0;
  // The check inside the listener is needed because the hold is gone again by the time
  // setFullScreen returns.
  engine->listeners.fullscreenListeners = listOf([&](runtime::Args) {
    ++calls;
    EXPECT_TRUE(engine->view.ignoreResize) << "held while the listeners run";
  });
  const int screens = root->screens;
  engine->view.setFullScreen(true);
  engine->view.setFullScreen(true);
  // The second setFullScreen(true) finds the flag already set and returns before the screen
  // computation. The toggle below is a real change, so the listeners run a second time.
  EXPECT_EQ(root->screens, screens + 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(engine->view.ignoreResize);
  engine->view.toggleFullScreen();
  EXPECT_FALSE(engine->view.isFullScreen);
  EXPECT_EQ(calls, 2);
}

TEST_F(EngineScreenTest, TheResizeHoldIsGivenBackWhateverEndsTheSwitch) {
  engine = start();
  testing_support::TraceCapture capture;
  // A text error is traced and the walk goes on.
  int after = 0;
  // The failing listener stands first, so the second one is reached only if the walk survives the
  // error.
  engine->listeners.fullscreenListeners =
      Dynamic::array({Dynamic::function([](runtime::Args) -> Dynamic { runtime::throwText("listener broke"); }),
                      Dynamic::function([&](runtime::Args) {
                        ++after;
                        return Dynamic();
                      })});
  engine->view.setFullScreen(true);
  EXPECT_TRUE(capture.contains("listener broke"));
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(engine->view.ignoreResize);
  // Any other error leaves the switch, and the hold goes with it.
  engine->listeners.fullscreenListeners = listOf([](runtime::Args) { throw runtime::Error(Dynamic(7)); });
  EXPECT_THROW(engine->view.setFullScreen(false), runtime::Error);
  // The flag is changed before the listeners run and is not rolled back, so after the error the
  // engine counts as windowed.
  EXPECT_FALSE(engine->view.isFullScreen);
  EXPECT_FALSE(engine->view.ignoreResize);
  // So does an error of the screen computation itself.
  engine->listeners.fullscreenListeners = Dynamic::array();
  // The listener list was emptied first, which leaves the hook as the one source of an error. The
  // hold must therefore already be covered while initScreen runs.
  hook->onInitScreen = [] { throw runtime::Error(Dynamic(8)); };
  EXPECT_THROW(engine->view.setFullScreen(true), runtime::Error);
  EXPECT_FALSE(engine->view.ignoreResize);
}

// Two states live side by side: isInFullScreen asks the stage for its display state, while
// isFullScreen is the engine's flag, changed by setFullScreen. Changing the stage directly moves
// the first and leaves the second.
TEST_F(EngineScreenTest, FullScreenIsWhatTheStageReportsAndEscapeLeavesIt) {
  engine = start();
  EXPECT_FALSE(engine->view.isInFullScreen());
  stage->setDisplayState(kit::Stage::FULL_SCREEN_INTERACTIVE);
  EXPECT_TRUE(engine->view.isInFullScreen()) << "the stage is asked, not the engine's flag";
  EXPECT_FALSE(engine->view.isFullScreen);
  stage->setDisplayState(kit::Stage::NORMAL);

  engine->view.setFullScreen(true);
  const auto key = [](int code) { return std::make_shared<kit::KeyboardEvent>("keyDown", true, false, 0, code); };
  // A key other than Escape (27) must leave full screen on.
  engine->view.onKeyDown(*key(32));
  EXPECT_TRUE(engine->view.isFullScreen);
  engine->callMethod("onKeyDown", std::vector<Dynamic>{Dynamic(key(27))});
  EXPECT_FALSE(engine->view.isFullScreen);
  const int screens = root->screens;
  engine->view.onKeyDown(*key(27));
  // Escape in windowed mode must not recompute the screen, so the count of initScreen calls stays
  // where it was.
  EXPECT_EQ(root->screens, screens) << "windowed already";
}

TEST_F(EngineScreenTest, TheMeterIsShownOnTopAtTheTopRightAndCountsTheFrames) {
  engine = start();
  EXPECT_FALSE(engine->view.stats);
  engine->view.setStatsVisible(true);
  // This pointer keeps the meter alive after the engine lets go of it, so its parent can still be
  // asked at the end.
  const auto meter = engine->view.stats;
  ASSERT_TRUE(meter);
  EXPECT_EQ(stage->getChildIndex(meter), stage->numChildren() - 1);
  EXPECT_EQ(meter->x, 1024 - meter->width());
  EXPECT_EQ(meter->y, 0);
  engine->view.setStatsVisible(true);
  EXPECT_EQ(engine->view.stats, meter) << "one meter at a time";
  // These are 51 frames, and the 50 gaps of 20 ms between them make up one full second, hence 50
  // frames per second.
  for (int i = 0; i <= 50; ++i) frame(20);
  EXPECT_EQ(meter->framesPerSecond(), 50);
  // A new stage size moves it along with the next screen reload.
  stage->stageWidth = 1280;
  engine->view.reloadScreen();
  // The place is worked out from the stage width at reload time: the right edge of the meter meets
  // the edge of the stage.
  EXPECT_EQ(meter->x, 1280 - meter->width());
  engine->view.setStatsVisible(false);
  EXPECT_FALSE(engine->view.stats);
  EXPECT_EQ(meter->parent(), nullptr);
}

// The setting acts at two moments: an engine reads it when it starts, and loading a configuration
// later reaches the engine already running.
TEST_F(EngineScreenTest, TheConfigurationShowsAndHidesTheMeterAndARestartTakesItAway) {
  quorvel::settings::Config::loadFromString(R"({"showConsole": true})");
  engine = start();
  ASSERT_TRUE(engine->view.stats) << "an engine begins with the meter the configuration asks for";
  const auto meter = engine->view.stats;
  EXPECT_EQ(meter->stage(), stage.get());
  quorvel::settings::Config::loadFromString(R"({"showConsole": false})");
  EXPECT_FALSE(engine->view.stats);
  EXPECT_EQ(meter->stage(), nullptr);
  quorvel::settings::Config::loadFromString(R"({"showConsole": true})");
  // Held here so that its stage can be asked after the reset. The fixture still owns the engine at
  // that point, so the meter must be taken off the stage by resetStatics and not by the engine's
  // destruction.
  const auto second = engine->view.stats;
  ASSERT_TRUE(second);
  Engine::resetStatics();
  EXPECT_EQ(second->stage(), nullptr);
}

TEST_F(EngineScreenTest, AReloadAtANewScaleMovesTheCameraAndMarksTheActorsForRedrawing) {
  engine = start();
  auto type = std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(17));
  auto actor = engine->actors.createActorOfType(type, 10, 10, -1);
  ASSERT_TRUE(actor);
  // With the limit on, the scene's size could cut the corner and hide whether the new scale was
  // applied.
  Engine::kept.limitCameraToScene = false;
  engine->view.moveCamera(600, 300);
  // Cleared by hand, so that a true value later can come only from the reload.
  actor->core.updateMatrix = false;
  int scaleCalls = 0, sizeCalls = 0;
  engine->listeners.gameScaleListeners = listOf([&](runtime::Args) { ++scaleCalls; });
  engine->listeners.screenSizeListeners = listOf([&](runtime::Args) { ++sizeCalls; });
  // Stands in for a screen computation that picks another scale. It runs within reloadScreen,
  // which must notice that SCALE is no longer what it was before the call.
  hook->onInitScreen = [&] {
    quorvel::settings::EngineSettings::s.SCALE = 2;
    root->scaleX = root->scaleY = 0.5;
  };
  engine->view.setZoom(2);
  engine->view.reloadScreen();
  EXPECT_TRUE(actor->core.updateMatrix);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 1024) << "a reload drops the zoom from the view";
  // The corner uses both the new scale and the full view: (600 - 512) * 2 = 176. Had the zoom of 2
  // stayed, it would be (600 - 256) * 2 = 688.
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraX, (600 - 512) * 2);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.cameraY, (300 - 260) * 2);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenScaleX, 0.5);
  // The root's new scale becomes the base for later zooms.
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.unzoomedScaleX, 0.5);
  EXPECT_EQ(scaleCalls, 1);
  EXPECT_EQ(sizeCalls, 1);
  // The same scale again: nothing to tell.
  engine->view.reloadScreen();
  EXPECT_EQ(scaleCalls, 1);
  EXPECT_EQ(sizeCalls, 1);
}

// Conversion divides or multiplies by the physics scale of 10, a setting and not a property of the
// world: 25 pixels are 2.5 units with no world at all.
TEST_F(EngineScreenTest, UnitsConvertWithOrWithoutAWorldAndVectorsChangeInPlace) {
  // Set before start(), because the engine decides during its start-up whether to make a world.
  quorvel::settings::Config::s.physicsMode = 1;  // no physics
  engine = start();
  ASSERT_FALSE(engine->physics.world);
  EXPECT_EQ(Engine::toPixelUnits(Engine::toPhysicalUnits(35)), 35);
  EXPECT_EQ(Engine::toPhysicalUnits(25), 2.5);
  b2Vec2 v(30, -25);
  b2Vec2& same = EngineScreen::vToPhysicalUnits(v);
  // The vector passed in is itself changed and returned. A caller that still needs the pixel
  // values has to copy them first, and converting the same vector twice would scale it twice.
  EXPECT_EQ(&same, &v);
  EXPECT_FLOAT_EQ(v.x, 3);
  EXPECT_FLOAT_EQ(v.y, -2.5);
  EngineScreen::vToPixelUnits(v);
  EXPECT_FLOAT_EQ(v.x, 30);
  EXPECT_FLOAT_EQ(v.y, -25);
  // By name, on the points scripts hold.
  auto point = std::make_shared<kit::Point>(40, 5);
  const auto& cls = engine->getClass();
  EXPECT_EQ(cls.callStatic("vToPhysicalUnits", std::vector<Dynamic>{Dynamic(point)}).as<kit::Point>(), point);
  EXPECT_EQ(point->x, 4);
  EXPECT_EQ(point->y, 0.5);
  cls.callStatic("vToPixelUnits", std::vector<Dynamic>{Dynamic(point)});
  EXPECT_EQ(point->x, 40);
  // Null given by name comes back as null and raises no error.
  EXPECT_TRUE(cls.callStatic("vToPhysicalUnits", std::vector<Dynamic>{Dynamic()}).isNull());
}

TEST_F(EngineScreenTest, SleepingIsSwitchedOnTheWorldAndIsNothingWithoutOne) {
  engine = start();
  ASSERT_TRUE(engine->physics.world);
  // The engine's world owns this object, so the reference must not be used once cleanup() below
  // has dropped that world.
  b2World& world = engine->physics.world->world();
  engine->view.enableGlobalSleeping();
  EXPECT_TRUE(world.GetAllowSleeping());
  engine->callMethod("disableGlobalSleeping", {});
  EXPECT_FALSE(world.GetAllowSleeping());
  engine->scenes.cleanup();  // between scenes there is no world
  ASSERT_FALSE(engine->physics.world);
  // Nothing is left to compare here. Both calls pass by returning normally although there is no
  // world to switch.
  engine->view.enableGlobalSleeping();
  engine->view.disableGlobalSleeping();
}

// The order is top, left, bottom, right. Four different numbers make a swap of any two show up.
TEST_F(EngineScreenTest, TheToleranceIsStoredInArgumentOrder) {
  engine = start();
  engine->getClass().callStatic("setOffscreenTolerance",
                                std::vector<Dynamic>{Dynamic(1), Dynamic(2), Dynamic(3), Dynamic(4)});
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingTop, 1);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingLeft, 2);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingBottom, 3);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.paddingRight, 4);
}

}  // namespace
