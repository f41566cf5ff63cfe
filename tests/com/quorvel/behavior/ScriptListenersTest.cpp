// The listener adders over a running engine: the list each fills and how it
// is keyed, the counters, the checks of a missing actor or region with
// their messages, an actor script's listeners leaving with its actor, and
// what an adder does between scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/scene/Layer.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::behavior::ActorScript;
using quorvel::models::behaviors::Behavior;
using quorvel::behavior::SceneScript;
using quorvel::behavior::Script;
using quorvel::models::Actor;
using quorvel::models::actor::ActorListeners;
using runtime::Dynamic;

// Sets up the two kinds of script that the tests compare: one that belongs to the scene, and one
// that belongs to an actor and whose listeners must go when that actor does.
class ScriptListenersTest : public EngineActorsTest {
 protected:
  // The base set-up comes first because it provides the engine that creates the actor, and the
  // actor must exist before its script is built around it.
  void SetUp() override {
    EngineActorsTest::SetUp();
    scene = std::make_shared<SceneScript>();
    actor = engine->actors.createActorOfType(phage(), 10, 10, -1);
    own = std::make_shared<ActorScript>(actor);
  }
  void TearDown() override {
    // The behaviour is only the scripts' wrapper: they hold it weakly.
    own = nullptr;
    // The fixture's own references are let go before the base tears down the engine they came
    // from.
    scene = nullptr;
    actor = nullptr;
    EngineActorsTest::TearDown();
  }
  // Tests compare these values to tell one listener from another, so a test takes a separate one
  // for each listener it wants to recognise.
  static Dynamic fn() {
    return Dynamic::function([](runtime::Args) { return Dynamic(); });
  }
  // Anything that is not an array counts as not holding the listener, so this can also be asked of
  // a list that was not made yet and is still null.
  static bool holds(const Dynamic& list, const Dynamic& f) {
    return list.isArray() && runtime::indexOf(list.asArray().items, f) >= 0;
  }
  // Gives a script a wrapper of that class name; the caller keeps it alive.
  static std::shared_ptr<Behavior> wrap(Script& script, const std::string& classname) {
    // The class name is the part that matters here, as it is what the script's error traces print.
    // The engine pointer is left empty.
    auto b = std::make_shared<Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), 1, "Events", classname, true,
                                        false, Dynamic::stringMap(), "actor", true);
    // The script does not own its wrapper. If the caller drops the returned pointer, the script is
    // back to having no behaviour and its traces change name.
    script.wrapper = b;
    return b;
  }

  std::shared_ptr<SceneScript> scene;
  ActorPtr actor;
  std::shared_ptr<ActorScript> own;
};

// The adders that take only the listener, with the engine list each fills.
const std::vector<std::pair<const char*, Dynamic quorvel::event::EngineListeners::*>>& plainAdders() {
  // Pairing a method name with a pointer to member lets one loop call the adder by name and then
  // look into the matching list of the running engine.
  static const std::vector<std::pair<const char*, Dynamic quorvel::event::EngineListeners::*>> adders = {
      {"addAnyKeyPressedListener", &quorvel::event::EngineListeners::whenAnyKeyPressedListeners},
      {"addAnyKeyReleasedListener", &quorvel::event::EngineListeners::whenAnyKeyReleasedListeners},
      {"addAnyGamepadPressedListener", &quorvel::event::EngineListeners::whenAnyGamepadPressedListeners},
      {"addAnyGamepadReleasedListener", &quorvel::event::EngineListeners::whenAnyGamepadReleasedListeners},
      {"addMousePressedListener", &quorvel::event::EngineListeners::whenMousePressedListeners},
      {"addMouseReleasedListener", &quorvel::event::EngineListeners::whenMouseReleasedListeners},
      {"addMouseMovedListener", &quorvel::event::EngineListeners::whenMouseMovedListeners},
      {"addMouseDraggedListener", &quorvel::event::EngineListeners::whenMouseDraggedListeners},
      {"addPauseListener", &quorvel::event::EngineListeners::whenPausedListeners},
      {"addFullscreenListener", &quorvel::event::EngineListeners::fullscreenListeners},
      {"addScreenSizeListener", &quorvel::event::EngineListeners::screenSizeListeners},
      {"addGameScaleListener", &quorvel::event::EngineListeners::gameScaleListeners},
      {"addSwipeListener", &quorvel::event::EngineListeners::whenSwipedListeners},
      {"addFocusChangeListener", &quorvel::event::EngineListeners::whenFocusChangedListeners},
  };
  return adders;
}

TEST_F(ScriptListenersTest, EachEngineListAdderFillsItsListAndAnActorScriptsLeaveWithItsActor) {
  for (const auto& [name, list] : plainAdders()) {
    SCOPED_TRACE(name);
    const Dynamic ofScene = fn(), ofActor = fn();
    // Calling by name also checks that the adder is registered for scripts under that name, which
    // a direct C++ call would not show.
    Dynamic(scene).callMethod(name, std::vector<Dynamic>{ofScene});
    Dynamic(own).callMethod(name, std::vector<Dynamic>{ofActor});
    const auto& items = (engine->listeners.*list).asArray().items;
    // The scene's listener was added first and the actor's second, so the list must hold exactly
    // these two in that order.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], ofScene);
    EXPECT_EQ(items[1], ofActor);
  }
  // One death has to clean up all the lists in the table, so the second loop runs after it rather
  // than killing an actor per adder.
  actor->die();
  for (const auto& [name, list] : plainAdders()) {
    SCOPED_TRACE(name);
    const auto& items = (engine->listeners.*list).asArray().items;
    ASSERT_EQ(items.size(), 1u) << "the actor script's listener left with its actor, the scene's stays";
  }
}

TEST_F(ScriptListenersTest, KeyStateListenersShareOneListPerControlInOrder) {
  const Dynamic first = fn(), second = fn();
  // The flag starts false and is raised by the first key listener, so it has to be checked before
  // anything is added.
  EXPECT_FALSE(engine->listeners.hasKeyPressedListeners);
  scene->addKeyStateListener("jump", first);
  EXPECT_TRUE(engine->listeners.hasKeyPressedListeners);
  own->addKeyStateListener("jump", second);
  // The scene script and the actor script both used "jump", so their listeners sit in one list in
  // the order they were added, whichever script they came from.
  const Dynamic list = engine->listeners.whenKeyPressedListeners.get("jump");
  ASSERT_EQ(list.length(), 2u);
  EXPECT_EQ(list.at(0), first);
  EXPECT_EQ(list.at(1), second);
}

TEST_F(ScriptListenersTest, ASceneCollisionListenerIsKeptUnderTheFirstKeyThenTheSecondOnly) {
  const Dynamic f = fn();
  // The count is taken beforehand so that the checks below measure the change made by the adders
  // rather than an absolute number.
  const int before = actor->listeners.collisionListenerCount;
  // The second key is passed as a floating-point number on purpose: it must still be found under
  // the integer key 1000003.
  Dynamic(own).callMethod("addSceneCollisionListener", std::vector<Dynamic>{17, 1000003.0, f});
  // This is a reference into the engine's live map, so the listener added further down shows
  // through it without fetching the map again.
  const auto& byFirst = engine->listeners.collisionListeners.asIntMap().items;
  ASSERT_TRUE(byFirst.count(17));
  EXPECT_TRUE(holds(byFirst.at(17).asIntMap().items.at(1000003), f));
  ASSERT_TRUE(byFirst.count(1000003)) << "the second key's map is made too";
  EXPECT_TRUE(byFirst.at(1000003).asIntMap().items.empty()) << "the reverse order gets nothing";
  // The listener came from an actor script, so the counter of that script's own actor goes up by
  // one.
  EXPECT_EQ(actor->listeners.collisionListenerCount, before + 1);
  scene->addSceneCollisionListener(17, 1000003, fn());
  // The same key pair was used again, so the new listener joins the existing list, which grows
  // from one entry to two.
  EXPECT_EQ(byFirst.at(17).asIntMap().items.at(1000003).length(), 2u);
  EXPECT_EQ(actor->listeners.collisionListenerCount, before + 1) << "a scene script counts nothing";
}

TEST_F(ScriptListenersTest, KeyedListsAreMadeOnFirstUseOfTheirKey) {
  const Dynamic position = fn(), created = fn(), killed = fn(), channel = fn(), sound = fn();
  auto music = std::make_shared<quorvel::models::Sound>(90, "Theme", true, true, 0, 1, "ogg", -1);
  auto type = phage();
  // The group number arrives as a floating-point value and must be stored under the integer key
  // 1000003.
  scene->addActorTypeGroupPositionListener(Dynamic(1000003.0), position);
  // For created and killed listeners the key is the type object itself, not a number, so the
  // lookup below uses the same pointer.
  scene->addWhenTypeGroupCreatedListener(Dynamic(type), created);
  scene->addWhenTypeGroupKilledListener(Dynamic(type), killed);
  // One adder serves two maps and chooses by its argument: the number 3 goes to the channel map
  // under key 3, while a sound goes to the sound map under the object itself.
  scene->addSoundListener(Dynamic(3), channel);
  scene->addSoundListener(Dynamic(music), sound);
  EXPECT_TRUE(holds(engine->listeners.typeGroupPositionListeners.asIntMap().items[1000003], position));
  EXPECT_TRUE(holds(engine->listeners.whenTypeGroupCreatedListeners.asObjectMap().items[type], created));
  EXPECT_TRUE(holds(engine->listeners.whenTypeGroupDiesListeners.asObjectMap().items[type], killed));
  EXPECT_TRUE(holds(engine->listeners.channelListeners.asIntMap().items[3], channel));
  EXPECT_TRUE(holds(engine->listeners.soundListeners.asObjectMap().items[music], sound));
  // With one call of each kind, a size of one in both maps shows that neither call also wrote into
  // the other's map.
  EXPECT_EQ(engine->listeners.soundListeners.asObjectMap().items.size(), 1u);
  EXPECT_EQ(engine->listeners.channelListeners.asIntMap().items.size(), 1u) << "a sound is not taken as a channel";
}

TEST_F(ScriptListenersTest, ACreatedListenerOfATypeHearsTheEnginesNextActorOfIt) {
  std::vector<Dynamic> heard;
  // The listener gets the new actor as its first argument. It stores it in a local vector by
  // reference, so that vector must still exist when the engine creates the actor.
  scene->addWhenTypeGroupCreatedListener(Dynamic(phage()), Dynamic::function([&heard](runtime::Args a) {
                                           heard.push_back(a[0]);
                                           return Dynamic();
                                         }));
  auto made = engine->actors.createActorOfType(phage(), 20, 20, -1);
  // The fixture's actor is of the same type but was made before the listener was added, so exactly
  // one call is expected.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].as<Actor>(), made);
}

TEST_F(ScriptListenersTest, AListenerOnAnotherActorCountsThereAndLeavesWithTheScriptsOwnActor) {
  auto other = engine->actors.createActorOfType(phage(), 50, 50, -1);
  const Dynamic collision = fn(), position = fn();
  // Both counters are read before adding, since the other actor's starting values are not what
  // this test is about.
  const int collisions = other->listeners.collisionListenerCount, positions = other->listeners.positionListenerCount;
  own->addCollisionListener(other, collision);
  own->addActorPositionListener(other, position);
  EXPECT_TRUE(holds(other->listeners.collisionListeners, collision));
  EXPECT_TRUE(holds(other->listeners.positionListeners, position));
  EXPECT_EQ(other->listeners.collisionListenerCount, collisions + 1);
  EXPECT_EQ(other->listeners.positionListenerCount, positions + 1);
  EXPECT_EQ(actor->listeners.collisionListenerCount, 0) << "the count is the listened-to actor's";
  // The script's own actor dies here, not the one listened to. The listeners must still leave the
  // other actor's lists, or a living actor would go on calling a script whose actor is gone.
  actor->die();
  EXPECT_FALSE(holds(other->listeners.collisionListeners, collision));
  EXPECT_FALSE(holds(other->listeners.positionListeners, position));
  // A counter above zero therefore does not prove that a listener is still there; only the list
  // itself can tell.
  EXPECT_EQ(other->listeners.collisionListenerCount, collisions + 1) << "the counters only grow";
}

TEST_F(ScriptListenersTest, ActorAndRegionListsFillAsTheirAddersSay) {
  auto region = std::make_shared<quorvel::models::Region>();
  struct Case {
    const char* name;
    Dynamic target;
    Dynamic ActorListeners::*list;  // on the target
  };
  const std::vector<Case> cases = {
      {"addWhenCreatedListener", Dynamic(actor), &ActorListeners::whenCreatedListeners},
      {"addWhenKilledListener", Dynamic(actor), &ActorListeners::whenKilledListeners},
      {"addMouseOverActorListener", Dynamic(actor), &ActorListeners::mouseOverListeners},
      {"addWhenUpdatedListener", Dynamic(actor), &ActorListeners::whenUpdatedListeners},
      {"addWhenDrawingListener", Dynamic(actor), &ActorListeners::whenDrawingListeners},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Dynamic f = fn();
    // The scene script does the adding, so the listener lands on the actor given as target
    // although the script has no actor of its own.
    Dynamic(scene).callMethod(c.name, std::vector<Dynamic>{c.target, f});
    // The target is turned back into an actor and the member pointer picks the list, so the table
    // can name both without a branch per adder.
    EXPECT_TRUE(holds(c.target.as<Actor>()->listeners.*(c.list), f));
  }
  const Dynamic enters = fn(), exits = fn();
  // These two go through the actor script, because the end of the test needs listeners that leave
  // together with its actor.
  Dynamic(own).callMethod("addActorEntersRegionListener", std::vector<Dynamic>{Dynamic(region), enters});
  Dynamic(own).callMethod("addActorExitsRegionListener", std::vector<Dynamic>{Dynamic(region), exits});
  EXPECT_TRUE(holds(region->whenActorEntersListeners, enters));
  EXPECT_TRUE(holds(region->whenActorExitsListeners, exits));
  // The region outlives the actor, so its lists have to be emptied of this script's listeners when
  // the actor dies.
  actor->die();
  EXPECT_FALSE(holds(region->whenActorEntersListeners, enters));
  EXPECT_FALSE(holds(region->whenActorExitsListeners, exits));
}

TEST_F(ScriptListenersTest, ANullActorOrRegionIsReportedWithTheBehavioursClassAndChangesNothing) {
  // The returned pointer must be kept for the whole test: the script holds it weakly, and without
  // it the traces would carry the script's own class name instead.
  auto behavior = wrap(*own, "scripts.ActorEvents_96");
  auto region = std::make_shared<quorvel::models::Region>();
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"addWhenCreatedListener", "actor"},       {"addWhenKilledListener", "actor"},
      {"addActorPositionListener", "actor"},     {"addCollisionListener", "actor"},
      {"addMouseOverActorListener", "actor"},    {"addActorEntersRegionListener", "region"},
      {"addActorExitsRegionListener", "region"},
  };
  // Null itself, and values by name that are not an actor or a region.
  const std::vector<Dynamic> notTargets = {Dynamic(), Dynamic(5), Dynamic("Phage"), Dynamic(engine)};
  // Seven adders with four unusable targets make 28 calls. The updated and drawing adders are left
  // out because a null actor has a meaning for them.
  for (const auto& [name, what] : cases) {
    for (const auto& target : notTargets) {
      SCOPED_TRACE(std::string(name) + " with " + target.toString());
      // A fresh capture for each call makes the count of one trace mean one trace for this call,
      // not for the loop so far.
      testing_support::TraceCapture traces;
      Dynamic(own).callMethod(name, std::vector<Dynamic>{target, fn()});
      ASSERT_EQ(traces.lines().size(), 1u);
      EXPECT_TRUE(traces.contains(
          std::string("Error in scripts.ActorEvents_96: Cannot add listener function to null ") + what + "."))
          << traces.lines()[0];
    }
  }
  EXPECT_EQ(actor->listeners.collisionListenerCount, 0);
  EXPECT_EQ(actor->listeners.positionListenerCount, 0);
  // The record may be null or an empty array, and both mean that nothing was recorded. The type is
  // tested first so that the length is asked only of an array.
  EXPECT_FALSE(actor->listeners.allListenerReferences.isArray() && actor->listeners.allListenerReferences.length() > 0)
      << "nothing was recorded with the script's actor";

  // Without a behaviour the script's own class names it.
  testing_support::TraceCapture traces;
  // The scene script was given no wrapper in this test, so the name in the message has to come
  // from the script's class.
  scene->addCollisionListener(nullptr, fn());
  EXPECT_TRUE(
      traces.contains("Error in com.quorvel.behavior.SceneScript: Cannot add listener function to null actor."));
}

TEST_F(ScriptListenersTest, WithANullActorUpdatedAndDrawingListenersGoToTheScriptsOwner) {
  struct Case {
    const char* name;
    Dynamic ActorListeners::*actorList;
    Dynamic quorvel::event::EngineListeners::*engineList;
  };
  const Case cases[] = {
      {"addWhenUpdatedListener", &ActorListeners::whenUpdatedListeners,
       &quorvel::event::EngineListeners::whenUpdatedListeners},
      {"addWhenDrawingListener", &ActorListeners::whenDrawingListeners,
       &quorvel::event::EngineListeners::whenDrawingListeners},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TraceCapture traces;
    const Dynamic ofScene = fn(), ofActor = fn();
    // For the scene script a null actor means the engine's list, while for the actor script it
    // means the list of its own actor.
    Dynamic(scene).callMethod(c.name, std::vector<Dynamic>{Dynamic(), ofScene});
    Dynamic(own).callMethod(c.name, std::vector<Dynamic>{Dynamic(), ofActor});
    EXPECT_TRUE(holds(engine->listeners.*(c.engineList), ofScene));
    // The negative checks matter as much as the positive ones: a listener put in both lists would
    // run twice per update or drawing.
    EXPECT_FALSE(holds(actor->listeners.*(c.actorList), ofScene));
    EXPECT_TRUE(holds(actor->listeners.*(c.actorList), ofActor));
    EXPECT_FALSE(holds(engine->listeners.*(c.engineList), ofActor));
    // Null is a valid argument for these two adders, so unlike the others they must not report it.
    EXPECT_TRUE(traces.lines().empty());
  }
}

TEST_F(ScriptListenersTest, MultiTouchAddersRegisterNothing) {
  for (const char* name : {"addMultiTouchStartListener", "addMultiTouchMoveListener", "addMultiTouchEndListener"})
    Dynamic(own).callMethod(name, std::vector<Dynamic>{fn()});
  // The engine has these lists as real, empty arrays while a scene is loaded. The test checks that
  // they stay empty, not that they are absent.
  EXPECT_TRUE(engine->listeners.whenMTStartListeners.asArray().items.empty());
  EXPECT_TRUE(engine->listeners.whenMTDragListeners.asArray().items.empty());
  EXPECT_TRUE(engine->listeners.whenMTEndListeners.asArray().items.empty());
  // Nothing may be recorded for later removal either, since there is no registered listener to
  // remove.
  EXPECT_FALSE(actor->listeners.allListenerReferences.isArray() && actor->listeners.allListenerReferences.length() > 0);
}

TEST_F(ScriptListenersTest, BetweenScenesAnEngineAdderTracesAndRegistersNothing) {
  auto behavior = wrap(*scene, "scripts.SceneEvents_3");
  // After the cleanup the engine's listener lists are null rather than empty, so an adder has to
  // notice this before it tries to append.
  engine->scenes.cleanup();
  testing_support::TraceCapture traces;
  scene->addMousePressedListener(fn());
  scene->addKeyStateListener("jump", fn());
  scene->addSceneCollisionListener(1, 2, fn());
  // With no actor given, a scene script's listener would go to the engine's list, so this call
  // needs a scene just as the three above do.
  scene->addWhenUpdatedListener(nullptr, fn());
  EXPECT_TRUE(engine->listeners.whenMousePressedListeners.isNull());
  EXPECT_TRUE(engine->listeners.whenKeyPressedListeners.isNull());
  // The adder has to give up before raising the flag; otherwise the engine would believe there are
  // key listeners while the map is null.
  EXPECT_FALSE(engine->listeners.hasKeyPressedListeners);
  ASSERT_EQ(traces.lines().size(), 4u);
  EXPECT_TRUE(traces.contains("Error in scripts.SceneEvents_3: Cannot add listener function: no scene is loaded."));
  // An actor's own list needs no scene.
  own->addWhenUpdatedListener(nullptr, fn());
  // The count stays at the four traces of the refused calls, so this fifth call was accepted
  // without complaint.
  EXPECT_EQ(traces.lines().size(), 4u);
}

TEST_F(ScriptListenersTest, AnEngineListenerThatRemovesItselfAndThrowsTextDoesNotMakeTheWalkSkipTheNext) {
  std::vector<std::string> calls;
  Dynamic quitter;
  // The variable is declared before it is assigned so that the function can capture it by
  // reference and later find itself in the list.
  quitter = Dynamic::function([&calls, &quitter](runtime::Args a) -> Dynamic {
    calls.push_back("quitter");
    // The walk passes the list as the last argument, which lets a listener take itself out while
    // the walk is still running.
    auto& items = a.back().asArray().items;
    // The list goes from quitter, next to just next, which moves to index 0. A walk that stepped
    // on to index 1 after the error would miss it.
    items.erase(items.begin() + runtime::indexOf(items, quitter));
    runtime::throwText("quitting");
  });
  scene->addMousePressedListener(quitter);
  scene->addMousePressedListener(Dynamic::function([&calls](runtime::Args) {
    calls.push_back("next");
    return Dynamic();
  }));
  testing_support::TraceCapture traces;
  // The walk is called directly, without a real mouse event, so the recorded calls and the trace
  // come from these two listeners alone.
  quorvel::event::EngineListeners::invokeListeners(engine->listeners.whenMousePressedListeners);
  EXPECT_EQ(calls, (std::vector<std::string>{"quitter", "next"}));
  EXPECT_TRUE(traces.contains("quitting"));
  EXPECT_EQ(engine->listeners.whenMousePressedListeners.length(), 1u);
  quitter = Dynamic();
}

TEST_F(ScriptListenersTest, ADrawingListenerThatThrowsAnotherValueLeavesTheContextOnTheScreen) {
  auto layer =
      std::make_shared<quorvel::models::scene::Layer>(0, "Front", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, nullptr);
  // The actor is placed on a layer that the test made, so that drawing reaches it and its
  // listener.
  engine->layerStack.moveActorToLayer(*actor, layer);
  // The null actor sends the listener to the script's own actor. It throws a number, which is not
  // text and so is not swallowed by a trace.
  own->addWhenDrawingListener(nullptr,
                              Dynamic::function([](runtime::Args) -> Dynamic { throw runtime::Error(Dynamic(7)); }));
  // The error must come out of the draw call, and the checks below then look at the state it left
  // behind.
  EXPECT_THROW(engine->mainLoop.draw(), runtime::Error);
  // An error in the middle of drawing an actor must not leave the context pointing at that actor,
  // or later drawing would go to its graphics and position. The context is back on the transition
  // layer with x at 0.
  EXPECT_FALSE(engine->g->drawActor);
  EXPECT_EQ(engine->g->actor, nullptr);
  EXPECT_EQ(engine->g->graphics, engine->transitionLayer->graphics);
  EXPECT_EQ(engine->g->x, 0);
  // The layer belongs to this test, so the actor is taken off it before the fixture is torn down.
  engine->layerStack.removeActorFromLayer(*actor, layer);
}

}  // namespace
