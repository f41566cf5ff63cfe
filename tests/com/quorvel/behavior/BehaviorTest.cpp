// Behaviours and attributes as made by name and with an engine: a live
// behaviour finds its script class by name, a definition looks nothing up;
// a behaviour makes its script, assigns its attributes and starts it.
#include <gtest/gtest.h>

#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/engine/EngineActorsFixture.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::behaviors::Attribute;
using quorvel::models::behaviors::Behavior;
using runtime::Dynamic;

// These tests build behaviours directly or through the runtime's create-by-name and never start a
// script. What they check is the state a behaviour has right after it is made.
class BehaviorTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Classes the game registers anyway; registering again changes nothing.
    runtime::registerClass(Attribute::staticClass());
  }
  // A null engine yields a definition, any other a live behaviour. The parent is null in both
  // cases, so whether the class gets looked up can depend on the engine argument alone.
  static std::shared_ptr<Behavior> make(const quorvel::engine::EnginePtr& engine, const std::string& classname) {
    return std::make_shared<Behavior>(Dynamic(), engine, 9, "Mover", classname, true, false, Dynamic::stringMap(),
                                      "scene", false);
  }
};

TEST_F(BehaviorTest, WithAnEngineTheClassIsFoundByNameAndWithoutNone) {
  auto engine = start();
  // Capturing begins after start(), so the empty trace list expected at the end speaks for the
  // three behaviours alone. It also shows that a failed lookup is silent here; the message about
  // it comes later, from initScript.
  testing_support::TraceCapture traces;
  // The pointers are compared because a class is represented by one shared object. Attribute is no
  // script, yet it resolves: the constructor goes by the name, and whether the class can serve as
  // a script is settled in initScript.
  EXPECT_EQ(make(engine, "com.quorvel.behavior.Attribute")->cls, &Attribute::staticClass());
  EXPECT_EQ(make(engine, "scripts.Missing")->cls, nullptr) << "a name that is not registered";
  EXPECT_EQ(make(nullptr, "com.quorvel.behavior.Attribute")->cls, nullptr) << "a definition resolves nothing";
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(BehaviorTest, BothAreMadeAndReadByName) {
  auto engine = start();
  runtime::registerClass(Behavior::staticClass());
  // The attribute map is keyed by the attribute's ID as text, so ID 7 is stored and read back
  // under "7".
  Dynamic attributes = Dynamic::stringMap();
  // Arguments are positional: ID, field name, full name, value, type, owner, hidden. The owner is
  // null here, which creation accepts.
  auto attribute = runtime::createInstance("com.quorvel.behavior.Attribute",
                                           std::vector<Dynamic>{7, "speed", "Speed", 2.5, "number", Dynamic(), true});
  attributes.set("7", Dynamic(attribute));
  // The ten arguments follow the order of the C++ constructor, parent first and engine second. The
  // seventh is false and the last is true, which the drawable and isEvent checks below tell apart.
  auto made = runtime::createInstance(
      "com.quorvel.behavior.Behavior",
      std::vector<Dynamic>{Dynamic(engine), Dynamic(engine), 9, "Mover", "com.quorvel.behavior.Attribute", true, false,
                           attributes, "scene", true});
  Dynamic behavior(made);
  EXPECT_EQ(behavior.get("engine").as<quorvel::engine::Engine>(), engine);
  EXPECT_EQ(behavior.get("parent").as<quorvel::engine::Engine>(), engine);
  // The text form of a class object is its full dotted name, whereas a script instance prints its
  // short class name.
  EXPECT_EQ(behavior.get("cls").toString(), "com.quorvel.behavior.Attribute");
  EXPECT_EQ(behavior.get("ID").toInt(), 9);
  EXPECT_TRUE(behavior.get("isEvent").toBool());
  EXPECT_FALSE(behavior.get("drawable").toBool());
  EXPECT_TRUE(behavior.get("script").isNull());
  Dynamic speed = behavior.get("attributes").get("7");
  EXPECT_EQ(speed.get("fullName").toString(), "Speed");
  EXPECT_EQ(speed.get("value").toFloat(), 2.5);
  EXPECT_TRUE(speed.get("realValue").isNull());
  EXPECT_TRUE(speed.get("hidden").toBool());
  // The write goes through the Dynamic and the read through the made object, so this also shows
  // that both refer to the same behaviour.
  behavior.set("enabled", false);
  EXPECT_FALSE(made->getField("enabled").toBool());
}

// A behaviour does not keep its engine alive. Code that reaches the engine through a behaviour
// must therefore expect null once the other owners have let go.
TEST_F(BehaviorTest, AnEngineThatIsGoneReadsAsNullAndCallsThroughItAreTextErrors) {
  auto engine = start();
  Dynamic behavior(make(engine, "scripts.Missing"));
  EXPECT_EQ(behavior.get("engine").as<quorvel::engine::Engine>(), engine);
  // The behaviour itself serves as a handy object of the wrong class. The refusal arrives as an
  // error text that a script can handle.
  EXPECT_EQ(testing_support::errorOf([&] { behavior.set("engine", behavior); }), "Bad Cast")
      << "only an engine may be stored";
  // A restart lets the old engine go while a script still holds the behaviour.
  quorvel::engine::Engine::resetStatics();
  // After the reset above, this local pointer is the last owner left, so dropping it is what ends
  // the engine. Without this line the next read would still find it.
  engine.reset();
  EXPECT_TRUE(behavior.get("engine").isNull());
  EXPECT_EQ(testing_support::errorOf([&] { behavior.get("engine").callMethod("pause", {}); }), "Null Object Reference");
  // Null is accepted where an object of another class is refused, so a script may clear the field.
  behavior.set("engine", Dynamic());
  EXPECT_TRUE(behavior.get("engine").isNull());
}

// A scene script with one attribute field of each kind the data assigns.
class BehaveScene : public quorvel::behavior::SceneScript {
  HELIX_SCRIPT(BehaveScene)
 public:
  // Each field is named by the rule the declaration applies to display names: an underscore, then
  // the letters and digits. "Win?" thus becomes _Win, and a member named otherwise would not match
  // its attribute.
  double _Speed = 0;
  bool _Win = false;
  std::string _Label;
  // These are Dynamic so that a test can see both which kind of value arrived and whether anything
  // was assigned at all, since an untouched field stays null.
  Dynamic _Items, _Table, _Target, _Zone, _Team, _Hinge, _Secret;
  // Thrown by the init of every script of this class while set.
  static inline Dynamic initThrows;
  int inits = 0;
  Dynamic pinged;
  void init() override {
    // Counting comes before the throw, so a start that fails still reads as one run of init.
    ++inits;
    if (!initThrows.isNull()) throw runtime::Error(initThrows);
  }
  // The argument is kept and the current speed returned, so a caller can check both directions of
  // a message: what reached the script and what came back.
  Dynamic onPing(const Dynamic& v) {
    pinged = v;
    return Dynamic(_Speed);
  }
};

// Each entry pairs a display name with a member, and the field name is derived from the display
// name. The class is then found as "scripts.BehaveScene".
HELIX_DEFINE_SCRIPT(BehaveScene, quorvel::behavior::SceneScript) {
  c.attribute("Speed", &BehaveScene::_Speed)
      .attribute("Win?", &BehaveScene::_Win)
      .attribute("Label", &BehaveScene::_Label)
      .attribute("Items", &BehaveScene::_Items)
      .attribute("Table", &BehaveScene::_Table)
      .attribute("Target", &BehaveScene::_Target)
      .attribute("Zone", &BehaveScene::_Zone)
      .attribute("Team", &BehaveScene::_Team)
      .attribute("Hinge", &BehaveScene::_Hinge)
      .attribute("Secret", &BehaveScene::_Secret);
  // The method is declared by name here because say and shout look it up by name, not through C++.
  c.method("onPing", &BehaveScene::onPing);
}

// An actor script: its own actor comes with the arguments.
class BehaveActor : public quorvel::behavior::ActorScript {
  HELIX_SCRIPT(BehaveActor)
 public:
  Dynamic _Target;
  int inits = 0;
  // Registers a when-created listener, as the game's actor scripts do.
  void init() override {
    ++inits;
    // The listener captures this, so the script has to stay alive for as long as the actor may run
    // its listeners. It stores the value of inits at the moment it runs, which tells whether init
    // came first.
    actor->listeners.whenCreatedListeners.asArray().items.push_back(Dynamic::function([this](runtime::Args) {
      createdAfterInit = inits;
      return Dynamic();
    }));
  }
  // Stays -1 until the listener has run; one normal start leaves 1.
  int createdAfterInit = -1;
};

HELIX_DEFINE_SCRIPT(BehaveActor, quorvel::behavior::ActorScript) { c.attribute("Target", &BehaveActor::_Target); }

// Adds real actors and scripts to the engine fixture. Tests make attributes, hand them to live,
// call initScript and then inspect the script and the captured traces.
class BehaviorScriptTest : public engine_testing::EngineActorsTest {
 protected:
  using Attribute = quorvel::models::behaviors::Attribute;
  void SetUp() override {
    EngineActorsTest::SetUp();
    runtime::registerClasses<BehaveScene, BehaveActor, Attribute>();
    // The member is static and outlives a test, so a value left by an earlier one would make every
    // scene script here fail to start.
    BehaveScene::initThrows = Dynamic();
    // Only what the test itself makes is looked at (the game data's first
    // load traces too).
    quorvel::models::GameModel::get();
    traces.clear();
  }
  void TearDown() override {
    made.clear();
    EngineActorsTest::TearDown();
  }
  // A live behaviour of the class, owned by `owner`, with these attributes
  // (each keyed by its ID).
  std::shared_ptr<Behavior> live(const Dynamic& owner, const std::string& classname, const std::string& type,
                                 const std::vector<std::shared_ptr<Attribute>>& attributes = {}) {
    // An ID used twice would replace the earlier entry, so attributes passed together need
    // different IDs; the attribute helper takes care of that.
    Dynamic map = Dynamic::stringMap();
    for (const auto& a : attributes) map.set(std::to_string(a->ID), Dynamic(a));
    // Owner and engine are separate arguments: the owner may be an actor or the engine itself,
    // while the engine is the one the behaviour resolves its class with.
    auto b = std::make_shared<Behavior>(owner, engine, 9, "Mover", classname, true, false, map, type, false);
    made.push_back(b);
    return b;
  }
  // Takes a fresh ID from the fixture's counter for each attribute, so two of them never collide
  // in the map of one behaviour. The first one made in a test gets ID 1.
  std::shared_ptr<Attribute> attribute(const std::string& fieldName, const std::string& type, const Dynamic& value,
                                       const Dynamic& owner, bool hidden = false) {
    return std::make_shared<Attribute>(++nextID, fieldName, "Full " + fieldName, value, type, owner, hidden);
  }
  quorvel::models::ActorPtr actor() {
    // Resource 18 of the game data has to be an actor type; for anything else the cast would give
    // null.
    auto wall =
        std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(quorvel::io::Data::get()->resources.get(18));
    return engine->actors.createActorOfType(wall, 0, 0, -1);
  }
  // Behaviours whose scripts hold their actors: their scripts are dropped
  // before the engine goes.
  std::vector<std::shared_ptr<Behavior>> made;
  int32_t nextID = 0;
  testing_support::TraceCapture traces;
};

TEST_F(BehaviorScriptTest, WhatCannotMakeItsScriptGetsAPlainSceneScript) {
  auto owned = actor();
  struct Case {
    const char* classname;
    const char* type;
    Dynamic owner;
    std::string trace;
  };
  // Four ways to fail: an unregistered name, an actor script owned by the scene, a scene script
  // owned by an actor, and a registered class that is no script. The first and last give the same
  // message, because neither can be made into a script.
  const std::vector<Case> cases = {
      {"scripts.Missing", "scene", Dynamic(engine), "Could not init Behavior: Mover with scripts.Missing"},
      {"scripts.BehaveActor", "actor", Dynamic(engine),
       "Actor behavior Mover failed to init because parent is scene.  Open and save the scene to resolve this error."},
      {"scripts.BehaveScene", "scene", Dynamic(owned),
       "Scene behavior Mover failed to init because parent is actor.  Open and save the actor to resolve this error."},
      {"com.quorvel.behavior.Attribute", "scene", Dynamic(engine),
       "Could not init Behavior: Mover with com.quorvel.behavior.Attribute"},
  };
  for (const auto& c : cases) {
    traces.clear();
    // The plain script has no Speed field, yet the attribute must not add a trace of its own: the
    // whole list is compared below and holds a single line.
    auto b = live(c.owner, c.classname, c.type, {attribute("Speed", "number", 3, c.owner)});
    b->initScript(false);
    ASSERT_TRUE(b->script) << c.classname;
    // The exact class is compared. BehaveScene is also a SceneScript, so a check by inheritance
    // could not tell the replacement from the class that was asked for.
    EXPECT_EQ(&b->script->getClass(), &quorvel::behavior::SceneScript::staticClass()) << c.classname;
    EXPECT_EQ(traces.lines(), std::vector<std::string>{c.trace});
    // Messages to it are forwarded to its forwardMessage, which does nothing.
    quorvel::behavior::BehaviorManager m;
    m.add(b);
    EXPECT_TRUE(m.call("onHit", {}).isNull());
  }
}

TEST_F(BehaviorScriptTest, TheScriptIsBoundGetsItsAttributesAndStarts) {
  const Dynamic owner(engine);
  const Dynamic items = Dynamic::array({Dynamic(1), Dynamic("a")});
  // One attribute for each way of assigning: by display name, by field name, copied, looked up in
  // the engine, and two that must be left out.
  auto b = live(owner, "scripts.BehaveScene", "scene",
                {attribute("Speed", "number", 2.5, owner), attribute("Win?", "boolean", true, owner),
                 attribute("_Label", "text", "hello", owner), attribute("Items", "list", items, owner),
                 attribute("Hinge", "joint", 4, owner), attribute("Secret", "text", "x", owner, true),
                 attribute("Team", "actorgroup", 3, owner)});
  // Passing false starts the script at once: it is made, bound to its behaviour, given its
  // attributes and then has init called.
  b->initScript(false);
  auto& script = static_cast<BehaveScene&>(*b->script);
  EXPECT_EQ(script.wrapper.lock(), b);
  EXPECT_EQ(script._Speed, 2.5) << "a display name goes to its field";
  EXPECT_TRUE(script._Win);
  EXPECT_EQ(script._Label, "hello") << "a field name stays itself";
  ASSERT_TRUE(script._Items.isArray());
  // Arrays compare by identity, so a copy with equal elements counts as different. That is why the
  // elements are compared separately on the next line.
  EXPECT_NE(script._Items, items) << "a copy";
  EXPECT_EQ(script._Items.asArray().items, items.asArray().items);
  EXPECT_TRUE(script._Hinge.isNull()) << "joints are not assigned";
  EXPECT_TRUE(script._Secret.isNull()) << "hidden attributes are not assigned";
  // The attribute holds the number 3, but the script receives the group object the engine has
  // under that number.
  EXPECT_EQ(script._Team.as<quorvel::models::actor::Group>(), engine->actors.getGroup(3));
  EXPECT_EQ(script.inits, 1);
  // Set once init has returned; the failure tests below expect it to stay false when init throws.
  EXPECT_TRUE(script.scriptInit);
  EXPECT_TRUE(traces.lines().empty());

  auto waiting = live(owner, "scripts.BehaveScene", "scene", {attribute("Speed", "number", 1, owner)});
  // Passing true does everything up to init and stops there. The speed is therefore 1 already,
  // while init has not run and the script does not count as started.
  waiting->initScript(true);
  EXPECT_EQ(static_cast<BehaveScene&>(*waiting->script)._Speed, 1);
  EXPECT_EQ(static_cast<BehaveScene&>(*waiting->script).inits, 0);
  EXPECT_FALSE(waiting->script->scriptInit);
}

TEST_F(BehaviorScriptTest, EveryBehaviourGetsItsOwnListsAndMaps) {
  const Dynamic owner(engine);
  const Dynamic items = Dynamic::array({Dynamic(1)});
  // The key is the integer 7 on purpose: the script must receive a map with text keys, so the
  // entry is found under "7" afterwards.
  auto intKeyed = Dynamic::intMap();
  intKeyed.asIntMap().items[7] = Dynamic("seven");
  // The very same Attribute objects go to both behaviours. If a script were handed the stored
  // value instead of a copy, a change made by one would show in the other.
  const auto sharedList = attribute("Items", "list", items, owner);
  const auto sharedMap = attribute("Table", "map", intKeyed, owner);
  auto first = live(owner, "scripts.BehaveScene", "scene", {sharedList, sharedMap});
  auto second = live(owner, "scripts.BehaveScene", "scene", {sharedList, sharedMap});
  first->initScript(false);
  second->initScript(false);
  auto& a = static_cast<BehaveScene&>(*first->script);
  auto& b = static_cast<BehaveScene&>(*second->script);
  EXPECT_NE(a._Items, b._Items);
  // After this the first script's list has two elements, while the second script's list and the
  // source list must still have one.
  a._Items.asArray().items.push_back(Dynamic(2));
  EXPECT_EQ(b._Items.asArray().items.size(), 1u);
  EXPECT_EQ(items.asArray().items.size(), 1u) << "the game data's value is left alone";
  ASSERT_TRUE(a._Table.isStringMap()) << "keys become text";
  EXPECT_EQ(a._Table.get("7"), Dynamic("seven"));
  EXPECT_NE(a._Table, b._Table);

  // An empty text and a null both stand for a blank value here. Each script must still get an
  // empty container of its own, so that it can add to it without checking for null.
  const auto blankList = attribute("Items", "list", "", owner);
  const auto blankMap = attribute("Table", "map", Dynamic(), owner);
  auto third = live(owner, "scripts.BehaveScene", "scene", {blankList, blankMap});
  auto fourth = live(owner, "scripts.BehaveScene", "scene", {blankList, blankMap});
  third->initScript(false);
  fourth->initScript(false);
  auto& c = static_cast<BehaveScene&>(*third->script);
  auto& d = static_cast<BehaveScene&>(*fourth->script);
  ASSERT_TRUE(c._Items.isArray());
  EXPECT_TRUE(c._Items.asArray().items.empty());
  EXPECT_NE(c._Items, d._Items);
  ASSERT_TRUE(c._Table.isStringMap());
  EXPECT_NE(c._Table, d._Table);
}

TEST_F(BehaviorScriptTest, ActorAndRegionAttributesAreLookedUpInTheScene) {
  auto own = actor();
  auto other = actor();
  auto region = engine->physics.createBoxRegion(0, 0, 10, 10);
  // A null region would crash the case table below, which reads its ID.
  ASSERT_TRUE(region);
  const Dynamic mine(own);
  struct Case {
    const char* what;
    const char* classname;
    const char* type;
    Dynamic owner;
    std::shared_ptr<Attribute> target;
    Dynamic expected;
  };
  // "thisactor" means the behaviour's own actor, so under a scene it gives null. Other actors are
  // named by their ID as text, the region by its ID as a number, and an ID that matches nothing
  // gives null.
  const std::vector<Case> cases = {
      {"its own actor", "scripts.BehaveActor", "actor", mine, attribute("Target", "actor", "thisactor", mine), mine},
      {"no own actor in the scene", "scripts.BehaveScene", "scene", Dynamic(engine),
       attribute("Target", "actor", "thisactor", Dynamic(engine)), Dynamic()},
      {"another actor by ID", "scripts.BehaveActor", "actor", mine,
       attribute("Target", "actor", std::to_string(other->ID), mine), Dynamic(other)},
      {"an ID of no actor", "scripts.BehaveActor", "actor", mine, attribute("Target", "actor", "999", mine), Dynamic()},
      {"no ID at all names no actor", "scripts.BehaveActor", "actor", mine, attribute("Target", "actor", "", mine),
       Dynamic()},
      {"a region by ID", "scripts.BehaveScene", "scene", Dynamic(engine),
       attribute("Target", "region", region->ID, Dynamic(engine)), Dynamic(region)},
  };
  for (const auto& c : cases) {
    auto b = live(c.owner, c.classname, c.type, {c.target});
    // Starting is held back because the lookups happen while attributes are assigned, and running
    // init would add listeners to the actor shared by several cases.
    b->initScript(true);
    ASSERT_TRUE(b->script) << c.what;
    // Both script classes have a field called _Target, so one read by name serves every case.
    EXPECT_EQ(b->script->getField("_Target"), c.expected) << c.what;
  }
  // A lookup that finds nothing is an ordinary result: the field is null and no trace is written.
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(BehaviorScriptTest, AnActorScriptKeepsItsOwnActorWhateverItsActorAttributeSays) {
  auto own = actor();
  auto other = actor();
  const Dynamic mine(own);
  // The first attribute carries the name of the base class's own field, so a plain write by name
  // would swap the script's actor for another one. The second shows that "thisactor" still means
  // the owner.
  auto b = live(
      mine, "scripts.BehaveActor", "actor",
      {attribute("actor", "actor", std::to_string(other->ID), mine), attribute("Target", "actor", "thisactor", mine)});
  b->initScript(true);
  auto& script = static_cast<BehaveActor&>(*b->script);
  EXPECT_EQ(script.actor, own);
  EXPECT_EQ(script._Target, mine);
}

TEST_F(BehaviorScriptTest, FailuresWhileStartingAreTracedOrPassedOn) {
  const Dynamic owner(engine);
  // A text that is no number cannot go into the double field. The failure is traced with the
  // attribute's name and the loop goes on, so one bad value does not cost the script its other
  // attributes.
  auto b = live(owner, "scripts.BehaveScene", "scene",
                {attribute("Speed", "number", "fast", owner), attribute("Win?", "boolean", true, owner)});
  b->initScript(true);
  EXPECT_EQ(traces.lines(), std::vector<std::string>{"Could not init attribute: Speed - Bad Cast"});
  EXPECT_TRUE(static_cast<BehaveScene&>(*b->script)._Win) << "the next attribute is still assigned";
  traces.clear();

  // Every new script's init throws what the class is told to throw.
  BehaveScene::initThrows = "boom";
  auto failing = live(owner, "scripts.BehaveScene", "scene");
  failing->initScript(false);
  // A thrown text is caught and traced after the behaviour's name, on a second line. The caller
  // carries on, but the script stays marked as not started.
  EXPECT_EQ(traces.lines(), std::vector<std::string>{"Error in when created for behavior: Mover\nboom"});
  EXPECT_FALSE(failing->script->scriptInit);
  EXPECT_EQ(static_cast<BehaveScene&>(*failing->script).inits, 1);

  // A thrown number takes the other path: the error leaves initScript and the caller has to deal
  // with it.
  BehaveScene::initThrows = Dynamic(4);
  auto crashing = live(owner, "scripts.BehaveScene", "scene");
  EXPECT_THROW(crashing->initScript(false), runtime::Error);
  ASSERT_TRUE(crashing->script) << "made and bound before init ran";
  EXPECT_EQ(crashing->script->wrapper.lock(), crashing);
  EXPECT_FALSE(crashing->script->scriptInit);
  BehaveScene::initThrows = Dynamic();
}

TEST_F(BehaviorScriptTest, AnActorStartsItsBehavioursBeforeItsCreatedListenersRun) {
  auto own = actor();
  auto b = live(Dynamic(own), "scripts.BehaveActor", "actor");
  b->cls = &BehaveActor::staticClass();
  // The behaviour is added before initScripts, which starts the scripts and then runs the created
  // listeners. Were the order reversed, a listener registered by init would miss the start-up and
  // createdAfterInit would stay -1.
  own->addBehavior(b);
  own->initScripts();
  auto& script = static_cast<BehaveActor&>(*b->script);
  EXPECT_EQ(script.inits, 1);
  EXPECT_EQ(script.createdAfterInit, 1) << "the listener init registered ran in the same start-up";
  // Destroyed, the actor's behaviours are gone with their scripts.
  own->destroy();
  EXPECT_FALSE(own->hasBehavior("Mover"));
  // The test still holds the behaviour, so its script is not gone through lost ownership:
  // destroying the actor drops the script explicitly.
  EXPECT_FALSE(b->script);
}

TEST_F(BehaviorScriptTest, TheStartUpSeamsOfScenesAndActors) {
  using quorvel::models::behaviors::BehaviorInstance;
  // The game data's behaviour 4, made to name a class the game does not
  // have (other tests in this process register the class it names).
  auto templ = quorvel::io::Data::get()->behaviors.get(4);
  ASSERT_TRUE(templ);
  const std::string named = templ->classname;
  // This changes data shared by the whole process, so it has to be undone before another test
  // reads it.
  templ->classname = "scripts.Design_4_4_NoSuchClass";
  // Restores the name from its destructor, so it happens even when a failed ASSERT leaves the test
  // early. It keeps its own pointer to the behaviour and its own copy of the name.
  struct Restore {
    std::shared_ptr<quorvel::models::behaviors::Behavior> templ;
    std::string named;
    ~Restore() { templ->classname = named; }
  } restore{templ, named};
  auto instances = Dynamic::stringMap();
  // The instance refers to behaviour 4 by ID and brings no attribute values of its own.
  instances.set("4", Dynamic(std::make_shared<BehaviorInstance>(4, Dynamic::stringMap())));
  quorvel::behavior::BehaviorManager waiting, started;
  // The last argument decides whether scripts are made now. With false the behaviour is listed
  // without a script; with true it gets one, here the plain replacement, since its class cannot be
  // found.
  quorvel::engine::SceneSwitch::initBehaviors(waiting, instances, Dynamic(engine), engine.get(), false);
  quorvel::engine::SceneSwitch::initBehaviors(started, instances, Dynamic(engine), engine.get(), true);
  ASSERT_EQ(waiting.list().size(), 1u);
  EXPECT_FALSE(waiting.list()[0]->script);
  ASSERT_EQ(started.list().size(), 1u);
  EXPECT_TRUE(started.list()[0]->script);
  // One line for two managers: the waiting one has not tried to make its script and so has nothing
  // to report.
  EXPECT_EQ(traces.lines(),
            std::vector<std::string>{"Could not init Behavior: Every Type with scripts.Design_4_4_NoSuchClass"});
  waiting.destroy();
  started.destroy();
}

TEST_F(BehaviorScriptTest, TheScenesBehavioursAreReachedThroughTheEngineAndTheScriptApiByName) {
  const Dynamic owner(engine);
  auto b = live(owner, "scripts.BehaveScene", "scene", {attribute("Speed", "number", 2, owner)});
  b->initScript(false);
  ASSERT_TRUE(engine->scenes.behaviors);
  // Both the static script API and the engine's own methods work on this manager, so the behaviour
  // must be in it before any call by name.
  engine->scenes.behaviors->add(b);
  auto& script = static_cast<BehaveScene&>(*b->script);
  const runtime::Class& api = quorvel::behavior::Script::staticClass();
  // The arguments are taken by value because Args is a view of a pointer and a size; the vector
  // has to live until the call returns.
  auto call = [&](const char* name, std::vector<Dynamic> args) {
    return api.callStatic(name, runtime::Args(args.data(), args.size()));
  };
  EXPECT_TRUE(call("sceneHasBehavior", {"Mover"}).toBool());
  EXPECT_FALSE(call("sceneHasBehavior", {"Nobody"}).toBool());
  // Values are addressed by display name here and by field name in the next call; both reach the
  // same member.
  EXPECT_EQ(call("getValueForScene", {"Mover", "Speed"}), Dynamic(2.0));
  call("setValueForScene", {"Mover", "_Speed", 5});
  EXPECT_EQ(script._Speed, 5);
  // The result is what the script's method returned, its current speed of 5, so it also confirms
  // the write above.
  EXPECT_EQ(call("sayToScene", {"Mover", "onPing", Dynamic::array({Dynamic(7)})}), Dynamic(5.0));
  EXPECT_EQ(script.pinged, Dynamic(7));
  EXPECT_EQ(call("shoutToScene", {"onPing", Dynamic::array({Dynamic(8)})}), Dynamic(5.0));
  EXPECT_EQ(script.pinged, Dynamic(8));
  call("disableBehaviorForScene", {"Mover"});
  EXPECT_FALSE(call("isBehaviorEnabledForScene", {"Mover"}).toBool());
  // A disabled behaviour is still found by name but does not answer: the call gives null where it
  // gave 5 before.
  EXPECT_TRUE(call("sayToScene", {"Mover", "onPing", Dynamic::array()}).isNull());
  call("enableBehaviorForScene", {"Mover"});
  EXPECT_TRUE(call("isBehaviorEnabledForScene", {"Mover"}).toBool());

  const Dynamic e(engine);
  auto onEngine = [&](const char* name, std::vector<Dynamic> args) {
    return e.callMethod(name, runtime::Args(args.data(), args.size()));
  };
  onEngine("setValue", {"Mover", "_Speed", 6});
  EXPECT_EQ(onEngine("getValue", {"Mover", "Speed"}), Dynamic(6.0));
  EXPECT_EQ(onEngine("say", {"Mover", "onPing", Dynamic::array({Dynamic(1)})}), Dynamic(6.0));
  EXPECT_EQ(onEngine("shout", {"onPing", Dynamic::array({Dynamic(2)})}), Dynamic(6.0));
  EXPECT_EQ(script.pinged, Dynamic(2));
  EXPECT_TRUE(traces.lines().empty());

  // Between scenes there is no manager: nothing happens, nothing is found.
  const auto scene = engine->scenes.behaviors;
  // The pointer is kept in scene so that it can be put back after the checks.
  engine->scenes.behaviors = nullptr;
  EXPECT_FALSE(call("sceneHasBehavior", {"Mover"}).toBool());
  EXPECT_TRUE(call("shoutToScene", {"onPing", Dynamic::array()}).isNull());
  EXPECT_TRUE(onEngine("getValue", {"Mover", "Speed"}).isNull());
  call("disableBehaviorForScene", {"Mover"});
  // It was enabled again above, so true here means that the disable call did not reach it.
  EXPECT_TRUE(b->enabled);
  engine->scenes.behaviors = scene;
}

TEST(ScriptDefaultValue, IsTheZeroOfTheValuesKind) {
  // Each pair is a value and its expected default. The zero for 3.5 is an integer, not a fraction,
  // and lists and null both give null.
  const std::vector<std::pair<Dynamic, Dynamic>> cases = {
      {true, false}, {3.5, 0}, {7, 0}, {"x", ""}, {Dynamic::array({Dynamic(1)}), {}}, {{}, {}},
  };
  for (const auto& [value, zero] : cases) {
    const Dynamic args[] = {value};
    const Dynamic got = quorvel::behavior::Script::staticClass().callStatic("getDefaultValue", args);
    EXPECT_EQ(got, zero) << value.toString();
    // The type is checked as well, since equality alone need not tell an integer zero from a
    // fractional one.
    EXPECT_EQ(got.type(), zero.type()) << value.toString();
  }
}

}  // namespace
