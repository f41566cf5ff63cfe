/*
 * Checks how the main sprite turns a display size, a scale mode and the enabled asset scales into
 * the engine's scale, image folder, position and logical size. The fixture resets the shared
 * settings and makes a 1024 by 520 stage; adding a sprite to it runs the first screen computation,
 * and tests then change the settings and call initScreen again. The later tests follow start-up:
 * the trace switch, values reached by name, the creation of the engine and a whole restart. Much
 * of this is static state that outlives a test, so several tests put back by hand what the fixture
 * does not reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/ApplicationMain.h"
#include "app/ManifestResources.h"
#include "app/Process.h"
#include "app/Universal.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/settings/Config.h"
#include "kit/Lib.h"
#include "kit/display/Stage.h"
#include "kit/system/Log.h"
#include "runtime/Class.h"
#include "runtime/Startup.h"
#include "support/TraceCapture.h"

namespace {

using app::Universal;
using quorvel::settings::Config;
using quorvel::engine::Engine;
using quorvel::settings::Scale;

// One row of the table: the fields up to gameScale are the input and the rest is what initScreen
// must leave behind. The rows are filled by position, so a field added or moved here shifts every
// row.
struct ScreenCase {
  const char* name;
  bool fullScreen;
  int displayWidth, displayHeight;  // the stage without a window reports its size as the display's
  int mode;
  std::vector<const Scale*> scales;
  bool forceHiRes;
  double gameScale;
  // The asset scale chosen, not the size on screen. The sprite's own scale makes up the
  // difference: with 4x assets forced in a window, 4 times 0.25 shows the game at its natural
  // size.
  double scale;
  const char* imgBase;
  // The sprite's offset centres what the scaled game leaves free. In the letterbox row 520 times
  // 1.875 is 975, and half of the remaining 105 pixels gives y = 52.5.
  double scaleX, scaleY, x, y;
  // Stays at the configured size except in the fit row, where the free height becomes playable:
  // 1080 / 1.875 is 576 instead of 520.
  double logicalWidth, logicalHeight;
  // Whether the mask layer has anything drawn in it. Free space alone does not bring bars: the
  // last row is centred with y = 40 and has none.
  bool bars;
};

class UniversalTest : public ::testing::Test {
 protected:
  // The configured size equals the stage size, so the computation that runs when a sprite is added
  // comes out at scale 1 with no offset.
  void SetUp() override {
    Config::resetStatics();
    Config::s.stageWidth = 1024;
    Config::s.stageHeight = 520;
    stage = kit::Stage::create(1024, 520);
  }
  // The engine goes too, because some tests create one and it would otherwise be found by the next
  // test.
  void TearDown() override {
    Engine::resetStatics();
    Config::resetStatics();
  }
  // Tests that need a computed screen start here, since the mask layer and the engine's stage are
  // set by the adding, not by the constructor.
  std::shared_ptr<Universal> added() {
    auto sprite = std::make_shared<Universal>();
    stage->addChild(sprite);  // computes the screen once, windowed
    return sprite;
  }
  kit::StagePtr stage;
  // Both helpers are members, so they are in place before SetUp runs and stay until after
  // TearDown.
  testing_support::TraceCapture quiet;
  testing_support::ServedGame served;
};

// The smaller of the two ratios decides, taken down to the nearest step among 1, 1.5, 2, 3 and 4.
// 1535 / 1024 is just under 1.5 and gives 1; 2079 / 520 is just under 4 and gives 3, although the
// width alone would allow 4.
TEST_F(UniversalTest, DesiredScaleSteps) {
  EXPECT_EQ(Universal::getDesiredScale(2048, 1040, 1024, 520), 2);
  EXPECT_EQ(Universal::getDesiredScale(1536, 780, 1024, 520), 1.5);
  EXPECT_EQ(Universal::getDesiredScale(1535, 780, 1024, 520), 1);
  EXPECT_EQ(Universal::getDesiredScale(4096, 2079, 1024, 520), 3);
  EXPECT_EQ(Universal::getDesiredScale(4096, 2080, 1024, 520), 4);
}

// The scale wanted by the display and the scale enabled for assets are separate. For 3072 by 1560
// the display wants 3, the largest enabled is 2, so 2x images are loaded and the sprite is
// enlarged by 3 / 2 = 1.5.
TEST_F(UniversalTest, ScreenComputationForEveryModeAndAssetScale) {
  const std::vector<ScreenCase> cases = {
      {"windowed at its own size",
       false,
       1920,
       1080,
       3,
       {&Scale::X1, &Scale::X2},
       false,
       1,
       1,
       "1x",
       1,
       1,
       0,
       0,
       1024,
       520,
       false},
      {"letterbox full screen",
       true,
       1920,
       1080,
       3,
       {&Scale::X1, &Scale::X2},
       false,
       1,
       1,
       "1x",
       1.875,
       1.875,
       0,
       52.5,
       1024,
       520,
       true},
      {"forced hi-res assets shrunk back",
       false,
       4096,
       2160,
       0,
       {&Scale::X1, &Scale::X4},
       true,
       1,
       4,
       "4x",
       0.25,
       0.25,
       0,
       0,
       1024,
       520,
       false},
      {"3x wanted, 2x enabled",
       true,
       3072,
       1560,
       0,
       {&Scale::X1, &Scale::X2},
       false,
       1,
       2,
       "2x",
       1.5,
       1.5,
       0,
       0,
       1024,
       520,
       false},
      {"stretch", true, 2048, 520, 2, {&Scale::X1}, false, 1, 1, "1x", 2, 1, 0, 0, 1024, 520, false},
      {"fill",
       true,
       1920,
       1080,
       4,
       {&Scale::X1},
       false,
       1,
       1,
       "1x",
       1080.0 / 520,
       1080.0 / 520,
       (1920 - 1080.0 / 520 * 1024) * 0.5,
       0,
       1024,
       520,
       false},
      {"fit full screen grows the logical area",
       true,
       1920,
       1080,
       5,
       {&Scale::X1},
       false,
       1,
       1,
       "1x",
       1.875,
       1.875,
       0,
       0,
       1024,
       576,
       false},
      {"game scale 2 windowed",
       false,
       1920,
       1080,
       3,
       {&Scale::X1, &Scale::X2},
       false,
       2,
       2,
       "2x",
       1,
       1,
       0,
       0,
       1024,
       520,
       false},
      {"unknown mode: unscaled and centred",
       true,
       1920,
       1080,
       9,
       {&Scale::X1},
       false,
       1,
       1,
       "1x",
       1,
       1,
       448,
       280,
       1024,
       520,
       false},
      {"no scale enabled falls back to 1x", true, 4096, 2160, 0, {}, false, 1, 1, "1x", 4, 4, 0, 40, 1024, 520, false},
  };
  // One sprite serves all the rows, so each initScreen must overwrite what the row before left,
  // including the letterbox bars, which the row after it expects gone.
  auto sprite = added();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stage->stageWidth = c.displayWidth;
    stage->stageHeight = c.displayHeight;
    Config::s.scaleMode = c.mode;
    Config::s.scales = c.scales;
    Config::s.forceHiResAssets = c.forceHiRes;
    Config::s.gameScale = c.gameScale;
    // A size that no row expects, so the zeros checked below show that initScreen itself cleared
    // it.
    stage->setLogicalSize(640, 480);
    sprite->initScreen(c.fullScreen);
    EXPECT_EQ(stage->logicalWidth, 0) << "the stage follows the window";
    EXPECT_EQ(stage->logicalHeight, 0);
    EXPECT_EQ(quorvel::settings::EngineSettings::s.SCALE, c.scale);
    EXPECT_EQ(quorvel::settings::EngineSettings::s.IMG_BASE, c.imgBase);
    // Compared with a tolerance because factors such as 1080 / 520 have no exact binary value.
    EXPECT_NEAR(sprite->scaleX, c.scaleX, 1e-9);
    EXPECT_NEAR(sprite->scaleY, c.scaleY, 1e-9);
    EXPECT_NEAR(sprite->x, c.x, 1e-9);
    EXPECT_NEAR(sprite->y, c.y, 1e-9);
    // The engine keeps its own copy of the scale, which must agree with the sprite.
    EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenScaleX, sprite->scaleX);
    EXPECT_NEAR(quorvel::engine::EngineRoot::s.logicalWidth, c.logicalWidth, 1e-9);
    EXPECT_NEAR(quorvel::engine::EngineRoot::s.logicalHeight, c.logicalHeight, 1e-9);
    EXPECT_EQ(!sprite->maskLayer->graphics->empty(), c.bars);
    EXPECT_EQ(stage->displayState(), c.fullScreen ? kit::Stage::FULL_SCREEN_INTERACTIVE : kit::Stage::NORMAL);
  }
}

// The scale is 1.875 and the width fits exactly, so space is left only above and below. The drawn
// area therefore starts 52.5 above the game's top edge and ends 52.5 below its height of 520.
TEST_F(UniversalTest, LetterboxBarsCoverTheScreenAroundTheGame) {
  auto sprite = added();
  stage->stageWidth = 1920;
  stage->stageHeight = 1080;
  Config::s.scaleMode = 3;
  sprite->initScreen(true);
  const auto bars = sprite->maskLayer->graphics->bounds();
  EXPECT_NEAR(bars.x, 0, 1e-9);
  EXPECT_NEAR(bars.y, -52.5, 1e-9);
  EXPECT_NEAR(bars.width, 1920, 1e-9);
  EXPECT_NEAR(bars.bottom(), 520 + 52.5, 1e-9);
}

TEST_F(UniversalTest, AddingToTheStageComputesTheScreenAndTraces) {
  quiet.clear();
  auto sprite = added();
  EXPECT_TRUE(quiet.contains("initScreen"));
  EXPECT_TRUE(quiet.contains("Asset Scale: 1x"));
  EXPECT_TRUE(quiet.contains("Logical Width: 1024"));
  EXPECT_NE(sprite->maskLayer, nullptr);
  EXPECT_EQ(Engine::s.stage, stage);
  // Without this the trace of the first adding would still be found by the last check.
  quiet.clear();
  stage->removeChild(sprite);
  stage->addChild(sprite);  // only the first time
  EXPECT_FALSE(quiet.contains("initScreen"));
}

TEST_F(UniversalTest, PreloaderCompleteCreatesTheEngineAndAnnouncesAResize) {
  auto sprite = added();
  int resizes = 0;
  // Registered after the sprite was added, so the count covers only what preloaderComplete
  // announces.
  stage->addEventListener(kit::Event::RESIZE, kit::EventDispatcher::listener([&](kit::Event&) { ++resizes; }));
  sprite->preloaderComplete();
  ASSERT_NE(Engine::s.engine, nullptr);
  EXPECT_EQ(Engine::s.engine->root, sprite);
  EXPECT_EQ(quorvel::engine::EngineScreen::screen.screenWidth, 1024);
  EXPECT_EQ(resizes, 1);
}

TEST_F(UniversalTest, TracingFollowsReleaseModeUnlessForcedOn) {
  // Tracing is forced on first, so the silence checked below is the work of the second call, which
  // reads releaseMode.
  Universal::setupTracing(true);
  Config::s.releaseMode = true;
  Universal::setupTracing();
  quiet.clear();
  runtime::trace("hidden");
  EXPECT_TRUE(quiet.lines().empty());
  Universal::setupTracing(true);
  runtime::trace("shown");
  EXPECT_TRUE(quiet.contains("shown"));
  Config::s.releaseMode = false;
}

// The platform's own log follows the same switch: silent in release mode,
// everything in debug, whatever it was before.
TEST_F(UniversalTest, ThePlatformsLogLevelFollowsReleaseMode) {
  struct Case {
    bool releaseMode, forcedOn;
    int level;
  };
  // The first case comes back at the end to show that the level also falls from 5 to 0 and does
  // not stick after being forced on.
  for (const Case& c : {Case{true, false, 0}, Case{false, false, 5}, Case{true, true, 5}, Case{true, false, 0}}) {
    Config::s.releaseMode = c.releaseMode;
    Universal::setupTracing(c.forcedOn);
    EXPECT_EQ(kit::Log::level(), c.level) << c.releaseMode << c.forcedOn;
  }
  Config::s.releaseMode = false;
  // Resetting the settings does not undo an installed trace function or log level, so tracing is
  // switched on again for the tests that follow.
  Universal::setupTracing(true);
}

// What only the start-up uses answers by name too: the entry class, the
// kept trace function, the window, the current main sprite and the libraries
// to preload.
TEST_F(UniversalTest, StartUpValuesAnswerByName) {
  using runtime::Dynamic;
  runtime::registerClasses<app::ApplicationMain>();  // `am` is written by the class's name
  const runtime::Class& universal = Universal::staticClass();
  // Kept to be put back below, since the entry class is shared by the whole process.
  const runtime::Class* entry = Universal::s.am;
  universal.setStatic("am", "ApplicationMain");
  EXPECT_EQ(Universal::s.am, &app::ApplicationMain::staticClass());
  EXPECT_EQ(universal.getStatic("am"), Dynamic("ApplicationMain"));

  std::vector<std::string> traced;
  universal.setStatic("oldTrace", Dynamic::function([&](runtime::Args a) {
                        traced.push_back(a[0].toString());
                        return Dynamic();
                      }));
  universal.getStatic("oldTrace")(Dynamic("called"));
  // With tracing on, this installs the kept function as the current trace function, so the next
  // trace lands in the same list as the direct call above.
  universal.callStatic("setupTracing", std::vector<Dynamic>{Dynamic(true)});
  runtime::trace("traced");
  EXPECT_EQ(traced, (std::vector<std::string>{"called", "traced"})) << "setupTracing restored the kept function";
  universal.setStatic("oldTrace", Dynamic());
  EXPECT_TRUE(universal.getStatic("oldTrace").isNull());
  // A name that no registered class bears is stored as null instead of raising an error.
  universal.setStatic("am", "no.such.Class");
  EXPECT_EQ(Universal::s.am, nullptr);
  Universal::s.am = entry;

  universal.callStatic("initWindow", std::vector<Dynamic>{Dynamic()});
  EXPECT_TRUE(universal.getStatic("window").isNull());
  auto sprite = std::make_shared<Universal>();
  app::ApplicationMain::staticClass().setStatic("universal", Dynamic(sprite));
  EXPECT_EQ(app::ApplicationMain::s.universal, sprite);
  EXPECT_EQ(app::ApplicationMain::staticClass().getStatic("app").identity(),
            Dynamic(app::ApplicationMain::s.app).identity());
  app::ApplicationMain::s.universal = nullptr;

  const runtime::Class& manifest = app::ManifestResources::staticClass();
  // A copy of the list, because the field itself is overwritten next and restored at the end.
  const auto names = app::ManifestResources::preloadLibraryNames;
  manifest.setStatic("preloadLibraryNames", Dynamic::array({Dynamic("a"), Dynamic("b")}));
  EXPECT_EQ(app::ManifestResources::preloadLibraryNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(manifest.getStatic("preloadLibraryNames").length(), 2u);
  EXPECT_TRUE(manifest.getStatic("preloadLibraries").isArray());
  app::ManifestResources::preloadLibraryNames = names;
}

TEST_F(UniversalTest, ReloadListenersRunInOrderAtTheNextRestart) {
  runtime::initialize({app::startup});  // the layers' restart steps
  Universal::s.am = &app::ApplicationMain::staticClass();
  // Listeners left by an earlier test would also run at the restart.
  app::ApplicationMain::s.reloadListeners.asArray().items.clear();
  std::vector<int> ran;
  Universal::addReloadListener(runtime::Dynamic::function([&](runtime::Args) {
    ran.push_back(1);
    return runtime::Dynamic();
  }));
  Universal::addReloadListener(runtime::Dynamic::function([&](runtime::Args) {
    ran.push_back(2);
    return runtime::Dynamic();
  }));
  auto old = app::ApplicationMain::s.universal = std::make_shared<Universal>();
  // The restart works on the library's current root, not on the fixture's stage, so the old sprite
  // has to hang there for its removal to be seen.
  kit::Lib::current()->addChild(old);
  auto oldData = quorvel::io::Data::get();
  Universal::reloadGame();
  // The restart reads the game data again.
  EXPECT_NE(quorvel::io::Data::s.instance, nullptr);
  EXPECT_NE(quorvel::io::Data::s.instance, oldData);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_NE(app::ApplicationMain::s.universal, old);
  EXPECT_EQ(app::ApplicationMain::s.universal->parent(), kit::Lib::current().get());
  EXPECT_NE(Engine::s.engine, nullptr);
  // The new sprite hangs on a root shared beyond this test, so it is taken off again before the
  // reference is dropped.
  kit::Lib::current()->removeChild(app::ApplicationMain::s.universal);
  app::ApplicationMain::s.universal = nullptr;
  app::ApplicationMain::s.reloadListeners.asArray().items.clear();
}

}  // namespace
