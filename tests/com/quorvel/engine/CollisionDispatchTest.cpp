// The engine's collision dispatch: type and group listeners in the record's
// direction and mirrored, once per pair of actors and step, fixtures that
// stand for their actor's group, and listeners that remove themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineWorldFixture.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/physics/B2Body.h"
#include "runtime/Error.h"

namespace {

using engine_testing::EngineWorldTest;
using quorvel::settings::EngineSettings;
using quorvel::models::ActorPtr;
using quorvel::models::actor::Collision;
using runtime::Args;
using runtime::Dynamic;

// Each test fills a two-level listener map, hands a hand-built record to handleCollision and
// checks which listeners ran, in which order. The map goes from a first key to a second key to a
// list. Types serve as keys directly, while a group's key is 1000000 plus its ID, so group 3 is
// 1000003. Every listener adds its "first/second" name and its record to heard. SetUp puts in an
// empty listener map and an empty table of dispatched pairs. A test that wants a second dispatch
// of the same pair calls nextStep first, and clears heard separately.
class CollisionDispatch : public EngineWorldTest {
 protected:
  void SetUp() override {
    EngineWorldTest::SetUp();
    engine->listeners.collisionListeners = Dynamic::intMap();
    engine->physics.collisionPairs = Dynamic::intMap();
  }
  // A listener on (first, second) that notes each record it gets.
  Dynamic listen(int32_t first, int32_t second,
                 std::function<void(const std::shared_ptr<Collision>&, Dynamic)> fn = nullptr) {
    // Both levels are made on demand, so a second call for the same pair appends to the list
    // already registered there.
    auto& outer = engine->listeners.collisionListeners.asIntMap().items;
    if (!outer.count(first)) outer.insert_or_assign(first, Dynamic::intMap());
    auto& inner = outer.at(first).asIntMap().items;
    if (!inner.count(second)) inner.insert_or_assign(second, Dynamic::array());
    // The copy refers to the same array as the map's entry. Pushing through it registers the
    // listener, and the returned value lets a test watch or empty the registered list.
    Dynamic list = inner.at(second);
    const std::string name = std::to_string(first) + "/" + std::to_string(second);
    list.asArray().items.push_back(Dynamic::function([this, name, fn](Args a) {
      auto record = a[0].as<Collision>();
      // Noted before fn runs, so a listener that throws or removes itself still counts as heard.
      heard.push_back({name, record});
      if (fn) fn(record, a[1]);
      return Dynamic();
    }));
    return list;
  }
  ActorPtr typed(int32_t id, int32_t type, int32_t group) {
    auto a = actor(id, group, 30.0 * id, 0);
    a->core.typeID = type;
    return a;
  }
  // The record `self` reports of its collision with `other`.
  static std::shared_ptr<Collision> record(const ActorPtr& self, const ActorPtr& other) {
    auto r = std::make_shared<Collision>();
    r->thisActor = self;
    r->otherActor = other;
    return r;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& h : heard) out.push_back(h.name);
    return out;
  }
  // Forgets only the pairs already dispatched; heard keeps growing unless the test clears it.
  void nextStep() { engine->physics.collisionPairs.asIntMap().items.clear(); }

  struct Heard {
    std::string name;
    std::shared_ptr<Collision> record;
  };
  std::vector<Heard> heard;
};

TEST_F(CollisionDispatch, TheOtherTypeHearsTheMirroredRecord) {
  auto three = typed(1, 3, 3), five = typed(2, 5, 3);
  listen(3, 5);

  auto byThree = record(three, five);
  engine->physics.handleCollision(*three, byThree);
  ASSERT_EQ(names(), std::vector<std::string>{"3/5"});
  EXPECT_EQ(heard[0].record, byThree) << "as reported";

  nextStep();
  heard.clear();
  // The link is read back through lock(), so the record does not own what it links to. This local
  // keeps the linked record alive until the last check.
  auto otherRecord = std::make_shared<Collision>();
  auto byFive = record(five, three);
  byFive->linkedCollision = otherRecord;
  // Set on five's side. In the mirrored record five is the other actor, so the flag has to come
  // back as otherFromTop.
  byFive->thisFromTop = true;
  engine->physics.handleCollision(*five, byFive);
  ASSERT_EQ(names(), std::vector<std::string>{"3/5"});
  auto mirror = heard[0].record;
  ASSERT_NE(mirror, byFive);
  EXPECT_EQ(mirror->thisActor, three);
  EXPECT_EQ(mirror->otherActor, five);
  EXPECT_TRUE(mirror->otherFromTop);
  EXPECT_EQ(mirror->linkedCollision.lock(), byFive);
  EXPECT_EQ(byFive->linkedCollision.lock(), otherRecord) << "the reported record keeps its own link";
}

TEST_F(CollisionDispatch, APairIsDispatchedOncePerStepWhoeverReportsIt) {
  auto a = typed(1, 4, 3), b = typed(2, 4, 3);
  listen(4, 4);
  listen(1000003, 1000003);
  // Only this first report is dispatched, once to the type listener and once to the group
  // listener. The swapped report and the repeated one after it find the pair already recorded.
  engine->physics.handleCollision(*a, record(a, b));
  engine->physics.handleCollision(*b, record(b, a));
  engine->physics.handleCollision(*a, record(a, b));
  EXPECT_EQ(names(), (std::vector<std::string>{"4/4", "1000003/1000003"})) << "same keys: no mirrored walk";
  nextStep();
  engine->physics.handleCollision(*b, record(b, a));
  EXPECT_EQ(heard.size(), 4u) << "a new step dispatches again";

  // Without the step's pair table every report is dispatched.
  engine->physics.collisionPairs = Dynamic();
  heard.clear();
  // Two reports times two listeners give the four entries expected below.
  engine->physics.handleCollision(*a, record(a, b));
  engine->physics.handleCollision(*b, record(b, a));
  EXPECT_EQ(heard.size(), 4u);
}

TEST_F(CollisionDispatch, DirectionsRunInOrderAndTerrainSkipsOnlyTheOwnTypePair) {
  // Types 3 and 5 and groups 1 and 3 give four different key pairs, so each name stands for
  // exactly one direction of one kind.
  auto a = typed(1, 3, 1), b = typed(2, 5, 3);
  listen(3, 5);
  listen(5, 3);
  listen(1000001, 1000003);
  listen(1000003, 1000001);
  struct Case {
    bool terrain;
    // The order matters: types as reported, types mirrored, groups as reported, groups mirrored.
    // Terrain drops just the first of these.
    std::vector<std::string> expected;
  } cases[] = {
      {false, {"3/5", "5/3", "1000001/1000003", "1000003/1000001"}},
      {true, {"5/3", "1000001/1000003", "1000003/1000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain ? "with terrain" : "without terrain");
    heard.clear();
    nextStep();
    auto r = record(a, b);
    r->otherCollidedWithTerrain = c.terrain;
    engine->physics.handleCollision(*a, r);
    EXPECT_EQ(names(), c.expected);
  }
}

TEST_F(CollisionDispatch, AFixtureOfTheOwnersGroupCountsWithItsActor) {
  auto a = typed(1, -1, 1), b = typed(2, -1, 3);
  listen(1000001, 1000003);
  listen(1000002, 1000003);
  ASSERT_TRUE(a->core.body && !a->core.body->fixtures().empty());
  const auto own = a->core.body->fixtures().front();

  struct Case {
    int32_t fixtureGroup;
    bool noPhysics;
    // The actor's own group is 1. A fixture group of -1000 falls back to it and gives 1000001, a
    // fixture group of 2 replaces it and gives 1000002, and with NO_PHYSICS the fixture's 2 is
    // ignored, which gives 1000001 again.
    std::string expected;
  } cases[] = {{-1000, false, "1000001/1000003"}, {2, false, "1000002/1000003"}, {2, true, "1000001/1000003"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    heard.clear();
    nextStep();
    EngineSettings::s.NO_PHYSICS = c.noPhysics;
    own->groupID = c.fixtureGroup;
    auto r = record(a, b);
    r->thisShape = own;
    // Without a shape on this side, b counts by its actor's group 3, hence 1000003 in every case.
    r->otherShape = nullptr;
    engine->physics.handleCollision(*a, r);
    EXPECT_EQ(names(), std::vector<std::string>{c.expected}) << "types below 0 skip the type pairs";
  }
}

TEST_F(CollisionDispatch, AListenerThatRemovesItselfLeavesTheNextOneAndEmptiesThePair) {
  auto a = typed(1, 3, 3), b = typed(2, 5, 3);
  Dynamic list;
  list = listen(3, 5, [&](const std::shared_ptr<Collision>&, Dynamic self) {
    auto& items = self.asArray().items;
    // This listener was registered first, so the front item is itself. The second one moves to its
    // place during the walk and must still be called exactly once.
    items.erase(items.begin());
  });
  listen(3, 5);
  engine->physics.handleCollision(*a, record(a, b));
  EXPECT_EQ(names(), (std::vector<std::string>{"3/5", "3/5"}));
  EXPECT_EQ(list.asArray().items.size(), 1u);

  // The last one goes too: the pair's entry goes, its inner map stays.
  list.asArray().items.clear();
  // The emptied array is still the map's entry for 3/5, so this listener joins it and then leaves
  // it empty during its own call.
  listen(3, 5, [&](const std::shared_ptr<Collision>&, Dynamic self) { self.asArray().items.clear(); });
  nextStep();
  heard.clear();
  engine->physics.handleCollision(*a, record(a, b));
  EXPECT_EQ(heard.size(), 1u);
  auto& outer = engine->listeners.collisionListeners.asIntMap().items;
  ASSERT_TRUE(outer.count(3));
  EXPECT_FALSE(outer.at(3).asIntMap().items.count(5));
}

TEST_F(CollisionDispatch, ANonTextErrorLeavesTheRestAndTheStepsPairUndone) {
  auto a = typed(1, 3, 3), b = typed(2, 5, 3);
  bool fail = true;
  listen(3, 5, [&](const std::shared_ptr<Collision>&, Dynamic) {
    // The error carries a number instead of text, so it leaves handleCollision before the mirrored
    // 5/3 listener runs.
    if (fail) throw runtime::Error(Dynamic(7));
  });
  listen(5, 3);
  EXPECT_THROW(engine->physics.handleCollision(*a, record(a, b)), runtime::Error);
  EXPECT_EQ(names(), std::vector<std::string>{"3/5"});
  fail = false;
  engine->physics.handleCollision(*a, record(a, b));
  // The first "3/5" is left from the failed report; the other two come from the second report,
  // which is dispatched in full.
  EXPECT_EQ(names(), (std::vector<std::string>{"3/5", "3/5", "5/3"})) << "the pair was not recorded";
}

}  // namespace
