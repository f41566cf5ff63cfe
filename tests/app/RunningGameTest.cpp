// The started game on a stage without a window: the real main sprite, engine
// and start-up, over the small written game. What a reloaded configuration
// does while the game runs, and what a restart leaves behind.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "app/ApplicationMain.h"
#include "app/Process.h"
#include "app/Universal.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/input/Key.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/collision/CollisionInfo.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/Lib.h"
#include "kit/SharedObject.h"
#include "kit/display/Stage.h"
#include "kit/events/KeyboardEvent.h"
#include "kit/input/KeyCodes.h"
#include "kit/input/SdlInput.h"
#include "kit/media/AudioDevice.h"
#include "kit/tween/Actuate.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"
#include "runtime/Startup.h"
#include "support/AudioPolling.h"
#include "support/ChildTest.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using app::ApplicationMain;
using app::Universal;
using quorvel::physics::collision::CollisionInfo;
using quorvel::settings::Config;
using quorvel::engine::Engine;
using quorvel::behavior::Script;
using runtime::Dynamic;

// Builds a small configuration in which just the two settings these tests vary differ. With
// "SIMPLE_PHYSICS" and false it ends in "physicsMode": "SIMPLE_PHYSICS", "releaseMode": false};
// the mode's quotes come from the fixed text around it.
std::string configText(const char* physicsMode, bool releaseMode) {
  return std::string(R"({"stageWidth": 1024, "stageHeight": 520, "gameScale": 1, "scales": ["1x"], "physicsMode": ")") +
         physicsMode + R"(", "releaseMode": )" + (releaseMode ? "true" : "false") + "}";
}

// Starts the game afresh for each test and clears the statics it used afterwards. Time stands
// still unless a test calls frame(), so the number of engine steps in a test is exact.
class RunningGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::initialize({app::startup});
    // Members are built before SetUp runs, so `quiet` already exists when the current trace
    // function is saved here.
    Universal::s.oldTrace = runtime::traceFunction();
    kit::Lib::setTimer([this] { return now; });
    kit::SharedObject::resetStatics();
    // Saved games go to a temporary folder, so a test neither reads nor overwrites real ones.
    kit::SharedObject::setStorageRoot(folder.path());
    Config::resetStatics();
    // Loaded before the main sprite starts, because a run takes its settings from the
    // configuration.
    Config::loadFromString(configText("NORMAL_PHYSICS", false));
    stage = kit::Stage::create(1024, 520);
    stage->addChild(kit::Lib::current());
    Universal::s.am = &ApplicationMain::staticClass();
    ApplicationMain::s.universal = std::make_shared<Universal>();
    kit::Lib::current()->addChild(ApplicationMain::s.universal);
    // This starts the game: from here on the tests can count on Engine::s.engine being set.
    ApplicationMain::s.universal->preloaderComplete();
  }
  void TearDown() override {
    // The sprite may already be gone, as after ApplicationMain::tearDown(). Otherwise it has to
    // leave the display root, which outlives the test, or the root would keep it alive after the
    // pointer is cleared.
    if (ApplicationMain::s.universal) kit::Lib::current()->removeChild(ApplicationMain::s.universal);
    ApplicationMain::s.universal = nullptr;
    stage->removeChild(kit::Lib::current());
    Engine::resetStatics();
    Config::resetStatics();
    quorvel::input::Input::resetStatics();
    kit::Actuate::resetStatics();
    kit::SharedObject::setStorageRoot({});
    kit::SharedObject::resetStatics();
    // The timer function holds this fixture's `this`, so it must be removed before the fixture is
    // destroyed.
    kit::Lib::setTimer({});
    Universal::s.oldTrace = {};
  }
  // Runs one stage frame `delta` milliseconds after the last. The clock moves first, so that the
  // frame's handlers see the new time.
  void frame(int32_t delta) {
    now += delta;
    stage->broadcastEnterFrame();
  }

  int32_t now = 1000;
  testing_support::TraceCapture quiet;
  testing_support::TempFolder folder;
  testing_support::ServedGame served;
  kit::StagePtr stage;
};

TEST_F(RunningGameTest, AReloadedConfigurationSwitchesTracingWithReleaseMode) {
  const auto engine = Engine::s.engine;
  ASSERT_NE(engine, nullptr);
  Config::loadFromString(configText("NORMAL_PHYSICS", true));
  // Loading may trace lines of its own, so the capture is emptied after it and before the line
  // under test.
  quiet.clear();
  runtime::trace("hidden");
  EXPECT_TRUE(quiet.lines().empty());
  Config::loadFromString(configText("NORMAL_PHYSICS", false));
  runtime::trace("shown");
  EXPECT_TRUE(quiet.contains("shown"));
  EXPECT_EQ(Engine::s.engine, engine) << "tracing alone does not restart the game";
}

TEST_F(RunningGameTest, AReloadedConfigurationWithAnotherPhysicsModeRestartsTheGame) {
  // Holding the old engine and sprite keeps their memory in use, so the new ones cannot get the
  // same addresses and make the comparisons below fail by chance.
  const auto engine = Engine::s.engine;
  const auto sprite = ApplicationMain::s.universal;
  EXPECT_FALSE(quorvel::settings::EngineSettings::s.NO_PHYSICS);
  // The restart happens inside this call, so the new engine can be checked straight after it.
  Config::loadFromString(configText("SIMPLE_PHYSICS", false));
  ASSERT_NE(Engine::s.engine, nullptr);
  EXPECT_NE(Engine::s.engine, engine);
  EXPECT_NE(ApplicationMain::s.universal, sprite);
  EXPECT_EQ(Engine::s.engine->root, ApplicationMain::s.universal);
  EXPECT_TRUE(quorvel::settings::EngineSettings::s.NO_PHYSICS);
  EXPECT_EQ(sprite->parent(), nullptr);
  // Only the new engine runs on the stage's frames.
  int updates = 0;
  Engine::s.engine->listeners.whenUpdatedListeners.asArray().items.push_back(Dynamic::function([&](runtime::Args) {
    ++updates;
    return Dynamic();
  }));
  // The engine steps in units of 10 ms, so 25 ms gives two updates and leaves 5 ms over.
  frame(25);
  EXPECT_EQ(updates, 2);
}

// What a restart must put back, one row per registered step: a change made
// in the run before, and whether the value is fresh again.
struct StateCase {
  // Must match the name the step is registered under, since the test compares it with
  // runtime::restartNames().
  const char* name;
  std::function<void()> change;
  // Has to answer false after `change` and true after the restart; the test checks both.
  std::function<bool()> fresh;
};

// Makes all the changes first, then restarts once and checks all the rows, so a step that spoils
// what another has put back is noticed too. The locals below are shared by a row's `change` and
// `fresh` through reference captures.
TEST_F(RunningGameTest, ARestartLeavesNoStateOfThePreviousRun) {
  auto target = Dynamic::stringMap();
  target.set("x", 0.0);
  std::shared_ptr<kit::SharedObject> saved;
  Dynamic usedCollision;
  // Weak, for the singletons that must be freed and not merely replaced: a strong pointer here
  // would itself keep the old one alive.
  std::weak_ptr<quorvel::models::GameModel> oldModel;
  std::weak_ptr<quorvel::io::Data> oldData;
  // Strong, unlike the weak pointers above: the old object stays alive, so a different address
  // proves that there is a new one.
  kit::PointPtr oldPoint;
  auto jump = Dynamic::stringMap();
  jump.set("jump", Dynamic::array({Dynamic("J")}));
  quorvel::graphics::fonts::BitmapFontPtr oldDefaultFont;
  const std::vector<StateCase> cases = {
      {"com.quorvel.behavior.Script",
       [] {
         // `fresh` for this row also asks that scripts point at the current engine, so a reset
         // that restores the numbers but leaves the old engine in place fails.
         Script::s.imageApiAutoscale = false;
         Script::s.mpx = 3;
       },
       [] { return Script::s.imageApiAutoscale && Script::s.mpx == 0 && Script::s.engine.lock() == Engine::s.engine; }},
      {"kit.tween.Actuate",
       [&] {
         auto props = Dynamic::stringMap();
         props.set("x", 100.0);
         // A two second tween on a clock that does not move cannot finish by itself, so it is
         // still active when the restart comes.
         kit::Actuate::tween(target, 2.0, props);
       },
       [] { return kit::Actuate::activeCount() == 0; }},
      {"kit.SharedObject", [&] { saved = kit::SharedObject::getLocal("restart"); },
       [&] { return kit::SharedObject::getLocal("restart") != saved; }},
      {"com.quorvel.models.collision.CollisionInfo", [] { CollisionInfo::recycle(std::make_shared<CollisionInfo>()); },
       [] { return CollisionInfo::s.infoArray.empty(); }},
      {"com.quorvel.models.GameModel", [&] { oldModel = quorvel::models::GameModel::get(); },
       [&] { return oldModel.expired() && quorvel::models::GameModel::s.instance; }},
      {"com.quorvel.models.SoundChannel",
       [] {
         quorvel::models::SoundChannel::s.masterVolume = 0.25;
         quorvel::models::SoundChannel::s.muted = true;
       },
       [] { return quorvel::models::SoundChannel::s.masterVolume == 1 && !quorvel::models::SoundChannel::s.muted; }},
      {"com.quorvel.models.actor.Collision",
       [] {
         using quorvel::models::actor::Collision;
         Collision::recycle(std::make_shared<Collision>());
         // Indexing creates the missing entries, so this one assignment is enough to make the
         // table non-empty.
         Collision::collisionResponses[3][5] = "sensor";
       },
       [] {
         using quorvel::models::actor::Collision;
         return Collision::recycledCollisions.empty() && Collision::collisionResponses.empty();
       }},
      // The utilities' scratch collision record is a new one after the reset.
      {"com.quorvel.utils.Utils.collision",
       [&] {
         // Read through the class registry by name. The record is kept so that its identity can be
         // compared after the restart.
         usedCollision = runtime::findClass("com.quorvel.utils.Utils")->getStatic("collision");
         usedCollision.set("thisFromTop", true);
       },
       [&] {
         // This `now` is the current record and hides the fixture's clock of the same name.
         const auto now = runtime::findClass("com.quorvel.utils.Utils")->getStatic("collision");
         return now.isObject() && now.identity() != usedCollision.identity() && !now.get("thisFromTop").toBool();
       }},
      {"com.quorvel.models.Actor",
       [] { quorvel::models::Actor::lastCollided = std::make_shared<quorvel::models::Actor>(); },
       [] { return quorvel::models::Actor::lastCollided == nullptr; }},
      {"com.quorvel.models.actor.Animation", [] { quorvel::models::actor::Animation::unloadedImage(); },
       [] { return quorvel::models::actor::Animation::s.UNLOADED == nullptr; }},
      {"com.quorvel.utils.Utils",
       [&] {
         oldPoint = quorvel::utils::Utils::s.point;
         quorvel::utils::Utils::s._volume = 0.5;
       },
       [&] { return quorvel::utils::Utils::s.point != oldPoint && quorvel::utils::Utils::s._volume == 1.0; }},
      {"com.quorvel.models.Font",
       [&] {
         oldDefaultFont = std::make_shared<quorvel::graphics::fonts::BitmapFont>();
         // The check asks only that this planted font is gone, which leaves the new run free to
         // set a default of its own.
         quorvel::models::Font::defaultFont = oldDefaultFont;
       },
       [&] { return quorvel::models::Font::defaultFont != oldDefaultFont; }},
      {"com.quorvel.graphics.G",
       [] {
         // Looked up later by this key instead of expecting an empty cache, so strings the new run
         // draws do not disturb the check.
         quorvel::graphics::G::drawnStringCache["restart:1:1:0:1"] =
             std::make_shared<quorvel::graphics::TemporaryImage>(5, nullptr);
       },
       [] { return !quorvel::graphics::G::drawnStringCache.contains("restart:1:1:0:1"); }},
      {"com.quorvel.models.scene.TileLayer",
       [] { quorvel::models::scene::TileLayer::cacheSource.insert_or_assign(7, kit::Rectangle(1, 1, 8, 8)); },
       [] { return quorvel::models::scene::TileLayer::cacheSource.empty(); }},
      {"com.quorvel.models.scene.layers.BackgroundLayer",
       [] {
         using quorvel::models::scene::layers::BackgroundLayer;
         BackgroundLayer::sceneLayers.push_back(
             std::make_shared<BackgroundLayer>(0, "Backdrop", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, -1, false));
       },
       [] { return quorvel::models::scene::layers::BackgroundLayer::sceneLayers.empty(); }},
      {"com.quorvel.Data", [&] { oldData = quorvel::io::Data::get(); },
       [&] { return oldData.expired() && quorvel::io::Data::s.instance; }},
      {"com.quorvel.Input",
       [] {
         quorvel::input::Input::s.mouseX = 50;
         quorvel::input::Input::s.mouseDown = true;
       },
       [] { return quorvel::input::Input::s.mouseX == 0 && !quorvel::input::Input::s.mouseDown; }},
      {"com.quorvel.models.Joystick",
       [] {
         quorvel::input::Joystick::s.initialized = true;
         quorvel::input::Joystick::s.viewOffsetX = 7;
       },
       [] { return !quorvel::input::Joystick::s.initialized && quorvel::input::Joystick::s.viewOffsetX == 0; }},
      {"com.quorvel.Engine",
       [] {
         // One registered step answers for the engine's settings, screen and loop together, so
         // this row changes something in each of them as well as in the engine itself.
         quorvel::settings::EngineSettings::s.paused = true;
         Engine::s.DEBUG_DRAW = true;
         quorvel::engine::EngineScreen::screen.cameraX = 40;
         quorvel::engine::EngineScreen::screen.paddingLeft = 3;
         quorvel::engine::EngineLoop::loop.timeScale = 2;
         quorvel::engine::EngineLoop::loop.STEP_SIZE = 20;
         Engine::s.engine->setGameAttribute("Lives", 1);
       },
       [] {
         // Fresh means the starting values, not zero throughout: the time scale is 1 and the step
         // 10. The attribute set on the old engine must read as null on the new one.
         return !quorvel::settings::EngineSettings::s.paused && !Engine::s.DEBUG_DRAW &&
                quorvel::engine::EngineScreen::screen.cameraX == 0 &&
                quorvel::engine::EngineScreen::screen.paddingLeft == 0 &&
                quorvel::engine::EngineLoop::loop.timeScale == 1 && quorvel::engine::EngineLoop::loop.STEP_SIZE == 10 &&
                Engine::s.engine->getGameAttribute("Lives").isNull();
       }},
      // The configuration's key names are the controls again after the reset.
      {"ApplicationMain", [&] { Config::s.keys = jump; },
       [&] {
         // Checks that tweens follow the engine clock after the restart: 1500 ms there must read
         // as 1.5 seconds. This writes to the clock, so calling `fresh` is not free of side
         // effects.
         quorvel::engine::EngineLoop::loop.totalElapsedMilliseconds = 1500;
         const auto controls = quorvel::input::Input::getControlMap();
         // "J" in the configuration has become key code 74. Before the restart the map has no
         // "jump", because changing Config::s.keys alone does not rebuild the controls.
         return controls.isStringMap() && controls.asStringMap().items.contains("jump") &&
                controls.get("jump").toString() == "[74]" && kit::SimpleActuator::getTime() == 1.5;
       }},
  };
  std::set<std::string> covered;
  for (const auto& c : cases) {
    // The name is recorded and the change shown to have taken effect; a `fresh` that was true all
    // along would otherwise pass without proving anything.
    covered.insert(c.name);
    c.change();
    EXPECT_FALSE(c.fresh()) << c.name << ": the change did not take";
  }
  // A newly registered restart step fails here until it is given a row above.
  for (const auto& name : runtime::restartNames()) EXPECT_TRUE(covered.contains(name)) << "no case for " << name;
  Universal::reloadGame();
  for (const auto& c : cases) EXPECT_TRUE(c.fresh()) << c.name;
}

TEST_F(RunningGameTest, ARestartKeepsTheRealInputAndWhatSurvivesOnPurpose) {
  auto keys = Dynamic::stringMap();
  keys.set("up", Dynamic::array({Dynamic("UP")}));
  Config::s.keys = keys;
  // Setting Config::s.keys is not enough by itself; this call turns the names into the controls
  // that input checks.
  quorvel::input::Input::loadInputConfig();
  // `kept` holds what a restart leaves alone, so this false must still be there afterwards.
  Engine::kept.inFocus = false;
  Universal::reloadGame();
  // Sends a key press through the stage, the way real input arrives, with the one number used as
  // both character code and key code.
  const auto key = [&](int code) {
    stage->dispatchEvent(std::make_shared<kit::KeyboardEvent>(kit::KeyboardEvent::KEY_DOWN, true, false, code, code));
  };
  // 38 is the key code of the up arrow, which the configuration above binds to "up".
  key(38);
  EXPECT_TRUE(quorvel::input::Input::check("up")) << "a restart must not swap real input for nothing";
  // 65 is the key code of A. If the old run's listener were still attached, the letter would be
  // added twice and the string would be "AA".
  key(65);
  EXPECT_EQ(quorvel::input::Input::s.keyString, "A")
      << "the new engine enables input once; the old run's listeners are gone";
  EXPECT_FALSE(Engine::kept.inFocus);
  EXPECT_EQ(Config::s.stageWidth, 1024) << "the configuration is what the new run starts from";
  EXPECT_EQ(quorvel::physics::B2ContactListener::s.preSolve, &quorvel::models::actor::Collision::preSolve)
      << "sensor responses must still reach the contacts after a restart";
  // Put back by hand because this value survives restarts and could otherwise reach later tests.
  Engine::kept.inFocus = true;
}

// The game's own configuration: each key of its "keys" table, pressed as an
// SDL event, holds its control in the running game, and reaches the
// control's key listeners in the next step.
TEST_F(RunningGameTest, TheGamesConfiguredKeysDriveItsControls) {
  std::ifstream in(std::string(HELIX_SOURCE_DIR) + "/config/game-config.json");
  std::stringstream text;
  text << in.rdbuf();
  // The game's first scene is not one of the small game's: its first scene
  // stands in, so that a scene loaded under the new settings is found.
  const std::string config =
      std::regex_replace(text.str(), std::regex(R"("initSceneID"\s*:\s*[0-9]+)"), R"("initSceneID": 0)");
  // Replacing nothing would leave the text as it was, so this stops the test if the pattern no
  // longer matches the file.
  ASSERT_NE(config, text.str());
  Config::loadFromString(config);
  quorvel::input::Input::loadInputConfig();  // what the application's start does after reading it
  ASSERT_NE(Engine::s.engine, nullptr);
  ASSERT_TRUE(Config::s.keys.isStringMap());
  ASSERT_FALSE(Config::s.keys.asStringMap().items.empty());
  // Only SDL's event queue is needed, so no video or window is started.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const auto push = [&](Uint32 type, int code) {
    SDL_Event event{};
    event.type = type;
    // The configuration's names lead to the game's key codes, while SDL events carry SDL's own, so
    // the code is translated back before it is pushed.
    event.key.keysym.sym = kit::input::sdlFromKeyCode(code);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    SDL_Event polled;
    while (SDL_PollEvent(&polled)) kit::input::dispatchSdlEvent(polled, stage.get());
  };
  for (const auto& [control, names] : Config::s.keys.asStringMap().items) {
    SCOPED_TRACE(control);
    // Taken after the configuration was loaded, since that load may have restarted the game with a
    // new engine.
    const auto engine = Engine::s.engine;
    // One pair per call of the listener: pressed first, released second.
    std::vector<std::pair<bool, bool>> heard;
    auto listeners = Dynamic::array({Dynamic::function([&](runtime::Args a) {
      heard.emplace_back(a[0].toBool(), a[1].toBool());
      return Dynamic();
    })});
    engine->listeners.whenKeyPressedListeners.set(control, listeners);
    // The listener is written straight into the table, so the flag that goes with it is set by
    // hand.
    engine->listeners.hasKeyPressedListeners = true;
    // When a control lists several keys, this takes the first.
    const int code = quorvel::input::Key::keyFromName(names.asArray().items.at(0).toString());
    ASSERT_NE(code, 0) << "the configuration names a key the table knows";
    push(SDL_KEYDOWN, code);
    EXPECT_TRUE(quorvel::input::Input::check(control));
    // 11 ms is just over one 10 ms step, so the press is handled in a step of its own before the
    // key goes up.
    frame(11);
    push(SDL_KEYUP, code);
    EXPECT_FALSE(quorvel::input::Input::check(control));
    frame(11);
    // Exactly one press and then one release: holding the key must not repeat the press, and
    // neither may be lost.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(ProcessStartupTest, EveryClassDefinedWithTheClassMacroIsRegisteredByName) {
  runtime::initialize({app::startup});
  // Captures the quoted name in the macro's second argument. The white space it allows includes
  // line breaks, so a definition spread over two lines is found as well.
  const std::regex defined(R"(HELIX_DEFINE_CLASS\(\s*[\w:]+\s*,\s*"([^"]+)\")");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(HELIX_SOURCE_DIR) + "/src")) {
    // Definitions are looked for in source files; headers are passed over.
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), defined), end; it != end; ++it)
      names.push_back((*it)[1]);
  }
  // Without this, a wrong folder or a renamed macro would give an empty list and the loop below
  // would pass without checking anything.
  EXPECT_GT(names.size(), 50u) << "the scan found the macro";
  for (const auto& name : names) EXPECT_NE(runtime::findClass(name), nullptr) << name;
}

}  // namespace

namespace {

// A scene the game cannot play ends the game the way any fatal error does:
// the error box with the message, and -1.
TEST_F(RunningGameTest, AMissingInitialSceneEndsTheGameInTheErrorBoxWithMinusOne) {
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"at start-up", [] { ApplicationMain::s.universal->preloaderComplete(); }, "Could not load scene: 9"},
      {"at a scene switch",
       [] {
         // The small game has no scene 7. The message must name 7 and not the 9 set as the initial
         // scene, which shows that the number comes from the switch.
         Engine::s.engine->scenes.sceneToEnter = 7;
         Engine::s.engine->scenes.enterScene();
       },
       "Could not load scene: 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case begins with a working start on scene 0, so what the case before it left broken
    // does not count.
    Config::s.initSceneID = 0;
    ApplicationMain::s.universal->preloaderComplete();
    ASSERT_TRUE(Engine::s.engine && Engine::s.engine->scenes.scene);
    // Set after the good start, so that the failure happens inside the guarded call and not before
    // it.
    Config::s.initSceneID = 9;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGuarded(c.run), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("Error: ") + c.message + "\n");
  }
}

// The way out frees the game's objects while what they use still exists:
// nothing of the engine, its scene, the display tree or the game data is
// left for static destruction, whose order frees the display root before
// the engine that still used it. Run in a child: the sound device closes.
TEST_F(RunningGameTest, TearingDownLeavesNothingOfTheGameForStaticDestruction) {
  // The parent runs this same test again in a child process, expects it to exit with 0 and stops
  // here; the rest runs in the child.
  if (!testing_support::inChild()) {
    EXPECT_EQ(
        testing_support::runTestInChild("RunningGameTest.TearingDownLeavesNothingOfTheGameForStaticDestruction", {}),
        0);
    return;
  }
  frame(25);
  // Weak pointers watch the objects without owning them; a shared one would keep its object alive
  // and make the checks after tearDown() fail.
  const std::weak_ptr<Engine> engine = Engine::s.engine;
  const std::weak_ptr<Universal> sprite = ApplicationMain::s.universal;
  const std::weak_ptr<quorvel::io::Data> data = quorvel::io::Data::s.instance;
  const std::weak_ptr<quorvel::models::GameModel> model = quorvel::models::GameModel::s.instance;
  ASSERT_FALSE(engine.expired());
  ASSERT_NE(Engine::s.engine->scenes.scene, nullptr);
  ASSERT_TRUE(testing_support::awaitAudioDevice());  // open, as the game's first frames leave it
  // After this the statics may no longer be used as a running game; the checks below look at the
  // weak pointers, the display root and the sound device.
  ApplicationMain::tearDown();
  EXPECT_TRUE(engine.expired()) << "the engine outlives the way out";
  EXPECT_TRUE(sprite.expired()) << "the main sprite outlives the way out";
  EXPECT_TRUE(data.expired()) << "the game data outlives the way out";
  EXPECT_TRUE(model.expired()) << "the game model outlives the way out";
  EXPECT_EQ(kit::Lib::current()->numChildren(), 0);
  EXPECT_EQ(kit::AudioDevice::description(), "closed");
}

}  // namespace
