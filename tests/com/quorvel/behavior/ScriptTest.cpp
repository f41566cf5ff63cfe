// The script itself: property-change listeners and their walk, the
// equality pairs of listeners under two keys, the name map, the class-wide
// values, creation of the base classes by name and an actor script's
// forwards to its actor's behaviours.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/geom/Point.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace quorvel::behavior::script_test {

// An actor script with one attribute and a message that records what it
// was sent.
class ScriptTestMover : public ActorScript {
  HELIX_SCRIPT(ScriptTestMover)
 public:
  // The field carries the underscore while the attribute is registered as "Speed"; the tests below
  // reach the value by the field's name.
  double _Speed = 0;
  std::vector<runtime::Dynamic> pings;
  runtime::Dynamic ping(runtime::Args args) {
    // The arguments are copied into an array, so they can still be examined after the call has
    // returned.
    pings.push_back(runtime::Dynamic::array(std::vector<runtime::Dynamic>(args.begin(), args.end())));
    return runtime::Dynamic("pong");
  }
};

HELIX_DEFINE_SCRIPT(ScriptTestMover, ActorScript) {
  c.attribute("Speed", &ScriptTestMover::_Speed);
  // A raw method receives its argument list as it came, so the script can record how many values a
  // message really carried.
  c.rawMethod("ping", [](ScriptTestMover& x, runtime::Args a) { return x.ping(a); });
}

}  // namespace quorvel::behavior::script_test

namespace {

using quorvel::behavior::ActorScript;
using quorvel::models::behaviors::Behavior;
using quorvel::behavior::BehaviorManager;
using quorvel::behavior::SceneScript;
using quorvel::behavior::Script;
using quorvel::behavior::script_test::ScriptTestMover;
using quorvel::models::Actor;
using runtime::Dynamic;

// A script with named property listeners whose bodies each case chooses.
struct Listeners {
  // Each instance has its own script and its own call log, so one case cannot see the listeners or
  // calls of another.
  std::shared_ptr<SceneScript> script = std::make_shared<SceneScript>();
  std::vector<std::string> calls;
  std::map<std::string, Dynamic> fns;

  // Builds a listener and remembers it by name without adding it to the script, so a case can also
  // put it into a list by hand or under two keys.
  Dynamic make(const std::string& name, std::function<void(const Dynamic& value, const Dynamic& list)> body = {}) {
    // The function captures this, so the Listeners object has to stay where it is and outlive the
    // calls.
    auto fn = Dynamic::function([this, name, body](runtime::Args a) {
      calls.push_back(name);
      // The call is logged before the body runs, so a listener that throws still shows up in the
      // log. The body gets the new value and then the list being walked.
      if (body) body(a[0], a[1]);
      return Dynamic();
    });
    // The map lets a body look itself up by name when it runs, and lets the test translate a list
    // of functions back into names.
    fns[name] = fn;
    return fn;
  }
  Dynamic add(const std::string& key, const std::string& name,
              std::function<void(const Dynamic&, const Dynamic&)> body = {}) {
    Dynamic fn = make(name, std::move(body));
    // A null second key registers the listener under one key, without a pair.
    script->addPropertyChangeListener(key, Dynamic(), fn);
    return fn;
  }
  Dynamic list(const std::string& key) const { return script->propertyChangeListeners.get(key); }
  // Turns a list back into names by comparing each entry with the remembered functions. An entry
  // that was not built by make would be left out silently.
  std::vector<std::string> names(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& f : list(key).asArray().items)
      for (const auto& [name, fn] : fns)
        if (fn == f) out.push_back(name);
    return out;
  }
};

// The listener must be in the list. The index is not checked, and a missing one would give -1 and
// an erase before the beginning.
void removeFrom(const Dynamic& list, const Dynamic& fn) {
  auto& items = list.asArray().items;
  items.erase(items.begin() + runtime::indexOf(items, fn));
}

struct WalkCase {
  const char* name;
  // Fills a fresh set of listeners just before the walk, so the functions can refer to that very
  // object.
  std::function<void(Listeners&)> build;
  std::vector<std::string> calls;  // in order
  std::vector<std::string> left;   // the list afterwards
  bool propagates;                 // the walk's caller sees the error
  const char* traced;              // a fragment of the one trace, or null
};

TEST(ScriptTest, ThePropertyWalkToleratesEveryChangeAndErrorOfItsListeners) {
  // Stands for an error whose value is not text. It is declared before the table because one case
  // captures it by reference.
  const runtime::Error nonText(Dynamic(42));
  const std::vector<WalkCase> cases = {
      {"removes itself",
       [](Listeners& l) {
         // When a removes itself, b moves from index 1 to index 0. The walk must then take index 0
         // again, or b would be skipped and the calls would be a, c.
         l.add("k", "a", [&l](const Dynamic&, const Dynamic& list) { removeFrom(list, l.fns["a"]); });
         l.add("k", "b");
         l.add("k", "c");
       },
       {"a", "b", "c"},
       {"b", "c"},
       false,
       nullptr},
      {"appends another, which runs in the same walk",
       [](Listeners& l) {
         // The new listener goes straight into the list while it is being walked. It runs in the
         // same walk, so the walk cannot rely on a length taken at the start.
         l.add("k", "a", [&l](const Dynamic&, const Dynamic& list) { list.asArray().items.push_back(l.make("late")); });
         l.add("k", "b");
       },
       {"a", "b", "late"},
       {"a", "b", "late"},
       false,
       nullptr},
      {"throws text: traced, and the rest still run",
       [](Listeners& l) {
         // An error with text is reported once and counts as handled, so b runs and a stays in the
         // list.
         l.add("k", "a", [](const Dynamic&, const Dynamic&) { runtime::throwText("broken a"); });
         l.add("k", "b");
       },
       {"a", "b"},
       {"a", "b"},
       false,
       "broken a"},
      {"removes itself, then throws text: the next is not skipped",
       [](Listeners& l) {
         // Both difficulties at once: the list is already down to b, c when the error arrives, so
         // the handling of the error must also look at what is now at index 0.
         l.add("k", "a", [&l](const Dynamic&, const Dynamic& list) {
           removeFrom(list, l.fns["a"]);
           runtime::throwText("broken a");
         });
         l.add("k", "b");
         l.add("k", "c");
       },
       {"a", "b", "c"},
       {"b", "c"},
       false,
       "broken a"},
      {"throws another value: the walk ends and the value passes",
       [&nonText](Listeners& l) {
         l.add("k", "a");
         // The throw ends the walk before c, but it changes no list, which is why c is missing
         // from the calls and still present afterwards.
         l.add("k", "b", [&nonText](const Dynamic&, const Dynamic&) { throw nonText; });
         l.add("k", "c");
       },
       {"a", "b"},
       {"a", "b", "c"},
       true,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case and before the capture, so the traces counted below are those of the
    // walk alone.
    Listeners l;
    c.build(l);
    testing_support::TraceCapture traces;
    bool propagated = false;
    try {
      l.script->propertyChanged("k", 5);
    } catch (const runtime::Error& e) {
      // The flag tells an error that came through from a walk that ended normally; the value is
      // checked to be the very one thrown.
      propagated = true;
      EXPECT_EQ(e.value().toInt(), 42);
    }
    EXPECT_EQ(propagated, c.propagates);
    EXPECT_EQ(l.calls, c.calls);
    EXPECT_EQ(l.names("k"), c.left);
    if (c.traced) {
      // One error with text must give exactly one trace. In the cases without a fragment, even a
      // single trace is a failure.
      ASSERT_EQ(traces.lines().size(), 1u);
      EXPECT_TRUE(traces.contains(c.traced)) << traces.lines()[0];
    } else {
      EXPECT_TRUE(traces.lines().empty());
    }
  }
}

TEST(ScriptTest, AListenerIsCalledWithTheValueAndTheListOfTheKeyThatChanged) {
  Listeners l;
  std::vector<std::pair<Dynamic, Dynamic>> seen;
  Dynamic f = l.make("f", [&seen](const Dynamic& value, const Dynamic& list) { seen.emplace_back(value, list); });
  // The same function goes under both keys, so a change of either one calls it.
  l.script->addPropertyChangeListener("_Win", Dynamic("_Lose"), f);
  l.script->propertyChanged("_Lose", "lost");
  l.script->propertyChanged("_Win", true);
  l.script->propertyChanged("_Other", 1);  // no list: nothing
  // Three changes give two calls, because no listener was added under the third key.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first.toString(), "lost");
  // The second argument is the list of the key that changed, not of the other key in the pair. A
  // listener that removes itself depends on getting the right one.
  EXPECT_EQ(seen[0].second, l.list("_Lose"));
  EXPECT_TRUE(seen[1].first.toBool());
  EXPECT_EQ(seen[1].second, l.list("_Win"));
  // Still under both keys: calling it does not undo its pair.
  EXPECT_EQ(l.names("_Win"), std::vector<std::string>{"f"});
  // The pair is undone when the listener leaves one of its lists, so a plain call must leave it in
  // both.
  EXPECT_EQ(l.names("_Lose"), std::vector<std::string>{"f"});
}

TEST(ScriptTest, AListenerUnderTwoKeysThatRemovesItselfFromOneLeavesTheOtherToo) {
  Listeners l;
  Dynamic f = l.make("f", [&l](const Dynamic&, const Dynamic& list) { removeFrom(list, l.fns["f"]); });
  // The listener is placed between two others under the second key, so the test can see that just
  // the middle one is taken out.
  l.add("second", "before");
  l.script->addPropertyChangeListener("first", Dynamic("second"), f);
  l.add("second", "after");
  EXPECT_FALSE(l.script->equalityPairOf(f).isNull());
  // The body removes f from the list of "first", the one it was handed. Taking it out of "second"
  // is the work of the script, which finds that list through the pair.
  l.script->propertyChanged("first", 1);
  EXPECT_TRUE(l.names("first").empty());
  EXPECT_EQ(l.names("second"), (std::vector<std::string>{"before", "after"}));
  // The pair must go too, since it would otherwise still point to two lists that no longer hold
  // the listener.
  EXPECT_TRUE(l.script->equalityPairOf(f).isNull());
  l.calls.clear();
  // Changing the other key proves it by behaviour as well: f is not called and its two neighbours
  // still are.
  l.script->propertyChanged("second", 2);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"before", "after"}));
}

TEST(ScriptTest, AListenerThatRemovesItselfAndThrowsAnotherValueStillLeavesItsPairWhole) {
  Listeners l;
  Dynamic f = l.make("f", [&l](const Dynamic&, const Dynamic& list) {
    removeFrom(list, l.fns["f"]);
    // An array is not text, so this error leaves the walk. The pair has to be tidied up on that
    // way out as well, not just after a normal return.
    throw runtime::Error(Dynamic::array());
  });
  l.script->addPropertyChangeListener("first", Dynamic("second"), f);
  l.add("first", "next");
  EXPECT_THROW(l.script->propertyChanged("first", 1), runtime::Error);
  EXPECT_EQ(l.calls, std::vector<std::string>{"f"}) << "the walk ended at the throw";
  EXPECT_TRUE(l.names("second").empty()) << "nor left in its other list";
  EXPECT_TRUE(l.script->equalityPairOf(f).isNull());
  // The listener that did not get its turn keeps its place and would run on the next change.
  EXPECT_EQ(l.names("first"), std::vector<std::string>{"next"});
}

TEST(ScriptTest, AListenerUnderOneKeyHasNoPairAndALaterPairReplacesAnEarlierOne) {
  Listeners l;
  // A listener under a single key has no second list to keep in step, so no pair is recorded for
  // it.
  Dynamic f = l.add("a", "f");
  EXPECT_TRUE(l.script->equalityPairOf(f).isNull());
  l.script->addPropertyChangeListener("b", Dynamic("c"), f);
  // The second registration with two keys takes the place of the first, so the stored pair names
  // the lists of d and e and no longer those of b and c.
  l.script->addPropertyChangeListener("d", Dynamic("e"), f);
  const Dynamic pair = l.script->equalityPairOf(f);
  ASSERT_FALSE(pair.isNull());
  // One entry, not two: the earlier pair was replaced rather than kept beside the new one.
  EXPECT_EQ(l.script->equalityPairs.length(), 1u);
  EXPECT_EQ(pair.at(1).at(0), l.list("d"));
  EXPECT_EQ(pair.at(1).at(1), l.list("e"));
}

TEST(ScriptTest, WithoutListenersOrAfterClearingThemNothingIsCalled) {
  Listeners l;
  l.script->propertyChanged("k", 1);  // never added: nothing at all
  // The flag is false until the first listener is added, and a change of a property without
  // listeners does not raise it.
  EXPECT_FALSE(l.script->checkProperties);
  l.add("k", "a");
  EXPECT_TRUE(l.script->checkProperties);
  l.script->clearListeners();
  l.script->propertyChanged("k", 1);
  EXPECT_TRUE(l.calls.empty());
  // Clearing empties the map but leaves the flag raised, so true means that listeners were added
  // at some time, not that there are any now.
  EXPECT_TRUE(l.script->checkProperties);
  EXPECT_TRUE(l.script->propertyChangeListeners.asStringMap().items.empty());
}

TEST(ScriptTest, AListenerThatClearsTheScriptsListenersEndsNoWalkHalfWay) {
  Listeners l;
  // The first listener empties the script's map in the middle of the walk. The second must still
  // run, so the walk may not fetch the list from the map again.
  l.add("k", "a", [&l](const Dynamic&, const Dynamic&) { l.script->clearListeners(); });
  l.add("k", "b");
  l.script->propertyChanged("k", 1);
  EXPECT_EQ(l.calls, (std::vector<std::string>{"a", "b"})) << "the walk keeps the list it started on";
}

TEST(ScriptTest, AnActorScriptsPropertyListenersLeaveWithItsActorAndASceneScriptsStay) {
  auto actor = std::make_shared<Actor>();
  auto own = std::make_shared<ActorScript>(actor);
  auto scene = std::make_shared<SceneScript>();
  Dynamic f = Dynamic::function([](runtime::Args) { return Dynamic(); });
  own->addPropertyChangeListener("first", Dynamic("second"), f);
  scene->addPropertyChangeListener("k", Dynamic(), f);
  // The same function was given to both scripts. The actor clears what was registered through its
  // own script, under both keys, and must not touch the scene script's list.
  actor->removeAllListeners();
  // The lists themselves remain under their keys, but with nothing in them.
  EXPECT_EQ(own->propertyChangeListeners.get("first").length(), 0u);
  EXPECT_EQ(own->propertyChangeListeners.get("second").length(), 0u);
  EXPECT_EQ(scene->propertyChangeListeners.get("k").length(), 1u);
}

TEST(ScriptTest, TheNameMapGivesTheFieldOfARegisteredNameAndAnyOtherNameBack) {
  Script script;
  script.nameMap.set("Viral Genome Count", "_ViralGenomeCount");
  EXPECT_EQ(script.toInternalName("Viral Genome Count"), "_ViralGenomeCount");
  EXPECT_EQ(script.toInternalName("Never Declared"), "Never Declared");
  // Without a map the name must come back unchanged instead of causing an error, even for a name
  // that was registered before.
  script.nameMap = Dynamic();
  EXPECT_EQ(script.toInternalName("Viral Genome Count"), "Viral Genome Count");
}

TEST(ScriptTest, ResetStaticsPutsTheClassWideValuesBackAndKeepsTheScratchGeometry) {
  const auto& cls = Script::staticClass();
  // A second pointer to the scratch vector is kept so that the test can later tell the same object
  // from an equal new one.
  const auto vec = Script::dummyVec;
  vec->x = 4;
  Script::dummyRect->width = 9;
  Script::s.lastCreatedActor = std::make_shared<Actor>();
  cls.setStatic("imageApiAutoscale", false);
  // The four positions get a value other than zero first, otherwise the check after the reset
  // would pass without it.
  for (const char* name : {"mpx", "mpy", "mrx", "mry"}) cls.setStatic(name, 3);
  Script::resetStatics();
  EXPECT_TRUE(cls.getStatic("imageApiAutoscale").toBool());
  for (const char* name : {"mpx", "mpy", "mrx", "mry", "lastCreatedActor", "lastCreatedJoint", "lastCreatedRegion",
                           "lastCreatedTerrainRegion"}) {
    SCOPED_TRACE(name);
    // Null converts to 0 here, so one check covers the four numbers as well as the four
    // references. The actor is therefore checked for null separately.
    EXPECT_EQ(cls.getStatic(name).toFloat(), 0);
  }
  EXPECT_TRUE(Script::s.lastCreatedActor == nullptr);
  EXPECT_EQ(Script::dummyVec, vec);
  EXPECT_EQ(Script::dummyVec->x, 4);
  EXPECT_EQ(Script::dummyRect->width, 9);
  // These objects are shared by the whole class and the reset leaves them alone, so the test puts
  // the values back for whatever runs next.
  vec->x = 0;
  Script::dummyRect->width = 1;
}

TEST(ScriptTest, TheBaseClassesAreMadeByNameAndAnActorScriptKeepsItsActor) {
  auto actor = std::make_shared<Actor>();
  // The extra number shows that the base classes can be created with arguments they have no use
  // for.
  const Dynamic args[] = {Dynamic(actor), Dynamic(7)};
  EXPECT_EQ(Script::staticClass().create(runtime::Args(args, 2))->getClass().name(), "com.quorvel.behavior.Script");
  EXPECT_EQ(SceneScript::staticClass().create(runtime::Args(args, 2))->getClass().name(),
            "com.quorvel.behavior.SceneScript");
  // An actor script takes its actor from the first argument, so one argument is enough here.
  auto made = std::dynamic_pointer_cast<ActorScript>(ActorScript::staticClass().create(runtime::Args(args, 1)));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->actor, actor);
  EXPECT_EQ(Dynamic(made).get("actor").as<Actor>(), actor);
  // A value that is not an actor does not stop the creation; the script is made with a null actor.
  const Dynamic notAnActor[] = {Dynamic("actor")};
  auto without =
      std::dynamic_pointer_cast<ActorScript>(ActorScript::staticClass().create(runtime::Args(notAnActor, 1)));
  EXPECT_EQ(without->actor, nullptr);
}

// An actor with one behaviour "Mover" whose script is a ScriptTestMover.
class ActorScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    actor = std::make_shared<Actor>();
    // The actor needs a manager before a behaviour can be added, and the script's forwards go
    // through it.
    actor->scripting.behaviors = std::make_shared<BehaviorManager>();
    behavior = std::make_shared<Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), 3, "Mover",
                                          "scripts.ScriptTestMover", true, false, Dynamic::stringMap(), "actor", false);
    // For this script the actor is the second of three arguments, unlike the plain ActorScript
    // above, which takes it first.
    const Dynamic args[] = {Dynamic(0), Dynamic(actor), Dynamic()};
    script = std::dynamic_pointer_cast<ScriptTestMover>(ScriptTestMover::staticClass().create(runtime::Args(args, 3)));
    // Script and behaviour must know each other: the wrapper tells the script which behaviour to
    // disable, and the behaviour's script is where values and messages arrive.
    script->wrapper = behavior;
    behavior->script = script;
    actor->scripting.behaviors->add(behavior);
  }
  // The script holds its actor, whose manager holds the script.
  void TearDown() override { actor->scripting.behaviors->destroy(); }

  std::shared_ptr<Actor> actor;
  std::shared_ptr<Behavior> behavior;
  std::shared_ptr<ScriptTestMover> script;
};

TEST_F(ActorScriptTest, ValuesAndMessagesReachTheActorsBehavioursByName) {
  Dynamic self(script);
  // The script addresses its own behaviour by name, so the value travels through the actor's
  // manager and comes back to the same object's field.
  self.callMethod("setValue", std::vector<Dynamic>{"Mover", "_Speed", 2.5});
  EXPECT_EQ(script->_Speed, 2.5);
  EXPECT_EQ(self.callMethod("getValue", std::vector<Dynamic>{"Mover", "_Speed"}).toFloat(), 2.5);
  // An unknown behaviour name gives null rather than an error.
  EXPECT_TRUE(self.callMethod("getValue", std::vector<Dynamic>{"Missing", "_Speed"}).isNull());

  // The array is spread into separate arguments, so [1, 2] reaches ping as two values. The answer
  // of ping is passed back to the caller.
  EXPECT_EQ(self.callMethod("shout", std::vector<Dynamic>{"ping", Dynamic::array({1, 2})}).toString(), "pong");
  self.callMethod("shout", std::vector<Dynamic>{"ping", 5});  // not an array: passed as null
  ASSERT_EQ(script->pings.size(), 2u);
  EXPECT_EQ(script->pings[0].length(), 2u);
  // The number 5 was not an array, so the message still arrived, but with no arguments.
  EXPECT_EQ(script->pings[1].length(), 0u);
}

TEST_F(ActorScriptTest, DisablingItselfDisablesItsBehaviourOnItsActor) {
  Dynamic(script).callMethod("disableThisBehavior", {});
  EXPECT_FALSE(actor->scripting.behaviors->isBehaviorEnabled("Mover"));
  EXPECT_TRUE(actor->scripting.behaviors->hasBehavior("Mover")) << "disabled, not removed";
}

TEST_F(ActorScriptTest, WithoutABehaviourOrAnActorItsForwardsDoNothing) {
  // The script has neither actor nor wrapper, so each forward has to stop by itself, and those
  // with a result give null.
  auto loose = std::make_shared<ActorScript>(nullptr);
  Dynamic self(loose);
  self.callMethod("disableThisBehavior", {});
  self.callMethod("setValue", std::vector<Dynamic>{"Mover", "_Speed", 1});
  EXPECT_TRUE(self.callMethod("getValue", std::vector<Dynamic>{"Mover", "_Speed"}).isNull());
  EXPECT_TRUE(self.callMethod("shout", std::vector<Dynamic>{"ping"}).isNull());
  // Now the actor is there and the behaviour is not, so the script has no name to pass to the
  // manager and Mover stays enabled.
  script->wrapper.reset();
  script->disableThisBehavior();
  EXPECT_TRUE(actor->scripting.behaviors->isBehaviorEnabled("Mover")) << "no behaviour named: nothing disabled";
  Script plain;
  plain.disableThisBehavior();  // no engine, no behaviour: nothing
}

}  // namespace
