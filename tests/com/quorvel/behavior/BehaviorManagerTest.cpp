// The behaviour manager: behaviours by name and in order, their scripts'
// start-up, attributes by name and messages, and a manager that is
// destroyed (also while one of its messages runs).
#include "com/quorvel/behavior/BehaviorManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/quorvel/behavior/ScriptBuilder.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::behaviors::Behavior;
using quorvel::behavior::BehaviorManager;
using quorvel::behavior::SceneScript;
using runtime::Dynamic;

// A script whose `onHit` answers `answer` (or throws `thrown` when set, or
// runs `during`) and that records what was forwarded to it.
class ManagedScript : public SceneScript {
  HELIX_SCRIPT(ManagedScript)
 public:
  // The member is called _Speed while its display name, given in the class definition below, is
  // "Speed". Several tests depend on the two being different.
  double _Speed = 0;
  Dynamic answer;
  // Null means that nothing is thrown. The type of the value matters: the manager forwards the
  // message after a text error, but lets an error of another type pass to its caller.
  Dynamic thrown;
  Dynamic initThrows;
  // Runs in the middle of the operation, after the call is counted and before the answer is read,
  // so a test can change or destroy the manager during its own walk.
  std::function<void()> during;
  Dynamic lastAmount;
  int hits = 0;
  int inits = 0;
  std::vector<std::string> forwarded;

  Dynamic onHit(const Dynamic& amount) {
    // Counted and recorded before anything can throw, so a failed call still shows that it arrived
    // and with which argument.
    ++hits;
    lastAmount = amount;
    if (during) during();
    if (!thrown.isNull()) throw runtime::Error(thrown);
    return answer;
  }
  void init() override {
    // Counted before the throw, so inits gives the attempts, not the successes.
    ++inits;
    if (!initThrows.isNull()) throw runtime::Error(initThrows);
  }
  // Only noted down, which lets a test see which messages the manager could not deliver to an
  // operation.
  void forwardMessage(const std::string& message) override { forwarded.push_back(message); }
};

HELIX_DEFINE_SCRIPT(ManagedScript, SceneScript) {
  c.attribute("Speed", &ManagedScript::_Speed);
  c.method("onHit", &ManagedScript::onHit);
}

// A script that knows no messages: everything is forwarded.
class QuietScript : public SceneScript {
  HELIX_SCRIPT(QuietScript)
 public:
  std::vector<std::string> forwarded;
  void forwardMessage(const std::string& message) override { forwarded.push_back(message); }
};

HELIX_DEFINE_SCRIPT(QuietScript, SceneScript) {}

class BehaviorManagerTest : public ::testing::Test {
 protected:
  // The classes are registered before any behaviour is made, since the scripts are made from them
  // later.
  void SetUp() override { runtime::registerClasses<ManagedScript, QuietScript>(); }

  // A scene behaviour of the class, its script made by initScript.
  static std::shared_ptr<Behavior> behaviour(const std::string& name, const runtime::Class& cls, bool enabled = true) {
    auto b = std::make_shared<Behavior>(Dynamic(), std::weak_ptr<runtime::Object>(), 1, name, cls.name(), enabled,
                                        false, Dynamic::stringMap(), "scene", false);
    // The behaviour keeps only a pointer, so the class must outlive it. The tests pass what
    // staticClass() returns by reference.
    b->cls = &cls;
    return b;
  }
  std::shared_ptr<Behavior> added(const std::string& name, bool enabled = true) {
    auto b = behaviour(name, ManagedScript::staticClass(), enabled);
    manager->add(b);
    return b;
  }
  // The cast is unchecked and the script is dereferenced. It may be used only after the script was
  // made and only for a behaviour of ManagedScript, so a QuietScript needs its own cast.
  static ManagedScript& script(const std::shared_ptr<Behavior>& b) { return static_cast<ManagedScript&>(*b->script); }
  Dynamic hit(int amount) {
    const Dynamic args[] = {Dynamic(amount)};
    return manager->call("onHit", args);
  }

  std::shared_ptr<BehaviorManager> manager = std::make_shared<BehaviorManager>();
  // Collects what is traced during the test, so a test can also prove that the manager stayed
  // silent.
  testing_support::TraceCapture traces;
};

TEST_F(BehaviorManagerTest, SameNamedBehavioursBothTakeMessagesToAllButOnlyTheLaterIsReachedByName) {
  auto first = added("B");
  auto later = added("B");
  manager->initScripts();
  ASSERT_EQ(manager->list().size(), 2u);
  // Both stay in the list, but a name leads to one behaviour only, and the one added last takes
  // it.
  EXPECT_EQ(manager->find("B"), later);

  // call walks the list and reaches both, while call2 below goes by name. That is why the first
  // one's count stays at 1 and the later one's rises to 2.
  hit(1);
  EXPECT_EQ(script(first).hits, 1);
  EXPECT_EQ(script(later).hits, 1);

  const Dynamic args[] = {Dynamic(1)};
  manager->call2("B", "onHit", args);
  EXPECT_EQ(script(first).hits, 1);
  EXPECT_EQ(script(later).hits, 2);

  manager->setAttribute("B", "_Speed", 4);
  EXPECT_EQ(script(first)._Speed, 0);
  EXPECT_EQ(script(later)._Speed, 4);

  manager->disableBehavior("B");
  EXPECT_TRUE(first->enabled);
  EXPECT_FALSE(later->enabled);
}

TEST_F(BehaviorManagerTest, CallAnswersWithTheLastBehaviourWhoseOperationRan) {
  // Each case: what each behaviour in turn does with onHit.
  enum Kind { ANSWERS, KNOWS_NOTHING, THROWS_TEXT, DISABLED };
  // One row of the table: the behaviours in the order they are added, each with the answer it
  // would give, and what the whole call must return.
  struct Case {
    const char* what;
    std::vector<std::pair<Kind, Dynamic>> behaviours;
    Dynamic expected;
  };
  const std::vector<Case> cases = {
      {"two that answer: the second", {{ANSWERS, 1}, {ANSWERS, 2}}, Dynamic(2)},
      {"one that cannot take it does not overwrite", {{ANSWERS, 1}, {KNOWS_NOTHING, {}}}, Dynamic(1)},
      {"a text error does not overwrite", {{ANSWERS, 1}, {THROWS_TEXT, {}}}, Dynamic(1)},
      {"a disabled one is not asked", {{ANSWERS, 1}, {DISABLED, 2}}, Dynamic(1)},
      {"a null answer counts as the last", {{ANSWERS, 1}, {ANSWERS, {}}}, Dynamic()},
      {"none that can take it", {{KNOWS_NOTHING, {}}, {THROWS_TEXT, {}}}, Dynamic()},
  };
  for (const auto& c : cases) {
    // A new manager for each row, since behaviours left from the row before would take the message
    // as well.
    manager = std::make_shared<BehaviorManager>();
    std::vector<std::shared_ptr<Behavior>> made;
    for (size_t i = 0; i < c.behaviours.size(); ++i) {
      const Kind kind = c.behaviours[i].first;
      auto b = behaviour("B" + std::to_string(i),
                         kind == KNOWS_NOTHING ? QuietScript::staticClass() : ManagedScript::staticClass(),
                         kind != DISABLED);
      manager->add(b);
      made.push_back(b);
    }
    manager->initScripts();
    for (size_t i = 0; i < made.size(); ++i) {
      // A QuietScript has no answer to set, and script() would cast it to the wrong class.
      if (c.behaviours[i].first == KNOWS_NOTHING) continue;
      // The disabled behaviour gets its answer of 2 too. If it were asked by mistake, the call
      // would return 2 and not the expected 1.
      script(made[i]).answer = c.behaviours[i].second;
      if (c.behaviours[i].first == THROWS_TEXT) script(made[i]).thrown = "no";
    }
    // The result changes only when an operation returns. With answers 1 and then null the call
    // gives null, but with 1 and then a text error it stays 1.
    EXPECT_EQ(hit(5), c.expected) << c.what;
    for (size_t i = 0; i < made.size(); ++i) {
      const Kind kind = c.behaviours[i].first;
      const auto& forwarded =
          kind == KNOWS_NOTHING ? static_cast<QuietScript&>(*made[i]->script).forwarded : script(made[i]).forwarded;
      // A message is forwarded in two cases, when no such operation exists and when it ended in a
      // text error. The scripts that answered and the disabled one must have nothing in their
      // lists.
      const bool forwards = kind == KNOWS_NOTHING || kind == THROWS_TEXT;
      EXPECT_EQ(forwarded, forwards ? std::vector<std::string>{"onHit"} : std::vector<std::string>{}) << c.what;
    }
  }
}

TEST_F(BehaviorManagerTest, AMissingOperationOrATextErrorReachesForwardMessageOfThatBehaviourOnly) {
  auto b = added("B");
  auto quiet = behaviour("Q", QuietScript::staticClass());
  manager->add(quiet);
  auto off = added("Off", false);
  manager->initScripts();
  // Refers to the script's own list, so the later checks see what has been added to it since.
  const auto& quietForwarded = static_cast<QuietScript&>(*quiet->script).forwarded;

  // No behaviour has this operation, so each enabled one gets the name through forwardMessage and
  // the call as a whole answers null.
  EXPECT_TRUE(manager->call("onMissing", {}).isNull());
  EXPECT_EQ(script(b).forwarded, std::vector<std::string>{"onMissing"});
  EXPECT_EQ(quietForwarded, std::vector<std::string>{"onMissing"});
  EXPECT_TRUE(script(off).forwarded.empty()) << "a disabled behaviour gets nothing";

  // A field that holds no function is no operation to call either.
  EXPECT_TRUE(manager->call2("B", "_Speed", {}).isNull());
  // From here on onHit fails with a text. The call answers null and the message is forwarded,
  // although the operation exists and did run.
  script(b).thrown = "broken";
  const Dynamic args[] = {Dynamic(3)};
  EXPECT_TRUE(manager->call2("B", "onHit", args).isNull());
  EXPECT_EQ(script(b).lastAmount, Dynamic(3)) << "the arguments reach the operation";
  EXPECT_EQ(script(b).forwarded, (std::vector<std::string>{"onMissing", "_Speed", "onHit"}));
  EXPECT_EQ(quietForwarded, std::vector<std::string>{"onMissing"}) << "call2 reaches one behaviour";
  // An unknown name and a disabled behaviour both give null without a trace. setAttribute on an
  // unknown name, by contrast, leaves a warning.
  EXPECT_TRUE(manager->call2("Nobody", "onHit", args).isNull());
  EXPECT_TRUE(manager->call2("Off", "onHit", args).isNull());
  EXPECT_EQ(script(off).hits, 0);
  EXPECT_TRUE(traces.lines().empty()) << "a forwarded message is no trouble";
}

TEST_F(BehaviorManagerTest, ANonTextErrorEndsTheMessageAndTheManagerStaysUsable) {
  auto first = added("A");
  auto thrower = added("B");
  auto last = added("C");
  manager->initScripts();
  script(last).answer = 3;
  // A number, not a text, so the error is neither forwarded nor swallowed.
  script(thrower).thrown = Dynamic(7);
  // Caught by hand so that the thrown value can be compared: it must reach the caller unchanged.
  try {
    hit(1);
    ADD_FAILURE() << "a non-text error passes to the caller";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value(), Dynamic(7));
  }
  EXPECT_EQ(script(first).hits, 1);
  EXPECT_EQ(script(last).hits, 0) << "the walk ended there";
  EXPECT_TRUE(script(thrower).forwarded.empty());

  // With the error removed, the same manager walks all three again. The first script reaches 2
  // hits, the last gets its first one, and its answer of 3 is the result.
  script(thrower).thrown = Dynamic();
  EXPECT_EQ(hit(1), Dynamic(3));
  EXPECT_EQ(script(first).hits, 2);
  EXPECT_EQ(script(last).hits, 1);
  EXPECT_TRUE(manager->hasBehavior("B"));
}

TEST_F(BehaviorManagerTest, ABehaviourAddedWhileAMessageRunsGetsOnlyTheNextOne) {
  auto first = added("A");
  manager->initScripts();
  std::shared_ptr<Behavior> late;
  script(first).during = [&] {
    // The second message runs this function again, and without this check it would add another
    // behaviour.
    if (late) return;
    late = behaviour("Late", ManagedScript::staticClass());
    // The start-up of the manager's scripts is already over, so the script has to be made here.
    // Without it the behaviour could not take the next message.
    late->initScript(false);
    manager->add(late);
  };
  // The walk covers what was in the manager when it began. The behaviour added during it is not
  // reached, although it stands behind the one now running.
  hit(1);
  ASSERT_TRUE(late);
  EXPECT_EQ(script(late).hits, 0);
  hit(1);
  EXPECT_EQ(script(late).hits, 1);
}

TEST_F(BehaviorManagerTest, AHandlerThatDestroysTheManagerEndsTheWalk) {
  auto first = added("A");
  auto second = added("B");
  manager->initScripts();
  script(first).answer = 1;
  // The owner dies while its message runs: the script stays alive until
  // its operation returns, though the manager drops it.
  auto firstScript = first->script;
  // Destroying the manager takes the scripts away from their behaviours, so both are held here for
  // their counts to be read afterwards.
  auto secondScript = second->script;
  script(first).during = [&] { manager->destroy(); };
  // The answer of the operation that was running is still returned, but the second behaviour is
  // not asked any more.
  EXPECT_EQ(hit(1), Dynamic(1));
  EXPECT_EQ(static_cast<ManagedScript&>(*firstScript).hits, 1);
  EXPECT_EQ(static_cast<ManagedScript&>(*secondScript).hits, 0);
  EXPECT_FALSE(first->script);
}

TEST_F(BehaviorManagerTest, ADestroyedManagerAnswersFalseAndNullAndTakesNothing) {
  auto b = added("B");
  manager->initScripts();
  // Held because destroy() drops the behaviour's script, and the check that no message arrived
  // needs it.
  auto held = b->script;
  manager->destroy();
  EXPECT_FALSE(manager->hasBehavior("B"));
  EXPECT_FALSE(manager->isBehaviorEnabled("B"));
  EXPECT_TRUE(hit(1).isNull());
  EXPECT_TRUE(manager->call2("B", "onHit", {}).isNull());
  EXPECT_EQ(static_cast<ManagedScript&>(*held).hits, 0);
  manager->disableBehavior("B");
  manager->enableBehavior("B");
  EXPECT_TRUE(b->enabled);
  // Seen by name, the list and the name map are null after destroy(), not empty.
  Dynamic byName(manager);
  EXPECT_TRUE(byName.get("behaviors").isNull());
  EXPECT_TRUE(byName.get("cache").isNull());
  // The owner is gone: what is still added is dropped, not kept alive.
  auto late = behaviour("Late", ManagedScript::staticClass());
  // Neither adding nor starting brings the manager back to life: the behaviour is not found by
  // name and no script is made for it.
  manager->add(late);
  manager->initScripts();
  EXPECT_FALSE(manager->hasBehavior("Late"));
  EXPECT_FALSE(late->script);
  EXPECT_TRUE(manager->getAttribute("B", "Speed").isNull());
  // Of all the calls above, only getAttribute warns. The others give false or null or do nothing,
  // without a trace.
  EXPECT_EQ(traces.lines(), std::vector<std::string>{"Warning: Behavior does not exist - B"});
}

TEST_F(BehaviorManagerTest, ABehaviourDisabledAtStartUpRunsItsInitWhenFirstEnabledAndOnlyThen) {
  auto on = added("On");
  auto off = added("Off", false);
  manager->initScripts();
  // Start-up makes the script even for a disabled behaviour and postpones only its init, so its
  // fields can already be reached.
  ASSERT_TRUE(off->script);
  EXPECT_EQ(script(on).inits, 1);
  EXPECT_EQ(script(off).inits, 0);
  EXPECT_FALSE(off->script->scriptInit);
  EXPECT_EQ(off->script->wrapper.lock(), off) << "made and bound all the same";

  manager->enableBehavior("Off");
  EXPECT_EQ(script(off).inits, 1);
  EXPECT_TRUE(off->script->scriptInit);
  EXPECT_TRUE(off->enabled);
  // Switching off and on again must not repeat the init, and neither must enabling "On", which was
  // started with the others. Both counts therefore stay at 1.
  manager->disableBehavior("Off");
  manager->enableBehavior("Off");
  manager->enableBehavior("On");
  EXPECT_EQ(script(off).inits, 1);
  EXPECT_EQ(script(on).inits, 1);
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(BehaviorManagerTest, AnInitThatFailsOnEnablingLeavesTheBehaviourEnabledButNotStarted) {
  auto text = added("Text", false);
  auto other = added("Other", false);
  manager->initScripts();
  script(text).initThrows = "boom";
  manager->enableBehavior("Text");
  // The failure is traced as two lines, first the behaviour's name and then the text thrown.
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{"Error in when created for behavior: Text", "boom"}));
  EXPECT_TRUE(text->enabled);
  EXPECT_FALSE(text->script->scriptInit);
  // The script is still marked as not started, so enabling the behaviour again runs init a second
  // time although it is enabled already. The count of 2 includes the failed attempt.
  script(text).initThrows = Dynamic();
  manager->enableBehavior("Text");
  EXPECT_EQ(script(text).inits, 2) << "tried again until it succeeds";
  EXPECT_TRUE(text->script->scriptInit);

  // False is neither null nor a text, so the script does throw it, and the manager passes it on to
  // the caller.
  script(other).initThrows = Dynamic(false);
  EXPECT_THROW(manager->enableBehavior("Other"), runtime::Error);
  EXPECT_FALSE(other->enabled) << "a non-text error leaves it as it was";
  EXPECT_FALSE(other->script->scriptInit);
}

TEST_F(BehaviorManagerTest, AttributesAreReadThroughTheNameMapAndWrittenByTheExactName) {
  auto b = added("B");
  manager->initScripts();
  script(b)._Speed = 2.5;
  // Reading goes through the name map, so "Speed" and "_Speed" both give 2.5. Writing, further
  // down, needs the exact member name.
  EXPECT_EQ(manager->getAttribute("B", "Speed"), Dynamic(2.5)) << "the display name maps to its field";
  EXPECT_EQ(manager->getAttribute("B", "_Speed"), Dynamic(2.5)) << "a field name maps to itself";
  EXPECT_TRUE(manager->getAttribute("B", "Nothing").isNull());
  EXPECT_TRUE(traces.lines().empty());

  // The exact member name works without a trace, so the one line counted below comes from the
  // write to "Speed".
  manager->setAttribute("B", "_Speed", 3);
  EXPECT_EQ(script(b)._Speed, 3);
  // No member is named exactly "Speed": the write is reported, the field
  // under that display name is left alone.
  manager->setAttribute("B", "Speed", 9);
  EXPECT_EQ(script(b)._Speed, 3);
  EXPECT_EQ(traces.lines().size(), 1u);
  traces.clear();

  // A behaviour without a script counts as missing when its attribute is read, with the same
  // warning as for an unknown name.
  auto bare = behaviour("Bare", ManagedScript::staticClass());
  manager->add(bare);  // no script yet
  EXPECT_TRUE(manager->getAttribute("Bare", "Speed").isNull());
  manager->setAttribute("Nobody", "Speed", 1);
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{"Warning: Behavior does not exist - Bare",
                                                      "Warning: Behavior does not exist - Nobody"}));
}

TEST_F(BehaviorManagerTest, WritingAnAttributeRunsThePropertyListenersOfThatName) {
  auto b = added("B");
  manager->initScripts();
  std::vector<std::pair<std::string, Dynamic>> heard;
  auto listen = [&](const std::string& key) {
    // The key is copied into the function because the parameter is gone when the listener runs,
    // while the list is shared by reference and must outlive the script's listeners.
    script(b).addPropertyChangeListener(key, Dynamic(), Dynamic::function([&heard, key](runtime::Args a) {
                                          heard.emplace_back(key, a[0]);
                                          return Dynamic();
                                        }));
  };
  listen("_Speed");
  listen("Speed");
  // Both listeners belong to the same value, but only the one registered under the written name is
  // called, once, with the new value 3.
  manager->setAttribute("B", "_Speed", 3);
  EXPECT_EQ(script(b)._Speed, 3);
  // The name written is the key: the display name's listener hears nothing.
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, Dynamic>>{{"_Speed", Dynamic(3)}}));
}

TEST_F(BehaviorManagerTest, EveryOperationIsReachedByName) {
  // Registration has to come first, since the next line finds the class by its full name.
  runtime::registerClass(BehaviorManager::staticClass());
  auto made = runtime::createInstance("com.quorvel.behavior.BehaviorManager");
  Dynamic m(made);
  // The fixture's manager is replaced by the new object, so that m and manager stand for the same
  // one.
  manager = std::static_pointer_cast<BehaviorManager>(made);
  // Starts disabled, so that the init counted below can only have come from enableBehavior.
  auto b = behaviour("B", ManagedScript::staticClass(), false);
  const Dynamic one[] = {Dynamic(b)};
  m.callMethod("add", one);
  m.callMethod("initScripts", {});
  const Dynamic name[] = {Dynamic("B")};
  EXPECT_TRUE(m.callMethod("hasBehavior", name).toBool());
  m.callMethod("enableBehavior", name);
  EXPECT_TRUE(m.callMethod("isBehaviorEnabled", name).toBool());
  EXPECT_EQ(script(b).inits, 1);
  script(b).answer = 8;
  // By name, the message's arguments travel as one array. It has to be unpacked on the way, so
  // that onHit gets the 4 itself and not a list holding it.
  const Dynamic shout[] = {Dynamic("onHit"), Dynamic::array({Dynamic(4)})};
  EXPECT_EQ(m.callMethod("call", shout), Dynamic(8));
  EXPECT_EQ(script(b).lastAmount, Dynamic(4));
  const Dynamic say[] = {Dynamic("B"), Dynamic("onHit"), Dynamic::array({Dynamic(6)})};
  EXPECT_EQ(m.callMethod("call2", say), Dynamic(8));
  EXPECT_EQ(script(b).lastAmount, Dynamic(6));
  const Dynamic set[] = {Dynamic("B"), Dynamic("_Speed"), Dynamic(1.5)};
  m.callMethod("setAttribute", set);
  const Dynamic get[] = {Dynamic("B"), Dynamic("Speed")};
  EXPECT_EQ(m.callMethod("getAttribute", get), Dynamic(1.5));
  // The two members show the same behaviour in two ways: by position in the list and by name in
  // the map.
  EXPECT_EQ(m.get("behaviors").at(0), Dynamic(b));
  EXPECT_EQ(m.get("cache").get("B"), Dynamic(b));
  m.callMethod("disableBehavior", name);
  EXPECT_FALSE(b->enabled);
  // Called by name too, it must leave the list null, as the direct call does.
  m.callMethod("destroy", {});
  EXPECT_TRUE(m.get("behaviors").isNull());
}

}  // namespace
