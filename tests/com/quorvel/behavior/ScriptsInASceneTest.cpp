// A scene script and an actor script declared the way the game's scripts
// are, attached through the game data's behaviours to a loaded scene and to
// an actor: their attributes come from the data, `init` runs once, their
// listeners run every step, their tasks on time, messages reach them by
// name, and what the actor registered goes when the actor dies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/models/SceneFiles.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::engine::Engine;
using quorvel::behavior::Script;
using runtime::Dynamic;

// Adapts a callback that returns nothing to the function values the scripts register, which return
// a Dynamic: the wrapper runs the body and answers with an empty one. The body is copied into the
// closure, but whatever it captures by pointer or reference must outlive the registration.
Dynamic fn(std::function<void(runtime::Args)> body) {
  return Dynamic::function([body](runtime::Args a) {
    body(a);
    return Dynamic();
  });
}

// The game data's scene behaviour 4, "Every Type".
class Design_4_4_EveryType : public quorvel::api::GameSceneScript {
  HELIX_SCRIPT(Design_4_4_EveryType)
 public:
  int32_t _speed = 0;
  std::string _label;
  Dynamic _items;
  std::string _secret;
  // Static, because the engine makes the script instance and the test goes on reading the counts
  // after that instance is gone. They also carry over from test to test, so SetUp has to reset
  // them.
  static inline int inits = 0, steps = 0, firedLaterAt = 0;
  static inline std::vector<int> periodicSteps;

  void init() override {
    ++inits;
    addWhenUpdatedListener(nullptr, fn([](runtime::Args) { ++steps; }));
    // Tasks run before the step's updated listeners: `steps + 1` is this step.
    runLater(15, fn([](runtime::Args) { firedLaterAt = steps + 1; }));
    runPeriodically(25, fn([](runtime::Args) { periodicSteps.push_back(steps + 1); }));
  }
  // The product shows two things at once: the caller's argument arrived and `_speed` holds the
  // assigned value.
  int32_t boost(int32_t by) { return _speed * by; }
};

HELIX_DEFINE_SCRIPT(Design_4_4_EveryType, quorvel::api::GameSceneScript) {
  // The first name is the attribute's display name, by which `getValue` reads it; the field itself
  // is addressed as `_speed`, as the test's `setValue` does.
  c.attribute("speed", &Design_4_4_EveryType::_speed)
      .attribute("label", &Design_4_4_EveryType::_label)
      .attribute("items", &Design_4_4_EveryType::_items)
      .attribute("secret", &Design_4_4_EveryType::_secret);
  // Registered by name so that `say` and `shout` can find it.
  c.method("boost", &Design_4_4_EveryType::boost);
}

// The game data's actor event script 5.
class ActorEvents_5 : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(ActorEvents_5)
 public:
  int32_t _lives = 0;
  Dynamic _names;
  static inline int inits = 0, updates = 0, ticks = 0;
  // Kept outside the script so that the test can look up this same function value in the engine's
  // list, before and after the actor's death.
  static inline Dynamic pressed;

  void init() override {
    ++inits;
    addWhenUpdatedListener(nullptr, fn([](runtime::Args) { ++updates; }));
    // The body is empty because only the value's presence in the list is checked; it must be
    // stored before it is registered so both places hold the same one.
    pressed = fn([](runtime::Args) {});
    addMousePressedListener(pressed);
    // The last argument ties the task to the actor. Without it the task would belong to the scene
    // and go on counting after the actor died.
    runPeriodically(10, fn([](runtime::Args) { ++ticks; }), actor);
  }
};

HELIX_DEFINE_SCRIPT(ActorEvents_5, quorvel::api::GameActorScript) {
  c.attribute("lives", &ActorEvents_5::_lives).attribute("names", &ActorEvents_5::_names);
}

// The game data's actor behaviour 2, "FaceMouse": the data stores four of
// its attributes under the fields' own names.
class Design_2_2_FaceMouse : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_2_2_FaceMouse)
 public:
  double x = 0, y = 0, angle = 0;
  // The default matters: an actor whose data stores no initial angle must still read 90.
  double initAngle = 90;
  RegionArg _CurrentRegion;
};

HELIX_DEFINE_SCRIPT(Design_2_2_FaceMouse, quorvel::api::GameActorScript) {
  // The three-argument form names the field separately from the display name. Stored data under
  // `initAngle` lands in that field, while `getValue` reads it as "Initial Angle". The last
  // attribute uses the short form.
  c.attribute("x", "x", &Design_2_2_FaceMouse::x)
      .attribute("y", "y", &Design_2_2_FaceMouse::y)
      .attribute("angle", "angle", &Design_2_2_FaceMouse::angle)
      .attribute("Initial Angle", "initAngle", &Design_2_2_FaceMouse::initAngle)
      .attribute("Current Region", &Design_2_2_FaceMouse::_CurrentRegion);
}

// An actor behaviour whose init registers listeners and schedules tasks
// that count their runs; its step listener schedules a one-shot once.
class Design_8_8_Watcher : public quorvel::api::GameActorScript {
  HELIX_SCRIPT(Design_8_8_Watcher)
 public:
  double _Count = 0;
  static inline int steps = 0, ticks = 0, anyway = 0, heard = 0, oneShots = 0;

  void init() override {
    // The listener captures `this` for `runLater` and `actor`, which it needs long after init has
    // returned. Only the first step makes the count 1, so the one-shot is scheduled once; its 30
    // ms delay lets it come due after the test has disabled the behaviour.
    addWhenUpdatedListener(nullptr, fn([this](runtime::Args) {
                             if (++steps == 1) runLater(30, fn([](runtime::Args) { ++oneShots; }), actor);
                           }));
    // Without a further argument a periodic task skips its function while the behaviour is
    // disabled; compare the next one, which passes `WhenDisabled::run`.
    runPeriodically(10, fn([](runtime::Args) { ++ticks; }), actor);
    // Tests its actor's life only, as the tasks of random movement do.
    runPeriodically(10, fn([](runtime::Args) { ++anyway; }), actor, quorvel::behavior::WhenDisabled::run);
    // Listens under the field's name, underscore included, which is the name the test passes to
    // `propertyChanged`.
    addPropertyChangeListener("_Count", Dynamic(), fn([](runtime::Args) { ++heard; }));
  }
};

HELIX_DEFINE_SCRIPT(Design_8_8_Watcher, quorvel::api::GameActorScript) {
  c.attribute("Count", &Design_8_8_Watcher::_Count);
}

class ScriptsInASceneTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Has to come before a test starts the engine or adds a behaviour, since the scripts are made
    // from the class names found in the data.
    runtime::registerClasses<Design_4_4_EveryType, ActorEvents_5, Design_2_2_FaceMouse, Design_8_8_Watcher>();
    Design_8_8_Watcher::steps = Design_8_8_Watcher::ticks = Design_8_8_Watcher::anyway = 0;
    Design_8_8_Watcher::heard = Design_8_8_Watcher::oneShots = 0;
    Design_4_4_EveryType::inits = Design_4_4_EveryType::steps = Design_4_4_EveryType::firedLaterAt = 0;
    Design_4_4_EveryType::periodicSteps.clear();
    ActorEvents_5::inits = ActorEvents_5::updates = ActorEvents_5::ticks = 0;
    ActorEvents_5::pressed = Dynamic();
    // Scene 0 carries behaviour 4 with three of its stored values.
    serveScene(0, testing_support::sceneFile([](::vrk::io::VrkWriter& out, quorvel::io::vrk::VrkScene& s) {
                 auto& snippets = s.createSnippets(1);
                 auto& every = snippets.next();
                 every.setEnabled(true), every.setId(4);
                 // The count given here must match the number of entries in `stored`, as the loop
                 // takes one property for each.
                 auto& values = every.createProperties(4);
                 // The first number of a pair is the attribute's id: 0 fills `_speed`, 11 `_label`
                 // and 16 `_items`. Id 100 is the hidden one, whose value must not reach
                 // `_secret`.
                 const std::vector<std::pair<int32_t, Dynamic>> stored = {
                     {0, Dynamic(9)}, {11, Dynamic("Hi")}, {16, Dynamic("")}, {100, Dynamic("not for the script")}};
                 for (const auto& [id, value] : stored) {
                   auto& p = values.next();
                   // The same type is written for all four, the number 9 included; the tests still
                   // expect 9 in the integer field.
                   p.setId(id), p.setType("text");
                   out.setField(p, "value", value);
                 }
               }));
  }
  void TearDown() override {
    // Let go before the base teardown, so the static does not hold the function beyond its test.
    ActorEvents_5::pressed = Dynamic();
    EngineTest::TearDown();
  }
  // An actor of the scene carrying one behaviour of the class, whose
  // number attributes the data stores under these field names.
  quorvel::models::ActorPtr actorWith(const quorvel::engine::EnginePtr& engine, const std::string& name,
                                      const std::string& classname,
                                      const std::vector<std::pair<std::string, Dynamic>>& stored) {
    using quorvel::models::behaviors::Attribute;
    quorvel::models::ActorSetup setup;
    // Requires a started engine, so callers run `start()` first.
    setup.engine = quorvel::models::ActorEngine::current();
    // A fresh ID per call keeps two actors made in one test under separate keys: the first gets 7,
    // the second 8.
    setup.ID = nextActorID++;
    auto actor = quorvel::models::Actor::create(setup);
    engine->actors.allActors.asIntMap().items[setup.ID] = Dynamic(actor);
    Dynamic attributes = Dynamic::stringMap();
    int32_t id = 0;
    // Ids are simply positions in the list. With {"initAngle", 45}, {"x", 3} the map holds key "0"
    // for the angle and "1" for x; what links a value to its field is the name, not the id.
    for (const auto& [field, value] : stored) {
      attributes.set(std::to_string(id),
                     Dynamic(std::make_shared<Attribute>(id, field, field, value, "number", Dynamic(actor), false)));
      ++id;
    }
    actor->addBehavior(std::make_shared<quorvel::models::behaviors::Behavior>(
        Dynamic(actor), engine, 2, name, classname, true, false, attributes, "actor", false));
    // Comes after `addBehavior`, because callers take the finished script from the behaviour list
    // as soon as this returns.
    actor->initScripts();
    return actor;
  }
  int32_t nextActorID = 7;
  // One step per frame after the first.
  void steps(int n) {
    // The counter spans calls, so only the very first frame of a test lasts 11 ms: `steps(1)`
    // followed by `steps(5)` shows one frame of 11 and five of 10.
    for (int i = 0; i < n; ++i) frame(stepsRun++ == 0 ? 11 : 10);
  }
  int stepsRun = 0;
};

TEST_F(ScriptsInASceneTest, TheScenesScriptGetsItsAttributesRunsItsInitAndListensAndSchedules) {
  auto engine = start();
  auto behaviour = engine->scenes.behaviors->find("Every Type");
  ASSERT_TRUE(behaviour);
  auto script = std::dynamic_pointer_cast<Design_4_4_EveryType>(behaviour->script);
  ASSERT_TRUE(script) << "the data's class name makes the declared class";
  // The script refers back to its behaviour through a weak pointer, hence the lock; the link alone
  // does not keep the behaviour alive.
  EXPECT_EQ(script->wrapper.lock(), behaviour);
  EXPECT_TRUE(script->scriptInit);
  EXPECT_EQ(Design_4_4_EveryType::inits, 1);
  EXPECT_EQ(script->_speed, 9);
  EXPECT_EQ(script->_label, "Hi");
  EXPECT_TRUE(script->_items.isArray()) << "a list stored as \"\" is a new empty list";
  EXPECT_EQ(script->_secret, "") << "a hidden attribute is never assigned";

  steps(13);
  EXPECT_EQ(Design_4_4_EveryType::steps, 13);
  // 15 ms less 10 leaves 5 after the first step and -5 after the second, which is when it runs.
  EXPECT_EQ(Design_4_4_EveryType::firedLaterAt, 2);
  // Each run adds 25 to what is left of the timer, so the overshoot is not lost. It reaches -5 at
  // step 3 and restarts from 20, reaches 0 at step 5 and restarts from 25, then repeats that
  // pattern of three and two steps.
  EXPECT_EQ(Design_4_4_EveryType::periodicSteps, (std::vector<int>{3, 5, 8, 10, 13}));

  // The engine's messages and attributes reach it by name.
  EXPECT_EQ(engine->scenes.getValue("Every Type", "speed").toInt(), 9);
  // `say` addresses one behaviour by name: 9 * 2. `shout` in the next line names none and still
  // brings back the answer, 9 * 3.
  EXPECT_EQ(engine->scenes.say("Every Type", "boost", Dynamic::array({Dynamic(2)})).toInt(), 18);
  EXPECT_EQ(engine->scenes.shout("boost", Dynamic::array({Dynamic(3)})).toInt(), 27);
  engine->scenes.setValue("Every Type", "_speed", Dynamic(4));
  EXPECT_EQ(script->_speed, 4);

  // A scene switch ends the script with its listeners and pending tasks.
  std::weak_ptr<Design_4_4_EveryType> gone = script;
  // Both local pointers have to be released first; either could keep the script alive and make the
  // expiry check fail.
  script.reset();
  behaviour.reset();
  // `enterScene` takes no argument, so the target has to be set beforehand.
  engine->scenes.sceneToEnter = 1;
  engine->scenes.enterScene();
  EXPECT_TRUE(gone.expired());
  const int before = Design_4_4_EveryType::steps;
  // 300 ms would be room for twelve more periodic runs if the old task were still listed.
  steps(30);
  EXPECT_EQ(Design_4_4_EveryType::steps, before);
  EXPECT_EQ(Design_4_4_EveryType::periodicSteps.size(), 5u);
}

TEST_F(ScriptsInASceneTest, AnActorsScriptListensWhileItsActorLivesAndLeavesEveryListWithIt) {
  auto engine = start();
  quorvel::models::ActorSetup setup;
  setup.engine = quorvel::models::ActorEngine::current();
  setup.ID = 5;
  auto values = Dynamic::stringMap();
  auto stored = Dynamic::stringMap();
  // The inner key is the attribute's id and the outer key below is the behaviour's, both written
  // as text.
  stored.set("1", Dynamic(4));
  values.set("5", Dynamic(std::make_shared<quorvel::models::behaviors::BehaviorInstance>(5, stored)));
  setup.behaviorValues = values;
  auto actor = quorvel::models::Actor::create(setup);
  engine->actors.allActors.asIntMap().items[5] = Dynamic(actor);
  actor->initScripts();

  ASSERT_EQ(actor->scripting.behaviors->list().size(), 1u);
  auto script = std::dynamic_pointer_cast<ActorEvents_5>(actor->scripting.behaviors->list()[0]->script);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->actor, actor);
  EXPECT_EQ(ActorEvents_5::inits, 1);
  // An event script's attributes are hidden: the stored value is not assigned.
  EXPECT_EQ(script->_lives, 0);
  // The event script answers to its class name here, and reading it gives the field's own default.
  EXPECT_EQ(actor->getValue("ActorEvents_5", "lives"), Dynamic(0));
  auto& mouse = engine->listeners.whenMousePressedListeners.asArray().items;
  EXPECT_GE(runtime::indexOf(mouse, ActorEvents_5::pressed), 0);

  steps(5);
  // The scene's periodic task and the actor's; the one-shot has run.
  EXPECT_EQ(engine->mainLoop.tasks.asArray().items.size(), 2u);
  EXPECT_EQ(ActorEvents_5::updates, 5);
  EXPECT_EQ(ActorEvents_5::ticks, 5);

  actor->die();
  // The list is fetched again instead of going through `mouse`, so the check holds even if the
  // engine has put a new list in its place.
  EXPECT_LT(runtime::indexOf(engine->listeners.whenMousePressedListeners.asArray().items, ActorEvents_5::pressed), 0)
      << "the engine's list loses what the actor's script put there";
  steps(5);
  EXPECT_EQ(ActorEvents_5::ticks, 5) << "the dead actor's task is removed unrun";
}

TEST_F(ScriptsInASceneTest, StoredValuesReachTheFieldsThatNameThemselvesAndAreReadByDisplayName) {
  auto engine = start();
  // Made before the actor, so that a complaint raised while its attributes are assigned would be
  // caught.
  testing_support::TraceCapture traces;
  auto actor = actorWith(engine, "FaceMouse", "scripts.Design_2_2_FaceMouse", {{"initAngle", 45}, {"x", 3}});
  auto script = std::dynamic_pointer_cast<Design_2_2_FaceMouse>(actor->scripting.behaviors->list()[0]->script);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->initAngle, 45);
  EXPECT_EQ(script->x, 3);
  EXPECT_EQ(script->y, 0);
  EXPECT_TRUE(traces.lines().empty()) << "every stored value found its field";
  // The data stored the integer 45, but the value comes back from a double field.
  EXPECT_EQ(actor->getValue("FaceMouse", "Initial Angle"), Dynamic(45.0));
  EXPECT_EQ(actor->getValue("FaceMouse", "angle"), Dynamic(0.0));
  // The class declares no attribute called "Actor", yet the name answers with the actor the script
  // is attached to.
  EXPECT_EQ(actor->getValue("FaceMouse", "Actor").as<quorvel::models::Actor>(), actor);

  auto unset = actorWith(engine, "FaceMouse", "scripts.Design_2_2_FaceMouse", {});
  EXPECT_EQ(unset->getValue("FaceMouse", "Initial Angle"), Dynamic(90.0)) << "the default when the data sets none";
}

TEST_F(ScriptsInASceneTest, WhileItsBehaviourIsDisabledAScriptsListenersAndTasksDoNothing) {
  using W = Design_8_8_Watcher;
  auto engine = start();
  auto actor = actorWith(engine, "Watcher", "scripts.Design_8_8_Watcher", {});
  auto script = std::dynamic_pointer_cast<W>(actor->scripting.behaviors->list()[0]->script);
  ASSERT_TRUE(script);
  steps(1);
  // Called by hand to notify the listener; the count of `heard` rises only while the behaviour is
  // enabled.
  script->propertyChanged("_Count", Dynamic(1));
  EXPECT_EQ(W::steps, 1);
  EXPECT_EQ(W::ticks, 1);
  EXPECT_EQ(W::anyway, 1);
  EXPECT_EQ(W::heard, 1);

  actor->disableBehavior("Watcher");
  // Steps 2 to 6 pass while disabled: `anyway` goes from 1 to 6 and the one-shot comes due, while
  // the other counts stay at 1.
  steps(5);
  script->propertyChanged("_Count", Dynamic(2));
  EXPECT_EQ(W::steps, 1);
  EXPECT_EQ(W::ticks, 1);
  EXPECT_EQ(W::heard, 1);
  EXPECT_EQ(W::anyway, 6) << "a task told to run while disabled runs";
  EXPECT_EQ(W::oneShots, 1) << "what a listener scheduled runs whatever the behaviour's flag";
  EXPECT_EQ(actor->listeners.whenUpdatedListeners.asArray().items.size(), 1u) << "the listener stays registered";

  actor->enableBehavior("Watcher");
  // Two steps bring the counts from 1 to 3, so the five missed runs are not made up afterwards.
  steps(2);
  script->propertyChanged("_Count", Dynamic(3));
  EXPECT_EQ(W::steps, 3);
  EXPECT_EQ(W::ticks, 3);
  EXPECT_EQ(W::heard, 2);
  EXPECT_EQ(W::oneShots, 1);
}

}  // namespace
