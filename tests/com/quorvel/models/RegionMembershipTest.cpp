// Regions: who is inside, and the enter and exit events the region's step
// hands to its listeners, on a real world and without physics.
#include "com/quorvel/models/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/ActorTestEngine.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using quorvel::models::Region;
using quorvel::models::RegionPtr;
using quorvel::models::ShapeList;
using quorvel::test::ActorTestEngine;
using runtime::Dynamic;

// Half extents in physics units, ten pixels each: (2, 2) makes a box 4 units or 40 pixels wide.
std::shared_ptr<b2PolygonShape> boxShape(float halfW, float halfH) {
  auto box = std::make_shared<b2PolygonShape>();
  box->SetAsBox(halfW, halfH);
  return box;
}

// Records "enter 5", "exit 7", ... in the order the listeners hear them.
struct Events {
  std::vector<std::string> seen;
  // The listeners hold a pointer to this object, so it must stay in place and outlive any step of
  // the region.
  void listenTo(Region& region) {
    region.whenActorEntersListeners.asArray().items.push_back(record("enter"));
    region.whenActorExitsListeners.asArray().items.push_back(record("exit"));
  }
  Dynamic record(const std::string& what) {
    return Dynamic::function([this, what](runtime::Args args) {
      auto actor = args[0].as<Actor>();
      // An argument that is no actor is recorded as "null", so a wrong call shows up in the
      // comparison instead of crashing.
      seen.push_back(what + " " + (actor ? std::to_string(actor->ID) : std::string("null")));
      return Dynamic();
    });
  }
};

// Regions and actors on an engine with a physics world. Tests call addActor and removeActor
// directly or let the world's contacts do it, then run innerUpdate to have the events delivered.
class RegionMembership : public testing_support::GameDataTest {
 protected:
  ActorPtr actor(int32_t id, double x = 0, double y = 0) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = id;
    s.groupID = 3;
    s.x = x;
    s.y = y;
    s.width = 10;
    s.height = 10;
    auto a = Actor::create(s);
    // The engine's list shares ownership, so an actor lives on when a test lets go of its own
    // pointer.
    engine.actors.push_back(a);
    return a;
  }
  // The position is in pixels but the half sizes are in physics units. The recording listeners are
  // attached at once, so no event is missed.
  RegionPtr boxRegion(double x, double y, float halfW = 2, float halfH = 2) {
    auto r = Region::create(&engine, x, y, ShapeList{boxShape(halfW, halfH)}, nullptr);
    events.listenTo(*r);
    return r;
  }

  ActorTestEngine engine;
  Events events;
};

// Membership changes at once, while listeners wait for innerUpdate. A step tells all enters before
// the exits, each newest first, and a repeated add or remove adds nothing.
TEST_F(RegionMembership, QueuesAreDeliveredInTheNextStepOnly) {
  auto region = boxRegion(100, 100);
  auto a = actor(5), b = actor(6), c = actor(7), d = actor(8);

  // In and out within one step: the enter is heard before the exit.
  region->addActor(a);
  EXPECT_TRUE(region->containsActor(a)) << "membership changes at once";
  region->removeActor(a);
  EXPECT_FALSE(region->containsActor(a));
  // Out and back within one step: nothing to tell, still inside.
  region->addActor(b);
  // Delivers what is queued so far, the enter and exit of 5 and the enter of 6. Clearing the
  // record leaves only what follows.
  region->innerUpdate(10, false);
  events.seen.clear();
  region->removeActor(b);
  region->addActor(b);
  // Twice in, twice out.
  region->addActor(c);
  region->addActor(c);
  region->addActor(d);
  region->removeActor(d);
  region->removeActor(d);
  EXPECT_TRUE(events.seen.empty()) << "listeners hear nothing before the region's step";

  region->innerUpdate(10, false);
  // 8 was added after 7, so it is heard first, and its exit comes after both enters. 6 left and
  // came back, which cancels out.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 8", "enter 7", "exit 8"}));
  EXPECT_TRUE(region->containsActor(b));
  EXPECT_TRUE(region->containsActor(c));
  EXPECT_FALSE(region->containsActor(d));

  events.seen.clear();
  region->removeActor(a);  // already out
  region->innerUpdate(10, false);
  EXPECT_TRUE(events.seen.empty());

  // The one-step in-and-out of the first actor, alone.
  region->addActor(a);
  region->removeActor(a);
  region->innerUpdate(10, false);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 5", "exit 5"}));
}

TEST_F(RegionMembership, ThreeEntriesAreHeardNewestFirst) {
  auto region = boxRegion(0, 0);
  auto a = actor(1), b = actor(2), c = actor(3);
  region->addActor(a);
  region->addActor(b);
  region->addActor(c);
  region->innerUpdate(10, false);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 3", "enter 2", "enter 1"}));
  auto keys = region->getContainedActors();
  ASSERT_TRUE(keys.isIntMap());
  EXPECT_EQ(keys.asIntMap().items.size(), 3u);
  // The map goes from actor id to the same id, not to the actor.
  EXPECT_EQ(keys.asIntMap().items.at(2).toInt(), 2);
}

// An actor with id -1 counts as unnumbered. Adding it or null must neither fail nor queue an
// event.
TEST_F(RegionMembership, NullAndUnnumberedActorsAreNeverMembers) {
  auto region = boxRegion(0, 0);
  auto unnumbered = actor(-1);
  region->addActor(ActorPtr());
  region->removeActor(ActorPtr());
  region->addActor(unnumbered);
  EXPECT_FALSE(region->containsActor(unnumbered));
  EXPECT_FALSE(region->containsActor(nullptr));
  region->innerUpdate(10, false);
  EXPECT_TRUE(events.seen.empty());
}

// The contact listener knows a region only as a ContactActor and passes raw pointers, so the casts
// take that route instead of the calls with shared pointers used elsewhere.
TEST_F(RegionMembership, AnEndOfContactForAnActorNeverInsideIsNoExit) {
  auto region = boxRegion(0, 0);
  auto a = actor(4);
  // As the contact listener calls it, for a contact that never touched.
  static_cast<quorvel::physics::ContactActor&>(*region).removeActor(a.get());
  region->innerUpdate(10, false);
  EXPECT_TRUE(events.seen.empty());
  // The contact listener's entry reaches the region as well.
  static_cast<quorvel::physics::ContactActor&>(*region).addActor(a.get());
  EXPECT_TRUE(region->containsActor(a));
}

TEST_F(RegionMembership, AnActorWalkingThroughASensorRegionEntersAndLeaves) {
  // Region of 4 by 4 physics units centred at (10, 10); an actor body
  // placed inside, stepped, then moved far away and stepped again.
  // The world steps only the bodies inside its screen box; both places are.
  engine.world()->setScreenBounds(-1000, -1000, 1000, 1000);
  auto region = boxRegion(100, 100);
  auto a = actor(9, 100, 100);
  ASSERT_TRUE(a->core.body);
  engine.world()->step();
  engine.world()->step();
  // The world's step has already changed the membership, but the event waits for the region's own
  // step.
  EXPECT_TRUE(region->containsActor(a));
  region->innerUpdate(10, false);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 9"}));

  a->core.body->setTransform(100, 100, 0);  // physics units: 1000 pixels away
  engine.world()->step();
  engine.world()->step();
  // Outside again before the exit is told, so a listener that asks the region then finds the actor
  // gone.
  EXPECT_FALSE(region->containsActor(a));
  region->innerUpdate(10, false);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 9", "exit 9"}));
}

// Without bodies no contacts report who leaves, so the region's step compares collision boxes
// itself. The tests set those boxes by hand.
class RegionWithoutPhysics : public testing_support::GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Set before any region or actor is created, as the tests expect a region without a body.
    EngineSettings::s.NO_PHYSICS = true;
  }
  // A box actor whose collision box is (left, top, 10, 10).
  ActorPtr actorAt(int32_t id, double left, double top) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = id;
    s.groupID = 3;
    auto a = Actor::create(s);
    // The setup gives no size here, so the box the region compares is written straight into the
    // actor.
    a->cacheWidth = a->cacheHeight = 10;
    a->currOffsetX = a->currOffsetY = 0;
    a->colX = left;
    a->colY = top;
    engine.actors.push_back(a);
    return a;
  }

  ActorTestEngine engine{false};
  Events events;
};

TEST_F(RegionWithoutPhysics, TheStepDropsActorsWhoseBoxesLeftAndForgetsActorsThatAreGone) {
  auto region = Region::create(&engine, 0, 0, {}, std::make_shared<kit::Rectangle>(0, 0, 40, 40));
  events.listenTo(*region);
  ASSERT_FALSE(region->core.body);
  EXPECT_EQ(region->getWidth(), 40);
  auto stays = actorAt(1, 20, 20);
  auto leaves = actorAt(2, 20, 20);
  auto gone = actorAt(3, 20, 20);
  auto recycled = actorAt(4, 20, 20);
  for (const auto& a : {stays, leaves, gone, recycled}) region->addActor(a);
  // Settles all four actors as members, so that only the changes made below cause events.
  region->innerUpdate(10, false);
  events.seen.clear();

  leaves->colX = 40;  // touching the right edge only: outside
  // Removed from the engine's table: the step must not look it up again.
  std::erase(engine.actors, gone);
  // Comes after the erase, which needs the pointer to find the entry. With both gone, nothing in
  // the test keeps the actor alive.
  gone.reset();
  // Its box is still inside: being recycled is enough to put it out.
  recycled->recycled = true;
  region->innerUpdate(10, false);

  // Exits too are heard newest first, so 4 comes before 2. The gone actor 3 is dropped without an
  // event, as there is no actor left to hand over.
  EXPECT_EQ(events.seen, (std::vector<std::string>{"exit 4", "exit 2"}));
  EXPECT_TRUE(region->containsActor(stays));
  EXPECT_FALSE(region->containsActor(leaves));
  EXPECT_EQ(region->getContainedActors().asIntMap().items.count(3), 0u) << "a gone actor is not kept inside";
}

// Negative bounds count by their absolute value, then are rounded: -39.6 gives 40 and 20.4 gives
// 20. setRegionSize changes neither the size nor the position.
TEST_F(RegionWithoutPhysics, TheSizeComesFromTheBoundsRoundedAndCannotBeChanged) {
  auto region = Region::create(&engine, 30, 20, {}, std::make_shared<kit::Rectangle>(0, 0, -39.6, 20.4));
  EXPECT_EQ(region->regionWidth, 40);
  EXPECT_EQ(region->regionHeight, 20);
  EXPECT_TRUE(region->core.isRegion);
  EXPECT_FALSE(region->flags.solid);
  EXPECT_TRUE(region->core.alwaysSimulate);
  EXPECT_EQ(region->name, "Region");
  const double x = region->getX(), y = region->getY();
  region->setRegionSize(100, 50);
  EXPECT_EQ(region->getWidth(), 40);
  EXPECT_EQ(region->getHeight(), 20);
  EXPECT_EQ(region->getX(), x);
  EXPECT_EQ(region->getY(), y);
}

TEST_F(RegionWithoutPhysics, IsMadeByNameFromItsFiveArguments) {
  const runtime::Class& cls = Region::staticClass();
  EXPECT_EQ(cls.name(), "com.quorvel.models.Region");
  // In order: engine, x, y, shapes and bounds. The engine may be null here, and the size comes
  // from the bounds.
  const Dynamic args[] = {Dynamic(), Dynamic(12.0), Dynamic(8.0), Dynamic::array(),
                          Dynamic(std::make_shared<kit::Rectangle>(0, 0, 16, 6))};
  auto region = std::dynamic_pointer_cast<Region>(cls.create(runtime::Args(args, 5)));
  ASSERT_TRUE(region);
  EXPECT_EQ(region->getWidth(), 16);
  EXPECT_EQ(region->getField("regionHeight").toFloat(), 6);
  EXPECT_TRUE(region->getField("isRegion").toBool()) << "the actor's fields come along";
  const Dynamic none[] = {Dynamic()};
  EXPECT_FALSE(Dynamic(std::static_pointer_cast<runtime::Object>(region))
                   .callMethod("containsActor", runtime::Args(none, 1))
                   .toBool())
      << "its operations are reachable by name";
}

TEST_F(RegionMembership, AFailingEnterOrExitListenerIsTracedAndTheOthersStillHear) {
  testing_support::TraceCapture traces;
  // Built without boxRegion, so that the failing listeners stand ahead of the recording ones. Only
  // in that order does the test show that a failure does not stop the listeners after it.
  auto region = Region::create(&engine, 100, 100, ShapeList{boxShape(2, 2)}, nullptr);
  auto failing = Dynamic::function([](runtime::Args) -> Dynamic { runtime::throwText("region listener failed"); });
  region->whenActorEntersListeners.asArray().items.push_back(failing);
  region->whenActorExitsListeners.asArray().items.push_back(failing);
  events.listenTo(*region);
  auto a = actor(5);
  region->addActor(a);
  // Delivers the enter by itself; the exit gets its own step below.
  region->innerUpdate(10, false);
  region->removeActor(a);
  region->innerUpdate(10, false);
  EXPECT_EQ(events.seen, (std::vector<std::string>{"enter 5", "exit 5"}));
  // Counts only the lines with this failure's text, so unrelated traces do not matter.
  const auto failures = std::count_if(traces.lines().begin(), traces.lines().end(), [](const std::string& line) {
    return line.find("region listener failed") != std::string::npos;
  });
  EXPECT_EQ(failures, 2) << "one trace for the enter, one for the exit";
}

}  // namespace
