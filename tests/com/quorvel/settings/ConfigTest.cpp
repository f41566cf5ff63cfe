/*
 * Loads configuration texts into the statics of Config and checks the converted values, the trace
 * lines and the reactions to a reload. A load parses the text, merges the objects meant for this
 * build, converts each key and, unless its second argument is false, compares the result with the
 * previous text. The differences come back as a ConfigChanges and also go to the listeners, which
 * is where the engine and the fixture's own listener act. Config is global state, so each test
 * ends by resetting it.
 */
#include "com/quorvel/settings/Config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::Config;
using quorvel::settings::Scale;
using runtime::Dynamic;

// The values differ from the neutral ones, so a key that was not read shows up as a failed check.
// autorotate is a number to cover the conversion to bool, and extra is a key without a static of
// its own, which must still be kept in data.
const char* EVERY_KEY = R"({
  "landscape": true, "autorotate": 1, "scaleMode": "SCALE_TO_FIT_FILL", "stageWidth": 1024, "stageHeight": 520,
  "initSceneID": 44, "physicsMode": "SIMPLE_PHYSICS", "gameScale": 2, "forceHiResAssets": true, "antialias": true,
  "pixelsnap": true, "startInFullScreen": true, "disposeImages": true, "releaseMode": true, "showConsole": true,
  "debugDraw": true, "disableBackButton": true, "useGciLogging": true,
  "keys": {"up": ["UP", "W"], "Next/Start": ["SPACE"]}, "scales": ["1x", "2x"],
  "toolsetInterfaceHost": "localhost", "toolsetInterfacePort": 8080, "buildConfig": {"a": 1}, "extra": "kept"
})";

// The listener is registered by its address and cannot carry the test object, so what it records
// is static and has to be cleared before each test.
class ConfigTest : public engine_testing::EngineTest {
 protected:
  // Stands in for the main sprite, which restarts the game and switches
  // tracing (the engine's own reactions are live in the fixture).
  static void mainSprite(const quorvel::settings::ConfigChanges& changes) {
    // Reads the new releaseMode, so listeners must be called after the statics have been assigned.
    // Turning releaseMode on records false, as tracing is then off.
    if (changes.tracing) tracing.push_back(!Config::s.releaseMode);
    if (changes.restart) ++restarts;
  }
  void SetUp() override {
    EngineTest::SetUp();
    restarts = 0;
    tracing.clear();
    Config::addChangeListener(&mainSprite);
  }
  // Undoes SetUp in reverse order. The listener has to go, since a registration left behind would
  // be called again by loads in later tests.
  void TearDown() override {
    Config::removeChangeListener(&mainSprite);
    Config::resetStatics();
    EngineTest::TearDown();
  }
  static inline int restarts = 0;
  static inline std::vector<bool> tracing;
};

TEST_F(ConfigTest, EveryKeyIsConvertedToItsStatic) {
  Config::loadFromString(EVERY_KEY);
  EXPECT_TRUE(Config::s.landscape);
  EXPECT_TRUE(Config::s.autorotate);  // a non-zero number is true
  // Modes are written as names in the file and kept as numbers: SCALE_TO_FIT_FILL is 4 and
  // SIMPLE_PHYSICS is 1.
  EXPECT_EQ(Config::s.scaleMode, 4);
  EXPECT_EQ(Config::s.stageWidth, 1024);
  EXPECT_EQ(Config::s.stageHeight, 520);
  EXPECT_EQ(Config::s.initSceneID, 44);
  EXPECT_EQ(Config::s.physicsMode, 1);
  EXPECT_DOUBLE_EQ(Config::s.gameScale, 2.0);
  for (bool flag : {Config::s.forceHiResAssets, Config::s.antialias, Config::s.pixelsnap, Config::s.startInFullScreen,
                    Config::s.disposeImages, Config::s.releaseMode, Config::s.showConsole, Config::s.debugDraw,
                    Config::s.disableBackButton, Config::s.useGciLogging})
    EXPECT_TRUE(flag);
  EXPECT_EQ(Config::s.keys.get("up").toString(), "[UP,W]");
  // Scales are compared by address: each name resolves to one shared Scale object, not to a new
  // one.
  EXPECT_EQ(Config::s.scales, (std::vector<const Scale*>{&Scale::X1, &Scale::X2}));
  // Host and port stay Dynamic because null is a valid state for them, meaning that the key was
  // not given.
  EXPECT_EQ(Config::s.toolsetInterfaceHost, Dynamic("localhost"));
  EXPECT_EQ(Config::s.toolsetInterfacePort, Dynamic(8080));
  EXPECT_EQ(Config::s.buildConfig.get("a"), Dynamic(1));
  EXPECT_EQ(Config::s.data.get("extra"), Dynamic("kept"));
}

TEST_F(ConfigTest, MissingKeysGiveNeutralValuesAndAGameScaleOfOne) {
  Config::loadFromString(R"({"stageWidth": 1024, "stageHeight": 520, "scales": [], "gameScale": "big"})");
  EXPECT_EQ(Config::s.scaleMode, 0);
  EXPECT_EQ(Config::s.physicsMode, 0);
  EXPECT_DOUBLE_EQ(Config::s.gameScale, 1.0);  // a window of zero size helps nobody
  EXPECT_FALSE(Config::s.landscape);
  EXPECT_FALSE(Config::s.releaseMode);
  EXPECT_EQ(Config::s.keys.asStringMap().items.size(), 0u);
  EXPECT_TRUE(Config::s.scales.empty());
  EXPECT_TRUE(Config::s.toolsetInterfaceHost.isNull());
  Config::loadFromString(R"({"gameScale": -1, "scales": ["2x", "9x"]})", false);
  EXPECT_DOUBLE_EQ(Config::s.gameScale, 1.0);
  // An unknown name does not shorten the list: "9x" keeps its place and becomes X1.
  EXPECT_EQ(Config::s.scales, (std::vector<const Scale*>{&Scale::X2, &Scale::X1}));
}

// The text has to be parsed to its end before a static changes. The second text already contains a
// stageWidth of 800 when it breaks off, and the value must still be 1024 afterwards.
TEST_F(ConfigTest, MalformedTextIsATextErrorAndKeepsThePreviousSettings) {
  Config::loadFromString(EVERY_KEY);
  for (const char* bad : {"", "{\"stageWidth\": 800,", "[1, 2"}) {
    try {
      Config::loadFromString(bad);
      FAIL() << "accepted: " << bad;
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText());
      EXPECT_NE(e.value().toString().find("config/game-config.json is not valid JSON"), std::string::npos);
    }
    EXPECT_EQ(Config::s.stageWidth, 1024);
    EXPECT_EQ(Config::s.data.get("extra"), Dynamic("kept"));
  }
}

// Every key Config reads, given a value it cannot use: the trace names the
// key and what it takes, and the key takes its neutral value (a list of
// scales keeps the names it knows). A usable file traces nothing.
TEST_F(ConfigTest, AValueOfTheWrongKindOrOutOfRangeIsTracedWithItsKey) {
  // Each trace is compared only up to the length given, so a case can stop before the part that
  // prints the rejected value.
  const struct {
    const char* json;
    std::string trace;  // the start of the line
    std::function<bool(const quorvel::settings::ConfigValues&)> neutral;
  } cases[] = {
      {R"("gameScale": 1e308)", R"("gameScale" must be a number above 0 and at most 4, not )",
       [](auto& v) { return v.gameScale == 1.0; }},
      {R"("gameScale": 0)", R"("gameScale" must be a number above 0)", [](auto& v) { return v.gameScale == 1.0; }},
      {R"("gameScale": "big")", R"("gameScale" must be a number above 0 and at most 4, not "big")",
       [](auto& v) { return v.gameScale == 1.0; }},
      {R"("initSceneID": "abc")", R"("initSceneID" must be a scene's number, a whole number from 0, not "abc")",
       [](auto& v) { return v.initSceneID == 0; }},
      {R"("initSceneID": 4.5)", R"("initSceneID" must be a scene's number)",
       [](auto& v) { return v.initSceneID == 0; }},
      {R"("initSceneID": -1)", R"("initSceneID" must be a scene's number)", [](auto& v) { return v.initSceneID == 0; }},
      {R"("stageWidth": 1e9)", R"("stageWidth" must be a whole number from 1 to 4096)",
       [](auto& v) { return v.stageWidth == 0; }},
      {R"("stageHeight": "tall")", R"("stageHeight" must be a whole number from 1 to 4096, not "tall")",
       [](auto& v) { return v.stageHeight == 0; }},
      {R"("landscape": "yes")", R"("landscape" must be true or false)", [](auto& v) { return !v.landscape; }},
      {R"("releaseMode": [true])", R"("releaseMode" must be true or false)", [](auto& v) { return !v.releaseMode; }},
      {R"("scaleMode": "SCALE_TO_FIT_EVERYTHING")", R"("scaleMode" must name a scale mode)",
       [](auto& v) { return v.scaleMode == 0; }},
      {R"("physicsMode": "FAST")", R"("physicsMode" must be "NORMAL_PHYSICS")",
       [](auto& v) { return v.physicsMode == 0; }},
      {R"("keys": ["UP"])", R"("keys" must map each control to a key name or a list of them, not )",
       [](auto& v) { return v.keys.asStringMap().items.empty(); }},
      {R"("keys": {"up": ["UP", 7]})",
       R"("keys" must map each control to a key name or a list of them ("up" does not), not )",
       [](auto& v) { return v.keys.get("up").toString() == "[UP,7]"; }},
      {R"("scales": "1x")", R"("scales" must be a list of asset scales)", [](auto& v) { return v.scales.empty(); }},
      {R"("scales": ["2x", "9x"])", R"("scales" must be a list of asset scales)",
       [](auto& v) {
         return v.scales == std::vector<const Scale*>{&Scale::X2, &Scale::X1};
       }},
      {R"("toolsetInterfaceHost": 5)", R"("toolsetInterfaceHost" must be a text)",
       [](auto& v) { return v.toolsetInterfaceHost.isNull(); }},
      {R"("toolsetInterfacePort": 70000)", R"("toolsetInterfacePort" must be a port number from 0 to 65535)",
       [](auto& v) { return v.toolsetInterfacePort.isNull(); }},
      {R"("buildConfig": 3)", R"("buildConfig" must be an object)", [](auto& v) { return v.buildConfig.isNull(); }},
      {R"("analyticsCollector": "http://a.invalid/\r\nFake.cpp:1: forged")",
       R"("analyticsCollector" must be a text without control characters, not "http://a.invalid/\r\nFake.cpp:1: forged")",
       [](auto& v) { return v.analyticsCollector == Dynamic(std::string()); }},
      {R"("makerHandle": 7)", R"("makerHandle" must be a text)",
       [](auto& v) { return v.makerHandle == Dynamic("@HelixSentinel"); }},
  };
  for (const auto& c : cases) {
    testing_support::TraceCapture capture;
    // Passing false turns off the report of changed keys; otherwise its lines would be counted
    // along with the one about the bad value.
    Config::loadFromString(std::string("{") + c.json + "}", false);
    // An ASSERT, because the checks below read the first line and there may be none.
    ASSERT_EQ(capture.lines().size(), 1u) << c.json;
    const std::string prefix = "config/game-config.json: " + c.trace;
    // rfind with position 0 can only match at the start, which makes this a test for a prefix.
    EXPECT_EQ(capture.lines()[0].rfind(prefix, 0), 0u) << c.json << "\n" << capture.lines()[0];
    EXPECT_TRUE(c.neutral(Config::s)) << c.json;
    // Puts the defaults back, so that the next case does not start from this one's values.
    Config::resetStatics();
  }
  testing_support::TraceCapture capture;
  Config::loadFromString(EVERY_KEY, false);
  EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0];
}

// An object named config- plus a define is merged when this build has that define, here linux, and
// ignored otherwise. The entry for nosuchplatform therefore changes neither pixelsnap nor
// debugDraw.
TEST_F(ConfigTest, ConfigObjectsMergeForThisBuildsDefinesOnlyInFileOrder) {
  Config::loadFromString(R"({"antialias": true, "config-linux": {"antialias": false, "pixelsnap": true},
                             "config-nosuchplatform": {"pixelsnap": false, "debugDraw": true}})");
  EXPECT_FALSE(Config::s.antialias);  // visited after the top-level key
  EXPECT_TRUE(Config::s.pixelsnap);
  EXPECT_FALSE(Config::s.debugDraw);
  // With the order turned round the top-level value is visited last and wins, so moving a key
  // within the file can change the result.
  Config::loadFromString(R"({"config-linux": {"antialias": false}, "antialias": true})", false);
  EXPECT_TRUE(Config::s.antialias);
  // The wrapper object itself does not reach data; only the keys inside it do.
  EXPECT_FALSE(Config::s.data.asStringMap().items.contains("config-linux"));
}

TEST_F(ConfigTest, ReloadChangingAScreenKeyTracesItAndReloadsTheScreenOnce) {
  Config::loadFromString(R"({"stageWidth": 1024, "stageHeight": 520, "scales": []})");
  auto engine = start();
  // Taken after start, so that screens made while the engine starts are not counted.
  const int screensBefore = root->screens;
  testing_support::TraceCapture capture;
  Config::loadFromString(R"({"stageWidth": 800, "stageHeight": 520, "scales": []})");
  // One line, for stageWidth alone: the height and the scales are the same in both texts and are
  // not reported.
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("value of stageWidth changed: 1024 -> 800"));
  EXPECT_EQ(root->screens, screensBefore + 1);
  EXPECT_EQ(restarts, 0);
}

// Two keys change, but the listener gets them in one call and asks for one restart. The screen is
// not reloaded as well.
TEST_F(ConfigTest, ReloadChangingARestartKeyRestartsOnceWithoutAScreenReload) {
  Config::loadFromString(R"({"physicsMode": "NORMAL_PHYSICS", "gameScale": 1, "scales": []})");
  auto engine = start();
  const int screensBefore = root->screens;
  Config::loadFromString(R"({"physicsMode": "SIMPLE_PHYSICS", "gameScale": 2, "scales": []})");
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(root->screens, screensBefore);
}

TEST_F(ConfigTest, OtherReactionsAndRemovedKeys) {
  // The key map reloaded: the control's list is the one of the new names.
  const auto keysOf = [](const std::string& control) {
    const auto map = quorvel::input::Input::getControlMap();
    return map.isStringMap() && map.asStringMap().items.contains(control) ? map.get(control).toString()
                                                                          : std::string("none");
  };
  Config::loadFromString(R"({"showConsole": true, "releaseMode": false, "keys": {"a": ["A"]}, "debugDraw": false})");
  auto engine = start();
  testing_support::TraceCapture capture;
  // showConsole is left out here, and a key that disappears counts as a change to null. The other
  // three changes each reach their own reaction: tracing, the key map and the engine's debug
  // drawing.
  Config::loadFromString(R"({"releaseMode": true, "keys": {"a": ["B"]}, "debugDraw": true})");
  EXPECT_TRUE(capture.contains("value of showConsole changed: true -> null"));
  EXPECT_EQ(tracing, std::vector<bool>{false});
  // 66 is the key code of B; the map holds codes where the file has names.
  EXPECT_EQ(keysOf("a"), "[66]");
  EXPECT_TRUE(quorvel::engine::Engine::s.DEBUG_DRAW);
  capture.clear();
  // Serves as a marker: had the next load rebuilt the key map, the control would be back at 66.
  quorvel::input::Input::define("a", std::vector<int>{1});
  Config::loadFromString(R"({"releaseMode": true, "keys": {"a": ["B"]}, "debugDraw": true})");
  EXPECT_TRUE(capture.lines().empty());  // the same text twice reports nothing
  EXPECT_EQ(keysOf("a"), "[1]") << "and reloads no key map";
  // The value is taken over without a report, although releaseMode changes and two keys disappear.
  Config::loadFromString(R"({"releaseMode": false})", false);
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(Config::s.releaseMode);
}

TEST_F(ConfigTest, AReloadReportsTheChangedKeysAndWhatTheyAskFor) {
  Config::loadFromString(R"({"stageWidth": 1024, "physicsMode": "NORMAL_PHYSICS", "extra": 1, "keys": {}})");
  // Loading an equal text finds no difference, so the returned changes are empty.
  EXPECT_TRUE(Config::loadFromString(R"({"stageWidth": 1024, "physicsMode": "NORMAL_PHYSICS", "extra": 1, "keys": {}})")
                  .empty());
  testing_support::TraceCapture capture;
  auto changes = Config::loadFromString(R"({"stageWidth": 800, "physicsMode": "NORMAL_PHYSICS", "extra": 2})");
  // Changed and removed keys are both listed, and unchanged ones such as physicsMode are not.
  // stageWidth asks for the screen, keys for the key map, and extra for nothing.
  EXPECT_EQ(changes.keys, (std::vector<std::string>{"stageWidth", "extra", "keys"}));
  EXPECT_TRUE(changes.reloadScreen);
  EXPECT_TRUE(changes.keyMap);
  EXPECT_FALSE(changes.restart);
  EXPECT_FALSE(changes.tracing);
  // Both a screen key and a restart key change here, and the restart takes the place of the screen
  // reload.
  changes = Config::loadFromString(R"({"stageWidth": 640, "physicsMode": "SIMPLE_PHYSICS"})");
  EXPECT_TRUE(changes.restart);
  EXPECT_FALSE(changes.reloadScreen) << "a restart computes the screen anew";
  EXPECT_EQ(Config::reactionOf("releaseMode"), quorvel::settings::ConfigReaction::Tracing);
  EXPECT_EQ(Config::reactionOf("extra"), quorvel::settings::ConfigReaction::None);
}

// The comparison has to cover the keys of both texts: going through the old one alone would miss
// keys and physicsMode, which are new here. Their old value is traced as null.
TEST_F(ConfigTest, AReloadReportsKeysThePreviousTextDidNotHave) {
  Config::loadFromString(R"({"stageWidth": 1024})");
  testing_support::TraceCapture capture;
  const auto changes =
      Config::loadFromString(R"({"stageWidth": 1024, "keys": {"a": ["A"]}, "physicsMode": "SIMPLE_PHYSICS"})");
  EXPECT_EQ(changes.keys, (std::vector<std::string>{"keys", "physicsMode"}));
  EXPECT_TRUE(changes.keyMap);
  EXPECT_TRUE(changes.restart);
  EXPECT_TRUE(capture.contains("value of physicsMode changed: null -> SIMPLE_PHYSICS"));
}

// By name, the same statics must be read and written as from C++: values set by a load show up in
// getStatic, and setStatic changes the field that Config::s holds. Converted values are returned,
// so physicsMode is 1 and not its name.
TEST_F(ConfigTest, EverySettingAndOperationIsReachableByName) {
  const runtime::Class& cls = Config::staticClass();
  EXPECT_EQ(cls.name(), "com.quorvel.Config");
  cls.callStatic("loadFromString", std::vector<Dynamic>{Dynamic(std::string(EVERY_KEY))});
  EXPECT_EQ(cls.getStatic("stageWidth"), Dynamic(1024));
  EXPECT_EQ(cls.getStatic("physicsMode"), Dynamic(1));
  EXPECT_EQ(cls.getStatic("gameScale").toFloat(), 2.0);
  EXPECT_TRUE(cls.getStatic("releaseMode").toBool());
  EXPECT_EQ(cls.getStatic("scales").toString(), "[1x,2x]");
  EXPECT_EQ(cls.getStatic("toolsetInterfaceHost"), Dynamic("localhost"));
  EXPECT_EQ(cls.getStatic("data").get("extra"), Dynamic("kept"));
  // The build's defines are texts, "1" and not the number; they decide which config- objects are
  // merged.
  EXPECT_EQ(cls.getStatic("defines").get("linux"), Dynamic("1"));
  cls.setStatic("stageWidth", 800);
  EXPECT_EQ(Config::s.stageWidth, 800);
  for (const char* name : {"load", "loadFromString", "loadMap", "setStaticFields", "asMap"})
    EXPECT_NE(cls.findStaticMethod(name), nullptr) << name;
  // Without the second argument a load by name reports, as in C++.
  testing_support::TraceCapture capture;
  cls.callStatic("loadFromString", std::vector<Dynamic>{Dynamic(R"({"stageWidth": 640})")});
  EXPECT_TRUE(capture.contains("value of stageWidth changed: 1024 -> 640"));
}

TEST_F(ConfigTest, TheShippedConfigurationHasTheGamesStageSceneAndControls) {
  // Reads the real file from the source tree, so a change to its stage size, first scene or
  // controls has to be repeated in the values below.
  Config::loadFromString(
      quorvel::utils::Utils::getConfigText(std::string(HELIX_SOURCE_DIR) + "/config/game-config.json"));
  EXPECT_EQ(Config::s.stageWidth, 1024);
  EXPECT_EQ(Config::s.stageHeight, 520);
  EXPECT_EQ(Config::s.initSceneID, 44);
  const std::vector<std::pair<const char*, const char*>> controls = {
      {"Next/Start", "[SPACE]"}, {"enter", "[ENTER]"}, {"Yes", "[Y]"},      {"Z", "[Z]"},   {"1", "[NUMBER_1]"},
      {"2", "[NUMBER_2]"},       {"3", "[NUMBER_3]"},  {"4", "[NUMBER_4]"}, {"up", "[UP]"}, {"down", "[DOWN]"},
      {"left", "[LEFT]"},        {"right", "[RIGHT]"}, {"F", "[F]"}};
  for (const auto& [control, keys] : controls) EXPECT_EQ(Config::s.keys.get(control).toString(), keys) << control;
}

}  // namespace
