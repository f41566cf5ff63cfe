// The script API's scene operations on an engine over the small written
// game (scene 0 "Title", scene 1 "Level 1"): switches by name and with
// transitions, the transition factories' fixed settings, the game
// attributes, fonts and the atlas requests of the next scene load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

namespace tr = quorvel::graphics::transitions;
using quorvel::engine::Engine;
using quorvel::behavior::Script;
using quorvel::api::ScriptScenes;
using runtime::Dynamic;

// Alpha is the top byte, so the value does not fit a signed integer as written; the cast keeps its
// bits and makes it -16777216.
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);
// The same bits read as -65536 when signed and as 4294901760 when unsigned.
constexpr int32_t RED = static_cast<int32_t>(0xFFFF0000u);

// Tests make the engine with start() and then move time on themselves with frame(), so nothing
// here waits for a real clock.
class ScriptScenesTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Tweens run on the frame clock, as in the game.
    kit::SimpleActuator::getTime = [this] { return now / 1000.0; };
  }
  void TearDown() override {
    engine = nullptr;
    EngineTest::TearDown();
  }
  static Dynamic call(const char* name, std::vector<Dynamic> args = {}) {
    return Script::staticClass().callStatic(name, args);
  }
  // Counts the lines, where contains() could only tell that there is at least one. That matters
  // for requests that must be ignored. Each comparison adds 0 or 1.
  static int switchTraces(const testing_support::TraceCapture& traces) {
    int n = 0;
    for (const auto& line : traces.lines()) n += line.find("Switching to scene ") != std::string::npos;
    return n;
  }
  // Reads the flag in the game model itself, as a second witness beside the answer of
  // atlasIsLoaded.
  static bool atlasActive(int32_t id) { return quorvel::models::GameModel::get()->atlases.at(id)->active; }

  quorvel::engine::EnginePtr engine;
};

// A plain test without the fixture, since looking up a name reads only the class and needs no
// engine.
TEST(ScriptScenesNamesTest, EveryOperationIsReachableByName) {
  for (const char* name : {"switchScene",
                           "reloadCurrentScene",
                           "getScene",
                           "getCurrentScene",
                           "getCurrentSceneName",
                           "getIDForScene",
                           "getSceneWidth",
                           "getSceneHeight",
                           "isTransitioning",
                           "createFadeOut",
                           "createFadeIn",
                           "createCircleOut",
                           "createCircleIn",
                           "createRectangleOut",
                           "createRectangleIn",
                           "createBlindsOut",
                           "createBlindsIn",
                           "createBubblesOut",
                           "createBubblesIn",
                           "createPixelizeOut",
                           "createPixelizeIn",
                           "createCrossfadeTransition",
                           "createSlideTransition",
                           "createSlideUpTransition",
                           "createSlideDownTransition",
                           "createSlideLeftTransition",
                           "createSlideRightTransition",
                           "getGameAttribute",
                           "setGameAttribute",
                           "getFont",
                           "loadAtlas",
                           "unloadAtlas",
                           "atlasIsLoaded"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST_F(ScriptScenesTest, EveryFactoryByNameMakesItsKindWithItsFixedSettings) {
  engine = start();
  const double W = 1024, H = 520;  // the screen in device pixels at scale 1
  // The first argument is the duration in each case, which the loop relies on. The fields are read
  // from the finished transition by name.
  struct Case {
    const char* factory;
    std::vector<Dynamic> args;
    const char* kind;
    std::vector<std::pair<const char*, Dynamic>> fields;
  };
  const Dynamic none;
  // A colour left out and a null colour both give black, while 0x00336699 stays as it is, without
  // an alpha added. The pixel size passed to the pixelize factories has no effect: 40, 1 and
  // nothing all end with 15. The word "left" gives the same target as createSlideLeftTransition.
  const Case cases[] = {
      {"createFadeOut", {0.5}, "FadeOutTransition", {{"color", BLACK}, {"duration", 0.5}}},
      {"createFadeIn", {0.5, 0x00336699}, "FadeInTransition", {{"color", 0x00336699}, {"direction", "in"}}},
      {"createCircleOut", {1.0}, "CircleTransition", {{"direction", "out"}, {"color", BLACK}}},
      {"createCircleIn", {1.0, RED}, "CircleTransition", {{"direction", "in"}, {"color", RED}}},
      {"createRectangleOut", {2.0}, "RectangleTransition", {{"direction", "out"}, {"color", BLACK}}},
      {"createRectangleIn", {2.0, none}, "RectangleTransition", {{"direction", "in"}, {"color", BLACK}}},
      {"createBlindsOut", {1.0, RED}, "BlindsTransition", {{"direction", "out"}, {"numBlinds", 10}, {"color", RED}}},
      {"createBlindsIn", {1.0}, "BlindsTransition", {{"direction", "in"}, {"numBlinds", 10}, {"color", BLACK}}},
      {"createBubblesOut", {1.0, RED}, "BubblesTransition", {{"direction", "out"}, {"numBubbles", 50}, {"color", RED}}},
      {"createBubblesIn", {1.0}, "BubblesTransition", {{"direction", "in"}, {"numBubbles", 50}, {"color", BLACK}}},
      {"createPixelizeOut", {2.0, 40}, "PixelizeTransition", {{"beginPixelSize", 1}, {"endPixelSize", 15}}},
      {"createPixelizeIn", {2.0, 40}, "PixelizeTransition", {{"beginPixelSize", 15}, {"endPixelSize", 1}}},
      {"createPixelizeIn", {2.0, 1}, "PixelizeTransition", {{"beginPixelSize", 15}, {"endPixelSize", 1}}},
      {"createPixelizeIn", {2.0}, "PixelizeTransition", {{"pixelSize", 15}, {"duration", 2.0}}},
      {"createCrossfadeTransition", {3.0}, "CrossfadeTransition", {{"oldImg", Dynamic(engine->root)}}},
      {"createSlideTransition", {1.0, "left"}, "SlideTransition", {{"tx", W}, {"ty", 0.0}}},
      {"createSlideUpTransition", {1.0}, "SlideTransition", {{"tx", 0.0}, {"ty", H}}},
      {"createSlideDownTransition", {1.0}, "SlideTransition", {{"tx", 0.0}, {"ty", -H}}},
      {"createSlideLeftTransition", {1.0}, "SlideTransition", {{"tx", W}, {"ty", 0.0}}},
      {"createSlideRightTransition", {1.0}, "SlideTransition", {{"tx", -W}, {"ty", 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factory);
    const Dynamic made = call(c.factory, c.args);
    ASSERT_TRUE(made.isObject());
    // Held by the base type; the class name and the fields by name tell the kinds apart, so no
    // case needs a cast of its own.
    auto t = made.as<tr::Transition>();
    EXPECT_EQ(t->getClass().name(), std::string("com.quorvel.graphics.transitions.") + c.kind);
    EXPECT_DOUBLE_EQ(t->duration, c.args[0].toFloat());
    EXPECT_FALSE(t->isActive()) << "the engine starts it, not the factory";
    for (const auto& [field, expected] : c.fields) {
      const Dynamic value = t->getField(field);
      // The expected value picks the comparison: objects must be the very same one, texts must
      // match exactly, and numbers compare as doubles, so that 10 and 10.0 count as equal.
      if (expected.isObject())
        EXPECT_EQ(value.asObject(), expected.asObject()) << field;
      else if (expected.isString())
        EXPECT_EQ(value.isString() ? value.asString() : "<not text>", expected.asString()) << field;
      else
        EXPECT_DOUBLE_EQ(value.toFloat(), expected.toFloat()) << field;
    }
  }
}

TEST_F(ScriptScenesTest, SlidesShowTheMasterSpriteOverTheColourLayerAndTheSlideJudgesTheWord) {
  engine = start();
  // The cast back is needed because the sprite and the colour layer are members of the slide. It
  // gives null for another kind, which the assertion catches before the pointer is used.
  auto slide = std::dynamic_pointer_cast<tr::SlideTransition>(ScriptScenes::createSlideDownTransition(1));
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->sceneSpr, engine->master);
  EXPECT_EQ(slide->sceneCol, engine->colorLayer);
  // A slide with a known direction is not complete before it starts, so the completeness seen
  // below comes from the word.
  EXPECT_FALSE(slide->isComplete());

  // The word reaches the slide as text, a value of another kind as its
  // text form; the slide reports what it does not know and is done at once.
  testing_support::TraceCapture traces;
  // Case counts: "left" is known but "Up" is not. The number 3 is reported as the text "3".
  for (const Dynamic& word : {Dynamic("Up"), Dynamic(3)}) {
    auto t = call("createSlideTransition", {1.0, word}).as<tr::Transition>();
    // No frame has run and nothing has started the slide, so it was already complete when it was
    // made. A switch that uses it would have nothing to wait for.
    EXPECT_TRUE(t->isComplete()) << word.toString();
    EXPECT_TRUE(traces.contains("Invalid slide direction: " + word.toString())) << word.toString();
  }
}

TEST_F(ScriptScenesTest, MissingDurationsAndColoursByNameTakeZeroAndBlack) {
  engine = start();
  // Called with no arguments at all, so both defaults apply.
  auto fade = call("createFadeOut").as<tr::FadeOutTransition>();
  EXPECT_EQ(fade->duration, 0);
  EXPECT_TRUE(fade->isComplete()) << "a transition of no time is over from the start";
  EXPECT_EQ(fade->color, BLACK);
  // A colour written as a number beyond the integers keeps its 32 bits.
  EXPECT_EQ(call("createBlindsIn", {1.0, 4294901760.0}).as<tr::Transition>()->getField("color").toInt(), RED);
  // A negative number is the signed spelling of the same bits: -16777216 is 0xFF000000. The case
  // before gives the unsigned spelling, where 4294901760 has to wrap round to -65536.
  EXPECT_EQ(call("createCircleIn", {1.0, -16777216.0}).as<tr::Transition>()->getField("color").toInt(), BLACK);
  // A number that fits either way stays what it is.
  EXPECT_EQ(call("createCircleOut", {1.0, 255.0}).as<tr::Transition>()->getField("color").toInt(), 255);
}

TEST_F(ScriptScenesTest, ASwitchByNameWithoutTransitionsLoadsTheSceneAtTheNextFrame) {
  // The size is unlike the 1024 by 520 screen, so the width and height read at the end can only be
  // those of this scene.
  serveScene(1, testing_support::GameFiles::emptyScene(2048, 640));
  engine = start();
  EXPECT_EQ(call("getCurrentScene").toInt(), 0);
  EXPECT_EQ(call("getCurrentSceneName").asString(), "Title");
  // Compares pointers: the script gets the engine's own scene, not a copy.
  EXPECT_EQ(call("getScene").as<quorvel::models::Scene>(), engine->scenes.scene);

  testing_support::TraceCapture traces;
  // Only the request is made here. The scene changes inside the next frame(), which is why the
  // checks before and after it differ.
  call("switchScene", {1});
  EXPECT_TRUE(traces.contains("Switching to scene 1"));
  // Until the swap the switch counts as a transition (of no time), so a
  // second request in the same frame is ignored.
  EXPECT_TRUE(call("isTransitioning").toBool());
  EXPECT_EQ(ScriptScenes::getCurrentScene(), 0) << "the old scene runs until the next frame";
  // One short frame is enough, because a switch without transitions has no time to wait for.
  frame(11);
  EXPECT_EQ(ScriptScenes::getCurrentScene(), 1);
  EXPECT_EQ(ScriptScenes::getCurrentSceneName(), "Level 1");
  EXPECT_EQ(ScriptScenes::getSceneWidth(), 2048);
  EXPECT_EQ(ScriptScenes::getSceneHeight(), 640);
  EXPECT_FALSE(ScriptScenes::isTransitioning());
}

TEST_F(ScriptScenesTest, AFadeOutAndAFadeInCoverTheOldSceneAndUncoverTheNewOneEachInItsTime) {
  engine = start();
  testing_support::TraceCapture traces;
  // Cast to the shared fade type to reach the rectangle that covers the screen.
  auto fadeOut = std::dynamic_pointer_cast<tr::FadeTransition>(ScriptScenes::createFadeOut(0.5));
  auto fadeIn = std::dynamic_pointer_cast<tr::FadeTransition>(ScriptScenes::createFadeIn(0.5));
  ScriptScenes::switchScene(1, fadeOut, fadeIn);
  EXPECT_TRUE(ScriptScenes::isTransitioning());
  // The switch itself has started the fade, so the rectangle is there before any frame has run.
  ASSERT_TRUE(fadeOut->rect);
  // Fully clear at first; the old scene is still in plain view.
  EXPECT_EQ(fadeOut->rect->alpha, 0);

  // A second request while the first one plays changes nothing, not even
  // the trace.
  ScriptScenes::switchScene(0, ScriptScenes::createFadeOut(1), nullptr);
  // The count is still one and the leave transition is still the first fade, so the second request
  // neither replaced it nor queued behind it.
  EXPECT_EQ(switchTraces(traces), 1);
  EXPECT_EQ(engine->scenes.leave, fadeOut);

  // 250 of 500 milliseconds is half the fade, so the alpha is about 0.5. The tolerance of 0.05
  // stands for 25 milliseconds.
  frame(250);
  EXPECT_NEAR(fadeOut->rect->alpha, 0.5, 0.05);
  EXPECT_EQ(ScriptScenes::getCurrentScene(), 0);
  // 250 and 260 make 510, just past the half second, so the old scene is left and the new one
  // entered within this frame.
  frame(260);
  EXPECT_EQ(ScriptScenes::getCurrentScene(), 1) << "the leave transition is over after half a second";
  EXPECT_TRUE(fadeIn->isActive());
  ASSERT_TRUE(fadeIn->rect);
  // The fade in starts fully covered, where the fade out ended, so the new scene does not flash up
  // between the two.
  EXPECT_NEAR(fadeIn->rect->alpha, 1, 0.05);
  frame(250);
  EXPECT_NEAR(fadeIn->rect->alpha, 0.5, 0.05);
  // Again 510 milliseconds in all, which takes the second fade past its end.
  frame(260);
  // One more short frame lets the engine take note of the finished fade before the checks.
  frame(11);
  EXPECT_FALSE(ScriptScenes::isTransitioning());
  EXPECT_EQ(engine->scenes.enter, nullptr);
}

TEST_F(ScriptScenesTest, ReloadingRunsTheCurrentSceneAnewWithoutItsOldListeners) {
  engine = start();
  int steps = 0;
  // Replaces the engine's whole list with one listener. It counts through a reference, so the
  // counter has to live as long as the listener may be called.
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) { ++steps; });
  frame(11);
  // Shows that the listener does run. Otherwise an unchanged count after the reload would prove
  // nothing.
  ASSERT_EQ(steps, 1);
  testing_support::TraceCapture traces;
  call("reloadCurrentScene");
  // A reload is a switch to the scene's own ID and leaves the same trace.
  EXPECT_TRUE(traces.contains("Switching to scene 0"));
  // The first frame makes the swap and the second gives the new scene an update of its own, in
  // which a listener left over would count to 2.
  frame(11);
  frame(11);
  EXPECT_EQ(ScriptScenes::getCurrentScene(), 0);
  EXPECT_EQ(steps, 1) << "the listener went with the scene it was added to";
}

TEST_F(ScriptScenesTest, ASceneIsFoundByItsExactNameAndAnyOtherNameGivesZero) {
  engine = start();
  // A reference into the model, so the scenes added here are seen by the lookups at once.
  auto& scenes = quorvel::models::GameModel::get()->scenes;
  // Scene 7 has an empty name, yet looking for "" gives 0 and not 7.
  scenes[7] = std::make_shared<quorvel::models::Scene>(7, "");
  scenes[8] = std::make_shared<quorvel::models::Scene>(8, "Boss");
  // Two scenes share a name, and the lower ID, 8, is the answer.
  scenes[9] = std::make_shared<quorvel::models::Scene>(9, "Boss");
  // Case and length both count: "level 1" and "Level" miss "Level 1". A 0 can mean that nothing
  // was found or that the scene is "Title", so the result alone does not tell a caller which.
  const std::pair<const char*, int32_t> cases[] = {
      {"Level 1", 1}, {"Title", 0}, {"level 1", 0}, {"Level", 0}, {"Boss", 8}, {"", 0}, {"Nowhere", 0},
  };
  for (const auto& [name, id] : cases) {
    EXPECT_EQ(ScriptScenes::getIDForScene(name), id) << '"' << name << '"';
    // The same answer is wanted by name, where the text arrives as a Dynamic.
    EXPECT_EQ(call("getIDForScene", {name}).toInt(), id) << '"' << name << '"';
  }
}

TEST_F(ScriptScenesTest, ASceneIsThereForAnIdTheGameListsWithASceneBehindIt) {
  engine = start();
  auto& scenes = quorvel::models::GameModel::get()->scenes;
  scenes[8] = std::make_shared<quorvel::models::Scene>(8, "Boss");
  // An ID that is listed with no scene behind it, so hasScene has to look at the entry and not
  // just for the key.
  scenes[9] = nullptr;
  const std::pair<int32_t, bool> cases[] = {{0, true}, {1, true}, {8, true}, {9, false}, {2, false}, {-1, false}};
  // 2 was never listed, and a negative ID is simply not there.
  for (const auto& [id, there] : cases) EXPECT_EQ(ScriptScenes::hasScene(id), there) << id;
  // Takes the null entry out again, so that code walking the scenes after this does not meet it.
  scenes.erase(9);
}

TEST_F(ScriptScenesTest, WithoutAnEngineTheReadsAreNeutralAndTheRequestsDoNothing) {
  engine = start();
  // Drops only the reference held by Script. The test's own pointer keeps the engine alive, so the
  // checks below can show that it was not touched.
  Script::s.engine.reset();
  EXPECT_EQ(ScriptScenes::getScene(), nullptr);
  // -1 and not 0, because 0 is the ID of a real scene.
  EXPECT_EQ(ScriptScenes::getCurrentScene(), -1);
  EXPECT_EQ(ScriptScenes::getCurrentSceneName(), "");
  EXPECT_EQ(ScriptScenes::getSceneWidth(), 0);
  EXPECT_FALSE(ScriptScenes::isTransitioning());
  EXPECT_TRUE(ScriptScenes::getGameAttribute("score").isNull());
  testing_support::TraceCapture traces;
  call("switchScene", {1});
  call("reloadCurrentScene");
  ScriptScenes::setGameAttribute("score", 1);
  ScriptScenes::loadAtlas(2);
  EXPECT_EQ(switchTraces(traces), 0);
  // Still the 5 from the game file, although the script asked for 1.
  EXPECT_EQ(engine->getGameAttribute("score").toInt(), 5);
  // Requests wait in a map under the atlas ID until a scene loads, so a missing key means that the
  // request went nowhere.
  EXPECT_TRUE(engine->atlasesToLoad.asIntMap().items.count(2) == 0);
  // Transitions still come out, with nothing of the engine to show.
  auto slide = std::dynamic_pointer_cast<tr::SlideTransition>(ScriptScenes::createSlideUpTransition(1));
  EXPECT_EQ(slide->sceneSpr, nullptr);
}

TEST_F(ScriptScenesTest, GameAttributesAreStoredAsGivenUnderTheirExactNames) {
  engine = start();
  EXPECT_EQ(call("getGameAttribute", {"score"}).toInt(), 5) << "read from the game file";
  // A listener of a script's own attribute of that name is not told.
  auto script = std::make_shared<Script>();
  // Counts calls to a listener on the script's own "Lives". It stays at 0, because game attributes
  // and a script's properties are kept apart even under one name.
  int told = 0;
  script->addPropertyChangeListener("Lives", Dynamic(), Dynamic::function([&](runtime::Args) {
                                      ++told;
                                      return Dynamic();
                                    }));
  call("setGameAttribute", {"Lives", 3});
  EXPECT_EQ(told, 0);
  EXPECT_EQ(ScriptScenes::getGameAttribute("Lives").toInt(), 3);
  // The case of a name counts, and an unknown name gives null and no error.
  EXPECT_TRUE(ScriptScenes::getGameAttribute("lives").isNull());
  EXPECT_TRUE(call("getGameAttribute", {"Nothing"}).isNull());
  // The very value, not a copy: a change through it is seen.
  auto items = Dynamic::array({1, 2});
  ScriptScenes::setGameAttribute("Items", items);
  items.asArray().items.push_back(3);
  // Two items and the one pushed afterwards. Stored values are shared with the caller, unlike
  // saved data, so whoever keeps the array can still change the attribute.
  EXPECT_EQ(ScriptScenes::getGameAttribute("Items").asArray().items.size(), 3u);
  // Kept across a scene switch.
  ScriptScenes::switchScene(1);
  // The switch takes place in this frame; before it the old scene is still running.
  frame(11);
  EXPECT_EQ(ScriptScenes::getGameAttribute("Lives").toInt(), 3);
}

TEST_F(ScriptScenesTest, AFontIsFoundByItsIDAndAnyOtherResourceOrIDGivesNull) {
  engine = start();
  testing_support::TraceCapture traces;
  auto font = ScriptScenes::getFont(15);
  // Ends the test here if there is no font, since the next line reads its name.
  ASSERT_TRUE(font);
  EXPECT_EQ(font->name, "Score");
  EXPECT_EQ(call("getFont", {15}).as<quorvel::models::Font>(), font);
  // Drops the traces of the lookups that succeeded, so the check at the end covers only the ones
  // that fail.
  traces.clear();
  // The ID exists but names a resource of another kind, which gives null just as an unknown ID
  // does.
  EXPECT_EQ(ScriptScenes::getFont(10), nullptr) << "a sound";
  EXPECT_EQ(ScriptScenes::getFont(999), nullptr);
  EXPECT_TRUE(call("getFont").isNull()) << "no ID: 0, which names nothing";
  // Looks for 999 alone, so whether the sound's ID leaves a trace is not judged here.
  EXPECT_FALSE(traces.contains("999")) << "an ID of nothing is no error";
}

TEST_F(ScriptScenesTest, AtlasRequestsTakeEffectWhenTheNextSceneLoads) {
  engine = start();
  // Three starting states: atlas 1 is loaded already, atlas 2 exists but is not loaded, and 404 is
  // no atlas and answers false.
  EXPECT_TRUE(ScriptScenes::atlasIsLoaded(1)) << "needed by every scene";
  EXPECT_FALSE(call("atlasIsLoaded", {2}).toBool());
  EXPECT_FALSE(ScriptScenes::atlasIsLoaded(404));

  call("loadAtlas", {2});
  call("loadAtlas", {404});  // any ID is accepted
  EXPECT_FALSE(ScriptScenes::atlasIsLoaded(2)) << "not before the next scene";
  ScriptScenes::switchScene(1);
  // The requests are carried out while the new scene loads, in this frame.
  frame(11);
  EXPECT_TRUE(ScriptScenes::atlasIsLoaded(2));
  // The model's flag agrees with the script's answer.
  EXPECT_TRUE(atlasActive(2));
  // The request for an unknown ID did no harm to the one for atlas 2 and still loads nothing.
  EXPECT_FALSE(ScriptScenes::atlasIsLoaded(404));

  call("unloadAtlas", {2});
  // Unloading waits as well, so the running scene keeps the atlas it may be drawing from.
  EXPECT_TRUE(ScriptScenes::atlasIsLoaded(2));
  // A reload loads a scene too, so it is enough to carry out the request; no other scene is
  // needed.
  ScriptScenes::reloadCurrentScene();
  frame(11);
  EXPECT_FALSE(ScriptScenes::atlasIsLoaded(2));
}

}  // namespace
