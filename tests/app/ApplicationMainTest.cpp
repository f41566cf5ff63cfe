/*
 * Tests the parts of the game's start-up on their own: window attributes and their overrides,
 * manifest paths, preload marks, the tween clock, the guard that turns an escaping error into an
 * exit code, restart listeners, the loading screen and class registration. Much of what they touch
 * is static and shared by the whole test process, so tests that plant values there clear them by
 * hand at their end. The checks are EXPECT ones, which let a failing test carry on to that
 * clean-up. A test added here should likewise set the statics it depends on before it uses them.
 */
#include "app/ApplicationMain.h"

#include <gtest/gtest.h>

#include <new>

#include "app/ManifestResources.h"
#include "app/Process.h"
#include "com/quorvel/engine/Engine.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/system/FileSystem.h"
#include "kit/tween/Actuate.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Startup.h"
#include "scripts/QuorvelPreloader.h"

namespace {

using app::ApplicationMain;
using app::ManifestResources;
using runtime::Dynamic;

TEST(ApplicationMainTest, AttributesAreTheGamesWindow) {
  const auto a = ApplicationMain::windowAttributes();
  EXPECT_EQ(a->width, 1024);
  EXPECT_EQ(a->height, 520);
  EXPECT_EQ(a->title, "Dizov_Orodeviz_4_32");
  EXPECT_FALSE(a->resizable);
  EXPECT_FALSE(a->fullscreen);
  EXPECT_EQ(a->frameRate, 65);
  EXPECT_TRUE(a->context->depth);
  EXPECT_TRUE(a->context->stencil);
  EXPECT_TRUE(a->context->vsync);
  EXPECT_TRUE(a->context->hardware);
  EXPECT_EQ(a->context->colorDepth, 32);
  EXPECT_EQ(a->context->antialiasing, 0);
  EXPECT_EQ(a->context->background, Dynamic(0));
}

TEST(ApplicationMainTest, ConfigFieldsOverrideWindowThenContextAndUnknownOnesAreIgnored) {
  auto a = ApplicationMain::windowAttributes();
  auto config = Dynamic::stringMap();
  config.set("width", 800);
  // The window attributes have no vsync of their own, so this name falls through to the context.
  // Fields the configuration leaves out keep their defaults, as the height of 520 shows.
  config.set("vsync", false);
  config.set("noSuchField", 1);
  ApplicationMain::applyConfig(a, config);
  EXPECT_EQ(a->width, 800);
  EXPECT_EQ(a->height, 520);
  EXPECT_FALSE(a->context->vsync);
}

TEST(ApplicationMainTest, ManifestRootIsTheExecutablesFolderUnlessTheConfigGivesOne) {
  // Library paths are static, so entries an earlier test left must go before the default path is
  // checked.
  kit::Assets::reset();
  // An empty Dynamic carries no rootPath, which selects the executable's folder.
  ManifestResources::init(Dynamic());
  EXPECT_EQ(kit::Assets::defaultRootPath, kit::FileSystem::executableFolder());
  // The manifest path is the root and "manifest/default.json" simply joined, so without the
  // closing slash the folder name would run into "manifest".
  EXPECT_EQ(kit::Assets::defaultRootPath.back(), '/');
  EXPECT_EQ(kit::Assets::libraryPaths()["default"], kit::FileSystem::executableFolder() + "manifest/default.json");
  // init notes the default library by name; no library object exists yet at this point.
  EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
  EXPECT_EQ(ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});

  auto config = Dynamic::stringMap();
  config.set("rootPath", "/games/helix/");
  // There is no reset between the two calls, so this one must also replace the "default" path that
  // the first registered.
  ManifestResources::init(config);
  EXPECT_EQ(kit::Assets::libraryPaths()["default"], "/games/helix/manifest/default.json");
  kit::Assets::reset();
}

TEST(ApplicationMainTest, PreloadListMarksEachLineWithTheAssetScaleFolder) {
  // Two libraries, to show that the marks go to both and not just to the first.
  ManifestResources::preloadLibraries = {std::make_shared<kit::AssetLibrary>(), std::make_shared<kit::AssetLibrary>()};
  quorvel::settings::EngineSettings::s.IMG_BASE = "2x";
  // "IMG_BASE" in a line becomes "2x", the empty line is skipped, and a line without the
  // placeholder stays as it is. Lines end at "\n" alone, so the "\r" of a Windows line ending
  // remains part of the path.
  ApplicationMain::markPreloads("IMG_BASE/sprite-1-0.png\n\nbare.png\r\n");
  for (const auto& library : ManifestResources::preloadLibraries) {
    std::vector<std::string> marked;
    for (const auto& [path, on] : library->preload) marked.push_back(path);
    EXPECT_EQ(marked, (std::vector<std::string>{"2x/sprite-1-0.png", "bare.png\r"}));
  }
  ManifestResources::preloadLibraries.clear();
  quorvel::settings::EngineSettings::s.IMG_BASE = "";
}

TEST(ApplicationMainTest, TweensStandStillWhileTheEngineClockDoes) {
  kit::Actuate::resetStatics();
  quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds = 0;
  // The engine clock is put at 0 before the tween is made, so the tween's start time is 0 and the
  // later sum is exact.
  ApplicationMain::useEngineClockForTweens();
  auto target = Dynamic::stringMap();
  target.set("x", 0.0);
  auto props = Dynamic::stringMap();
  props.set("x", 100.0);
  kit::Actuate::tween(target, 2.0, props)->ease(kit::Linear::easeNone());
  // Real time passes during these updates but engine time does not; a tween on the real clock
  // could already have moved x.
  for (int i = 0; i < 10; ++i) kit::Actuate::update();
  EXPECT_DOUBLE_EQ(target.get("x").toFloat(), 0);
  // 500 ms of a 2 second tween is a quarter, and with linear easing x is a quarter of the way from
  // 0 to 100: 25.
  quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds = 500;
  kit::Actuate::update();
  EXPECT_DOUBLE_EQ(target.get("x").toFloat(), 25);
  kit::Actuate::resetStatics();
  quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds = 0;
}

TEST(ApplicationMainTest, AnErrorEscapingStartUpShowsTheErrorTextAndGivesMinusOne) {
  ::testing::internal::CaptureStderr();
  const int code = app::runGuarded([] { runtime::throwText("config/game-config.json is not valid JSON"); });
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, -1);
  EXPECT_EQ(err, "Error: config/game-config.json is not valid JSON\n");
  ::testing::internal::CaptureStderr();
  // An Error can carry a value other than text; the number is shown in its string form.
  EXPECT_EQ(app::runGuarded([] { throw runtime::Error(Dynamic(7)); }), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: 7\n");
  // Said in the game's words, not the library's ("std::bad_alloc").
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app::runGuarded([] { throw std::bad_alloc(); }), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: The game ran out of memory.\n");
  EXPECT_EQ(app::runGuarded([] {}), 0);
}

TEST(ApplicationMainTest, ReloadListenersRunInOrderAndOnesAddedDuringTheWalkToo) {
  std::vector<int> ran;
  // A reference to the live list, not a copy, so what the test pushes is what reloadGame walks.
  auto& listeners = ApplicationMain::s.reloadListeners.asArray().items;
  listeners.clear();
  listeners.push_back(Dynamic::function([&](runtime::Args) {
    ran.push_back(1);
    // Added while the walk is under way: a walk that fixed its length beforehand would end after
    // 2.
    ApplicationMain::s.reloadListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
      ran.push_back(3);
      runtime::throwText("stop here");  // not caught: the rest of the restart does not run
      return Dynamic();
    }));
    return Dynamic();
  }));
  listeners.push_back(Dynamic::function([&](runtime::Args) {
    ran.push_back(2);
    return Dynamic();
  }));
  EXPECT_THROW(ApplicationMain::reloadGame(), runtime::Error);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  // The listeners hold references to this test's locals, so they must not stay in the static list
  // after it returns.
  listeners.clear();
}

TEST(ApplicationMainTest, LoadingScreenMakesOneSplashBoxPerCompleteAndIgnoresProgress) {
  auto screen = std::make_shared<scripts::QuorvelPreloader>();
  // The count is static and other tests may have raised it, so the checks compare with its value
  // here.
  const int before = scripts::QuorvelPreloader::splashBoxesMade;
  screen->dispatchEvent(std::make_shared<kit::ProgressEvent>(kit::Event::PROGRESS, 1, 2));
  EXPECT_EQ(scripts::QuorvelPreloader::splashBoxesMade, before);
  EXPECT_TRUE(screen->graphics->empty());
  screen->dispatchEvent(std::make_shared<kit::Event>(kit::Event::COMPLETE));
  screen->dispatchEvent(std::make_shared<kit::Event>(kit::Event::COMPLETE));
  EXPECT_EQ(scripts::QuorvelPreloader::splashBoxesMade, before + 2);
}

}  // namespace

namespace {

TEST(ProcessStartupTest, EveryLayerRegistersItsClassesByName) {
  // The lookups by name below find a class after its layer's start-up has registered it.
  runtime::initialize({app::startup});
  for (const char* name : {"kit.display.Sprite", "kit.display.Stage", "kit.geom.Matrix", "com.quorvel.Engine",
                           "com.quorvel.utils.Utils", "com.quorvel.models.SoundChannel", "scripts.QuorvelPreloader",
                           "scripts.SplashBox", "scripts.MyScripts", "ApplicationMain", "Universal",
                           "ManifestResources", "com.quorvel.utils.LazyMap", "com.quorvel.physics.B2WorldManifold"})
    EXPECT_NE(runtime::findClass(name), nullptr) << name;
  auto splash = runtime::createInstance("scripts.SplashBox");
  EXPECT_EQ(splash->getClass().name(), "scripts.SplashBox");
  EXPECT_NE(runtime::findClass("com.quorvel.utils.Utils")->findStaticMethod("saveMap"), nullptr);
}

}  // namespace
