// The bookkeeping of the listeners scripts register on an actor's behalf,
// and the start of its scripts: the when-created walk and its guard.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "runtime/Error.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using runtime::Dynamic;

class ActorListeners : public testing_support::GameDataTest {
 protected:
  ActorPtr make(int32_t mode = Actor::SIMPLE_PHYSICS) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 7;
    s.groupID = 3;
    s.physicsMode = mode;
    return Actor::create(s);
  }
  // A listener that notes its name in `calls` when called.
  Dynamic noting(const std::string& name) {
    // The function writes to the fixture's `calls` through `this`, so it must not be called once
    // the fixture is gone.
    return Dynamic::function([this, name](runtime::Args) {
      calls.push_back(name);
      return Dynamic();
    });
  }
  static std::vector<Dynamic>& items(const Dynamic& list) { return list.asArray().items; }
  // As the script API does it: into the list, then remembered by the actor.
  static void add(Actor& actor, const Dynamic& list, const Dynamic& fn) {
    items(list).push_back(fn);
    actor.registerListener(list, fn);
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
  std::vector<std::string> calls;
};

TEST_F(ActorListeners, RemovingAllListenersTakesEveryCopyAndLeavesOthersAlone) {
  auto actor = make();
  const Dynamic engineList = Dynamic::array();
  const Dynamic otherList = Dynamic::array();
  const Dynamic twice = noting("twice");
  const Dynamic stranger = noting("stranger");  // added by someone else
  const Dynamic once = noting("once");

  // After these calls the engine's list holds twice, stranger, twice. The stranger went in without
  // registerListener, so the actor has no record of it and must leave it there.
  add(*actor, engineList, twice);
  items(engineList).push_back(stranger);
  add(*actor, engineList, twice);
  add(*actor, otherList, once);

  // One entry per list, each keeping every registration.
  ASSERT_EQ(items(actor->listeners.allListenerReferences).size(), 2u);
  // Key 0 is the first list's index in allListenerReferences. Its entry holds the same function
  // two times, once for each copy that has to be taken out of the list.
  EXPECT_EQ(items(actor->listeners.allListeners.asIntMap().items.at(0)).size(), 2u);

  actor->removeAllListeners();
  ASSERT_EQ(items(engineList).size(), 1u);
  EXPECT_EQ(items(engineList)[0], stranger);
  EXPECT_TRUE(items(otherList).empty());
  EXPECT_TRUE(items(actor->listeners.allListenerReferences).empty());

  // A list registered again starts a fresh entry: the functions removed
  // before are not removed a second time from it.
  items(otherList).push_back(once);
  // The stranger is now registered as the actor's own, so the second round takes it out of
  // engineList. The function put back into otherList by hand stays, since that list's entry went
  // with the first round.
  add(*actor, engineList, stranger);
  actor->removeAllListeners();
  EXPECT_TRUE(items(engineList).empty());
  ASSERT_EQ(items(otherList).size(), 1u) << "otherList was not registered since";
}

TEST_F(ActorListeners, ResettingEmptiesTheActorsListsButKeepsTheWhenCreatedOnes) {
  auto actor = make();
  const Dynamic created = noting("created");
  // This one is added straight to the list and not registered, so for it to last through the reset
  // the list itself must be left alone.
  items(actor->listeners.whenCreatedListeners).push_back(created);
  // The same list objects stay: scripts may still hold them.
  const Dynamic updated = actor->listeners.whenUpdatedListeners;
  const Dynamic killed = actor->listeners.whenKilledListeners;
  for (const Dynamic* list : {&actor->listeners.whenUpdatedListeners, &actor->listeners.whenDrawingListeners,
                              &actor->listeners.whenKilledListeners, &actor->listeners.mouseOverListeners,
                              &actor->listeners.positionListeners, &actor->listeners.collisionListeners})
    add(*actor, *list, noting("x"));
  // The counts are set by hand to give the reset something to clear. They are fields of their own,
  // so empty lists alone would not prove that they are back at 0.
  actor->listeners.positionListenerCount = 1;
  actor->listeners.collisionListenerCount = 1;

  actor->resetListeners();

  for (const Dynamic* list : {&actor->listeners.whenUpdatedListeners, &actor->listeners.whenDrawingListeners,
                              &actor->listeners.whenKilledListeners, &actor->listeners.mouseOverListeners,
                              &actor->listeners.positionListeners, &actor->listeners.collisionListeners})
    EXPECT_TRUE(items(*list).empty());
  EXPECT_EQ(actor->listeners.whenUpdatedListeners, updated);
  EXPECT_EQ(actor->listeners.whenKilledListeners, killed);
  ASSERT_EQ(items(actor->listeners.whenCreatedListeners).size(), 1u);
  EXPECT_EQ(items(actor->listeners.whenCreatedListeners)[0], created);
  EXPECT_TRUE(actor->listeners.allListeners.asIntMap().items.empty());
  EXPECT_TRUE(items(actor->listeners.allListenerReferences).empty());
  EXPECT_EQ(actor->listeners.positionListenerCount, 0);
  EXPECT_EQ(actor->listeners.collisionListenerCount, 0);
}

TEST_F(ActorListeners, UnderMinimalPhysicsStartingScriptsRunsNothingAndDeliversNoCollisions) {
  auto actor = make(Actor::MINIMAL_PHYSICS);
  items(actor->listeners.whenCreatedListeners).push_back(noting("created"));
  // Each of the two actors starts with the flag opposite to the value expected, so it is
  // initScripts() that must have set it.
  actor->core.handlesCollisions = true;
  actor->initScripts();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(actor->core.handlesCollisions);

  auto simple = make(Actor::SIMPLE_PHYSICS);
  items(simple->listeners.whenCreatedListeners).push_back(noting("created"));
  simple->core.handlesCollisions = false;
  simple->initScripts();
  EXPECT_EQ(calls, std::vector<std::string>{"created"});
  EXPECT_TRUE(simple->core.handlesCollisions);
}

TEST_F(ActorListeners, WhenCreatedListenersGetTheirListAndATextErrorIsTracedWhileTheWalkGoesOn) {
  auto actor = make();
  const Dynamic list = actor->listeners.whenCreatedListeners;
  Dynamic seenList;
  // This lambda ends in a throw and has no return statement, so its return type is written out.
  // The walk passes its list as the last argument, which is what seenList takes.
  items(list).push_back(Dynamic::function([&](runtime::Args args) -> Dynamic {
    calls.push_back("failing");
    seenList = args.empty() ? Dynamic() : args.back();
    runtime::throwText("the script fell over");
  }));
  // One that removes itself: the next one must still run.
  Dynamic self;
  // The function looks itself up in the list, so the variable has to exist before the lambda that
  // captures it.
  self = Dynamic::function([&](runtime::Args) {
    calls.push_back("leaving");
    auto& v = items(list);
    // The list goes from failing, leaving, last to failing, last, which moves the last one from
    // index 2 to index 1 while the walk is at 1. A walk that simply went on to index 2 would miss
    // it. The copy in `self` keeps the function alive after its entry is erased.
    v.erase(v.begin() + runtime::indexOf(v, self));
    return Dynamic();
  });
  items(list).push_back(self);
  items(list).push_back(noting("last"));

  ASSERT_NO_THROW(actor->initScripts());
  EXPECT_EQ(calls, (std::vector<std::string>{"failing", "leaving", "last"}));
  EXPECT_EQ(seenList, list);
  EXPECT_TRUE(traces.contains("the script fell over"));
}

TEST_F(ActorListeners, AWhenCreatedListenerThrowingAnythingButTextStopsTheWalkAndReachesTheCaller) {
  auto actor = make();
  items(actor->listeners.whenCreatedListeners).push_back(Dynamic::function([&](runtime::Args) -> Dynamic {
    calls.push_back("failing");
    // The error carries a number and not text, which sets it apart from the throwText case above,
    // where the error is traced and the walk goes on.
    throw runtime::Error(Dynamic(404));
  }));
  items(actor->listeners.whenCreatedListeners).push_back(noting("after"));
  // Caught by hand so that the value can be checked: 404 must arrive as it was thrown. Coming back
  // from initScripts() without an error is a failure in itself.
  try {
    actor->initScripts();
    FAIL() << "the error did not pass";
  } catch (const runtime::Error& e) {
    EXPECT_EQ(e.value(), Dynamic(404));
  }
  EXPECT_EQ(calls, std::vector<std::string>{"failing"});
}

}  // namespace
